/*
 * Tests SortRows on text, number and date cells in several code pages, in both directions. Most
 * tests fill a Table, let Sorted run the sort, and compare the resulting record numbers with those
 * of std::stable_sort under a comparison whose answer is known. The written cases come first and
 * also confirm CompareText, which the random texts then rely on; other random data carries its
 * ranks or values beside the cells. Ties keep record order in descending sorts too, so the
 * expected order is never a reversed ascending one. The last tests watch progress reports,
 * stopping, and tables of no rows or one.
 */
#include "sort/RowSort.h"

#include "sort/CharWeights.h"
#include "sort/TextKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Text written here in UTF-8, as the bytes of the page.
std::string InPage(CodePage page, std::string_view utf8) {
    // UTF-8 cells stay as written: some hold malformed bytes on purpose, and these would not
    // survive the way through UTF-16.
    if (page == CodePage::Utf8) return std::string(utf8);
    std::u16string text;
    AppendPageText(CodePage::Utf8, utf8, text);
    std::string out;
    EXPECT_TRUE(EncodeInPage(page, text, out)) << utf8 << " in " << CodePageName(page);
    return out;
}

// Serves the failure messages only, so a character that cannot be written is not reported here.
std::string Readable(CodePage page, std::string_view bytes) {
    std::u16string text;
    AppendPageText(page, bytes, text);
    std::string out;
    EncodeInPage(CodePage::Utf8, text, out);
    return out;
}

// A table's cells by row id; its rows are the odd ids, so that a sort that
// mixes up ids and positions shows. Every cell is handed out through one
// buffer, so that a view kept past the next call reads the wrong text.
struct Table {
    std::vector<std::string> Cells;

    // Record r takes two places: a filler at the even id 2r and the cell at 2r + 1. A sort that
    // asks for a position in place of an id soon meets "#" or the wrong cell.
    void Add(std::string cell) {
        Cells.push_back("#");
        Cells.push_back(std::move(cell));
    }
    std::size_t Size() const { return Cells.size() / 2; }
    static std::uint32_t Id(std::size_t record) {
        return static_cast<std::uint32_t>(2 * record + 1);
    }
    // Integer division drops the odd 1: record 3 has id 7, and 7 / 2 is 3 again.
    static std::size_t Record(std::uint32_t id) { return id / 2; }

    // Records in the order the sort gives.
    std::vector<std::size_t> Sorted(SortKind kind, CodePage page, bool descending,
                                    SortSeparators separators = {},
                                    const std::function<bool(int)> &progress = {}) const {
        // Ids go in by rising record, which is the order that ties must keep.
        std::vector<std::uint32_t> rows;
        for (std::size_t r = 0; r < Size(); ++r)
            rows.push_back(Id(r));
        std::string buffer;
        // The result of SortRows is not looked at; a progress function that stops the sort yields
        // the records in their given order.
        SortRows(
            rows, kind, page, descending, separators,
            [&](std::uint32_t row) -> std::string_view {
                // Overwrites the text of the previous call, so a view is good only until the next
                // one. at() throws on an id outside the table.
                buffer = Cells.at(row);
                return buffer;
            },
            progress);
        std::vector<std::size_t> records;
        for (std::uint32_t id : rows)
            records.push_back(Record(id));
        return records;
    }
};

// One written case, run in each of its Pages; its cells must therefore be writable in all of them,
// or InPage fails.
struct OrderCase {
    const char *Name;
    SortKind Kind;
    std::vector<CodePage> Pages;
    SortSeparators Separators;
    // Cells (UTF-8 here) in ascending order, a group's cells comparing equal.
    std::vector<std::vector<std::string>> Groups;
};

std::string Repeated(std::string_view s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += s;
    return out;
}

