#include "table/RecordRow.h"

#include "text/Lib1.h"
#include "text/MemoLines.h"

void RecordRow::AppendFolded(std::string_view s, bool oem, char mark) {
    Close(FoldMemoLinesTo(s, Room(s.size()), oem, mark));
}

void RecordRow::Grow(std::size_t n) {
    FText.resize(2 * (FLength + n));
}
