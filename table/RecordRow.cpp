#include "table/RecordRow.h"

#include "text/Lib1.h"

void RecordRow::Grow(std::size_t n) {
    FText.resize(2 * (FLength + n));
}
