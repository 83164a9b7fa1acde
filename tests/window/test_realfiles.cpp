// Tables as people keep them: names that are not UTF-8, and files that
// cannot be read.
#include "tests/window/FormFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

std::vector<std::string> Cells(const TForm1 &f) {
    std::vector<std::string> out;
    for (int r = 0; r < f.Grid->RowCount(); ++r)
        for (int c = 0; c <= f.Grid->ColCount(); ++c)
            out.emplace_back(f.Grid->Cell(c, r));
    return out;
}

DbfBuilder Cyrillic() {
    DbfBuilder b;
    b.Add("NAME", 6).Add("N", 2);
    b.Record({"\x8f\xe0\xa8\xa2\xa5\xe2", "1"}).Record({"\xf2\xf3", "2"}, '*');
    return b;
}

TEST(RealFiles, NamesAreBytesFromTheCommandLineToEveryPass) {
    TempDir dir;
    Cyrillic().WriteTo(dir / "plain.dbf");
    auto plain = LoadFormBytes((dir / "plain.dbf").string());
    const auto loaded = Cells(*plain);
    plain->RadioButton2->click();
    const auto asStored = Cells(*plain);
    ASSERT_NE(loaded, asStored);

    struct Case {
        std::string name;
        const char *caption; // the last part of the caption
    } cases[] = {
        {"\xae\xe2\xe7\xa5\xe2.dbf", "/отчет.dbf"}, // DOS Cyrillic
        {"\xee\xf2\xf7\xe5\xf2.dbf", "/отчет.dbf"}, // Windows-1251
        {"\xcf\xd4\xde\xc5\xd4.dbf", "/отчет.dbf"}, // KOI8-U
        {"a table \"new\"\nsecond line.dbf", "/a table \"new\"\nsecond line.dbf"},
        {"\xd0\xbe\xd1\x82\xd1\x87\xd0\xb5\xd1\x82.dbf", "/отчет.dbf"}, // UTF-8
    };
    for (const Case &c : cases) {
        const std::string path = (dir / "plain.dbf").parent_path().string() + "/" + c.name;
        std::filesystem::copy_file(dir / "plain.dbf", path,
                                   std::filesystem::copy_options::overwrite_existing);
        auto f = LoadFormBytes(path);
        EXPECT_EQ(f->TablePath(), path) << c.caption;
        EXPECT_TRUE(f->windowTitle().endsWith(QString::fromUtf8(c.caption)))
            << f->windowTitle().toStdString();
        EXPECT_EQ(ApplicationTitle(), f->windowTitle());
        EXPECT_TRUE(f->Messages().isEmpty()) << c.caption;
        EXPECT_EQ(Cells(*f), loaded) << c.caption;
        f->RadioButton2->click();
        EXPECT_EQ(Cells(*f), asStored) << c.caption;
        f->RadioButton1->click();
        EXPECT_EQ(Cells(*f), loaded) << c.caption;
        std::filesystem::remove(path);
    }
}

TEST(RealFiles, ATableThatCannotBeReadSaysWhy) {
    TempDir dir;
    std::filesystem::create_directory(dir / "adir");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::ofstream(dir / "short.dbf", std::ios::binary) << std::string("\x03\x7e\x0c", 3);
    Cyrillic().WriteTo(dir / "good.dbf");
    DbfBuilder odd = Cyrillic();
    odd.headerSize = 16;
    odd.recordCount = -5;
    odd.WriteTo(dir / "odd.dbf");
    DbfBuilder noRecord = Cyrillic();
    noRecord.recordSize = 0;
    noRecord.WriteTo(dir / "norecord.dbf");
    std::ofstream(dir / "cut.dbf", std::ios::binary) << Cyrillic().Bytes().substr(0, 50);
    const std::pair<const char *, const char *> cases[] = {
        {"missing.dbf", "нет файла"},
        {"adir", "это папка"},
        {"fifo", "это не обычный файл"},
        {"short.dbf", "в файле всего 3 байт"},
        {"good.dbf", nullptr},
        // A known version byte over sizes no table has.
        {"odd.dbf", "заголовок повреждён. Размер заголовка — 16 байт"},
        {"norecord.dbf", "размер записи — 0 байт"},
        {"cut.dbf", "файл обрывается в её заголовке"},
    };
    for (const auto &[name, why] : cases) {
        auto f = LoadForm(dir / name);
        ASSERT_FALSE(f->Terminated()) << name;
        EXPECT_EQ(f->windowTitle().toStdString(), (dir / name).string()) << name;
        if (!why) {
            EXPECT_TRUE(f->Messages().isEmpty())
                << name << ": " << f->Messages().join("|").toStdString();
            continue;
        }
        ASSERT_EQ(f->Messages().size(), 1) << name;
        EXPECT_TRUE(f->Messages()[0].contains(QString::fromUtf8(why)))
            << f->Messages()[0].toStdString();
        if (name == std::string_view("missing.dbf")) { // named as the caption names it
            EXPECT_TRUE(f->Messages()[0].contains(f->windowTitle()))
                << f->Messages()[0].toStdString();
        }
        EXPECT_EQ(f->Label1->text(), "0/0") << name << ": as for a table without records";

        // Shown in a box captioned with the title, once, after which nothing is left to show.
        const QString text = f->Messages()[0];
        BoxCatcher boxes;
        f->show();
        f->ShowMessages();
        EXPECT_EQ(boxes.texts, QStringList{text}) << name;
        EXPECT_TRUE(f->Messages().isEmpty()) << name;
        f->ShowMessages();
        EXPECT_EQ(boxes.texts.size(), 1) << name;
    }
}

TEST(RealFiles, AFileThatIsNoTableSaysSoAndShowsNoGridOfItsBytes) {
    TempDir dir;
    std::ofstream(dir / "letter.dbf", std::ios::binary)
        << "Dear customer,\nthe invoice you asked for is attached. It was renamed by mistake.\n";
    DbfBuilder unknown = Cyrillic();
    unknown.version = 0x99; // a version no maker used, with sizes that fit the file
    unknown.WriteTo(dir / "unknown.dbf");
    DbfBuilder lying = Cyrillic();
    lying.recordCount = 1000000; // a known version whose count merely lies
    lying.WriteTo(dir / "lying.dbf");

    auto letter = LoadForm(dir / "letter.dbf");
    ASSERT_EQ(letter->Messages().size(), 1);
    EXPECT_TRUE(letter->Messages()[0].contains(QString::fromUtf8("не похож на таблицу dBase")))
        << letter->Messages()[0].toStdString();
    // Not " cus" read as a record count, nor columns of its letters.
    EXPECT_EQ(letter->Label1->text(), "0/0");
    EXPECT_EQ(letter->Grid->RowCount(), 1);
    EXPECT_EQ(letter->Grid->ColCount(), 1);
    EXPECT_EQ(Cell(*letter, 0, 0), "");
    for (const char *name : {"unknown.dbf", "lying.dbf"}) {
        auto f = LoadForm(dir / name);
        EXPECT_EQ(Cell(*f, 1, 1), "1 ") << name;
    }
    EXPECT_TRUE(LoadForm(dir / "unknown.dbf")->Messages().isEmpty());
    // The lying count is a table cut short, not a file that is no table.
    const QStringList told = LoadForm(dir / "lying.dbf")->Messages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QString::fromUtf8("Таблица обрезана"))) << told[0].toStdString();
}

} // namespace