// Texts too long for the whole keys of a few rows to be kept at once.
const std::string kLongTail = Repeated("я", 300'000);

// Reading down the groups gives the ascending order. Accents count only where the letters tie:
// "ёлка" follows "елка" but precedes "елку". With comma decimals and point grouping, "1.234" is
// 1234, while "1.2345" fits no grouping and is 1.2345. Empty cells come first, then those that are
// no number or date, then values. A date without a time ties with its midnight. The long cells use
// kLongTail, 600,000 bytes in UTF-8, so it has to be defined above this array to be initialized
// first.
const OrderCase kOrderCases[] = {
    {"Cyrillic, Ukrainian and Russian merged",
     SortKind::Text,
     {CodePage::Win1251, CodePage::Koi8U, CodePage::Utf8},
     {},
     {{"а", "А"}, {"б"}, {"г"},      {"ґ", "Ґ"}, {"д"}, {"е"}, {"є", "Є"}, {"ж"},
      {"з"},      {"и"}, {"і", "І"}, {"ї"},      {"й"}, {"к"}, {"о"},      {"у"},
      {"ш"},      {"щ"}, {"ъ"},      {"ы"},      {"ь"}, {"э"}, {"ю"},      {"я", "Я"}}},
    {"Yo beside Ye, and letter case ignored",
     SortKind::Text,
     {CodePage::Win1251, CodePage::Dos866, CodePage::Utf8},
     {},
     {{"е"},
      {"ё", "Ё"},
      {"Еа"},
      {"Ёж", "ЁЖ"},
      {"елка"},
      {"ёлка", "Ёлка", "ЁЛКА"},
      {"ёлки"},
      {"елку"},
      {"Ея"},
      {"Уа"},
      {"Ўб", "ўб"},
      {"Ув"}}},
    {"Serbian and Macedonian letters after their nearest",
     SortKind::Text,
     {CodePage::Win1251, CodePage::Utf8},
     {},
     {{"Г"}, {"ѓ", "Ѓ"}, {"Ґ"}, {"Д"}, {"Ђ"}, {"Е"}, {"З"}, {"Ѕ"}, {"И"},
      {"Й"}, {"Ј"},      {"К"}, {"Ќ"}, {"Л"}, {"Љ"}, {"М"}, {"Н"}, {"Њ"},
      {"О"}, {"Т"},      {"Ћ"}, {"У"}, {"Ч"}, {"Џ"}, {"Ш"}}},
    {"Western accented letters beside their base letter",
     SortKind::Text,
     {CodePage::Win1252, CodePage::Dos850, CodePage::Utf8},
     {},
     {{"A", "a"},  {"Ä", "ä"}, {"Aa"},       {"Äb", "äB"}, {"Ac"},     {"Æd", "æD"},
      {"Ae"},      {"Ca"},     {"Çb", "çb"}, {"Cc"},       {"Ea"},     {"Éb"},
      {"Ec"},      {"Na"},     {"ñb", "Ñb"}, {"Nc"},       {"Oa"},     {"Øb"},
      {"Öc"},      {"Od"},     {"resume"},   {"resumé"},   {"résume"}, {"résumé"},
      {"resumes"}, {"Sa"},     {"ßb"},       {"Sc"},       {"Z"},      {"Þ", "þ"}}},
    {"Central European accented letters beside their base letter",
     SortKind::Text,
     {CodePage::Win1250, CodePage::Dos852, CodePage::Utf8},
     {},
     {{"Ca"},       {"Čb", "čb"}, {"Ćc"},   {"Cd"},   {"D"},      {"Ď"},  {"Đ"},  {"La"},
      {"Łb", "łB"}, {"Lc"},       {"Lodz"}, {"Łódź"}, {"Lodzia"}, {"Ra"}, {"Řb"}, {"Rc"},
      {"Sa"},       {"Šb"},       {"Śc"},   {"Se"},   {"Ua"},     {"Ůb"}, {"Űc"}, {"Ud"},
      {"Za"},       {"Žb"},       {"Źc"},   {"Żd"},   {"Ze"}}},
    {"Blanks, then signs by code point, digits, Latin, Cyrillic",
     SortKind::Text,
     {CodePage::Win1251, CodePage::Utf8},
     {},
     {{"", "   "}, {"\t"},   {" a"},  {"!"}, {"-"},  {"~"},      {"«"},
      {"—"},       {"№"},    {"0"},   {"9"}, {"9a"}, {"A", "a"}, {"ab", "AB  "},
      {"ab\t"},    {"ab c"}, {"abc"}, {"z"}, {"а"},  {"я"}}},
    {"UTF-8: malformed bytes as U+FFFD, Greek, then other characters",
     SortKind::Text,
     {CodePage::Utf8},
     {},
     {{"\t\t"},
      {"→"},
      {"\xFF", "\xC3"},
      {"\xFF\xFF", "\xE0\x80"},
      {"0"},
      {"Z"},
      {"Ω", "ω"},
      {"а"},
      {"жжжж\xD0"},
      {"жжжже", "жжжжЕ"},
      {"жжжжЁ"},
      {"Џ"},
      {"я"},
      {"ֆ"},
      {"中"},
      {"中中中中中a"},
      {"中中中中中b"}}},
    {"UTF-8: texts longer than the room for their keys, a malformed byte where they part",
     SortKind::Text,
     {CodePage::Utf8},
     {},
     {{"жжжжжжжж\xD0" + kLongTail},
      {"жжжжжжжже" + kLongTail, "жжжжжжжжЕ" + kLongTail},
      {"жжжжжжжжЁ" + kLongTail}}},
    {"Greek letters of DOS 437",
     SortKind::Text,
     {CodePage::Dos437, CodePage::Utf8},
     {},
     {{"Z"},
      {"α"},
      {"Γ"},
      {"δ"},
      {"ε"},
      {"Θ"},
      {"µ"},
      {"π"},
      {"Σ", "σ"},
      {"τ"},
      {"Φ", "φ"},
      {"Ω"}}},
    {"Numbers with a decimal comma, grouped by blanks",
     SortKind::Number,
     {CodePage::Win1251},
     {',', ' '},
     {{"", "   "},
      {"???", "*****", "abc", "1 23", "1234 567", "12,3,4", "1E", "-"},
      {"-INF"},
      {"-1,5E20"},
      {"-1 234,50", "-1234,5"},
      {"-12,5", "  -12.50"},
      {"-0,01"},
      {"0", "0,00", "-0,00", " 0.0 "},
      {"1e-5"},
      {"0,5", ".5"},
      {"1"},
      {"999,99"},
      {"1 000", "1000", "1e3", "1E+3"},
      {"1 234,5600"},
      {"9 999 999 999 999 998,00"},
      {"1E16", "10 000 000 000 000 000,00"},
      {"1,5E20"},
      {"INF", "+INF"}}},
    {"Numbers grouped by a no-break space",
     SortKind::Number,
     {CodePage::Win1251},
     {',', '\xA0'},
     {{"-1\u00A0000,5"}, {"999"}, {"1\u00A0000", "1000,0"}, {"12\u00A0345,67"}}},
    {"Numbers grouped by points: a point is a decimal one only where no grouping fits",
     SortKind::Number,
     {CodePage::Win1252},
     {',', '.'},
     {{"-1.234,5"},
      {"-1,5"},
      {"1.2345", "1,2345"},
      {"12.50", "12,5"},
      {"1.234", "1234"},
      {"1.234.567,89"}}},
    {"Numbers with a decimal point, grouped by commas",
     SortKind::Number,
     {CodePage::Win1252},
     {'.', ','},
     {{"-1,234.50", "  -1234.5"}, {"-1.5"}, {"0.1", "0.10"}, {"100,000", "1e5"}, {"1.5E20"}}},
    {"Dates in their three forms",
     SortKind::Date,
     {CodePage::Win1251},
     {},
     {{"", "    ", "00000000", "00.00.0000"},
      {"abc", "31.02.2020", "20200230", "2020-01-01", "01.01.2020 25:00:00", "31.12.1999 23:59:60",
       "31.12.1999 23:60", "1.1.2020"},
      {"00010101", "01.01.0001"},
      {"31.12.1999", "19991231", "31.12.1999 00:00:00"},
      {"31.12.1999 00:00:01"},
      {"31.12.1999 23:59"},
      {"31.12.1999 23:59:59"},
      {"20000101"},
      {"29.02.2000"},
      {"01.03.2000"},
      {"31.12.9999"}}},
};

// Runs each case in each of its pages, in four record orders and both directions. The group number
// carried with a cell is its rank, so the expected order needs no comparison of texts.
TEST(RowSort, OrdersEachCaseAndKeepsTiesInRecordOrderBothWays) {
    for (const OrderCase &c : kOrderCases)
        for (CodePage page : c.Pages)
            for (unsigned seed : {0u, 1u, 2u, 3u}) {
                SCOPED_TRACE(std::string(c.Name) + " in " + CodePageName(page) + ", shuffle " +
                             std::to_string(seed));
                // The cells in a shuffled record order, each with its group;
                // shuffle 0 keeps the least first and reverses the others.
                std::vector<std::pair<std::size_t, std::string>> cells;
                for (std::size_t g = 0; g < c.Groups.size(); ++g)
                    for (const std::string &cell : c.Groups[g])
                        cells.emplace_back(g, InPage(page, cell));
                // Cells 1 2 3 4 become 1 4 3 2. A case needs at least one cell, as begin() + 1 is
                // not valid on an empty vector.
                if (seed == 0)
                    std::reverse(cells.begin() + 1, cells.end());
                else
                    std::shuffle(cells.begin(), cells.end(), std::mt19937(seed));
                Table t;
                for (const auto &cell : cells)
                    t.Add(cell.second);
                for (bool descending : {false, true}) {
                    std::vector<std::size_t> expected(cells.size());
                    for (std::size_t r = 0; r < expected.size(); ++r)
                        expected[r] = r;
                    // Descending turns the comparison round and leaves the sort stable. With
                    // groups 1, 0, 1 in records 0, 1, 2, ascending gives 1, 0, 2 and descending 0,
                    // 2, 1; a reversed ascending order would give 2, 0, 1 and break the tie the
                    // wrong way.
                    std::stable_sort(expected.begin(), expected.end(), [&](auto x, auto y) {
                        return descending ? cells[x].first > cells[y].first
                                          : cells[x].first < cells[y].first;
                    });
                    const std::vector<std::size_t> got =
                        t.Sorted(c.Kind, page, descending, c.Separators);
                    // The readable list of cells is built only for a failure, which saves
                    // converting the very long cells on each pass.
                    if (got == expected) continue;
                    std::string shown;
                    for (std::size_t r : got)
                        shown += "[" + Readable(page, cells[r].second) + "] ";
                    ADD_FAILURE() << (descending ? "descending: " : "ascending: ") << shown;
                }
                // CompareText knows nothing of numbers and dates, so the pairs below are for text
                // cases only.
                if (c.Kind != SortKind::Text) continue;
                // The plain comparison the random checks below lean on agrees.
                for (const auto &x : cells)
                    for (const auto &y : cells) {
                        // All pairs are tried, each in both orders and each cell with itself, so a
                        // comparison that contradicts itself shows as well.
                        const int order = CompareText(page, x.second, y.second);
                        const int want = x.first < y.first ? -1 : x.first > y.first ? 1 : 0;
                        // Only the sign of CompareText counts: a result of 5 becomes 1, and -3
                        // becomes -1.
                        EXPECT_EQ((order > 0) - (order < 0), want)
                            << Readable(page, x.second) << " : " << Readable(page, y.second);
                    }
            }
}

// Texts that share long beginnings and end in a few pieces of a small set,
// many of them alike but for case or accent: long runs of equal first key
// bytes, and ties.
std::vector<std::string> SharedBeginnings(CodePage page, std::mt19937 &random) {
    // UTF-8 falls on the Cyrillic side along with the Cyrillic pages; only Win1252 gets the
    // Western texts.
    const bool cyrillic = page != CodePage::Win1252;
    const std::vector<std::string> starts =
        cyrillic ? std::vector<std::string>{"", "Товариство з обмеженою відповідальністю ", "ТОВ ",
                                            "ТОВАРИСТВО ", "ёлка"}
                 : std::vector<std::string>{"", "Société anonyme ", "SOCIÉTÉ ", "Æble"};
    std::vector<std::string> pieces =
        cyrillic ? std::vector<std::string>{"а", "А", "е", "ё", "Ё", "є", "ґ", "я", "Я"}
                 : std::vector<std::string>{"a", "A", "à", "Ä", "e", "é", "s", "ß", "æ"};
    for (const char *p : {" ", "-", "1", "\t", "~"})
        pieces.push_back(p);
    // Only UTF-8 gets these: the other pages cannot hold all of the characters, and "\xFF" and
    // "\xD0" are malformed on their own. A "\xD0" may land before any other piece and must not
    // swallow its bytes.
    if (page == CodePage::Utf8)
        for (const char *p : {"中", "→", "\xFF", "\xD0", "ω"})
            pieces.push_back(p);
    std::vector<std::string> cells;
    // The generator belongs to the caller and moves on with each call, so pages tested in a row
    // get different texts, yet the same ones in each run.
    for (int i = 0; i < 3000; ++i) {
        std::string s = starts[random() % starts.size()];
        // Between none and six pieces; with the empty beginning this also yields empty cells.
        for (unsigned n = random() % 7; n > 0; --n)
            s += pieces[random() % pieces.size()];
        // Up to two blanks at the end must not change the order, so they make further ties.
        s += std::string(random() % 3, ' ');
        cells.push_back(InPage(page, s));
    }
    return cells;
}

// Checks the sort against std::stable_sort by a plain comparison of cells.
template <class Less>
void ExpectSortedAsBy(const std::vector<std::string> &cells, SortKind kind, CodePage page,
                      SortSeparators separators, Less less) {
    // Less is a strict "comes before". It must return false for cells that tie, or
    // std::stable_sort has no valid order to work from.
    Table t;
    for (const std::string &cell : cells)
        t.Add(cell);
    for (bool descending : {false, true}) {
        std::vector<std::size_t> expected(cells.size());
        for (std::size_t r = 0; r < expected.size(); ++r)
            expected[r] = r;
        // The comparison gets references into the caller's own vector, not copies. The number and
        // date tests depend on this: they find a cell's value from its address.
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t x, std::size_t y) {
            // Swapping the arguments reverses the order while cells that tie still give false both
            // ways, so they stay in record order.
            return descending ? less(cells[y], cells[x]) : less(cells[x], cells[y]);
        });
        EXPECT_EQ(t.Sorted(kind, page, descending, separators), expected)
            << (descending ? "descending" : "ascending");
    }
}

