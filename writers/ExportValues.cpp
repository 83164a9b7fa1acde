/*
 * Turns cell text into values that writers can store: a class for each column, plain numbers,
 * dates, logicals, bytes and distinct column names. For numbers PlainNumber comes first, as
 * WholeNumber and FitsDecimal expect its plain form and cut no blanks or group marks themselves.
 * Dates go through DateValue to a checked CivilTime, which AppendIso prints without checking it
 * again. Text that does not fit gives an empty optional or false, and no state is kept between
 * calls.
 */
#include "writers/ExportValues.h"

#include "text/NumberText.h"
#include "text/ValueText.h"
#include "writers/CellUtf8.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

int DaysIn(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Whether s is laid out as the pattern: '9' a digit, any other character itself.
bool Matches(std::string_view s, std::string_view pattern) {
    if (s.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (pattern[i] == '9' ? !IsDigit(s[i]) : s[i] != pattern[i]) return false;
    return true;
}

// Does no checking of its own: DateValue calls it after Matches has shown these places to be
// digits, and for four at most, so the int cannot overflow.
int Digits(std::string_view s, std::size_t from, std::size_t n) {
    int v = 0;
    for (std::size_t i = from; i < from + n; ++i)
        v = v * 10 + (s[i] - '0');
    return v;
}

// Whether a number is in the plain form already: a minus, digits with no
// leading zero, a point and digits after it; not "-0".
bool AlreadyPlain(std::string_view s) {
    std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    const std::size_t first = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    const std::size_t digits = i - first;
    if (digits == 0 || (digits > 1 && s[first] == '0')) return false;
    if (i < s.size() && s[i] == '.') {
        const std::size_t point = i++;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        if (i == point + 1) return false;
    }
    return i == s.size() && s != "-0";
}

// Keeps the last two digits, zero-filled: 7 gives "07". AppendIso writes a year as two such
// halves, 2024 as 20 and 24.
void AppendTwo(int v, std::string &out) {
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

} // namespace

// The order decides: the Binary flag wins over the kind, and the kind over the type byte, which
// counts just for cells shown as stored text.
ValueClass ClassOf(const ExportColumn &c) {
    if (c.Binary) return ValueClass::Binary;
    switch (c.Kind) {
    case ValueKind::Int32:
    case ValueKind::Int32Flip:
    case ValueKind::MemoBlock:
        return ValueClass::Integer;
    case ValueKind::Double:
    case ValueKind::DoubleFlip:
        return ValueClass::Float;
    case ValueKind::Currency:
        return ValueClass::Decimal;
    case ValueKind::DateTime:
    case ValueKind::Timestamp:
        return ValueClass::DateTime;
    case ValueKind::Date:
        return ValueClass::Date;
    case ValueKind::Varbinary:
        return ValueClass::Binary;
    case ValueKind::Varying:
        return ValueClass::Text;
    case ValueKind::Text:
        break;
    }
    switch (c.Type) {
    case 'N':
        // More than 18 digits need not fit 64 bits.
        return c.Decimals == 0 && c.Size <= 18 ? ValueClass::Integer : ValueClass::Decimal;
    case 'F':
        return ValueClass::Float;
    case 'D':
        return ValueClass::Date;
    case 'L':
        return ValueClass::Logical;
    case 'M':
        return ValueClass::Memo;
    default:
        return ValueClass::Text;
    }
}

NumberMarks MarksOf(const ExportColumn &column, NumberMarks user) {
    return column.Kind == ValueKind::Text ? NumberMarks{} : user;
}

// With a blank as group mark and a comma as decimal mark, "-1 234,50" becomes "-1234.50"; zeros at
// the fraction's end stay. The result views either the cell or scratch, so it lasts no longer than
// the one it points into, and a later call with the same scratch overwrites it.
std::optional<std::string_view> PlainNumber(std::string_view cell, NumberMarks marks,
                                            std::string &scratch) {
    cell = TrimBlanks(cell);
    // One byte cannot be both marks; when they are equal it is read as the decimal mark and
    // grouping is off.
    const char group = marks.Group == marks.Decimal ? '\0' : marks.Group;
    // Most cells hold the plain form as it is, unless a point may be a group mark.
    if (group != '.' && AlreadyPlain(cell)) return cell;
    scratch.clear();
    std::size_t i = 0;
    if (i < cell.size() && (cell[i] == '-' || cell[i] == '+')) {
        if (cell[i] == '-') scratch.push_back('-');
        ++i;
    }
    // The whole part: digits with group marks between them, leading zeros dropped.
    std::size_t whole = 0;
    for (; i < cell.size(); ++i) {
        const char c = cell[i];
        if (IsDigit(c)) {
            if (whole > 0 || c != '0') scratch.push_back(c);
            if (c != '0' || whole > 0) ++whole;
            continue;
        }
        // A group mark counts just between two digits, whatever the size of the groups. Two blanks
        // in a row, as in "1  234", stop the loop, and the text left over makes the cell no
        // number.
        const bool between =
            i > 0 && IsDigit(cell[i - 1]) && i + 1 < cell.size() && IsDigit(cell[i + 1]);
        if (group != '\0' && c == group && between) continue;
        break;
    }
    // True once a digit was read, even if it was a dropped zero: "000" has whole at 0 but still
    // gives "0", while a lone sign gives nothing.
    const bool anyWhole = i > 0 && IsDigit(cell[i - 1]);
    if (whole == 0 && anyWhole) scratch.push_back('0');
    bool fraction = false;
    // Both point and comma are taken here whatever the marks say. A mark with no digits after it
    // is dropped, so "5," gives "5", and ",5" gets a zero in front: "0.5".
    if (i < cell.size() && (cell[i] == '.' || cell[i] == ',' || cell[i] == marks.Decimal)) {
        const std::size_t from = ++i;
        while (i < cell.size() && IsDigit(cell[i]))
            ++i;
        fraction = i > from;
        if (fraction) {
            if (!anyWhole) scratch.push_back('0');
            scratch.push_back('.');
            scratch.append(cell.substr(from, i - from));
        }
    }
    if (!anyWhole && !fraction) return std::nullopt;
    // The exponent keeps its sign and zeros, with a small "e": "1E-07" gives "1e-07". An "e"
    // without digits makes the cell no number.
    if (i < cell.size() && (cell[i] == 'e' || cell[i] == 'E')) {
        scratch.push_back('e');
        ++i;
        if (i < cell.size() && (cell[i] == '-' || cell[i] == '+')) scratch.push_back(cell[i++]);
        const std::size_t from = i;
        while (i < cell.size() && IsDigit(cell[i]))
            scratch.push_back(cell[i++]);
        if (i == from) return std::nullopt;
    }
    if (i != cell.size()) return std::nullopt;
    if (scratch == "-0") scratch = "0";
    return std::string_view(scratch);
}

// Takes digits after an optional minus and nothing else, so "12.0" and "1e3" give none although
// their values are whole.
std::optional<std::int64_t> WholeNumber(std::string_view plain) {
    std::size_t i = 0;
    const bool negative = !plain.empty() && plain[0] == '-';
    if (negative) ++i;
    if (i == plain.size()) return std::nullopt;
    std::uint64_t v = 0;
    // The negative side reaches one further: 2^63 against 2^63 - 1.
    const std::uint64_t limit =
        negative ? std::uint64_t{1} << 63 : std::uint64_t{std::numeric_limits<std::int64_t>::max()};
    for (; i < plain.size(); ++i) {
        if (!IsDigit(plain[i])) return std::nullopt;
        const auto d = static_cast<std::uint64_t>(plain[i] - '0');
        // Tests v * 10 + d against the limit before computing it, so v cannot wrap. For a positive
        // number with v at 922337203685477580, a last digit of 7 passes and 8 is refused.
        if (v > (limit - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    // Negating while unsigned lets 2^63 itself become the lowest 64-bit value, which has no
    // positive counterpart to negate.
    return negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
}

bool FitsDecimal(std::string_view plain, int precision, int scale) {
    // With an exponent the digits before the point do not tell the number's size, so such a number
    // is refused.
    if (plain.find('e') != std::string_view::npos) return false;
    std::size_t i = !plain.empty() && plain[0] == '-' ? 1 : 0;
    std::size_t whole = 0;
    for (; i < plain.size() && IsDigit(plain[i]); ++i)
        if (whole > 0 || plain[i] != '0') ++whole;
    // "12345.67" has five whole digits and does not fit precision 6, scale 2, which leaves four.
    // Digits after the point are not counted, so a longer fraction still passes.
    return static_cast<int>(whole) <= precision - scale;
}

std::optional<CivilTime> DateValue(std::string_view cell) {
    cell = TrimBlanks(cell);
    CivilTime t;
    if (Matches(cell, "99999999")) {
        t.Year = Digits(cell, 0, 4), t.Month = Digits(cell, 4, 2), t.Day = Digits(cell, 6, 2);
    } else if (Matches(cell, "99.99.9999") || Matches(cell, "99.99.9999 99:99:99")) {
        t.Day = Digits(cell, 0, 2), t.Month = Digits(cell, 3, 2), t.Year = Digits(cell, 6, 4);
        if (cell.size() > 10) {
            t.HasTime = true;
            t.Hour = Digits(cell, 11, 2), t.Minute = Digits(cell, 14, 2);
            t.Second = Digits(cell, 17, 2);
        }
    } else {
        return std::nullopt;
    }
    // The month is checked before DaysIn, which uses it as an index into its table. "00000000"
    // fails on the year, and "20230229" on the day, as 2023 has 28 days in February.
    if (t.Year < 1 || t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > DaysIn(t.Year, t.Month))
        return std::nullopt;
    if (t.Hour > 23 || t.Minute > 59 || t.Second > 59) return std::nullopt;
    return t;
}

void AppendIso(const CivilTime &t, char between, std::string &out) {
    AppendTwo(t.Year / 100, out);
    AppendTwo(t.Year % 100, out);
    out.push_back('-');
    AppendTwo(t.Month, out);
    out.push_back('-');
    AppendTwo(t.Day, out);
    if (!t.HasTime) return;
    out.push_back(between);
    AppendTwo(t.Hour, out);
    out.push_back(':');
    AppendTwo(t.Minute, out);
    out.push_back(':');
    AppendTwo(t.Second, out);
}

std::optional<bool> LogicalValue(std::string_view cell) {
    cell = TrimBlanks(cell);
    if (cell.size() != 1) return std::nullopt;
    switch (cell[0]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return false;
    default:
        return std::nullopt;
    }
}

// Blanks at the start stay, since they may be part of the text; a cell of blanks alone becomes
// empty.
std::string_view KeptText(ValueClass c, std::string_view cell) {
    if (c == ValueClass::Memo || c == ValueClass::Binary) return cell;
    const std::size_t last = cell.find_last_not_of(' ');
    return cell.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

NumberMarks MarksOfFormat(const NumberFormat &numbers) {
    return {numbers.DecimalSeparator, numbers.ThousandSeparator};
}

std::vector<std::string> TargetNames(const ExportTable &table) {
    const CellUtf8 utf8(table.Page);
    std::vector<std::string> names;
    std::set<std::string> taken; // in capitals
    auto capitals = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](char c) {
            return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        });
        return s;
    };
    for (std::size_t i = 0; i < table.Columns.size(); ++i) {
        std::string name = utf8.Text(TrimBlanks(table.Columns[i].Name));
        if (name.empty()) name = "FIELD" + std::to_string(i + 1);
        // Columns "Name", "NAME" and "NAME_2" become "Name", "NAME_2" and "NAME_2_2": each
        // candidate is tested against the names given out so far, suffixed ones included. Capitals
        // are folded for ASCII letters alone, so names differing in the case of other letters
        // count as different.
        std::string unique = name;
        for (int n = 2; taken.count(capitals(unique)); ++n)
            unique = name + "_" + std::to_string(n);
        taken.insert(capitals(unique));
        names.push_back(std::move(unique));
    }
    return names;
}

bool HexBytes(std::string_view hex, std::string &out) {
    auto value = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    out.clear();
    // Stopping one short of the end skips an odd last digit without looking at it: "4A6" gives the
    // one byte 4A. On a false result out holds the bytes read before the bad pair.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = value(hex[i]), lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi << 4 | lo));
    }
    return true;
}

void AppendHex(std::string_view bytes, std::string &out) {
    const std::size_t at = out.size();
    // Room for two digits a byte is made first and then filled in place. Growing out may move its
    // buffer, so bytes must not be a view into out.
    out.resize(at + 2 * bytes.size());
    HexChars(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), out.data() + at);
}
