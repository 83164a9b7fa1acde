#include "text/CodePage.h"
#include "text/FoldedSearch.h"
#include "text/Lib1.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Upper(std::string s) {
    UpperWinInPlace(s);
    return s;
}

// Cells laid end to end as the grid keeps a row, with each cell's end.
struct Row {
    std::string Text;
    std::vector<std::uint32_t> Ends;
    explicit Row(const std::vector<std::string> &cells) {
        for (const auto &c : cells) {
            Text += c;
            Ends.push_back(static_cast<std::uint32_t>(Text.size()));
        }
    }
    int Find(const FoldedFinder &f) const {
        return f.InRow(Text, Ends.data(), static_cast<int>(Ends.size()));
    }
};

TEST(FoldedFinder, FindsInCellsWithoutRegardToCase) {
    struct Case {
        const char *Cell, *Typed;
        bool Found;
    };
    // Windows-1251 text: \xEF\xF0\xE8 is "при", \xCF\xD0\xC8 "ПРИ"; the
    // Ukrainian pairs are \xBF/\xAF, \xB3/\xB2, \xBA/\xAA, \xB4/\xA5, \xB8/\xA8.
    const Case cases[] = {
        {"Hello", "hello", true},
        {"hello", "HELLO", true},
        {"\xCF\xD0\xC8\xC2\xC5\xD2", "\xEF\xF0\xE8", true},
        {"\xEF\xF0\xE8\xE2\xE5\xF2", "\xD0\xC8\xC2", true},
        {"\xAF\xB2\xAA\xA5\xA8", "\xBF\xB3\xBA\xB4\xB8", true},
        {"\xBF\xB3\xBA\xB4\xB8", "\xAF\xB2\xAA\xA5\xA8", true},
        {"abc", "abcd", false}, // cell shorter than the query
        {"xxabc", "abc", true}, // at the very end
        {"aaab", "aab", true},  // a false start overlapping the hit
        {"ab", "", false},      // nothing typed finds nothing
        {"", "a", false},
        {"a b", "ab", false},
        {"\xE8", "\xC8\xC8", false}, // a lone byte is not the query
        {"i", "\xB2", false},        // Latin i is not Cyrillic \xB2
    };
    for (const Case &c : cases) {
        const std::string q = Upper(c.Typed);
        const FoldedFinder f(q);
        EXPECT_EQ(f.InCell(c.Cell), c.Found) << c.Cell << " / " << c.Typed;
        const Row row({c.Cell});
        EXPECT_EQ(row.Find(f), c.Found ? 0 : -1) << c.Cell << " / " << c.Typed;
    }
}

TEST(FoldedFinder, RowHitsLieWithinOneCellAndTheLeftmostWins) {
    struct Case {
        std::vector<std::string> Cells;
        const char *Typed;
        int Col;
    };
    const Case cases[] = {
        {{"abc", "def", "ghi"}, "cd", -1}, // across a cell boundary only
        {{"abc", "def", "ghi"}, "DE", 1},
        {{"abc", "def", "ghi"}, "hi", 2}, // the row's last bytes
        {{"xa", "bxab"}, "ab", 1},        // a spanning hit first, a real one after
        {{"", "", "ab"}, "AB", 2},        // empty cells before it
        {{"ab", "", "AB"}, "ab", 0},
        {{"q", "Ab", "aB"}, "ab", 1},          // both spellings of the first byte
        {{"\xFF", "\xDF\xDF"}, "\xFF\xFF", 1}, // \xFF/\xDF is the last Cyrillic pair
        {{"abc"}, "abcd", -1},
        {{}, "a", -1},
    };
    for (const Case &c : cases) {
        const std::string q = Upper(c.Typed);
        const FoldedFinder f(q);
        EXPECT_EQ(Row(c.Cells).Find(f), c.Col) << c.Typed;
    }
}

// The row search is the fast path; cell by cell is the plain one. On random
// rows over a small alphabet of mixed-case Latin and Cyrillic letters the two
// agree, spanning hits and repeated first bytes included.
TEST(FoldedFinder, RowSearchAgreesWithCellByCell) {
    const std::string alphabet = "aAbB\xE0\xC0\xB3\xB2 ";
    std::mt19937 rng(20261215);
    auto word = [&](std::size_t maxLen) {
        std::string s(rng() % (maxLen + 1), ' ');
        for (char &ch : s)
            ch = alphabet[rng() % alphabet.size()];
        return s;
    };
    int hits = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<std::string> cells(1 + rng() % 6);
        for (auto &c : cells)
            c = word(6);
        std::string typed = word(3);
        if (typed.empty()) typed = "a";
        const std::string q = Upper(typed);
        const FoldedFinder f(q);
        int expected = -1;
        for (std::size_t i = 0; i < cells.size() && expected < 0; ++i)
            if (f.InCell(cells[i])) expected = static_cast<int>(i);
        ASSERT_EQ(Row(cells).Find(f), expected) << "trial " << trial;
        hits += expected >= 0;
    }
    EXPECT_GT(hits, 1000); // the rows are not all misses
}

