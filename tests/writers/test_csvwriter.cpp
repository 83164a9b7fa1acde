// The CSV writer gives the bytes the window's save gives for the same cells:
// read from the table file without a window, or handed over from the open
// table's rows shown, with its views, order and marks.
#include "tests/model/ModelFixture.h"

#include "model/ShownRows.h"
#include "writers/CsvRows.h"
#include "writers/CsvWriter.h"
#include "writers/ShownExport.h"
#include "writers/TableExport.h"

#include <string>

namespace {

// What the window's save writes of the table's rows shown.
std::string WindowCsv(const OpenTable &table, CsvRowsOptions options) {
    std::string out;
    JobProgress progress;
    EXPECT_TRUE(WriteCsvRows(
        table, CsvColumnsOf(table), nullptr, options, [&](std::string_view block) { out += block; },
        progress));
    return out;
}

// The same rows through the export's columns and the CSV writer.
std::string ShownCsv(const OpenTable &table, const std::string &path, CsvRowsOptions options,
                     const std::filesystem::path &target) {
    CsvWriter writer(target.string(), options.Bom);
    JobProgress progress;
    EXPECT_TRUE(ExportShownRows(table, ShownExportTable(table, path, options.DeletedMarks), writer,
                                progress));
    return FileBytes(target);
}

// A Visual FoxPro table of the types whose cells the CSV writes in machine
// form: text with a comma, a quote and DOS Cyrillic, a number with decimals
// and a blank one, dates (one empty, one the calendar lacks), a logical,
// typed integers, currency, date-times and doubles; record 2 deleted.
std::filesystem::path Typed(const std::filesystem::path &dir) {
    DbfBuilder b;
    b.version = 0x30;
    b.Add("NAME", 10).Add("QTY", 8, 'N').Add("BORN", 8, 'D').Add("OK", 1, 'L');
    b.Add("CNT", 4, 'I').Add("PRICE", 8, 'Y').Add("STAMP", 8, 'T').Add("RATE", 8, 'B');
    auto rec = [&](char flag, std::string name, std::string qty, std::string born, char ok,
                   std::int32_t cnt, std::int64_t price, std::int32_t day, std::int32_t ms,
                   double rate) {
        b.Record({name, qty, born, std::string(1, ok), RawBytes(cnt), RawBytes(price),
                  RawBytes(day) + RawBytes(ms), RawBytes(rate)},
                 flag);
    };
    rec(' ', "a,b \"c\"", "   12.50", "20240131", 'T', 42, 12345678, 2460341, 45296000, 0.1);
    rec('*', Dos(u"Київ"), "        ", "        ", '?', -7, -5, 0, 0, -1500.25);
    rec(' ', "  007", "   -0.05", "20230229", 'f', 0, 0, 2460341, 0, 1e-7);
    std::string bytes = b.Bytes();
    bytes[32 + 32 * 1 + 17] = 2; // QTY's decimals
    bytes[32 + 32 * 5 + 17] = 4; // PRICE's
    WriteFileBytes(dir / "typed.dbf", bytes);
    return dir / "typed.dbf";
}

TEST(CsvWriter, ATableExportedGivesTheBytesOfTheWindowsSave) {
    TempDir dir;
    const std::filesystem::path path = Typed(dir.path);
    const auto table = ReadTable(path);
    struct Case {
        bool Bom, Marks;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        const std::string window = WindowCsv(*table, {c.Bom, c.Marks});
        // A batch a row too: batches are turned into text side by side, and
        // go to the file in their order.
        for (const int batch : {4096, 1}) {
            ExportSettings settings;
            settings.Page = CodePage::DosCyrillic;
            settings.Deleted = c.Marks ? DeletedRows::Mark : DeletedRows::Keep;
            settings.BatchRows = batch;
            CsvWriter writer((dir.path / "out.csv").string(), c.Bom);
            EXPECT_EQ(ExportTableFile(path.string(), writer, settings), 3);
            EXPECT_EQ(FileBytes(dir.path / "out.csv"), window) << c.Bom << c.Marks << batch;
        }
        EXPECT_EQ(ShownCsv(*table, path.string(), {c.Bom, c.Marks}, dir.path / "shown.csv"),
                  window);
    }
    // Read by a person, so that both sides being wrong alike shows too.
    EXPECT_EQ(WindowCsv(*table, {false, true}),
              "DELETED,NAME,QTY,BORN,OK,CNT,PRICE,STAMP,RATE\r\n"
              ",\"a,b \"\"c\"\"\",12.50,2024-01-31,T,42,1234.5678,2024-01-31 12:34:56,0.1\r\n"
              "*,\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2,,,?,-7,-0.0005,,-1500.25\r\n"
              ",  007,-0.05,20230229,f,0,0.0000,2024-01-31 00:00:00,1e-07\r\n");
}

TEST(CsvWriter, TheRowsShownGoInTheOrderShownWithTheirViews) {
    TempDir dir;
    const auto table = People(dir);
    table->View().HideDeleted = true;
    table->View().SortCol = 2;
    table->View().SortDirection = 1;
    JobProgress progress;
    ASSERT_TRUE(OrderRows(*table, progress));
    const std::string path = (dir.path / "people.dbf").string();
    for (const bool marks : {false, true})
        EXPECT_EQ(ShownCsv(*table, path, {false, marks}, dir.path / "o.csv"),
                  WindowCsv(*table, {false, marks}));
    const std::string csv = WindowCsv(*table, {});
    EXPECT_EQ(csv.substr(0, csv.find("\r\n", 13) + 2), "NAME,CITY,N\r\nBondar,Kovel,3\r\n");
}

TEST(CsvWriter, NumberAndDateViewsGoInMachineForm) {
    TempDir dir;
    DbfBuilder b;
    b.Add("CODE", 4).Add("D", 8, 'D').Record({"abcd", "20240131"});
    b.WriteTo(dir.path / "v.dbf");
    auto table = Written({{"CODE", "D"}, {"1 234", "31.01.2024"}, {"-5", ""}});
    TableColumn &code = table->Columns()[0];
    code.FieldType = 'C';
    code.FieldSize = 4;
    code.AsNumber = true;
    TableColumn &date = table->Columns()[1];
    date.FieldType = 'D';
    date.FieldSize = 8;
    date.AsDate = true;
    NumberFormat numbers;
    numbers.DecimalSeparator = ',';
    numbers.ThousandSeparator = ' ';
    table->SetNumbers(numbers);
    const std::string window = WindowCsv(*table, {});
    EXPECT_EQ(window, "CODE,D\r\n1234,2024-01-31\r\n-5,\r\n");
    EXPECT_EQ(ShownCsv(*table, (dir.path / "v.dbf").string(), {}, dir.path / "o.csv"), window);
}

} // namespace
