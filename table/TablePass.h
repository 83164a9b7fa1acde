// One pass over the table, shared by the load and every refresh: each record
// the reader hands out becomes a row of cell texts under the view options,
// given to a sink a run of columns at a time. No Qt here: the window's sink
// puts the rows into the grid.
#pragma once

#include "table/MemoFile.h"
#include "table/RecordRow.h"
#include "table/dbf1.h"
#include "text/MultiByte.h"
#include "text/ValueText.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

enum class ColumnView : std::uint8_t {
    Skip,    // the column keeps what it holds
    Text,    // the field's text, converted or as stored
    Decoded, // the field's text decoded to UTF-8 by the options' decoder
    Number,  // the number held in the field's raw bytes
    Memo,    // the text of the memo the field points at
    Value,   // the typed value its maker stored, read as the column's kind says
};

// What the pass makes of one grid column.
struct PassColumn {
    ColumnView View = ColumnView::Skip;
    std::int32_t Size = 0;            // the field's size, for the number view
    ValueKind Kind = ValueKind::Text; // the value's kind, for the value view
};

struct PassOptions {
    bool Oem = true; // text converted from the DOS page
    // Text of an East Asian page decoded to UTF-8 (when not null; Oem is
    // off): for the Decoded columns, the memo views and the varchar values.
    const MultiByteDecoder *Decoder = nullptr;
    std::vector<PassColumn> Columns; // one per grid column
    MemoFile *Memo = nullptr;        // for the memo views; none reads as missing
    bool Nulls = false;              // the table can hold NULLs
    NumberFormat Numbers;            // how the number views and typed values are written
    // Formatted cells may be read ahead on helper threads; off where several
    // passes already run side by side.
    bool Helpers = true;
};

// A row's marks beside its cells: the deletion mark, and its NULL cells as
// bit c of Nulls[c / 64] for column c (empty when the row has none).
struct RowMarks {
    bool Deleted = false;
    std::span<const std::uint64_t> Nulls;
};

class PassSink {
  public:
    virtual ~PassSink() = default;
    // Cells firstCol.. of row r, laid end to end; false stops the pass.
    virtual bool Put(std::int32_t r, int firstCol, const RecordRow &row) = 0;
    // Row r is done: every cell of it went, and these are its marks.
    virtual void Step(std::int32_t r, const RowMarks &marks) = 0;
};

struct PassResult {
    std::int32_t Rows = 0; // the last row written
    bool Stopped = false;  // the sink refused a row
};

class ValuesAhead;

// The pass taken a few records at a time, so that its owner can do other
// work between the steps (the window's events while the table streams in).
// The records, cells and marks are those of one pass run through at once.
class TablePass {
  public:
    TablePass(Tdbf &dbf, PassOptions options, PassSink &sink);
    ~TablePass();
    TablePass(const TablePass &) = delete;
    TablePass &operator=(const TablePass &) = delete;

    // Goes on for at most `records` more records; false once the pass is
    // over (the table's end, or the sink refused a row).
    bool Run(std::int32_t records);
    bool Done() const { return !FAhead; }
    const PassResult &Result() const { return FResult; }
    const PassOptions &Options() const { return FOptions; }

  private:
    bool End();

    Tdbf &FDbf;
    const PassOptions FOptions;
    PassSink &FSink;
    RecordRow FRow;
    std::vector<std::uint64_t> FNulls;     // the row's NULL cells, for a table that can hold NULLs
    std::vector<Tdbf::FieldPlace> FPlaces; // each column's field in a record
    std::vector<int> FTextRun;             // text columns from each on, NULLs aside
    std::vector<std::size_t> FRunRoom;     // the most their cells can take
    bool FAllText = false;                 // one run, the whole row
    PassResult FResult;
    std::unique_ptr<ValuesAhead> FAhead; // null once the pass is over
};

// The whole pass at once.
PassResult RunTablePass(Tdbf &dbf, const PassOptions &options, PassSink &sink);
