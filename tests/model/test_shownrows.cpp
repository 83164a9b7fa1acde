// The rows shown: the order a sort, the filter and the hiding of deleted
// records make, the empty rows a header claims past the records read, the
// mapping between shown and stored rows, and a stopped job leaving all as it was.
#include "tests/model/ModelFixture.h"

#include "model/ShownRows.h"

#include <functional>

namespace {

TEST(ModelShownRows, TheViewGivesTheRowsInTheirOrder) {
    const struct Case {
        const char *what;
        std::function<void(RowView &)> set;
        std::vector<int> rows;
    } cases[] = {
        {"numbers ascending, equal ones in record order",
         [](RowView &v) {
             v.SortCol = 2;
             v.SortDirection = 1;
         },
         {5, 2, 4, 7, 1, 6, 3}},
        {"numbers descending, equal ones still in record order",
         [](RowView &v) {
             v.SortCol = 2;
             v.SortDirection = -1;
         },
         {3, 6, 1, 7, 2, 4, 5}},
        {"deleted hidden", [](RowView &v) { v.HideDeleted = true; }, {1, 3, 4, 6, 7}},
        {"found rows",
         [](RowView &v) {
             v.FilterOn = true;
             v.FilterQuery = u"KOV";
         },
         {1, 3, 4}},
        {"found rows by name, any letter case",
         [](RowView &v) {
             v.FilterOn = true;
             v.FilterQuery = u"kov";
             v.SortCol = 0;
             v.SortDirection = 1;
         },
         {4, 3, 1}},
        {"found rows, deleted hidden, sorted down",
         [](RowView &v) {
             v.FilterOn = true;
             v.FilterQuery = u"a";
             v.HideDeleted = true;
             v.SortCol = 2;
             v.SortDirection = -1;
         },
         {3, 6, 1, 4}},
        {"a filter found nowhere",
         [](RowView &v) {
             v.FilterOn = true;
             v.FilterQuery = u"zzz";
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto table = People(dir);
        c.set(table->View());
        ExpectOrderedThenBack(*table, c.rows);
    }
}

TEST(ModelShownRows, AnOrderMapsReadsWhileWritesGoToStoredRows) {
    auto table = Written({{"r0"}, {"r1"}, {"r2"}, {"r3"}, {"r4"}});
    table->SetRowOrder({3, 1}, 4, 1); // two rows in order, then stored row 4
    EXPECT_EQ(table->ShownRows(), 3);
    EXPECT_EQ(table->ShownRecordRows(), 2);
    const std::vector<std::string> shown = {
        std::string(table->Cell(0, 0)), std::string(table->Cell(0, 1)),
        std::string(table->Cell(0, 2)), std::string(table->Cell(0, 3))};
    EXPECT_EQ(shown, (std::vector<std::string>{"r0", "r3", "r1", "r4"}));
    std::string_view text;
    std::uint32_t ends[1];
    ASSERT_TRUE(table->RowText(1, 1, text, ends));
    EXPECT_EQ(text.substr(0, ends[0]), "r3");
    // A write lands on the stored row, which shows wherever the order puts it.
    table->SetCell(0, 1, "one");
    EXPECT_EQ(table->Cell(0, 2), "one");
    EXPECT_EQ(table->StoredCell(0, 1), "one");
    const struct Case {
        int stored, shown;
    } cases[] = {{0, 0}, {3, 1}, {1, 2}, {4, 3}, {2, -1}, {5, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(table->ShownRow(c.stored), c.shown) << "stored row " << c.stored;
    EXPECT_EQ(table->StoredRow(3), 4);

    table->ClearRowOrder(4);
    EXPECT_FALSE(table->HasRowOrder());
    EXPECT_EQ(table->ShownRows(), 4);
    EXPECT_EQ(table->Cell(0, 1), "one");
    EXPECT_EQ(table->Cell(0, 3), "r3");

    // Nothing to show: an empty row below the names, showing no stored row.
    table->SetRowOrder({}, -1, 1);
    EXPECT_EQ(table->ShownRows(), 1);
    EXPECT_EQ(table->Cell(0, 1), "");
}

// A header that claims more records than were read: the rows past them show
// empty after the order, unless a filter leaves only found rows.
TEST(ModelShownRows, TheEmptyRowsOfALyingHeaderFollowTheOrder) {
    auto table = Written({{"A"}, {"b"}, {"c"}, {"a"}});
    table->SetRecordRows(6);
    table->ShowRows(6);
    table->View().SortCol = 0;
    table->View().SortDirection = 1;
    JobProgress progress;
    ASSERT_TRUE(OrderRows(*table, progress));
    EXPECT_EQ(ShownStored(*table), (std::vector<int>{3, 1, 2, 4, 5, 6}));
    EXPECT_EQ(table->ShownRecordRows(), 3);
    table->View().FilterOn = true;
    table->View().FilterQuery = u"a";
    ASSERT_TRUE(OrderRows(*table, progress));
    EXPECT_EQ(ShownStored(*table), (std::vector<int>{3}));
}

TEST(ModelShownRows, AStoppedJobLeavesTheRowsAsTheyWere) {
    TempDir dir;
    const auto table = People(dir);
    table->View().HideDeleted = true;
    JobProgress progress;
    ASSERT_TRUE(OrderRows(*table, progress));
    const std::vector<int> before = ShownStored(*table);
    for (const bool filter : {false, true}) {
        SCOPED_TRACE(filter ? "filter" : "sort");
        table->View().SortCol = 0;
        table->View().SortDirection = filter ? 0 : 1;
        table->View().FilterOn = filter;
        table->View().FilterQuery = u"kov";
        StopAtOnce stop;
        EXPECT_FALSE(OrderRows(*table, stop));
        EXPECT_EQ(stop.Begun, std::vector<JobProgress::Job>{filter ? JobProgress::Job::Filter
                                                                   : JobProgress::Job::Sort});
        EXPECT_EQ(ShownStored(*table), before);
    }
}

} // namespace
