/*
 * Turns cells of one code page into UTF-8, appended to the caller's string. The constructor lays
 * out a single-byte page's 256 characters once and notes whether its lower half is plain ASCII;
 * Append then copies from that table and changes nothing in the object. A UTF-8 page needs no
 * table: its cells are checked character by character and copied as they are.
 */
#include "writers/CellUtf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

CellUtf8::CellUtf8(CodePage page) : FUtf8Page(page == CodePage::Utf8) {
    if (FUtf8Page) return;
    const std::array<char16_t, 256> &chars = PageTable(page);
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.clear();
        AppendUtf8(chars[static_cast<std::size_t>(b)], bytes);
        std::copy(bytes.begin(), bytes.end(), FBytes[static_cast<std::size_t>(b)].begin());
        // A char16_t takes three UTF-8 bytes at most, which leaves the fourth for the length:
        // U+0416 is kept as D0 96 00 02.
        FBytes[static_cast<std::size_t>(b)][3] = static_cast<char>(bytes.size());
    }
    FAsciiAsIs = true;
    for (int b = 0; b < 0x80; ++b)
        if (chars[static_cast<std::size_t>(b)] != b) FAsciiAsIs = false;
}

namespace {

// Whether the 8 bytes at p are all below 0x80.
bool Ascii8(const unsigned char *p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return (word & 0x8080808080808080ULL) == 0;
}

} // namespace

void CellUtf8::Append(std::string_view cell, std::string &out) const {
    const auto *p = reinterpret_cast<const unsigned char *>(cell.data());
    const std::size_t n = cell.size();
    if (!FUtf8Page) {
        // Room for three bytes a character and the fourth that each copy
        // writes past it, given back at the end.
        const std::size_t at = out.size();
        out.resize(at + 3 * n + 1);
        char *q = out.data() + at;
        std::size_t i = 0;
        // Latin text, digits and blanks go eight bytes at a time.
        for (; FAsciiAsIs && i + 8 <= n && Ascii8(p + i); i += 8, q += 8)
            std::memcpy(q, p + i, 8);
        for (; i < n; ++i) {
            const std::array<char, 4> &u = FBytes[p[i]];
            std::memcpy(q, u.data(), 4);
            q += u[3];
            // Nine bytes must be left, this one and the eight after it; i goes on by 8 here and by
            // 1 in the loop.
            if (FAsciiAsIs && i + 9 <= n && Ascii8(p + i + 1)) {
                std::memcpy(q, p + i + 1, 8);
                q += 8, i += 8;
            }
        }
        out.resize(static_cast<std::size_t>(q - out.data()));
        return;
    }
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            const std::size_t from = i;
            while (i < n && p[i] < 0x80)
                ++i;
            out.append(cell.data() + from, i - from);
            continue;
        }
        char32_t cp;
        const std::size_t len = Utf8CharAt(p + i, n - i, cp);
        if (len == 0) {
            out.append("\xEF\xBF\xBD");
            // On by one byte only, so that a good character right after a bad byte is still read.
            ++i;
        } else {
            out.append(cell.data() + i, len);
            i += len;
        }
    }
}
