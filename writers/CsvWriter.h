// The rows as a CSV file, written as the window saves its rows shown: the
// field names first, then each row's cells, numbers and dates in the one
// form a program reads whatever the user's locale.
#pragma once

#include "writers/CsvText.h"
#include "writers/ExportRows.h"
#include "writers/SafeOutput.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TableColumn;

class CsvWriter : public RowWriter {
  public:
    explicit CsvWriter(const std::string &target, bool bom = false);
    void Begin(const ExportTable &table) override;
    void Write(const ExportBatch &rows) override;
    void Finish() override;
    std::unique_ptr<BatchConverter> NewConverter() const override;
    void WriteConverted(std::string &bytes) override;

  private:
    std::string FTarget;
    bool FBom;
    std::unique_ptr<SafeOutput> FFile;
    std::optional<CsvFields> FFields;
    std::vector<CsvForm> FForms;
    std::vector<bool> FMarks; // per column: the deletion marks' column
    CsvSeparators FSeparators;
    std::unique_ptr<BatchConverter> FRows; // for the batches handed to Write
    std::string FOut;
};

// The view of the open table whose cells an export column holds, so that
// the file reads the column as the window's save would.
TableColumn ShownColumnOf(const ExportColumn &column);
