#include "tests/window/FormFixture.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>

#include "window/PassProgress.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

std::string Oem(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

TEST(Load, FillsHeaderRecordsWidthsAndLabel) {
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 10).Add("F", 1).Add("AMOUNT", 8, 'N');
    b.Record({Oem({0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2}), "x", "  12.50"}); // Привет
    b.Record({"plain", "", "1"});
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    ASSERT_FALSE(f->Terminated());
    EXPECT_EQ(f->windowTitle().toStdString(), (dir / "t.dbf").string());
    EXPECT_EQ(ApplicationTitle(), f->windowTitle());
    EXPECT_EQ(f->Label1->text(), "1/2");
    EXPECT_EQ(f->Grid->ColCount(), 3);
    EXPECT_EQ(f->Grid->RowCount(), 3);
    EXPECT_EQ(f->Grid->FixedRows(), 1);
    EXPECT_EQ(f->Grid->ColWidth(0), 84);
    EXPECT_EQ(f->Grid->ColWidth(1), 12);
    EXPECT_EQ(f->Grid->ColWidth(2), 68);
    EXPECT_EQ(Cell(*f, 0, 0), "NAME");
    EXPECT_EQ(Cell(*f, 2, 0), "AMOUNT");
    // Converted to Windows-1251 and left untrimmed.
    EXPECT_EQ(Cell(*f, 0, 1), Oem({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}) + "    ");
    EXPECT_EQ(Cell(*f, 2, 1), "  12.50 ");
    EXPECT_EQ(Cell(*f, 0, 2), "plain     ");
    EXPECT_EQ(f->FieldSizes(), (std::vector<std::int32_t>{10, 1, 8}));
    EXPECT_EQ(f->AsNumber(), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_TRUE(f->Oem());
    EXPECT_EQ(f->TablePath(), (dir / "t.dbf").string());
}

TEST(Load, DeletionMarksAreTheRowsOwnNotACell) {
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 2).Add("B", 2).Add("C", 2);
    b.Record({"1"}).Record({"2"}, '*').Record({"3"});
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    for (int r = 0; r <= 3; ++r) {
        EXPECT_EQ(f->Grid->RowDeleted(r), r == 2) << "row " << r;
        EXPECT_EQ(Cell(*f, 3, r), "") << "nothing past the last column, row " << r;
    }
}

TEST(Load, RowCountComesFromTheHeaderNotTheRecords) {
    struct Case {
        const char *what;
        int present, count;
        int rows;
        const char *label;
    } cases[] = {
        {"count below the records", 3, 2, 3, "1/2"},
        {"count above the records", 2, 5, 6, "1/5"},
        {"the most records a file could hold", 2, 536870895, 536870896, "1/536870895"},
        // A count no file can hold gives the records the file holds.
        {"negative count", 2, -5, 3, "1/2"},
        {"count of -1", 2, -1, 3, "1/2"},
        {"count at the 32-bit limit", 2, 2147483647, 3, "1/2"},
        {"one past the most a file could hold", 2, 536870896, 3, "1/2"},
    };
    TempDir dir;
    for (const auto &c : cases) {
        DbfBuilder b;
        b.Add("A", 3);
        for (int i = 0; i < c.present; ++i)
            b.Record({"r" + std::to_string(i + 1)});
        b.recordCount = c.count;
        b.WriteTo(dir / "t.dbf");
        auto f = LoadForm(dir / "t.dbf");
        EXPECT_EQ(f->Grid->RowCount(), c.rows) << c.what;
        EXPECT_EQ(f->Label1->text(), c.label) << c.what;
        // Every record handed out is stored in its row, shown or not.
        for (int i = 0; i < c.present; ++i)
            EXPECT_EQ(Cell(*f, 0, i + 1), "r" + std::to_string(i + 1) + " ") << c.what;
        EXPECT_EQ(Cell(*f, 0, c.present + 1), "") << c.what;
    }
}

TEST(Load, HugeClaimedCountCostsOnlyTheRecordsPresent) {
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 3);
    b.Record({"one"}).Record({"two"});
    b.recordCount = b.MostCredibleCount();
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    EXPECT_EQ(f->Grid->RowCount(), b.recordCount + 1);
    EXPECT_EQ(Cell(*f, 0, 2), "two");
    f->resize(600, 400);
    f->show();
    QImage img(f->size(), QImage::Format_RGB32);
    f->render(&img); // paints without touching the unwritten rows
    EXPECT_FALSE(img.isNull());
}

TEST(Load, EmptyTableKeepsOnlyTheNameRow) {
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 3).Add("B", 4);
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    EXPECT_EQ(f->Grid->RowCount(), 1);
    EXPECT_EQ(f->Grid->FixedRows(), 1);
    EXPECT_EQ(Cell(*f, 1, 0), "B");
    EXPECT_EQ(f->Label1->text(), "0/0");
}