std::string UpperUtf8(const std::string &s) {
    std::string out;
    ::UpperUtf8(s, out);
    return out;
}

TEST(Utf8Finder, FindsEveryScriptWithoutRegardToCaseWithinOneCell) {
    const std::string q = UpperUtf8("київ");
    const Utf8Finder f(q);
    EXPECT_TRUE(f.InCell("Місто КИЇВ, вул."));
    EXPECT_TRUE(f.InCell("київ"));
    EXPECT_FALSE(f.InCell("Кийв"));
    const std::vector<std::string> cells = {"ки", "їв", "x Київ"};
    std::vector<std::uint32_t> ends;
    std::string text;
    for (const auto &c : cells) {
        text += c;
        ends.push_back(static_cast<std::uint32_t>(text.size()));
    }
    EXPECT_EQ(f.InRow(text, ends.data(), 3), 2) << "a hit across two cells is none";
    EXPECT_EQ(f.InRow(text, ends.data(), 2), -1);
    const std::string greek = UpperUtf8("σοφία"), latin = UpperUtf8("penedès");
    EXPECT_TRUE(Utf8Finder(greek).InCell("ΣΟΦΊΑ"));
    EXPECT_TRUE(Utf8Finder(latin).InCell("baix PENEDÈS"));
}

TEST(Utf8Finder, AnAsciiQueryGoesByteByByteUnlessACapitalIsShared) {
    // I is the capital of the dotless ı and S of the long ſ: those queries
    // must meet them, which only the UTF-8 search does.
    EXPECT_TRUE(AsciiQueryInUtf8("QQQZZZ"));
    EXPECT_TRUE(AsciiQueryInUtf8("PENED"));
    EXPECT_FALSE(AsciiQueryInUtf8("SMITH"));
    EXPECT_FALSE(AsciiQueryInUtf8("I"));
    EXPECT_FALSE(AsciiQueryInUtf8(UpperUtf8("київ")));
    // Where the byte-by-byte search is taken, it finds what the UTF-8 one does.
    const std::string q = "PENED";
    const FoldedFinder bytes(q, AsciiUpperTable());
    const Utf8Finder chars(q);
    for (const char *cell : {"baix penedès", "PENEDÈS", "pénedes", "Ѕpened", "pene d"})
        EXPECT_EQ(bytes.InCell(cell), chars.InCell(cell)) << cell;
}

TEST(Utf8Finder, RowSearchAgreesWithCellByCell) {
    // Letters whose capitals differ (some whose capital is ASCII), and the
    // pieces of broken characters at the cells' edges.
    const std::vector<std::string> alphabet = {"a", "A", "ї",    "Ї",    "я",    "Я", "ı",
                                               "I", "é", "\xD0", "\x90", "\xB0", " "};
    std::mt19937 rng(20261216);
    auto word = [&](std::size_t maxLen) {
        std::string s;
        for (std::size_t n = rng() % (maxLen + 1); n > 0; --n)
            s += alphabet[rng() % alphabet.size()];
        return s;
    };
    int hits = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<std::string> cells(1 + rng() % 6);
        std::string text;
        std::vector<std::uint32_t> ends;
        for (auto &c : cells) {
            c = word(6);
            text += c;
            ends.push_back(static_cast<std::uint32_t>(text.size()));
        }
        // A typed query is always well-formed.
        std::string typed;
        for (std::size_t n = 1 + rng() % 3; n > 0; --n)
            typed += alphabet[rng() % 8];
        const std::string q = UpperUtf8(typed);
        const Utf8Finder f(q);
        // The leftmost cell whose capitals hold the query's, by the definition.
        int expected = -1;
        for (std::size_t i = 0; i < cells.size() && expected < 0; ++i)
            if (UpperUtf8(cells[i]).find(q) != std::string::npos) expected = static_cast<int>(i);
        ASSERT_EQ(f.InRow(text, ends.data(), static_cast<int>(cells.size())), expected)
            << "trial " << trial;
        for (const auto &c : cells)
            ASSERT_EQ(f.InCell(c), UpperUtf8(c).find(q) != std::string::npos) << "trial " << trial;
        hits += expected >= 0;
    }
    EXPECT_GT(hits, 1000);
}

} // namespace

