// The CSV's rows: the field names, then the rows shown in the order shown,
// numbers as programs read them, the deletion marks' column on request, and
// stopping.
#include "tests/model/ModelFixture.h"

#include "model/ShownRows.h"
#include "writers/CsvRows.h"

#include <string>

namespace {

// Gathers the blocks the writer hands over into one string, so that a test compares the whole
// output. A run that reports a stop fails the check here, which is why the stop test below calls
// WriteCsvRows itself.
std::string Csv(const OpenTable &table, CsvRowsOptions options, JobProgress &&progress = {}) {
    std::string out;
    EXPECT_TRUE(WriteCsvRows(
        table, CsvColumnsOf(table), nullptr, options, [&](std::string_view block) { out += block; },
        progress));
    return out;
}

TEST(ModelCsvRows, TheRowsShownGoAsProgramsReadThem) {
    TempDir dir;
    const auto table = People(dir);
    EXPECT_EQ(CsvColumnsOf(*table).Forms,
              (std::vector<CsvForm>{CsvForm::Text, CsvForm::Text, CsvForm::StoredNumber}));
    const std::string all = Csv(*table, {});
    // The inner search finds the end of the names' line and the outer one the end of the first
    // record; the last + 2 keeps that record's own line break.
    EXPECT_EQ(all.substr(0, all.find("\r\n", all.find("\r\n") + 2) + 2),
              "NAME,CITY,N\r\nKovalenko,Kyiv,12\r\n");
    // Converted from the DOS page, then written as UTF-8.
    EXPECT_NE(all.find("\xD0\xA8\xD0\xB5\xD0\xB2\xD1\x87\xD0\xB5\xD0\xBD\xD0\xBA\xD0\xBE,"),
              std::string::npos);

    table->View().FilterOn = true;
    table->View().FilterQuery = u"kov";
    table->View().SortCol = 2;
    table->View().SortDirection = -1;
    JobProgress progress;
    ASSERT_TRUE(OrderRows(*table, progress));
    // The filter looks past letter case and in other columns too: Bondar stays for the city Kovel.
    // Column 2 sorts by value, since as text 3 would come before 12 going down.
    EXPECT_EQ(Csv(*table, {}), "NAME,CITY,N\r\nKOVAL,Odesa,40\r\nKovalenko,Kyiv,12\r\n"
                               "Bondar,Kovel,3\r\n");
    // 41 bytes are the 3 of the byte order mark, 21 of the names' line and 17 of the first record.
    EXPECT_EQ(Csv(*table, {true, true}).substr(0, 41),
              "\xEF\xBB\xBF"
              "DELETED,NAME,CITY,N\r\n,KOVAL,Odesa,40\r\n");
}

TEST(ModelCsvRows, DeletedRecordsAreMarkedInAColumnOfTheirOwn) {
    auto table = Written({{"DELETED", "B"}, {"x", "1"}, {"y", "2"}});
    table->SetRowMarks(2, true, {});
    // The table has a DELETED field of its own, so the marks' column takes an underscore to keep
    // the names apart.
    EXPECT_EQ(Csv(*table, {false, true}), "_DELETED,DELETED,B\r\n,x,1\r\n*,y,2\r\n");
    // Only row 2 is left in the order, and its star must come with it: marks go by record, not by
    // place in the output.
    table->SetRowOrder({2}, -1, 0);
    EXPECT_EQ(Csv(*table, {false, true}), "_DELETED,DELETED,B\r\n*,y,2\r\n");
}

TEST(ModelCsvRows, AStoppedSaveWritesNothing) {
    TempDir dir;
    const auto table = People(dir);
    std::string out;
    StopAtOnce stop;
    EXPECT_FALSE(WriteCsvRows(
        *table, CsvColumnsOf(*table), nullptr, {}, [&](std::string_view block) { out += block; },
        stop));
    // Not even the names' line may go out, as the stop is looked at before the first block.
    EXPECT_EQ(out, "");
    EXPECT_EQ(stop.Looks, 1);
}

} // namespace
