// The copy's text of a block of shown cells: TABs between cells, CR LF
// between rows, the field names first when asked, quotes where a spreadsheet
// would split a cell, the empty rows of a lying header, and the size limit.
#include "tests/model/ModelFixture.h"

#include "model/BlockText.h"

namespace {

std::unique_ptr<OpenTable> Cells() {
    return Written({{"A", "B", "C"}, {"a1", "", "c1"}, {"a\tb", "b2", "c2"}, {"a3", "b3", ""}});
}

TEST(ModelBlockText, ABlockIsItsCellsByTabsAndItsRowsByLineBreaks) {
    const struct Case {
        const char *what;
        CellBlock block;
        bool withNames;
        const char16_t *text;
    } cases[] = {
        {"one cell", {0, 1, 0, 1}, false, u"a1"},
        {"an empty cell", {1, 1, 1, 1}, false, u""},
        {"two by three", {0, 1, 1, 3}, false, u"a1\t\r\n\"a\tb\"\tb2\r\na3\tb3"},
        {"an empty cell first", {1, 1, 2, 2}, false, u"\tc1\r\nb2\tc2"},
        {"under the names", {0, 2, 1, 2}, true, u"A\tB\r\n\"a\tb\"\tb2"},
        {"names that are in the block already", {0, 0, 0, 1}, true, u"A\r\na1"},
        {"past the last row", {2, 3, 2, 9}, false, u""},
    };
    const auto table = Cells();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::u16string> text = BlockText(*table, c.block, c.withNames);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, c.text);
    }
}

TEST(ModelBlockText, TheRowsGoAsShown) {
    auto table = Cells();
    table->SetRowOrder({3, 1}, -1, 0);
    EXPECT_EQ(BlockText(*table, {0, 1, 0, 2}, false), u"a3\r\na1");
    // Converted text reads in the cells' page: "Ж" in Windows-1251.
    table->SetCell(0, 3, "\xC6");
    EXPECT_EQ(BlockText(*table, {0, 1, 0, 1}, false), u"Ж");
}

// A header's rows past the records read are their tabs alone, counted
// rather than walked, so that a block down two billion of them is refused at once.
TEST(ModelBlockText, EmptyRowsPastTheRecordsAreTabsAndTooMuchIsRefused) {
    auto table = Cells();
    table->SetRecordRows(5);
    table->ShowRows(5);
    EXPECT_EQ(BlockText(*table, {0, 3, 1, 5}, false), u"a3\tb3\r\n\t\r\n\t");
    // Room is counted for the cell and a row's end: four units here.
    EXPECT_EQ(BlockText(*table, {0, 1, 0, 1}, false, 4), u"a1");
    EXPECT_FALSE(BlockText(*table, {0, 1, 0, 1}, false, 3));
    table->SetRecordRows(INT32_MAX - 1);
    table->ShowRows(INT32_MAX - 1);
    EXPECT_FALSE(BlockText(*table, {0, 1, 2, INT32_MAX - 1}, false));
}

} // namespace
