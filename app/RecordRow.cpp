#include "RecordRow.h"

#include "Lib1.h"

void RecordRow::AppendOem(std::string_view s) {
    OemToWinTo(s, Room(s.size()));
    Close(s.size());
}

char *RecordRow::Room(std::size_t n) {
    if (FText.size() < FLength + n) FText.resize(2 * (FLength + n));
    return FText.data() + FLength;
}
