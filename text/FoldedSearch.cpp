#include "text/FoldedSearch.h"

#include "text/CodePage.h"
#include "text/Lib1.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

FoldedFinder::FoldedFinder(std::string_view upperQuery)
    : FoldedFinder(upperQuery, UpperWinTable()) {}

FoldedFinder::FoldedFinder(std::string_view upperQuery, const std::array<std::uint8_t, 256> &upper)
    : FQuery(upperQuery), FUp(upper) {
    for (int b = 0; b < 256; ++b)
        if (!FQuery.empty() && FUp[b] == static_cast<std::uint8_t>(FQuery[0]))
            FFirst.push_back(static_cast<char>(b));
}

bool FoldedFinder::MatchesAt(const char *s) const {
    for (std::size_t k = 0; k < FQuery.size(); ++k)
        if (FUp[static_cast<std::uint8_t>(s[k])] != static_cast<std::uint8_t>(FQuery[k]))
            return false;
    return true;
}

bool FoldedFinder::InCell(std::string_view cell) const {
    if (FQuery.empty() || cell.size() < FQuery.size()) return false;
    for (std::size_t p = 0; p + FQuery.size() <= cell.size(); ++p)
        if (MatchesAt(cell.data() + p)) return true;
    return false;
}

// The first byte's few spellings are found with memchr, each from where it
// was last seen, so a long row is walked at memchr's speed.
int FoldedFinder::InRow(std::string_view text, const std::uint32_t *ends, int cols) const {
    const std::size_t m = FQuery.size(), n = text.size();
    if (m == 0 || n < m || FFirst.empty()) return -1;
    const char *base = text.data();
    std::size_t next[256];
    auto find = [&](char v, std::size_t from) -> std::size_t {
        const void *hit = from < n ? std::memchr(base + from, v, n - from) : nullptr;
        return hit ? static_cast<std::size_t>(static_cast<const char *>(hit) - base) : n;
    };
    for (std::size_t i = 0; i < FFirst.size(); ++i)
        next[i] = find(FFirst[i], 0);
    for (;;) {
        const std::size_t p = *std::min_element(next, next + FFirst.size());
        if (p + m > n) return -1;
        if (MatchesAt(base + p)) {
            const int col = static_cast<int>(std::upper_bound(ends, ends + cols, p) - ends);
            if (col < cols && p + m <= ends[col]) return col;
        }
        for (std::size_t i = 0; i < FFirst.size(); ++i)
            if (next[i] == p) next[i] = find(FFirst[i], p + 1);
    }
}

Utf8Finder::Utf8Finder(std::string_view upperQuery) {
    const auto *p = reinterpret_cast<const unsigned char *>(upperQuery.data());
    for (std::size_t i = 0; i < upperQuery.size();) {
        char32_t c;
        const std::size_t len = Utf8CharAt(p + i, upperQuery.size() - i, c);
        if (len == 0) { // a query is never malformed; should one be, it matches nothing
            FChars.clear();
            return;
        }
        FChars.push_back(SearchFoldChar(c)); // a query in capitals alone folds on here
        i += len;
    }
    if (FChars.empty()) return;
    // The characters whose fold the first one is: found in its own plane,
    // where every such pair lies, and the first character itself.
    const char32_t first = FChars[0];
    const char32_t plane = first & ~char32_t{0xFFFF};
    for (char32_t c = plane; c < plane + 0x10000; ++c)
        if ((c < 0xD800 || c > 0xDFFF) && c != first && SearchFoldChar(c) == first) {
            FFirst.emplace_back();
            AppendUtf8(c, FFirst.back());
        }
    FFirst.emplace_back();
    AppendUtf8(first, FFirst.back());
}

const char *Utf8Finder::MatchesAt(const char *s, const char *end) const {
    for (const char32_t want : FChars) {
        char32_t c;
        const std::size_t len = Utf8CharAt(reinterpret_cast<const unsigned char *>(s),
                                           static_cast<std::size_t>(end - s), c);
        if (len == 0 || SearchFoldChar(c) != want) return nullptr;
        s += len;
    }
    return s;
}

bool Utf8Finder::InCell(std::string_view cell) const {
    return InRow(cell, nullptr, 0) >= 0;
}

