#include "writers/CsvText.h"

#include "text/ValueText.h"

#include <algorithm>

namespace {

bool IsSpecial(char16_t c) {
    return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Digits from s[i] on, appended to out; how many there were.
std::size_t TakeDigits(std::string_view s, std::size_t &i, std::string &out) {
    const std::size_t from = i;
    while (i < s.size() && IsDigit(s[i]))
        out.push_back(s[i++]);
    return i - from;
}

// s read as a number with `decimal` before its fraction and `group` (none:
// '\0') between groups of three digits, appended to out in machine form;
// false, and out as it was, when s is no such number.
bool ReadNumber(std::string_view s, char decimal, char group, std::string &out) {
    const std::size_t start = out.size();
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') out.push_back(s[i++]);
    // One to three digits before the first group separator, three between and after them.
    bool grouped = false;
    std::size_t run = TakeDigits(s, i, out);
    while (group != '\0' && i < s.size() && s[i] == group && run > 0 &&
           (grouped ? run == 3 : run <= 3)) {
        ++i;
        grouped = true;
        run = TakeDigits(s, i, out);
    }
    bool ok = run > 0 && (!grouped || run == 3);
    if (ok && i < s.size() && s[i] == decimal) {
        out.push_back('.');
        ++i;
        ok = TakeDigits(s, i, out) > 0;
    }
    if (ok && i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        out.push_back(s[i++]);
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) out.push_back(s[i++]);
        ok = TakeDigits(s, i, out) > 0;
    }
    if (ok && i == s.size()) return true;
    out.resize(start);
    return false;
}

std::string_view MachineNumber(std::string_view cell, CsvSeparators separators,
                               std::string &scratch) {
    cell = TrimBlanks(cell);
    const char group = separators.Group == separators.Decimal ? '\0' : separators.Group;
    scratch.clear();
    // A text made elsewhere with a full stop still reads as the number it is.
    if (ReadNumber(cell, separators.Decimal, group, scratch) ||
        ReadNumber(cell, '.', '\0', scratch))
        return scratch;
    return cell;
}

// Whether s is laid out as the pattern: '9' a digit, any other character itself.
bool Matches(std::string_view s, std::string_view pattern) {
    if (s.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (pattern[i] == '9' ? !IsDigit(s[i]) : s[i] != pattern[i]) return false;
    return true;
}

std::string_view MachineDate(std::string_view cell, std::string &scratch) {
    cell = TrimBlanks(cell);
    // An empty date, as D fields hold it in blanks or zeros.
    if (cell.find_first_not_of("0 ") == std::string_view::npos) return {};
    if (Matches(cell, "99999999")) {
        // Only a day the calendar has, as the date view checks it.
        char shown[kValueRoom];
        // A date's text takes no separator: any number format does.
        if (ValueChars(ValueKind::Date, reinterpret_cast<const std::uint8_t *>(cell.data()), 8, 0,
                       NumberFormat{}, shown) == shown)
            return cell;
        scratch.assign(cell.substr(0, 4)).append("-").append(cell.substr(4, 2));
        scratch.append("-").append(cell.substr(6, 2));
        return scratch;
    }
    if (Matches(cell, "99.99.9999") || Matches(cell, "99.99.9999 99:99") ||
        Matches(cell, "99.99.9999 99:99:99")) {
        scratch.assign(cell.substr(6, 4)).append("-").append(cell.substr(3, 2));
        scratch.append("-").append(cell.substr(0, 2)).append(cell.substr(10));
        return scratch;
    }
    return cell;
}

} // namespace

std::string_view CutTrailingBlanks(std::string_view cell) {
    const std::size_t last = cell.find_last_not_of(' ');
    return cell.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view MachineCell(CsvForm form, std::string_view cell, CsvSeparators separators,
                             std::string &scratch) {
    switch (form) {
    case CsvForm::Text:
        return cell;
    case CsvForm::StoredNumber:
        return TrimBlanks(cell);
    case CsvForm::Number:
        return MachineNumber(cell, separators, scratch);
    case CsvForm::Date:
        return MachineDate(cell, scratch);
    }
    return cell;
}

CsvFields::CsvFields(CodePage page) : FUtf8(page) {
    // UTF-8 cells keep their own bytes; only ASCII among them can be special.
    const std::array<char16_t, 256> *chars = page == CodePage::Utf8 ? nullptr : &PageTable(page);
    for (int b = 0; b < 256; ++b)
        FSpecial[b] = IsSpecial(chars ? (*chars)[b] : static_cast<char16_t>(b < 0x80 ? b : 0xFFFD));
}

void CsvFields::Append(std::string_view cell, std::string &out) const {
    cell = CutTrailingBlanks(cell);
    const bool quoted = std::any_of(cell.begin(), cell.end(), [this](char ch) {
        return FSpecial[static_cast<unsigned char>(ch)];
    });
    if (!quoted) {
        FUtf8.Append(cell, out);
        return;
    }
    // Rare enough to go through a copy. In UTF-8 a quote byte is a quote
    // character and nothing else, so doubling the bytes doubles the quotes.
    std::string text;
    FUtf8.Append(cell, text);
    out.push_back('"');
    for (const char ch : text) {
        if (ch == '"') out.push_back('"');
        out.push_back(ch);
    }
    out.push_back('"');
}

void CsvFields::EndRow(std::string &out, std::size_t rowStart) {
    if (out.size() == rowStart) out.append("\"\"");
    out.append("\r\n");
}
