// Finding a query in cell text without regard to letter case: in a single-byte
// code page through its table of capitals, in UTF-8 by Unicode's.
#pragma once

#include "text/CodePage.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Finds an upper-cased query in cell text, folding the text byte by byte as it
// goes rather than making an upper-cased copy of every cell. The query must
// outlive the finder.
class FoldedFinder {
  public:
    // Windows-1251 text, or that of the page whose capitals `upper` gives.
    explicit FoldedFinder(std::string_view upperQuery);
    FoldedFinder(std::string_view upperQuery, const std::array<std::uint8_t, 256> &upper);

    // The query at s, which must hold at least the query's length.
    bool MatchesAt(const char *s) const;

    bool InCell(std::string_view cell) const;

    // The leftmost cell holding the query in a row laid end to end, where
    // ends[c] is the offset just past cell c; -1 when none does. A hit must
    // lie wholly inside one cell.
    int InRow(std::string_view text, const std::uint32_t *ends, int cols) const;

  private:
    std::string_view FQuery;
    const std::array<std::uint8_t, 256> &FUp;
    std::vector<char> FFirst; // the bytes that upper-case to the query's first
};

// The same in UTF-8 text, for a well-formed UTF-8 query in capitals (or
// folded by SearchFoldUtf8): a text holds it where its characters' folds
// spell the query's.
class Utf8Finder {
  public:
    explicit Utf8Finder(std::string_view upperQuery);
    bool InCell(std::string_view cell) const;
    int InRow(std::string_view text, const std::uint32_t *ends, int cols) const;

  private:
    // The query's characters from s on, within `end`; how far they reach.
    const char *MatchesAt(const char *s, const char *end) const;
    std::vector<char32_t> FChars;
    // Every spelling of the query's first character (each one whose capital
    // it is), and the last byte of each, which rows are scanned for.
    std::vector<std::string> FFirst;
};

// How the search folds a page's letters, the query's and the cells' alike:
// to their capitals, and Greek letters without their accents (tonos,
// dialytika), which Greek written in capitals drops, so that "Ηπείρου"
// finds "ΗΠΕΙΡΟΥ". Every other page's table is its capitals as they are.
const std::array<std::uint8_t, 256> &SearchFold(CodePage page);
// The same for a character, and for UTF-8 text into out.
char32_t SearchFoldChar(char32_t c);
void SearchFoldUtf8(std::string_view text, std::string &out);

// Capitals of ASCII letters alone, every other byte itself.
const std::array<std::uint8_t, 256> &AsciiUpperTable();
// Whether an upper-cased UTF-8 query can be looked for byte by byte through
// AsciiUpperTable: it is all ASCII, and none of its letters is the capital of
// a character beyond ASCII (as I is of the dotless ı).
bool AsciiQueryInUtf8(std::string_view upperQuery);
