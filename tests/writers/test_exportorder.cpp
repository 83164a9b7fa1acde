// A table exported in an index's order: the records by their numbers, a FOR
// tag's fewer, numbers the file lacks left out, through the readers that
// format typed values ahead on threads of their own as well.
#include "support/DbfBuilder.h"

#include "table/ValuesAhead.h"
#include "writers/CsvWriter.h"
#include "writers/TableExport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ExportOrder, RecordsGoInTheOrderGivenByTheirNumbers) {
    TempDir dir;
    DbfBuilder b;
    b.version = 0x30;
    b.Add("ID", 4, 'I').Add("NAME", 3);
    for (std::int32_t i = 1; i <= 5; ++i)
        b.Record({RawBytes(i * 10), "r" + std::to_string(i)}, i == 4 ? '*' : ' ');
    b.WriteTo(dir / "t.dbf");
    struct Case {
        std::vector<std::uint32_t> Order;
        DeletedRows Deleted;
        std::string Rows;
    };
    const Case cases[] = {
        {{5, 4, 3, 2, 1}, DeletedRows::Keep, "50,r5\r\n40,r4\r\n30,r3\r\n20,r2\r\n10,r1\r\n"},
        // Runs of neighbours, read at once, and a record twice.
        {{2, 3, 4, 1, 2}, DeletedRows::Skip, "20,r2\r\n30,r3\r\n10,r1\r\n20,r2\r\n"},
        {{3, 1}, DeletedRows::Keep, "30,r3\r\n10,r1\r\n"}, // a FOR tag
        {{0, 9, 2, 6}, DeletedRows::Keep, "20,r2\r\n"},    // none of the file's but 2
        {{}, DeletedRows::Keep, ""},
    };
    for (const std::int64_t ahead : {std::int64_t{20000}, std::int64_t{0}}) {
        ValuesAhead::MinRecords = ahead;
        for (const Case &c : cases) {
            ExportSettings settings;
            settings.Order = &c.Order;
            settings.Deleted = c.Deleted;
            CsvWriter writer((dir / "o.csv").string());
            ExportTableFile((dir / "t.dbf").string(), writer, settings);
            EXPECT_EQ(FileBytes(dir / "o.csv"), "ID,NAME\r\n" + c.Rows) << c.Order.size();
        }
    }
    ValuesAhead::MinRecords = 20000;
    // Many batches, each turned into text on its own, in the order given.
    DbfBuilder many;
    many.Add("N", 6, 'N');
    std::vector<std::uint32_t> backwards;
    std::string expected = "N\r\n";
    for (int i = 1; i <= 3000; ++i) {
        many.Record({std::to_string(i)});
        backwards.insert(backwards.begin(), static_cast<std::uint32_t>(i));
    }
    for (int i = 3000; i >= 1; --i)
        expected += std::to_string(i) + "\r\n";
    many.WriteTo(dir / "many.dbf");
    ExportSettings settings;
    settings.Order = &backwards;
    settings.BatchRows = 7;
    CsvWriter manyWriter((dir / "many.csv").string());
    EXPECT_EQ(ExportTableFile((dir / "many.dbf").string(), manyWriter, settings), 3000);
    EXPECT_EQ(FileBytes(dir / "many.csv"), expected);
    // Without an order, the file's; and the file is read as it is once the order is gone.
    CsvWriter writer((dir / "o.csv").string());
    ExportTableFile((dir / "t.dbf").string(), writer);
    EXPECT_EQ(FileBytes(dir / "o.csv"), "ID,NAME\r\n10,r1\r\n20,r2\r\n30,r3\r\n40,r4\r\n50,r5\r\n");
}

} // namespace
