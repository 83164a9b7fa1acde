// How a cell's text becomes a typed value of the output: the class of value
// a column holds, numbers in the one plain form programs read, dates and
// date-times in ISO form, logicals. Every writer reads its cells through
// these, so that a cell means the same in each format.
#pragma once

#include "writers/ExportRows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ValueClass : std::uint8_t {
    Text,     // character fields and everything read as stored text
    Memo,     // memo text, line breaks and all
    Integer,  // whole numbers: N without decimals, I, +
    Decimal,  // exact decimals: N with decimals, Y
    Float,    // floating point: F, B, O
    Date,     // D
    DateTime, // T, @
    Logical,  // L
    Binary,   // G, P, W objects and Q varbinary: bytes
};

ValueClass ClassOf(const ExportColumn &column);

// The separators a cell's number is written with: those of the user for the
// typed values the viewer formats, none for a number field's stored text.
struct NumberMarks {
    char Decimal = '.';
    char Group = '\0'; // none
};
// The marks the cells of a column carry: the user's for typed values and
// number views, the stored text's for N and F fields.
NumberMarks MarksOf(const ExportColumn &column, NumberMarks user);

// The number in a cell as programs read it: "-1234.5", "0.25", "1e-07"; the
// blanks about it cut, group marks dropped, a comma or the decimal mark read
// as the point, a leading "+" and leading zeros dropped. None for a cell that
// holds no number: blanks (an empty N field), the stars of an overflow, "???".
std::optional<std::string_view> PlainNumber(std::string_view cell, NumberMarks marks,
                                            std::string &scratch);
// A plain number as a 64-bit integer, when it is a whole one that fits.
std::optional<std::int64_t> WholeNumber(std::string_view plain);
// Whether a plain number fits NUMERIC(precision, scale): at most
// precision - scale digits before the point.
bool FitsDecimal(std::string_view plain, int precision, int scale);

struct CivilTime {
    int Year = 0, Month = 0, Day = 0;
    int Hour = 0, Minute = 0, Second = 0;
    bool HasTime = false;
};
// A date cell ("YYYYMMDD" as stored, "DD.MM.YYYY" as the date view shows it)
// or date-time cell ("DD.MM.YYYY HH:MM:SS"); none for an empty date (blanks,
// zeros), a day the calendar does not have, or any other text.
std::optional<CivilTime> DateValue(std::string_view cell);
// "YYYY-MM-DD", and with its time "YYYY-MM-DD" + between + "HH:MM:SS".
void AppendIso(const CivilTime &t, char between, std::string &out);

// T, t, Y, y are true; F, f, N, n false; anything else (a blank, "?") none.
std::optional<bool> LogicalValue(std::string_view cell);

// The text of a cell as the output keeps it: without the blanks a field is
// padded with, memo text whole.
std::string_view KeptText(ValueClass c, std::string_view cell);

// The separators a number format writes typed values with.
NumberMarks MarksOfFormat(const NumberFormat &numbers);

// The columns' names as UTF-8 for a target in which names must differ:
// blanks at their ends cut, an empty one "FIELD" and its number from 1, one
// met before in any letter case followed by "_2", "_3"...
std::vector<std::string> TargetNames(const ExportTable &table);

// Hexadecimal digits, two a byte, as the bytes (a last odd digit dropped);
// false at a character that is no hexadecimal digit.
bool HexBytes(std::string_view hex, std::string &out);

// Appends bytes as upper-case hexadecimal digits, as the viewer shows varbinary values.
void AppendHex(std::string_view bytes, std::string &out);
