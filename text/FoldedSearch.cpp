#include "text/FoldedSearch.h"

#include "text/CodePage.h"
#include "text/Lib1.h"

#include <algorithm>
#include <cstring>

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

Utf8Finder::Utf8Finder(std::string_view upperQuery) : FQuery(upperQuery) {}

bool Utf8Finder::InCell(std::string_view cell) const {
    if (FQuery.empty() || cell.size() < FQuery.size()) return false;
    // Capitals may be longer or shorter than their letters: the cell is
    // upper-cased whole, then looked through.
    UpperUtf8(cell, FScratch);
    return FScratch.find(FQuery) != std::string::npos;
}

int Utf8Finder::InRow(std::string_view text, const std::uint32_t *ends, int cols) const {
    // Most rows hold no hit: the row upper-cased whole tells at once. Upper-
    // casing each cell alone can only differ at a cell's malformed edge,
    // where no well-formed query can match anyway.
    if (FQuery.empty() || text.size() < FQuery.size()) return -1;
    UpperUtf8(text, FScratch);
    if (FScratch.find(FQuery) == std::string::npos) return -1;
    std::size_t from = 0;
    for (int c = 0; c < cols; ++c) {
        const std::size_t to = std::max<std::size_t>(from, ends[c]);
        if (InCell(text.substr(from, to - from))) return c;
        from = to;
    }
    return -1;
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
            if (c < 0x800) {
                one += static_cast<char>(0xC0 | (c >> 6));
            } else {
                one += static_cast<char>(0xE0 | (c >> 12));
                one += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            }
            one += static_cast<char>(0x80 | (c & 0x3F));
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
