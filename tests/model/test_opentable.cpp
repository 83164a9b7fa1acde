// What the grid reads of the open table (number columns, deleted rows, NULL
// cells, by shown row), its counts, and the position the label tells.
#include "tests/model/ModelFixture.h"

#include "model/Position.h"
#include "model/ShownRows.h"

#include <cstdint>

namespace {

TEST(ModelOpenTable, NumberColumnsAreTheNumericFieldsAndTheNumberViews) {
    TempDir dir;
    const auto table = People(dir);
    EXPECT_FALSE(table->NumberColumn(0));
    EXPECT_TRUE(table->NumberColumn(2));  // an N field's text
    EXPECT_FALSE(table->NumberColumn(3)); // past the fields
    EXPECT_FALSE(table->NumberColumn(-1));
    table->Columns()[1].AsNumber = true;
    EXPECT_TRUE(table->NumberColumn(1));
}

TEST(ModelOpenTable, MarksAreReadByShownRow) {
    auto table = Written({{"A", "B"}, {"x", ""}, {"y", "z"}});
    const std::uint64_t second[] = {0b10};
    table->SetRowMarks(1, true, second);
    // NULL marks count only in a table that can hold them, in a known column.
    EXPECT_FALSE(table->CellNull(1, 1));
    table->SetHoldsNulls(true);
    EXPECT_TRUE(table->CellNull(1, 1));
    EXPECT_FALSE(table->CellNull(0, 1));
    EXPECT_FALSE(table->CellNull(1, 2));
    EXPECT_FALSE(table->CellNull(1, 0)); // the names hold none
    EXPECT_TRUE(table->RowDeleted(1));
    EXPECT_FALSE(table->RowDeleted(2));
    table->SetRowOrder({2, 1}, -1, 0);
    EXPECT_FALSE(table->RowDeleted(1));
    EXPECT_TRUE(table->RowDeleted(2));
    EXPECT_TRUE(table->CellNull(1, 2));
    EXPECT_TRUE(table->StoredRowDeleted(1));
}

TEST(ModelOpenTable, TheRecordRowsShownAreThoseReadWhileTheTableStreamsIn) {
    OpenTable table;
    table.SetRecordRows(100);
    table.ShowRows(100);
    EXPECT_EQ(table.ShownRecordRows(), 0);
    for (int r = 1; r <= 40; ++r)
        table.RowWritten(r);
    EXPECT_EQ(table.RowsRead(), 40);
    EXPECT_EQ(table.ShownRecordRows(), 40);
    table.ShowRows(30); // shown as far as read a moment ago
    EXPECT_EQ(table.ShownRecordRows(), 30);
    table.ForgetRowsRead();
    EXPECT_EQ(table.ShownRecordRows(), 0);
}

TEST(ModelOpenTable, ThePositionIsTheRowAmongThoseShownAndTheRecords) {
    TempDir dir;
    const auto table = People(dir);
    const struct Case {
        const char *what;
        bool hideDeleted;
        const char16_t *filter;
        int current;
        Position at;
    } cases[] = {
        {"every row", false, u"", 5, {5, 7, 7, false}},
        {"deleted hidden", true, u"", 2, {2, 5, 7, true}},
        {"found rows", false, u"kov", 1, {1, 3, 7, true}},
        {"none found", false, u"zzz", 1, {0, 0, 7, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        table->View().HideDeleted = c.hideDeleted;
        table->View().FilterOn = *c.filter != 0;
        table->View().FilterQuery = c.filter;
        JobProgress progress;
        ASSERT_TRUE(OrderRows(*table, progress));
        const Position at = PositionOf(*table, c.current);
        EXPECT_EQ(at.Row, c.at.Row);
        EXPECT_EQ(at.Shown, c.at.Shown);
        EXPECT_EQ(at.Records, c.at.Records);
        EXPECT_EQ(at.Hidden, c.at.Hidden);
    }
}

// The number separators the sort reads are those of the table's number format.
TEST(ModelOpenTable, ASortReadsNumbersInTheTablesSeparators) {
    auto table = Written({{"N"}, {"1,5"}, {"1 000,25"}, {"-2,75"}, {"10"}});
    table->Columns()[0].AsNumber = true;
    NumberFormat numbers;
    numbers.DecimalSeparator = ',';
    numbers.ThousandSeparator = ' ';
    table->SetNumbers(numbers);
    table->View().SortCol = 0;
    table->View().SortDirection = 1;
    JobProgress progress;
    ASSERT_TRUE(OrderRows(*table, progress));
    EXPECT_EQ(ShownStored(*table), (std::vector<int>{3, 1, 4, 2}));
}

} // namespace