TEST(Load, EachColumnShowsItsOwnFieldWhateverItsName) {
    TempDir dir;
    DbfBuilder b;
    const std::string oemName = Oem({0x88, 0x8C, 0x9F}); // ИМЯ in the OEM page
    b.Add("note", 4).Add("NOTE", 4).Add("NOTE", 4).Add(oemName, 4);
    b.Record({"low", "up1", "up2", Oem({0xA0})});
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    EXPECT_EQ(Cell(*f, 0, 0), "note");
    EXPECT_EQ(Cell(*f, 3, 0), oemName); // names as stored, unconverted
    EXPECT_EQ(Cell(*f, 0, 1), "low ");
    EXPECT_EQ(Cell(*f, 1, 1), "up1 ");
    EXPECT_EQ(Cell(*f, 2, 1), "up2 ");
    EXPECT_EQ(Cell(*f, 3, 1), Oem({0xE0, 0x20, 0x20, 0x20}));
}

TEST(Load, TableWithoutFieldsStillMarksDeletedRecords) {
    TempDir dir;
    DbfBuilder b;
    b.records = {"*", " ", "*"};
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    EXPECT_EQ(f->Grid->ColCount(), 1);
    EXPECT_EQ(f->Grid->RowCount(), 4);
    EXPECT_TRUE(f->FieldSizes().empty());
    EXPECT_TRUE(f->Grid->RowDeleted(1));
    EXPECT_FALSE(f->Grid->RowDeleted(2));
    EXPECT_TRUE(f->Grid->RowDeleted(3));
}

TEST(Load, NothingReadableGivesAnEmptyGridTitledWithThePath) {
    TempDir dir;
    std::filesystem::create_directory(dir / "adir");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::ofstream(dir / "short.dbf", std::ios::binary) << std::string("\x03\x7e\x0c", 3);
    for (const std::string name : {"missing.dbf", "adir", "fifo", "short.dbf"}) {
        auto f = LoadForm(dir / name);
        ASSERT_FALSE(f->Terminated()) << name;
        EXPECT_EQ(f->windowTitle().toStdString(), (dir / name).string()) << name;
        EXPECT_EQ(f->Label1->text(), "0/0") << name << ": as for a table without records";
        EXPECT_EQ(f->Grid->ColCount(), 1) << name;
        EXPECT_EQ(f->Grid->RowCount(), 1) << name;
        EXPECT_EQ(Cell(*f, 0, 0), "") << name;
        EXPECT_TRUE(f->FieldSizes().empty()) << name;
    }
}

TEST(Load, WithoutATablePathTheProgramEnds) {
    for (const QStringList &args : {QStringList{}, QStringList{""}, QStringList{"\"\""}}) {
        auto f = LoadForm(args);
        EXPECT_TRUE(f->Terminated()) << args.join(",").toStdString();
    }
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 1);
    b.WriteTo(dir / "t.dbf");
    auto quoted =
        LoadForm(QStringList{"\"" + QString::fromStdString((dir / "t.dbf").string()) + "\""});
    EXPECT_FALSE(quoted->Terminated());
    EXPECT_EQ(quoted->Grid->ColCount(), 1);
    EXPECT_EQ(Cell(*quoted, 0, 0), "A");
}

} // namespace

namespace {

TEST(Load, ProgressOfALongPassChangesNothingInTheGrid) {
    TempDir dir;
    DbfBuilder b;
    b.Add("N", 6).Add("T", 3);
    const int n = 20000;
    for (int i = 0; i < n; ++i)
        b.Record({std::to_string(i), "\xA0\xA1\xA2"}, i % 7 ? ' ' : '*');
    b.WriteTo(dir / "t.dbf");
    const qint64 before = PassProgress::ShowAfterMs;
    PassProgress::ShowAfterMs = 0; // every pass counts as long
    const int shown = PassProgress::TimesShown;
    auto f = LoadForm(dir / "t.dbf");
    f->show();
    f->RadioButton2->click();
    f->FinishLoad();
    PassProgress::ShowAfterMs = before;
    // The load and the refresh, each read in two parts: the records up to
    // the screen's and their neighbours', and the rest at once.
    EXPECT_EQ(PassProgress::TimesShown, shown + 4);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (int i = 0; i < n; i += 997) {
        EXPECT_EQ(Cell(*f, 0, i + 1), (std::to_string(i) + "     ").substr(0, 6)) << i;
        EXPECT_EQ(Cell(*f, 1, i + 1), "\xA0\xA1\xA2") << i;
        EXPECT_EQ(f->Grid->RowDeleted(i + 1), i % 7 == 0) << i;
    }
    EXPECT_EQ(Cell(*f, 0, n + 1), "");
}

} // namespace
