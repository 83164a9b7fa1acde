#include "text/CsvText.h"

#include <algorithm>

namespace {
bool IsSpecial(char16_t c) {
    return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
}
} // namespace

std::string_view CutTrailingBlanks(std::string_view cell) {
    const std::size_t last = cell.find_last_not_of(' ');
    return cell.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

CsvFields::CsvFields(CodePage page) : FPage(page) {
    // UTF-8 cells keep their own bytes; only ASCII among them can be special.
    const std::array<char16_t, 256> *chars = page == CodePage::Utf8 ? nullptr : &PageTable(page);
    for (int b = 0; b < 256; ++b) {
        const char16_t c = chars ? (*chars)[b] : static_cast<char16_t>(b < 0x80 ? b : 0xFFFD);
        FSpecial[b] = IsSpecial(c);
        std::string bytes;
        AppendUtf8(c, bytes);
        std::copy(bytes.begin(), bytes.end(), FUtf8[b].begin());
        FUtf8[b][3] = static_cast<char>(bytes.size());
    }
}

void CsvFields::AppendText(std::string_view cell, std::string &out) const {
    if (FPage != CodePage::Utf8) {
        for (const char ch : cell) {
            const std::array<char, 4> &u = FUtf8[static_cast<unsigned char>(ch)];
            if (u[3] == 1)
                out.push_back(u[0]);
            else
                out.append(u.data(), static_cast<std::size_t>(u[3]));
        }
        return;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(cell.data());
    const std::size_t n = cell.size();
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            out.push_back(static_cast<char>(p[i++]));
            continue;
        }
        char32_t cp;
        const std::size_t len = Utf8CharAt(p + i, n - i, cp);
        if (len == 0) {
            out.append("\xEF\xBF\xBD");
            ++i;
        } else {
            out.append(cell.data() + i, len);
            i += len;
        }
    }
}

void CsvFields::Append(std::string_view cell, std::string &out) const {
    cell = CutTrailingBlanks(cell);
    const bool quoted = std::any_of(cell.begin(), cell.end(), [this](char ch) {
        return FSpecial[static_cast<unsigned char>(ch)];
    });
    if (!quoted) {
        AppendText(cell, out);
        return;
    }
    // Rare enough to go through a copy. In UTF-8 a quote byte is a quote
    // character and nothing else, so doubling the bytes doubles the quotes.
    std::string text;
    AppendText(cell, text);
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