namespace {

// A UTF-8 text in a page's bytes; none when the page lacks one of its characters.
std::optional<std::string> InPage(CodePage page, const std::string &utf8) {
    if (page == CodePage::Utf8) return utf8;
    std::u16string units;
    AppendPageText(CodePage::Utf8, utf8, units);
    std::string bytes;
    if (!EncodeInPage(page, units, bytes)) return std::nullopt;
    return bytes;
}

// The typed text found in the cell as the window's search finds it.
bool FoundIn(CodePage page, const std::string &cell, const std::string &typed) {
    if (page == CodePage::Utf8) {
        std::string query;
        SearchFoldUtf8(typed, query);
        return Utf8Finder(query).InCell(cell);
    }
    std::string query = typed;
    for (char &c : query)
        c = static_cast<char>(SearchFold(page)[static_cast<std::uint8_t>(c)]);
    return FoldedFinder(query, SearchFold(page)).InCell(cell);
}

} // namespace

// Greek in capitals drops its accents: a word is found with or without its
// tonos and dialytika, in any letter case, in every Greek page.
TEST(SearchFold, GreekIsFoundWithOrWithoutItsAccents) {
    const struct {
        const char *cell, *typed;
        bool found;
    } cases[] = {
        {"ΗΠΕΙΡΟΥ", "Ηπείρου", true},
        {"Ηπείρου", "ηπειρου", true},
        {"Ηπείρου", "ΗΠΕΊΡΟΥ", true},
        {"ΕΥΒΟΪΚΟΣ", "Ευβοϊκός", true},
        {"Ευβοϊκός", "ευβοικος", true},
        {"ΆΡΤΑ ΠΡΕΒΕΖΑ", "αρτα", true},
        {"Ωρωπός", "ΩΡΩΠΟΣ", true},
        {"ΠΡΩΤΕΥΟΥΣΑ", "πρωτεύουσα", true}, // a final sigma is a capital sigma
        {"ΔΙΑΛΥΤΙΚΑ ΐ ΰ", "ΪΊ", false},
        {"προϋπόθεση", "ΠΡΟΥΠΟΘΕΣΗ", true},
        {"Ηπείρου", "Ηπειρος", false},
        {"Ηπείρου", "ΗΠΕΙΡΟΥΣ", false},
        {"ΑΘΗΝΑ", "Αθήνα", true},
        {"ΑΘΗΝΑ", "Aθηνα", false}, // a Latin A is no Greek Α
    };
    for (const CodePage page : {CodePage::Dos737, CodePage::Dos869, CodePage::Win1253,
                                CodePage::Iso8859_7, CodePage::Utf8}) {
        for (const auto &c : cases) {
            const std::optional<std::string> cell = InPage(page, c.cell);
            const std::optional<std::string> typed = InPage(page, c.typed);
            if (!cell || !typed) continue; // 737 has no ΐ or ΰ
            EXPECT_EQ(FoundIn(page, *cell, *typed), c.found)
                << CodePageName(page) << ": " << c.typed << " in " << c.cell;
        }
    }
    // ΐ and ΰ have no capital of one character: they fold to Ι and Υ.
    for (const CodePage page : {CodePage::Dos869, CodePage::Win1253, CodePage::Utf8})
        EXPECT_TRUE(FoundIn(page, *InPage(page, "ΐΰ"), *InPage(page, "ΙΥ"))) << CodePageName(page);
}

// Every page but the Greek ones folds as its capitals alone: the Cyrillic
// rules stay exactly as they are.
TEST(SearchFold, OtherPagesFoldByTheirCapitalsAlone) {
    for (int i = 0; i < kCodePageCount; ++i) {
        const auto page = static_cast<CodePage>(i);
        const bool greek = page == CodePage::Dos737 || page == CodePage::Dos869 ||
                           page == CodePage::Win1253 || page == CodePage::Iso8859_7;
        EXPECT_EQ(SearchFold(page) == PageUpper(page), !greek) << CodePageName(page);
    }
    EXPECT_EQ(SearchFold(CodePage::Win1251), UpperWinTable());
    EXPECT_EQ(SearchFoldChar(U'ё'), U'Ё');
    EXPECT_EQ(SearchFoldChar(U'і'), U'І');
}
