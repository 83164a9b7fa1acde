/*
 * Writes converted or folded cell text straight into the row's shared buffer.
 */
#include "RecordRow.h"

#include "Lib1.h"
#include "MemoFile.h"

void RecordRow::AppendOem(std::string_view s) {
    OemToWinTo(s, Room(s.size()));
    Close(s.size());
}

// The cell closes on the length folding returns, not the input's.
void RecordRow::AppendFolded(std::string_view s) { Close(FoldMemoLinesTo(s, Room(s.size()))); }

void RecordRow::Grow(std::size_t n) { FText.resize(2 * (FLength + n)); }
