// The search over the open table: the next or previous shown row holding a
// text in any letter case, wrapping, the current row last; under a sort the
// order shown, whichever way the rows are read; and stopping.
#include "tests/model/ModelFixture.h"

#include "model/Search.h"
#include "model/ShownRows.h"

#include <cstdint>
#include <string>

namespace {

std::string Folded(const char16_t *typed) {
    std::string query;
    EXPECT_TRUE(FoldedQuery(typed, CodePage::Win1251, query));
    return query;
}

TEST(ModelSearch, FindsTheNearestRowInEitherDirectionAndWraps) {
    TempDir dir;
    const auto table = People(dir);
    const struct Case {
        const char16_t *query;
        int current;
        bool backwards, wrap;
        SearchEnd end;
        int row, col;
    } cases[] = {
        {u"kov", 1, false, true, SearchEnd::Found, 3, 0}, // a name in capitals
        {u"KOV", 3, false, true, SearchEnd::Found, 4, 1}, // a city
        {u"kov", 2, false, true, SearchEnd::Found, 3, 0}, // from a row without it
        {u"kov", 4, false, true, SearchEnd::Found, 1, 0}, // wrapped to the top
        {u"kov", 4, false, false, SearchEnd::Missed, -1, -1},
        {u"kov", 1, true, true, SearchEnd::Found, 4, 1}, // wrapped to the bottom
        {u"kov", 3, true, true, SearchEnd::Found, 1, 0},
        {u"kov", 1, true, false, SearchEnd::Missed, -1, -1},
        {u"hnat", 6, false, true, SearchEnd::Found, 6, 0}, // the current row comes last
        {u"hnat", 6, false, false, SearchEnd::Missed, -1, -1},
        {u"ШЕВ", 1, false, true, SearchEnd::Found, 7, 0}, // converted from the DOS page
        {u"київ", 7, true, true, SearchEnd::Found, 7, 1},
        {u"zzz", 3, false, true, SearchEnd::Missed, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + (c.backwards ? " backwards" : " on") +
                     (c.wrap ? "" : " without wrap"));
        JobProgress progress;
        const SearchHit hit =
            FindRow(*table, Folded(c.query), c.current, c.backwards, c.wrap, 4096, progress);
        EXPECT_EQ(hit.End, c.end);
        EXPECT_EQ(hit.Row, c.row);
        EXPECT_EQ(hit.Col, c.col);
    }
}

TEST(ModelSearch, AQueryWithALetterThePageLacksFindsNothing) {
    std::string query;
    EXPECT_FALSE(FoldedQuery(u"\u4E2D", CodePage::Win1251, query));
    EXPECT_TRUE(FoldedQuery(u"\u4E2D", CodePage::Utf8, query));
}

// Sorted rows are read near the current one in the order shown and the rest
// in the order stored; both must find what the order shown finds.
TEST(ModelSearch, UnderASortTheHitIsTheNearestInTheOrderShownHoweverRead) {
    TempDir dir;
    const auto table = People(dir);
    table->View().SortCol = 2;
    table->View().SortDirection = 1;
    JobProgress progress;
    ASSERT_TRUE(OrderRows(*table, progress));
    ASSERT_EQ(ShownStored(*table), (std::vector<int>{5, 2, 4, 7, 1, 6, 3}));
    const std::string query = Folded(u"kov");
    // Shown rows holding it: 3 (record 4), 5 (record 1), 7 (record 3).
    JobProgress none;
    EXPECT_EQ(FindRow(*table, query, 1, false, true, 4096, none).Row, 3);
    EXPECT_EQ(FindRow(*table, query, 5, false, true, 4096, none).Row, 7);
    EXPECT_EQ(FindRow(*table, query, 7, false, true, 4096, none).Row, 3);
    for (int current = 1; current <= 7; ++current)
        for (const bool backwards : {false, true}) {
            const SearchHit inOrder = FindRow(*table, query, current, backwards, true, 4096, none);
            const SearchHit stored = FindRow(*table, query, current, backwards, true, 0, none);
            EXPECT_EQ(inOrder.Row, stored.Row) << current << (backwards ? " backwards" : "");
            EXPECT_EQ(inOrder.Col, stored.Col) << current;
        }
}

TEST(ModelSearch, StopsWhenTheProgressSaysSo) {
    TempDir dir;
    const auto table = People(dir);
    StopAtOnce stop;
    const SearchHit hit = FindRow(*table, Folded(u"kov"), 1, false, true, 4096, stop);
    EXPECT_EQ(hit.End, SearchEnd::Stopped);
    EXPECT_EQ(hit.Row, -1);
    EXPECT_EQ(stop.Begun, std::vector<JobProgress::Job>{JobProgress::Job::Search});
    EXPECT_EQ(stop.Looks, 1);
}

// Rows a header claims past the records read hold nothing to find, and a
// row being read may not be packed yet: both are read cell by cell.
TEST(ModelSearch, OnlyTheRecordsReadAreLookedAt) {
    auto table = Written({{"A", "B"}, {"x", "y"}, {"", "kov"}});
    table->SetRecordRows(5);
    table->ShowRows(5);
    table->SetCell(0, 4, "kov"); // past the rows read: never looked at
    JobProgress progress;
    const std::string query = Folded(u"kov");
    EXPECT_EQ(FindRow(*table, query, 1, false, true, 4096, progress).Row, 2);
    EXPECT_EQ(FindRow(*table, query, 2, false, true, 4096, progress).Row, 2);
    EXPECT_EQ(FindRow(*table, query, 2, false, false, 4096, progress).End, SearchEnd::Missed);
}

} // namespace