// Each spelling of the first character is found with memchr by its last
// byte, each from where it was last seen, as the single-byte search does;
// only there are the characters read. With no ends the text is one cell.
int Utf8Finder::InRow(std::string_view text, const std::uint32_t *ends, int cols) const {
    if (FChars.empty() || FFirst.empty()) return -1;
    const char *base = text.data();
    const std::size_t n = text.size();
    std::vector<std::size_t> next(FFirst.size());
    auto find = [&](std::size_t k, std::size_t from) -> std::size_t {
        // The position of the spelling's first byte, from its last one.
        const std::string &w = FFirst[k];
        const std::size_t lead = w.size() - 1;
        for (std::size_t at = from + lead; at < n;) {
            const void *hit = std::memchr(base + at, w.back(), n - at);
            if (!hit) break;
            const std::size_t last =
                static_cast<std::size_t>(static_cast<const char *>(hit) - base);
            if (std::memcmp(base + last - lead, w.data(), lead) == 0) return last - lead;
            at = last + 1;
        }
        return n;
    };
    for (std::size_t k = 0; k < FFirst.size(); ++k)
        next[k] = find(k, 0);
    for (;;) {
        const std::size_t p = *std::min_element(next.begin(), next.end());
        if (p >= n) return -1;
        int col = 0;
        std::size_t cellEnd = n;
        if (ends) {
            col = static_cast<int>(std::upper_bound(ends, ends + cols, p) - ends);
            if (col >= cols) return -1;
            cellEnd = ends[col];
        }
        // A hit must lie wholly inside one cell.
        if (MatchesAt(base + p, base + cellEnd)) return col;
        for (std::size_t k = 0; k < FFirst.size(); ++k)
            if (next[k] == p) next[k] = find(k, p + 1);
    }
}

const std::array<std::uint8_t, 256> &AsciiUpperTable() {
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = static_cast<std::uint8_t>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
        return t;
    }();
    return table;
}

bool AsciiQueryInUtf8(std::string_view upperQuery) {
    // The ASCII capitals some character beyond ASCII also has, found once
    // from the capitals themselves (the supplementary planes have none).
    static const std::array<bool, 128> shared = [] {
        std::array<bool, 128> s{};
        std::string one, upper;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            one.clear();
            AppendUtf8(c, one);
            UpperUtf8(one, upper);
            if (upper.size() == 1 && static_cast<unsigned char>(upper[0]) < 0x80)
                s[static_cast<unsigned char>(upper[0])] = true;
        }
        return s;
    }();
    for (const char c : upperQuery) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || shared[b]) return false;
    }
    return true;
}

namespace {

// A Greek capital with an accent as the capital without it; ΐ and ΰ, which
// have no capital of one character, as theirs. Every other character itself.
char32_t WithoutGreekAccent(char32_t c) {
    switch (c) {
    case 0x0386: // Ά
        return 0x0391;
    case 0x0388: // Έ
        return 0x0395;
    case 0x0389: // Ή
        return 0x0397;
    case 0x038A: // Ί
    case 0x03AA: // Ϊ
    case 0x0390: // ΐ
        return 0x0399;
    case 0x038C: // Ό
        return 0x039F;
    case 0x038E: // Ύ
    case 0x03AB: // Ϋ
    case 0x03B0: // ΰ
        return 0x03A5;
    case 0x038F: // Ώ
        return 0x03A9;
    default:
        return c;
    }
}

using Fold = std::array<std::uint8_t, 256>;

// The page's capitals with its accented Greek letters folded further; none
// when the page has no such letter.
std::optional<Fold> GreekFoldOf(CodePage page) {
    const std::array<char16_t, 256> &chars = PageTable(page);
    // A page without Greek letters asks nothing of the capitals' table, which
    // a search under a load stopped for memory could not make.
    if (std::none_of(chars.begin() + 0x80, chars.end(),
                     [](char16_t c) { return c >= 0x0370 && c <= 0x03FF; }))
        return std::nullopt;
    const Fold &upper = PageUpper(page);
    Fold fold = upper;
    bool changed = false;
    std::string byte;
    for (int b = 0x80; b < 0x100; ++b) {
        const char32_t bare = WithoutGreekAccent(UpperChar(chars[b]));
        if (bare == UpperChar(chars[b])) continue;
        const char16_t unit = static_cast<char16_t>(bare);
        if (EncodeInPage(page, {&unit, 1}, byte) && byte.size() == 1) {
            fold[b] = static_cast<std::uint8_t>(byte[0]);
            changed = true;
        }
    }
    if (!changed) return std::nullopt;
    return fold;
}

} // namespace

const std::array<std::uint8_t, 256> &SearchFold(CodePage page) {
    // Only single-byte pages whose cells are read in themselves: the DOS
    // Cyrillic page's cells are Windows-1251, and UTF-8 folds by character.
    if (page == CodePage::Utf8 || CellPage(page) != page) return PageUpper(page);
    static std::array<std::once_flag, kCodePageCount> once;
    static std::array<std::optional<Fold>, kCodePageCount> folds;
    const auto i = static_cast<std::size_t>(page);
    std::call_once(once[i], [&] { folds[i] = GreekFoldOf(page); });
    return folds[i] ? *folds[i] : PageUpper(page);
}

char32_t SearchFoldChar(char32_t c) {
    return WithoutGreekAccent(UpperChar(c));
}

void SearchFoldUtf8(std::string_view text, std::string &out) {
    out.clear();
    out.reserve(text.size());
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        const std::size_t len = Utf8CharAt(p + i, text.size() - i, c);
        if (len == 0) { // kept as it is, as the capitals keep it
            out.push_back(text[i++]);
            continue;
        }
        AppendUtf8(SearchFoldChar(c), out);
        i += len;
    }
}
