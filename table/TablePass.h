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
#include <string_view>
#include <vector>

enum class ColumnView : std::uint8_t {
    Skip,    // the column keeps what it holds
    Text,    // the field's text, converted or as stored
    Decoded, // the field's text decoded to UTF-8 by the options' decoder
    Number,  // the number held in the field's raw bytes
    Memo,    // the text of the memo the field points at, on one line
    Value,   // the typed value its maker stored, read as the column's kind says
};

struct PassOptions {
    bool Oem = true; // text converted from the DOS page
    // Text of an East Asian page decoded to UTF-8 (when not null; Oem is
    // off): for the Decoded columns, the memo views and the varchar values.
    const MultiByteDecoder *Decoder = nullptr;
    std::vector<ColumnView> Views;   // one per grid column; the mark column follows
    std::vector<std::int32_t> Sizes; // field sizes, for the number views
    MemoFile *Memo = nullptr;        // for the memo views; none reads as missing
    char MemoMark = '\xB6';          // a memo's line break, "¶" where the page has it
    std::vector<ValueKind> Kinds;    // for the value views, one per column
    // The table can hold NULLs: after the mark, a cell marks the row's NULL
    // columns, a '1' at each one's index (empty when the row has none).
    bool Nulls = false;
};

class PassSink {
  public:
    virtual ~PassSink() = default;
    // Cells firstCol.. of row r, laid end to end; false stops the pass.
    virtual bool Put(std::int32_t r, int firstCol, const RecordRow &row) = 0;
    // A row's deletion mark (or its NULL marks) on its own, when the row
    // does not go whole.
    virtual void PutMark(std::int32_t r, int markCol, std::string_view mark) = 0;
    // Row r is done.
    virtual void Step(std::int32_t r) = 0;
};

struct PassResult {
    std::int32_t Rows = 0; // the last row written
    bool Stopped = false;  // the sink refused a row
};

PassResult RunTablePass(Tdbf &dbf, const PassOptions &options, PassSink &sink);
