// The rows as an Excel workbook, written row by row in libxlsxwriter's
// constant-memory mode: the field names as a bold, frozen first row with an
// autofilter, numbers as numbers, dates as dates, logicals as TRUE/FALSE,
// text as text; past a sheet's last row the rows go on in the next sheet.
#pragma once

#include "writers/ExportRows.h"
#include "writers/SafeOutput.h"
#include "writers/TypedCells.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class XlsxWriter : public RowWriter {
  public:
    explicit XlsxWriter(const std::string &target);
    ~XlsxWriter() override;
    void Begin(const ExportTable &table) override;
    void Write(const ExportBatch &rows) override;
    void Finish() override;
    std::unique_ptr<BatchConverter> NewConverter() const override;
    void WriteConverted(std::string &bytes) override;

    // Records a sheet holds below its row of names; tests make it small.
    std::uint32_t SheetRows = 1'048'575;

  private:
    void NewSheet();
    void EndSheet();
    void Check(int error);

    std::string FTarget;
    std::unique_ptr<SafeOutput> FFile; // the workbook is written at its passing name
    ExportTable FTable;
    std::vector<ValueClass> FClasses;
    std::unique_ptr<BatchConverter> FRows; // for the batches handed to Write
    std::string FConverted;
    std::vector<std::string> FNames;
    std::vector<double> FWidths;
    std::string FSheetName;
    lxw_workbook *FBook = nullptr;
    lxw_worksheet *FSheet = nullptr;
    lxw_format *FBold = nullptr, *FDate = nullptr, *FDateTime = nullptr, *FWrap = nullptr;
    int FSheets = 0;
    std::uint32_t FRow = 0; // the sheet's last row written
    std::string FText;
};

// A sheet's name from the table's: at most 31 characters, none of []:*?/\,
// and " (n)" after it for the n-th sheet from the second on.
std::string SheetName(std::string_view table, int n);
// The width of a column in characters, by its field and name.
double ColumnWidth(const ExportColumn &column, std::string_view name);
