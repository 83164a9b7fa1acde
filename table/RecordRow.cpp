#include "table/RecordRow.h"

#include "text/Lib1.h"
#include "text/MemoLines.h"

void RecordRow::AppendFolded(std::string_view s, bool oem, char mark,
                             const MultiByteDecoder *decoder) {
    if (decoder) {
        std::string text;
        decoder->Append(s, text);
        Close(FoldMemoLinesTo(text, Room(text.size()), false, mark));
        return;
    }
    Close(FoldMemoLinesTo(s, Room(s.size()), oem, mark));
}

void RecordRow::Grow(std::size_t n) {
    FText.resize(2 * (FLength + n));
}
