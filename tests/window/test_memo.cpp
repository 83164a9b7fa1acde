// Memo fields shown as their memo text, from the menu.
#include "tests/window/FormFixture.h"

#include "text/Lib1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

void WriteFile(const std::filesystem::path &p, const std::string &bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// "При" then a line break, a tab and a line break of each kind, in the DOS page.
const std::string kOemText = "\x8f\xe0\xa8\r\n\xa2\xa5\xe2\tb\rc\nd";
// The cells keep the memo's own line breaks and tab, converted as field text is.
const std::string kShownOem = OemToWin(kOemText);
const std::string kShownWin = kOemText;

// A dBase III table with a 10-byte memo field and its .dbt, named in capitals.
void WriteDbaseThree(const std::filesystem::path &dir) {
    DbfBuilder b;
    b.Add("NAME", 4).Add("NOTE", 10, 'M');
    b.Record({"a", "         1"})
        .Record({"b", ""})
        .Record({"c", "        99"})
        .Record({"d", "12x"});
    b.WriteTo(dir / "t.dbf");
    std::string dbt(512, '\0');
    dbt += kOemText + "\x1a\x1a";
    WriteFile(dir / "T.DBT", dbt);
}
std::unique_ptr<TForm1> DbaseThree(const std::filesystem::path &dir) {
    WriteDbaseThree(dir);
    return LoadForm(dir / "t.dbf");
}

void ToggleMemo(TForm1 &f, int col) {
    f.Grid->SetCol(col);
    emit f.PopupMenu1->aboutToShow();
    ASSERT_TRUE(f.NMemoText->isVisible());
    f.NMemoText->trigger();
}

std::vector<std::string> Column(const TForm1 &f, int col) {
    std::vector<std::string> out;
    for (int r = 1; r < f.Grid->RowCount(); ++r)
        out.emplace_back(f.Grid->Cell(col, r));
    return out;
}

TEST(Memo, TheMenuOffersTheMemoViewOnMemoFieldsOnly) {
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 10).Add("NOTE", 10, 'M').Add("FOX", 4, 'M').Add("N", 4);
    b.Record({"x"});
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    struct Case {
        int col;
        bool memo, number4;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, false, true}};
    for (const Case &c : cases) {
        f->Grid->SetCol(c.col);
        emit f->PopupMenu1->aboutToShow();
        EXPECT_EQ(f->NMemoText->isVisible(), c.memo) << c.col;
        EXPECT_EQ(f->NN4->isVisible(), c.number4) << c.col;
        EXPECT_EQ(f->N0->isVisible(), c.memo || c.number4) << c.col;
        EXPECT_FALSE(f->NMemoText->isChecked()) << c.col;
    }
}

TEST(Memo, ChoosingTheViewShowsTheTextAndChoosingItAgainTheBlockNumbers) {
    TempDir dir;
    auto f = DbaseThree(dir.path);
    const auto numbers = Column(*f, 1);
    EXPECT_EQ(numbers[0], "         1");

    ToggleMemo(*f, 1);
    EXPECT_EQ(Column(*f, 1), (std::vector<std::string>{kShownOem, "", "???", "???"}));
    EXPECT_EQ(f->AsMemo(), (std::vector<std::uint8_t>{0, 1}));
    emit f->PopupMenu1->aboutToShow();
    EXPECT_TRUE(f->NMemoText->isChecked());
    EXPECT_EQ(Cell(*f, 0, 1), "a   ") << "other columns keep their text";

    // "Win" and "OEM" convert memo text like field text.
    f->RadioButton2->click();
    EXPECT_EQ(Cell(*f, 1, 1), kShownWin);
    f->RadioButton1->click();
    EXPECT_EQ(Cell(*f, 1, 1), kShownOem);

    ToggleMemo(*f, 1);
    EXPECT_EQ(Column(*f, 1), numbers);
}

// The grid shows a memo on one line, "¶" for each line break and a blank for
// a tab; its tooltip too. The copy takes the memo as it is, in quotes.
TEST(Memo, TheGridShowsTheTextOnOneLineAndTheCopyAsItIs) {
    TempDir dir;
    auto f = DbaseThree(dir.path);
    ToggleMemo(*f, 1);
    f->Grid->SetColWidth(1, 20);
    EXPECT_EQ(f->Grid->CutCellText(1, 1), QString::fromUtf8("При¶вет b¶c¶d"));
    const int fitted = f->Grid->FitColWidth(1);
    f->Grid->SetColWidth(1, fitted);
    EXPECT_EQ(f->Grid->CutCellText(1, 1), "") << "fitted to the text as shown";
    f->Grid->SetCol(1);
    f->Grid->SetRow(1);
    f->N2Click(f->N2);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("\"При\r\nвет\tb\rc\nd\""));
    // The search finds the text either side of a line break, and in a memo of one line.
    f->Grid->SetRow(4);
    f->Edit1->setText(QString::fromUtf8("вет"));
    f->SpeedButton1Click(f->Edit1);
    EXPECT_EQ(Pos(*f), (At{1, 1}));
}

TEST(Memo, AMissingOrChangedMemoFileIsReadAtEachRefresh) {
    TempDir dir;
    auto f = DbaseThree(dir.path);
    std::filesystem::remove(dir / "T.DBT");
    ToggleMemo(*f, 1);
    EXPECT_EQ(Column(*f, 1), (std::vector<std::string>{"???", "", "???", "???"}));

    std::string dbt(512, '\0');
    dbt += "new";
    WriteFile(dir / "t.dbt", dbt); // lower case this time, and no end marker
    f->RadioButton2->click();
    EXPECT_EQ(Cell(*f, 1, 1), "new");
}

