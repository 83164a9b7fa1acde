// The text of typed field values as their makers stored them: the binary
// integers, doubles, currency, dates and date-times of Visual FoxPro and
// dBase 7, and the dates of D fields.
#pragma once

#include "text/NumberFormat.h"

#include <cstdint>
#include <string>
#include <string_view>

// How a field's bytes are read for its cell.
enum class ValueKind : std::uint8_t {
    Text,       // the bytes as text, as a dBase III table shows every field
    Int32,      // 4 bytes little-endian, signed
    Int32Flip,  // dBase 7: 4 bytes big-endian with the sign bit flipped
    Double,     // 8 bytes little-endian, in fixed point with the field's decimals (if any)
    DoubleFlip, // dBase 7: 8 bytes big-endian, ordered so that bytes sort as numbers
    Currency,   // 8 bytes little-endian signed, in ten-thousandths
    DateTime,   // Visual FoxPro: 4 bytes Julian day, 4 bytes milliseconds, little-endian
    Timestamp,  // dBase 7: 8 bytes big-endian double of milliseconds from day 1 of year 1
    Date,       // YYYYMMDD digits
    Varying,    // Visual FoxPro varchar: its value's bytes as text
    MemoBlock,  // Visual FoxPro memo pointer: 4 bytes little-endian, empty for 0
    Varbinary,  // Visual FoxPro varbinary: its value's bytes in hexadecimal
};

// The cell text of a value (Varying: the bytes as they are); raw holds at least size bytes (a
// shorter field reads as if padded with zeros), decimals is the field's decimal count (for
// Double: of 0, the shortest text that reads back as the double), written with the format's
// separators. Numbers that cannot be shown (a NaN, an infinity) give "???"; dates that cannot be
// give an empty cell.
void ValueText(ValueKind kind, const std::uint8_t *raw, std::int32_t size, int decimals,
               const NumberFormat &format, std::string &out);
// Whether ValueChars makes the kind's text from a field of its own size; not
// for Text, Varying and Varbinary, whose text is as long as their value.
bool FormattedKind(ValueKind kind);
// The same text of a FormattedKind (other kinds write nothing here) at out,
// with room for kValueRoom bytes; the end of it.
constexpr std::size_t kValueRoom = 64;
char *ValueChars(ValueKind kind, const std::uint8_t *raw, std::int32_t size, int decimals,
                 const NumberFormat &format, char *out);
// The n bytes at raw as upper-case hexadecimal digits, two a byte, at out; the end.
char *HexChars(const std::uint8_t *raw, std::size_t n, char *out);