TEST(RowSort, TextsWithSharedBeginningsSortAsByAPlainComparison) {
    std::mt19937 random(7);
    for (CodePage page : {CodePage::Win1251, CodePage::Win1252, CodePage::Utf8}) {
        SCOPED_TRACE(CodePageName(page));
        // CompareText is a fair measure here because the written cases have confirmed it pair by
        // pair. What is tested is whether the sort, which works through keys, comes to the same
        // order.
        ExpectSortedAsBy(SharedBeginnings(page, random), SortKind::Text, page, {},
                         [&](const std::string &x, const std::string &y) {
                             return CompareText(page, x, y) < 0;
                         });
    }
}

// More rows than are sorted by whole keys at once, with a long beginning in
// common: their texts are read again for each few key bytes. Each text ends
// in a few symbols of a small alphabet in its order, some with their capitals
// or accents, so that the order is known without comparing texts.
TEST(RowSort, RunsTooLargeForWholeKeysSortByParts) {
    // Three spellings of one symbol: the capital ties with the plain form, the accented one comes
    // after it when all else is equal. Symbols without such a form repeat the plain one.
    struct Symbol {
        const char *Plain, *Capital, *Accented;
    };
    // A symbol's place in the list is its rank in the expected order, so a new one has to go in
    // where it sorts and not at the end.
    const std::vector<Symbol> utf8 = {{"\t", "\t", "\t"}, {"!", "!", "!"},   {"→", "→", "→"},
                                      {"0", "0", "0"},    {"a", "A", "á"},   {"ω", "Ω", "ώ"},
                                      {"я", "Я", "я"},    {"中", "中", "中"}};
    const std::vector<Symbol> win1251 = {{"\t", "\t", "\t"}, {"!", "!", "!"}, {"«", "«", "«"},
                                         {"0", "0", "0"},    {"a", "A", "a"}, {"е", "Е", "ё"},
                                         {"ї", "Ї", "ї"},    {"я", "Я", "я"}};
    std::mt19937 random(5);
    // The beginning in the same bytes throughout, or in either letter case.
    for (auto [page, mixedCase] :
         {std::pair{CodePage::Utf8, false}, std::pair{CodePage::Utf8, true},
          std::pair{CodePage::Win1251, false}, std::pair{CodePage::Win1251, true}}) {
        SCOPED_TRACE(std::string(CodePageName(page)) + (mixedCase ? ", either case" : ""));
        // Each page needs its own alphabet, since the Win1251 page has no "→", "ω" or "中".
        const std::vector<Symbol> &alphabet = page == CodePage::Utf8 ? utf8 : win1251;
        // What the expected order is made from: the ranks of the symbols, and beside each a 1
        // where an accent was written.
        struct Text {
            std::vector<int> Symbols, Accents;
        };
        std::vector<Text> texts;
        Table t;
        for (int i = 0; i < 40'000; ++i) {
            Text text;
            // With mixedCase off, the test stops before drawing a random number and the mixed-case
            // beginning is used throughout. The capital form differs in bytes but must tie with
            // it.
            std::string s = mixedCase && random() % 2 ? "ТОВАРИСТВО З ОБМЕЖЕНОЮ ВІДПОВІДАЛЬНІСТЮ "
                                                      : "Товариство з обмеженою відповідальністю ";
            // Either case, and as many symbols each: keys as long as each other.
            for (unsigned n = mixedCase ? 5 : 4 + random() % 3; n > 0; --n) {
                // The same index chooses the spelling and is stored as the rank, so text and
                // expected order cannot part.
                const int symbol = static_cast<int>(random() % alphabet.size());
                const unsigned form = random() % 3;
                s += form == 0   ? alphabet[symbol].Plain
                     : form == 1 ? alphabet[symbol].Capital
                                 : alphabet[symbol].Accented;
                text.Symbols.push_back(symbol);
                // The flag is set only if the accent changes the text: form 2 of "0" is still "0"
                // and has to tie with form 0. The string_view makes this a comparison of
                // characters, not of pointers.
                text.Accents.push_back(form == 2 && std::string_view(alphabet[symbol].Accented) !=
                                                        alphabet[symbol].Plain);
            }
            // Blanks at the end are not recorded in Text, as they must have no effect on the
            // order.
            s += std::string(random() % 3, ' ');
            texts.push_back(text);
            t.Add(InPage(page, s));
        }
        for (bool descending : {false, true}) {
            std::vector<std::size_t> expected(texts.size());
            for (std::size_t r = 0; r < expected.size(); ++r)
                expected[r] = r;
            std::stable_sort(expected.begin(), expected.end(), [&](std::size_t x, std::size_t y) {
                // Descending swaps the two texts here, and the comparison below stays as it is.
                const Text &a = texts[descending ? y : x], &b = texts[descending ? x : y];
                // Accents decide only between texts whose symbols are all alike. "á!" has ranks 4,
                // 1 and comes before "a0" with 4, 3, though it carries an accent; "a0" comes
                // before "á0" because the flags 0, 0 are less than 1, 0. A text that is the
                // beginning of another comes first.
                return std::tie(a.Symbols, a.Accents) < std::tie(b.Symbols, b.Accents);
            });
            EXPECT_EQ(t.Sorted(SortKind::Text, page, descending), expected)
                << (descending ? "descending" : "ascending");
        }
    }
    // One text throughout: a tie from the first reading on.
    Table same;
    std::vector<std::size_t> inOrder;
    for (std::size_t i = 0; i < 40'000; ++i) {
        // The two spellings differ only in blanks at the end, so all 40,000 rows tie and there is
        // no key byte to divide them by.
        same.Add(i % 2 ? "Ёлка" : "Ёлка  ");
        inOrder.push_back(i);
    }
    EXPECT_EQ(same.Sorted(SortKind::Text, CodePage::Utf8, false), inOrder);
    // Descending has to leave the rows as they are too; reversing an ascending result would fail
    // here.
    EXPECT_EQ(same.Sorted(SortKind::Text, CodePage::Utf8, true), inOrder);
}

