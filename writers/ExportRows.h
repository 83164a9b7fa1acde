// What the writers take, whatever the rows come from: the table's columns as
// the viewer shows them, and its rows handed over a batch at a time, each
// cell the bytes the viewer's cell holds (in the cells' page) with the row's
// deletion mark and the cells' NULL marks.
#pragma once

#include "text/CodePage.h"
#include "text/NumberFormat.h"
#include "text/ValueText.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct ExportColumn {
    std::string Name;                 // the header cell's text, in the cells' page
    char Type = 'C';                  // the descriptor's type byte
    std::int32_t Size = 0;            // the field's size in bytes
    int Decimals = 0;                 // the descriptor's decimal count
    ValueKind Kind = ValueKind::Text; // how the viewer reads the field's bytes
    bool Binary = false;              // cells hold bytes as hexadecimal digits (objects, varbinary)
    bool DeletionMarks = false;       // the column of the rows' deletion marks, not a field
};

struct ExportTable {
    std::string Name;                  // the target table's name: the file's base name, UTF-8
    CodePage Page = CodePage::Win1251; // the page the cells and names are in
    std::vector<ExportColumn> Columns;
    NumberFormat Numbers; // what the typed values' cells were written under
};

// Rows laid end to end, so that a batch costs a few allocations however many
// cells it holds; reused from batch to batch.
class ExportBatch {
  public:
    explicit ExportBatch(int columns) : FColumns(columns) {}
    void Clear();
    // Cells go into the open row, which EndRow closes or DropRow throws away.
    void AddCell(std::string_view bytes, bool null = false);
    // count cells laid end to end in text, ends[k] one past cell k.
    void AddCells(std::string_view text, const std::uint32_t *ends, int count);
    int OpenCells() const { return static_cast<int>(FEnds.size() - ClosedCells()); }
    void SetNull(int col) { FNull[ClosedCells() + static_cast<std::size_t>(col)] = 1; }
    // The open row's cell col rewritten with as many bytes as it holds.
    void Rewrite(int col, std::string_view sameLength);
    // Ends a row once each of its columns has a cell.
    void EndRow(bool deleted);
    void DropRow();

    int Columns() const { return FColumns; }
    int Rows() const { return static_cast<int>(FDeleted.size()); }
    std::string_view Cell(int row, int col) const;
    bool Null(int row, int col) const { return FNull[Index(row, col)] != 0; }
    bool Deleted(int row) const { return FDeleted[static_cast<std::size_t>(row)] != 0; }
    std::size_t TextBytes() const { return FText.size(); }

  private:
    std::size_t ClosedCells() const { return Index(Rows(), 0); }
    std::size_t Index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(FColumns) +
               static_cast<std::size_t>(col);
    }
    int FColumns;
    std::string FText;
    std::vector<std::uint64_t> FEnds; // one past each cell's text
    std::vector<std::uint8_t> FNull;
    std::vector<std::uint8_t> FDeleted;
};

// A failure to write the output, in words that name what failed.
class ExportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A writer's conversion of batches into the bytes of its output, apart from
// writing them: each converter keeps its own scratch, so that batches can be
// converted side by side, one converter a thread.
class BatchConverter {
  public:
    virtual ~BatchConverter() = default;
    // Appends what the rows become to out.
    virtual void Convert(const ExportBatch &rows, std::string &out) = 0;
};

// One output format. Begin, then Write for each batch in order, then Finish,
// which leaves the output whole in the target's place; a writer destroyed
// before Finish leaves the target as it was. Each step throws ExportError.
class RowWriter {
  public:
    virtual ~RowWriter() = default;
    virtual void Begin(const ExportTable &table) = 0;
    virtual void Write(const ExportBatch &rows) = 0;
    virtual void Finish() = 0;

    // A writer whose batches become bytes apart from the writing gives a
    // converter of them once begun (none: it converts as it writes), and
    // then takes in WriteConverted, in the batches' order, what the
    // converters made of each batch, in place of Write.
    virtual std::unique_ptr<BatchConverter> NewConverter() const { return nullptr; }
    virtual void WriteConverted(std::string &bytes) { (void)bytes; }
};
