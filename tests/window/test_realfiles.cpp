// Tables as people keep them: names that are not UTF-8, files that cannot be
// read, and more records than the memory the viewer may use.
#include "FormFixture.h"

#include "AppShell.h"
#include "MemoryBudget.h"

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

// Accepts every message box that comes up while it lives, keeping the texts.
struct BoxCatcher {
    QStringList texts;
    QTimer timer;
    BoxCatcher() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        timer.start(5);
    }
};

struct MemorySettingScope {
    explicit MemorySettingScope(std::optional<std::uint64_t> bytes) { SetMemorySetting(bytes); }
    ~MemorySettingScope() { SetMemorySetting(std::nullopt); }
};

std::unique_ptr<TForm1> LoadBytes(const std::string &path) {
    SetParamBytes({"dbfview", path});
    auto form = std::make_unique<TForm1>();
    form->FormCreate(form.get());
    return form;
}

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
    auto plain = LoadBytes((dir / "plain.dbf").string());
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
        auto f = LoadBytes(path);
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

TEST(RealFiles, ATableThatCannotBeReadSaysWhyAndOddHeadersSayNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir / "adir");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::ofstream(dir / "short.dbf", std::ios::binary) << std::string("\x03\x7e\x0c", 3);
    Cyrillic().WriteTo(dir / "good.dbf");
    DbfBuilder odd = Cyrillic();
    odd.headerSize = 16;
    odd.recordCount = -5;
    odd.WriteTo(dir / "odd.dbf");
    std::ofstream(dir / "cut.dbf", std::ios::binary) << Cyrillic().Bytes().substr(0, 50);
    const std::pair<const char *, const char *> cases[] = {
        {"missing.dbf", "такого файла нет"},
        {"adir", "это папка"},
        {"fifo", "это не обычный файл"},
        {"short.dbf", "в файле всего 3 байт"},
        {"good.dbf", nullptr},
        {"odd.dbf", nullptr},
        {"cut.dbf", nullptr},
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
        EXPECT_EQ(f->Label1->text(), "1/0") << name;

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

// A table of n records of about 100 bytes each, numbered so that a row tells
// which record it shows; the text is in the DOS page, so that a refresh to
// "Win" changes every row.
DbfBuilder Numbered(int n) {
    DbfBuilder b;
    b.Add("ID", 7).Add("B", 1).Add("TEXT", 90);
    for (int i = 1; i <= n; ++i) {
        const std::string id = std::to_string(i);
        b.Record({std::string(7 - id.size(), '0') + id, std::string(1, static_cast<char>(i % 200)),
                  std::string(90, static_cast<char>(0xA0 + i % 16))},
                 i % 5 ? ' ' : '*');
    }
    return b;
}

TEST(RealFiles, ALoadThatMeetsTheMemoryLimitKeepsAnExactPrefix) {
    TempDir dir;
    const int n = 20000;
    Numbered(n).WriteTo(dir / "t.dbf");
    auto whole = LoadForm(dir / "t.dbf");
    ASSERT_TRUE(whole->Messages().isEmpty());
    const std::size_t full = whole->Grid->CellBytes();

    for (std::uint64_t limit :
         {std::uint64_t{0}, std::uint64_t{full / 3}, std::uint64_t{full * 2 / 3}}) {
        MemorySettingScope scope(limit);
        auto f = LoadForm(dir / "t.dbf");
        // Within one step of a page's growth.
        EXPECT_LE(f->Grid->CellBytes(), limit + 256 * 1024) << limit;
        int shown = 0;
        while (shown < n && !f->Grid->Cell(0, shown + 1).empty())
            ++shown;
        EXPECT_LT(shown, n) << limit;
        if (limit > 0) {
            EXPECT_GT(shown, n / 10) << limit;
        }
        for (int r = 1; r <= n + 1; ++r) {
            for (int c = 0; c <= 3; ++c) {
                const std::string_view want =
                    r <= shown ? whole->Grid->Cell(c, r) : std::string_view();
                ASSERT_EQ(f->Grid->Cell(c, r), want)
                    << "row " << r << " col " << c << " limit " << limit;
            }
        }
        EXPECT_EQ(f->Grid->RowCount(), n + 1);
        ASSERT_EQ(f->Messages().size(), 1);
        EXPECT_TRUE(f->Messages()[0].contains(QString("%1 из %2").arg(shown).arg(n)))
            << f->Messages()[0].toStdString();
    }
}

TEST(RealFiles, ARefreshThatMeetsTheMemoryLimitKeepsWhatItWroteAndSaysSo) {
    TempDir dir;
    const int n = 20000;
    Numbered(n).WriteTo(dir / "t.dbf");
    const std::size_t full = LoadForm(dir / "t.dbf")->Grid->CellBytes();
    const std::string winText(90, '\xE3'); // record 3's text, "г", converted

    BoxCatcher boxes;
    auto f = [&] {
        MemorySettingScope scope(full / 2);
        return LoadForm(dir / "t.dbf");
    }();
    f->show();
    f->ShowMessages();
    ASSERT_EQ(boxes.texts.size(), 1);
    int loaded = 0;
    while (loaded < n && !f->Grid->Cell(0, loaded + 1).empty())
        ++loaded;

    // Under the same limit the refresh rewrites the rows it can and stops
    // where the cells would outgrow it: the rows below stay as they were.
    {
        MemorySettingScope scope(full / 2);
        f->RadioButton2->click();
    }
    ASSERT_EQ(boxes.texts.size(), 2);
    int done = 0;
    while (done < n && f->Grid->Cell(2, done + 1).size() == 90 &&
           static_cast<unsigned char>(f->Grid->Cell(2, done + 1)[0]) < 0xB0)
        ++done;
    EXPECT_GT(done, n / 4);
    EXPECT_LT(done, n);
    EXPECT_TRUE(boxes.texts[1].contains(QString("%1 из %2").arg(done).arg(n)))
        << boxes.texts[1].toStdString();
    for (int r = done + 1; r <= n; ++r) {
        const std::string_view cell = f->Grid->Cell(2, r);
        ASSERT_TRUE(r <= loaded ? cell.size() == 90 && static_cast<unsigned char>(cell[0]) >= 0xE0
                                : cell.empty())
            << "row " << r << " was not kept as it was";
    }
    EXPECT_TRUE(f->Messages().isEmpty());

    // With memory enough, the next refresh writes every row.
    f->RadioButton1->click();
    EXPECT_EQ(f->Grid->Cell(0, n), std::to_string(n).insert(0, 7 - std::to_string(n).size(), '0'));
    EXPECT_EQ(f->Grid->Cell(2, 3), winText);
    EXPECT_EQ(boxes.texts.size(), 2);
}

TEST(RealFiles, MemorySizesAreReadInBytesAndUnits) {
    const std::pair<const char *, std::optional<std::uint64_t>> cases[] = {
        {"1048576", 1048576},
        {"512K", 512u << 10},
        {"250M", 250u << 20},
        {"250mb", 250u << 20},
        {"2G", 2ull << 30},
        {"0", 0},
        {"", std::nullopt},
        {"M", std::nullopt},
        {"12 M", std::nullopt},
        {"-5M", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"20000000000G", std::nullopt},
    };
    for (const auto &[text, bytes] : cases)
        EXPECT_EQ(ParseByteSize(text), bytes) << text;
}

TEST(RealFiles, TheLimitIsTheLeastRoomOfEverySource) {
    constexpr std::uint64_t M = 1 << 20;
    MemorySources none;
    EXPECT_EQ(CellLimit(none, 5 * M), MemorySources::kNone);
    MemorySources s;
    s.Available = 1000 * M;
    EXPECT_EQ(CellLimit(s, 5 * M), 5 * M + 1000 * M - kMemoryMargin);
    s.AsLimit = 400 * M, s.AsUsed = 250 * M;
    EXPECT_EQ(CellLimit(s, 5 * M), 5 * M + 150 * M - kMemoryMargin);
    s.DataLimit = 300 * M, s.DataUsed = 200 * M;
    EXPECT_EQ(CellLimit(s, 5 * M), 5 * M + 100 * M - kMemoryMargin);
    s.GroupLimit = 2000 * M, s.GroupUsed = 1990 * M;
    EXPECT_EQ(CellLimit(s, 5 * M), 5 * M) << "no room beyond the margin";
    s.GroupLimit = MemorySources::kNone;
    s.CellLimit = 20 * M;
    EXPECT_EQ(CellLimit(s, 5 * M), 20 * M);
}

} // namespace