TEST(RowSort, CloseNumbersAndDatesSortAsByTheirValues) {
    std::mt19937 random(11);
    // Values a few units of the last place apart share their first 32 bits.
    struct Number {
        int Class; // 0 empty, 1 no number, 2 a value
        double Value;
    };
    std::vector<Number> numbers;
    std::vector<std::string> numberCells;
    // The walk below starts from one of these. Around 0.0 its steps are the smallest doubles there
    // are, of either sign.
    const double bases[] = {0.0, 1000.0, -1000.0, 1e-3, 123456.789, -1e300};
    for (int i = 0; i < 3000; ++i) {
        // One cell in twenty is empty and one is no number, on average; the other eighteen are
        // values.
        const unsigned pick = random() % 20;
        if (pick == 0) {
            numbers.push_back({0, 0});
            // None, one or two blanks all count as empty and tie.
            numberCells.push_back(std::string(random() % 3, ' '));
        } else if (pick == 1) {
            numbers.push_back({1, 0});
            numberCells.push_back(random() % 2 ? "???" : "*****");
        } else {
            double v = bases[random() % std::size(bases)];
            // Takes up to 39 steps of one representable double each, up or down by chance. A walk
            // that comes back to zero from below is written as "-0" and has to tie with "0".
            for (unsigned k = random() % 40; k > 0; --k)
                v = std::nextafter(v, random() % 2 ? 1e308 : -1e308);
            char text[40];
            // Seventeen significant digits are enough to read the same double back, so
            // neighbouring values keep different texts.
            std::snprintf(text, sizeof text, "%.17g", v);
            // The value is read from the text of the cell, so the expectation rests on exactly
            // what the sort gets to see.
            numbers.push_back({2, std::strtod(text, nullptr)});
            numberCells.push_back(text);
        }
    }
    // Finds the number that goes with a cell by the cell's place in numberCells. It works only for
    // references to the elements themselves; the address of a copied string would give a
    // meaningless index.
    auto numberOf = [&](const std::string &cell) {
        return numbers[static_cast<std::size_t>(&cell - numberCells.data())];
    };
    ExpectSortedAsBy(numberCells, SortKind::Number, CodePage::Win1251, {'.', ','},
                     [&](const std::string &x, const std::string &y) {
                         const Number a = numberOf(x), b = numberOf(y);
                         // Empty cells come before those that are no number, and these before all
                         // values.
                         if (a.Class != b.Class) return a.Class < b.Class;
                         return a.Class == 2 && a.Value < b.Value;
                     });

    using Moment = std::tuple<int, int, int, int, int>; // class, year, month, day, second
    std::vector<Moment> moments;
    std::vector<std::string> dateCells;
    for (int i = 0; i < 3000; ++i) {
        // The last days of February in 2000 and 2001: 29 February exists in the first year only,
        // so both valid and impossible dates turn up.
        const int y = 2000 + static_cast<int>(random() % 2), m = 2,
                  d = 27 + static_cast<int>(random() % 3);
        // Gives 0 to 3 seconds or the same multiples of 3599: 3 * 3599 is 10797, written 02:59:57.
        // Times thus lie close together and also cross minutes and hours.
        const int second = static_cast<int>(random() % 4) * (random() % 2 ? 1 : 3599);
        char text[40];
        switch (random() % 4) {
        case 0:
            // Without a time the cell stands for second 0 of its day and ties with the dotted form
            // at 00:00:00.
            std::snprintf(text, sizeof text, "%04d%02d%02d", y, m, d);
            moments.emplace_back(2, y, m, d, 0);
            break;
        case 1:
            std::snprintf(text, sizeof text, "%02d.%02d.%04d", d, m, y);
            moments.emplace_back(2, y, m, d, 0);
            break;
        case 2:
            std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", d, m, y,
                          second / 3600, second / 60 % 60, second % 60);
            moments.emplace_back(2, y, m, d, second);
            break;
        default:
            // Eight zeros and an empty cell are both an empty date and tie.
            std::snprintf(text, sizeof text, "%s", random() % 2 ? "00000000" : "");
            moments.emplace_back(0, 0, 0, 0, 0);
            break;
        }
        // 29.02.2001 is no date.
        if (y == 2001 && d == 29 && std::get<0>(moments.back()) == 2)
            moments.back() = Moment{1, 0, 0, 0, 0};
        // Goes in at the same index as its moment, which momentOf relies on.
        dateCells.push_back(text);
    }
    // Works by address as numberOf does, so dateCells must not change while the sorts are
    // compared.
    auto momentOf = [&](const std::string &cell) {
        return moments[static_cast<std::size_t>(&cell - dateCells.data())];
    };
    ExpectSortedAsBy(dateCells, SortKind::Date, CodePage::Win1251, {},
                     [&](const std::string &x, const std::string &y) {
                         const Moment a = momentOf(x), b = momentOf(y);
                         // If either cell is not a date, the classes alone decide; two empty or
                         // two impossible dates tie.
                         if (std::get<0>(a) != 2 || std::get<0>(b) != 2)
                             return std::get<0>(a) < std::get<0>(b);
                         // Both are dates here, so year, month, day and second decide in that
                         // order.
                         return a < b;
                     });
}

