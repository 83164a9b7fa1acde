// A record's text fields made into cells at once: each field cut at its first
// NUL, converted from the DOS page or kept as stored, and laid end to end.
// The pass does this for every record of a table whose columns are all
// text, so it is done in one call a record rather than a few calls a field.
#pragma once

#include <cstddef>
#include <cstdint>

// Where one field lies in a record.
struct FieldSpan {
    std::size_t Start = 0, Length = 0;
};

// Field i is spans[i].Length bytes at rec + spans[i].Start. Writes the cells
// at out, which needs room for the sum of the lengths, and the end of cell i
// (counted from out) at ends[i]; returns the bytes written. oem converts from
// the DOS Cyrillic page to Windows-1251; otherwise the bytes stay as they are.
std::size_t FieldsToCells(const char *rec, const FieldSpan *spans, int count, bool oem, char *out,
                          std::uint32_t *ends);
// The same on any processor.
std::size_t FieldsToCellsPortable(const char *rec, const FieldSpan *spans, int count, bool oem,
                                  char *out, std::uint32_t *ends);
