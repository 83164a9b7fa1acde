// The rows shown in an index tag's order: the tag's records as the file lists
// them, what the filter, the hiding of deleted records and a sort make of
// them, the position they give, and a search that follows them.
#include "tests/model/ModelFixture.h"

#include "model/Position.h"
#include "model/Search.h"
#include "model/ShownRows.h"

#include <functional>
#include <memory>

namespace {

// People's names in key order (UPPER(NAME)): Bondar, Hnatiuk, KOVAL,
// Kovalenko, Melnyk, Tkachenko, then the Cyrillic name.
const std::vector<std::uint32_t> kByName = {4, 6, 3, 1, 2, 5, 7};

std::shared_ptr<const KeyedRows> Tag(std::vector<std::uint32_t> records,
                                     std::string forExpression = {}) {
    auto tag = std::make_shared<KeyedRows>();
    tag->Tag = "NAME";
    tag->KeyExpression = "UPPER(NAME)";
    tag->ForExpression = std::move(forExpression);
    tag->Records = std::make_shared<const std::vector<std::uint32_t>>(std::move(records));
    return tag;
}

TEST(ModelKeyedRows, TheTagsOrderUnderTheOtherViews) {
    const struct Case {
        const char *what;
        std::vector<std::uint32_t> tag;
        std::function<void(RowView &)> set;
        std::vector<int> rows;
    } cases[] = {
        {"the tag's order alone", kByName, [](RowView &) {}, {4, 6, 3, 1, 2, 5, 7}},
        {"a tag holding some records (FOR) shows only those",
         {3, 1, 7},
         [](RowView &) {},
         {3, 1, 7}},
        {"record numbers 0 and past the table left out",
         {4, 0, 6, 99, 3},
         [](RowView &) {},
         {4, 6, 3}},
        {"deleted hidden", kByName, [](RowView &v) { v.HideDeleted = true; }, {4, 6, 3, 1, 7}},
        {"found rows, in the tag's order",
         kByName,
         [](RowView &v) {
             v.FilterOn = true;
             v.FilterQuery = u"kov";
         },
         {4, 3, 1}},
        // N: 12, 3, 40, 3, -7, 25, 8. Records 2 and 4 both hold 3: the tag has 4 first.
        {"a sort within the tag's rows, equal ones in the tag's order",
         kByName,
         [](RowView &v) {
             v.SortCol = 2;
             v.SortDirection = 1;
         },
         {5, 4, 2, 7, 1, 6, 3}},
        {"a sort down, equal ones still in the tag's order",
         kByName,
         [](RowView &v) {
             v.SortCol = 2;
             v.SortDirection = -1;
         },
         {3, 6, 1, 7, 4, 2, 5}},
        {"a FOR tag, found rows, deleted hidden",
         {2, 3, 4, 1},
         [](RowView &v) {
             v.FilterOn = true;
             v.FilterQuery = u"o";
             v.HideDeleted = true;
         },
         {3, 4, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto table = People(dir);
        table->View().Keyed = Tag(c.tag);
        c.set(table->View());
        ExpectOrderedThenBack(*table, c.rows);
    }
}

TEST(ModelKeyedRows, ARecordTheTagHoldsTwiceShowsTwice) {
    TempDir dir;
    const auto table = People(dir);
    table->View().Keyed = Tag({4, 6, 4, 1});
    JobProgress progress;
    ASSERT_TRUE(OrderRows(*table, progress));
    EXPECT_EQ(ShownStored(*table), (std::vector<int>{4, 6, 4, 1}));
    EXPECT_EQ(table->ShownRow(4), 1); // the first of its places
}

TEST(ModelKeyedRows, ATagShownAsItListsItsRecordsKeepsOneListOfThem) {
    // A million keys held once: the rows shown are the tag's own list when
    // nothing is left out or moved, and a list of their own otherwise.
    TempDir dir;
    const auto table = People(dir);
    JobProgress progress;
    const auto check = [&](std::vector<std::uint32_t> records, bool hideDeleted, bool shared,
                           std::vector<int> rows) {
        table->View().Keyed = Tag(std::move(records));
        table->View().HideDeleted = hideDeleted;
        ASSERT_TRUE(OrderRows(*table, progress));
        EXPECT_EQ(table->RowOrderShares(table->View().Keyed->Records.get()), shared);
        EXPECT_EQ(ShownStored(*table), rows);
        EXPECT_EQ(table->ShownRows(), static_cast<int>(rows.size()));
    };
    check(kByName, false, true, {4, 6, 3, 1, 2, 5, 7});
    check({3, 1, 7}, false, true, {3, 1, 7});
    check(kByName, true, false, {4, 6, 3, 1, 7});
    check({4, 99, 6}, false, false, {4, 6});
    table->ForgetRowsRead();
    table->RowWritten(4);
    check(kByName, false, false, {4, 3, 1, 2});
    table->RowWritten(7);
    check(kByName, false, true, {4, 6, 3, 1, 2, 5, 7});
}

TEST(ModelKeyedRows, OnlyTheRecordsReadAreShownWhileTheTableStreamsIn) {
    // A header that claims more than was read: the tag's records past the
    // rows read are left out, and no empty rows follow them.
    TempDir dir;
    const auto table = People(dir);
    table->ForgetRowsRead();
    table->RowWritten(4);
    table->View().Keyed = Tag(kByName);
    JobProgress progress;
    ASSERT_TRUE(OrderRows(*table, progress));
    EXPECT_EQ(ShownStored(*table), (std::vector<int>{4, 3, 1, 2}));
    EXPECT_EQ(table->ShownRows(), 4);
    // Once the rest is read the same view shows the tag whole.
    table->RowWritten(7);
    ASSERT_TRUE(OrderRows(*table, progress));
    EXPECT_EQ(ShownStored(*table), (std::vector<int>{4, 6, 3, 1, 2, 5, 7}));
}

TEST(ModelKeyedRows, ThePositionCountsTheRecordsATagLeavesOut) {
    const struct Case {
        std::vector<std::uint32_t> tag;
        bool hideDeleted;
        Position at;
    } cases[] = {
        {kByName, false, {3, 7, 7, false}},
        {{3, 1, 7}, false, {3, 3, 7, true}},
        {kByName, true, {3, 5, 7, true}},
    };
    for (const Case &c : cases) {
        TempDir dir;
        const auto table = People(dir);
        table->View().Keyed = Tag(c.tag, "N>5");
        table->View().HideDeleted = c.hideDeleted;
        JobProgress progress;
        ASSERT_TRUE(OrderRows(*table, progress));
        const Position p = PositionOf(*table, 3);
        EXPECT_EQ(p.Row, c.at.Row);
        EXPECT_EQ(p.Shown, c.at.Shown);
        EXPECT_EQ(p.Records, c.at.Records);
        EXPECT_EQ(p.Hidden, c.at.Hidden);
    }
}

TEST(ModelKeyedRows, TheSearchGoesInTheTagsOrder) {
    TempDir dir;
    const auto table = People(dir);
    table->View().Keyed = Tag(kByName);
    JobProgress progress;
    ASSERT_TRUE(OrderRows(*table, progress));
    std::string query;
    ASSERT_TRUE(FoldedQuery(u"kov", CodePage::Win1251, query));
    // Shown: 4 (Kovel), 6, 3 (KOVAL), 1 (Kovalenko), ... From row 1 on the next
    // hit is record 3 at row 3, then record 1 at row 4, then round to row 1;
    // backwards from row 1 the last hit shown, record 1.
    const struct Case {
        int current;
        bool backwards;
        int row;
    } cases[] = {{1, false, 3}, {3, false, 4}, {4, false, 1}, {1, true, 4}};
    for (const Case &c : cases) {
        // Every row read in the order shown, and only the nearest ones.
        for (std::int64_t inOrder : {4096, 0}) {
            const SearchHit hit =
                FindRow(*table, query, c.current, c.backwards, true, inOrder, progress);
            EXPECT_EQ(hit.End, SearchEnd::Found);
            EXPECT_EQ(hit.Row, c.row) << c.current << (c.backwards ? " back" : "") << inOrder;
        }
    }
}

} // namespace