TEST(RowSort, ProgressRisesToTheEnd) {
    Table t;
    std::mt19937 random(3);
    for (const std::string &cell : SharedBeginnings(CodePage::Win1251, random))
        t.Add(cell);
    // The same text cells are also sorted as numbers. Nearly all are then no number and tie, and
    // the reports still have to reach the end.
    for (SortKind kind : {SortKind::Text, SortKind::Number}) {
        std::vector<int> seen;
        t.Sorted(kind, CodePage::Win1251, false, {}, [&](int permille) {
            seen.push_back(permille);
            // Returning true lets the sort go on.
            return true;
        });
        ASSERT_FALSE(seen.empty());
        // Equal reports in a row are allowed; only a step back fails.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_GE(seen.front(), 0);
        // Progress is in thousandths, and the last report has to be exactly 1000.
        EXPECT_EQ(seen.back(), 1000);
    }
}

// A caller that says stop at any of the sort's reports, the first or the
// last, gets false and its rows as it gave them.
TEST(RowSort, AStopLeavesTheRowsAsGiven) {
    // Days as YYYYMMDD, which each kind of sort puts in another order than
    // given; enough of them for several reports.
    Table t;
    std::mt19937 random(5);
    for (int i = 0; i < 20000; ++i) {
        char day[16];
        // Days stop at 28, which exists in each month, so all cells are real dates between
        // 19000101 and 20991228 and none falls into a class of ties by being impossible.
        std::snprintf(day, sizeof day, "%04u%02u%02u", 1900 + static_cast<unsigned>(random() % 200),
                      1 + static_cast<unsigned>(random() % 12),
                      1 + static_cast<unsigned>(random() % 28));
        t.Add(day);
    }
    std::vector<std::uint32_t> given;
    for (std::size_t r = 0; r < t.Size(); ++r)
        given.push_back(Table::Id(r));
    for (SortKind kind : {SortKind::Text, SortKind::Number, SortKind::Date}) {
        // A full run first counts the reports, so that the stops below can be placed at the first,
        // a middle and the last one.
        int reports = 0;
        std::vector<std::uint32_t> rows = given;
        // Views lead straight into the table, which does not change here, unlike the shared buffer
        // in Sorted.
        auto cellOf = [&](std::uint32_t row) -> std::string_view { return t.Cells.at(row); };
        ASSERT_TRUE(SortRows(rows, kind, CodePage::Win1251, false, {}, cellOf, [&](int) {
            ++reports;
            return true;
        }));
        // If sorting changed nothing, the check that a stopped sort restores the rows would prove
        // nothing.
        ASSERT_NE(rows, given) << "the table must need sorting";
        // With nine reports these are 1, 5 and 9; with a single one all three are 1. The count
        // comes from an ascending run while the stops are made in descending ones, so both
        // directions have to report equally often.
        for (const int stopAt : {1, (reports + 1) / 2, reports}) {
            rows = given;
            int seen = 0;
            // The callback says stop at the report numbered stopAt: for 1, the first call already
            // compares 1 < 1 and returns false.
            EXPECT_FALSE(SortRows(rows, kind, CodePage::Win1251, true, {}, cellOf,
                                  [&](int) { return ++seen < stopAt; }))
                << static_cast<int>(kind) << " stopped at report " << stopAt;
            // A further call after the refusal would push seen past stopAt.
            EXPECT_EQ(seen, stopAt) << "the sort went on past the stop";
            // Holds at the last report too, when the sorting may be all but done: the rows must
            // still be in their given order.
            EXPECT_EQ(rows, given);
        }
    }
}

TEST(RowSort, NoRowsAndOneRow) {
    Table t;
    // An empty table must come through without a cell being asked for, since there is none to
    // give.
    EXPECT_TRUE(t.Sorted(SortKind::Text, CodePage::Utf8, false).empty());
    t.Add("x");
    // "x" is no date, yet its row has to stay in the result.
    EXPECT_EQ(t.Sorted(SortKind::Date, CodePage::Utf8, true), std::vector<std::size_t>{0});
}

} // namespace