// The opens of one file, as the system tells them: whoever opens it, through
// whatever code, is counted. The reads are watched too, though not counted:
// two opens with nothing between would reach us as one event.
class OpensOf {
  public:
    explicit OpensOf(const std::filesystem::path &file)
        : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (FFd >= 0) FWatch = ::inotify_add_watch(FFd, file.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~OpensOf() {
        if (FFd >= 0) ::close(FFd);
    }
    OpensOf(const OpensOf &) = delete;
    OpensOf &operator=(const OpensOf &) = delete;
    bool Watching() const { return FWatch >= 0; }
    // The opens since the last call; an open's event is queued before it returns.
    int Since() {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(FFd, buffer, sizeof buffer)) > 0;)
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                opens += (event->mask & IN_OPEN) != 0;
                p += sizeof(inotify_event) + event->len;
            }
        return opens;
    }

  private:
    int FFd = -1, FWatch = -1;
};

TEST(Memo, EachPassOpensTheTableOnceAndTheMemoViewNoMore) {
    TempDir dir;
    WriteDbaseThree(dir.path);
    for (const bool memoFile : {true, false}) {
        SCOPED_TRACE(memoFile ? "with its memo file" : "without one, which the view tells");
        if (!memoFile) std::filesystem::remove(dir / "T.DBT");
        OpensOf opens(dir / "t.dbf");
        ASSERT_TRUE(opens.Watching());
        auto f = LoadForm(dir / "t.dbf"); // the page chosen from the load's own reader
        EXPECT_EQ(opens.Since(), 1) << "the load";
        ToggleMemo(*f, 1); // the memo file's kind from the version byte the load read
        EXPECT_EQ(opens.Since(), 1) << "the refresh of the memo view";
        EXPECT_EQ(Cell(*f, 1, 1), memoFile ? kShownOem : "???");
        f->RadioButton2->click();
        EXPECT_EQ(opens.Since(), 1) << "a refresh";
    }
}

TEST(Memo, AFoxProTableReadsItsFptThroughFourBytePointers) {
    TempDir dir;
    DbfBuilder b;
    b.Add("ID", 2).Add("MEMO", 4, 'M');
    auto pointer = [](std::uint32_t v) {
        return std::string(reinterpret_cast<const char *>(&v), 4);
    };
    b.Record({"1", pointer(8)})
        .Record({"2", pointer(0)})
        .Record({"3", pointer(9)})
        .Record({"4", pointer(1000)});
    std::string table = b.Bytes();
    table[0] = 0x30; // Visual FoxPro
    WriteFile(dir / "t.dbf", table);
    std::string fpt(512, '\0');
    fpt[6] = 0, fpt[7] = 64; // blocks of 64 bytes
    fpt += Be32(1) + Be32(5) + "ab\tcd";
    fpt.resize(576, '\0');
    fpt += Be32(0) + Be32(3) + "pic"; // a picture, not text
    WriteFile(dir / "t.fpt", fpt);
    WriteFile(dir / "t.dbt", std::string(1024, 'x')); // looked for only after the .fpt

    auto f = LoadForm(dir / "t.dbf");
    // The binary block numbers show as numbers, as a dBase memo's digits do;
    // no number view of them is offered, whose other side is their bytes.
    EXPECT_EQ(Column(*f, 1), (std::vector<std::string>{"8", "", "9", "1000"}));
    f->Grid->SetCol(1);
    emit f->PopupMenu1->aboutToShow();
    EXPECT_FALSE(f->NN4->isVisible());
    ToggleMemo(*f, 1);
    EXPECT_EQ(Column(*f, 1), (std::vector<std::string>{"ab\tcd", "", "???", "???"}));
    ToggleMemo(*f, 1);
    EXPECT_EQ(Column(*f, 1), (std::vector<std::string>{"8", "", "9", "1000"}));
}

// A memo of a megabyte paints only what fits, and what fits is the same.
// A text longer than any field is cut where it leaves its cell; what shows must
// be what the whole text paints. A field-length start of it (painted uncut)
// covers the cell, at the width of a wide memo column and a narrow one.
TEST(Memo, ALongCellPaintsTheSamePixelsAsItsVisibleStart) {
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 20);
    b.Record({"x"}).Record({"y"}).Record({"z"});
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    f->show();
    f->Grid->SetRow(3); // both cells outside the selection
    auto repeated = [](const std::string &unit) {
        std::string text;
        for (int i = 0; text.size() < (1u << 20); ++i)
            text += unit + std::to_string(i % 10);
        return text;
    };
    const std::string texts[] = {
        repeated("\xcf\xf0\xe8 Wij \xb6 "), // mixed widths, "При" and a pilcrow
        repeated("il.|"),                   // the narrowest glyphs
        repeated("\xc6\xd9WM"),             // the widest
        repeated("\x01\x02"),               // control bytes, drawn as nothing or boxes
        repeated("a\r\nb\tc\nd\r"),         // line breaks and tabs, shown on one line
    };
    for (const int width : {64, 600}) {
        f->Grid->SetColWidth(0, width);
        for (const std::string &text : texts) {
            f->Table().SetCell(0, 1, text);
            f->Table().SetCell(0, 2, text.substr(0, 255));
            const QImage img = f->Grid->viewport()->grab().toImage();
            const TRect a = f->Grid->CellRect(0, 1), c = f->Grid->CellRect(0, 2);
            ASSERT_EQ(a.Right - a.Left, width);
            ASSERT_EQ(c.Right - c.Left, width);
            const QImage left = img.copy(a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top);
            const QImage right = img.copy(c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top);
            EXPECT_EQ(left, right) << "width " << width << ", text starting " << text.substr(0, 12);
            // The cell still holds the whole text, for search and copy.
            EXPECT_EQ(f->Grid->Cell(0, 1).size(), text.size());
        }
    }
}

} // namespace
