#include "tests/window/FormFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Rows of two text fields; OEM bytes for the Cyrillic ones.
std::unique_ptr<TForm1> Table(TempDir &dir,
                              const std::vector<std::pair<std::string, std::string>> &rows,
                              std::vector<char> flags = {}) {
    DbfBuilder b;
    b.Add("A", 8).Add("B", 9); // "Apple pie" fills B exactly
    for (std::size_t i = 0; i < rows.size(); ++i)
        b.Record({rows[i].first, rows[i].second}, i < flags.size() ? flags[i] : ' ');
    b.WriteTo(dir / "t.dbf");
    return LoadForm(dir / "t.dbf");
}

void Search(TForm1 &f, const QString &text) {
    f.Edit1->setText(text);
    f.SpeedButton1Click(f.Edit1);
}

TEST(Search, WalksMatchingRowsAndWrapsAround) {
    TempDir dir;
    auto f = Table(dir, {{"apple", "x"}, {"pear", "APPLE"}, {"plum", "y"}, {"x", "Apple pie"}});
    struct Step {
        QString query;
        At before, after;
    } steps[] = {
        {"apple", {0, 1}, {1, 2}},                            // the current row comes last
        {"apple", {1, 2}, {1, 4}}, {"apple", {1, 4}, {0, 1}}, // wrap-around pass
        {"plum", {1, 3}, {0, 3}},  // only in the current row: found there, it stays
        {"", {0, 2}, {0, 2}},      // empty query: nothing
        {"grape", {1, 2}, {1, 2}}, // no hit: nothing
        {"pie ", {0, 1}, {0, 1}},  // a trailing blank must be followed by one
        {"pie  ", {0, 1}, {0, 1}}, {"pie", {0, 1}, {1, 4}},
    };
    for (const auto &s : steps) {
        f->Grid->SetCol(s.before.col);
        f->Grid->SetRow(s.before.row);
        Search(*f, s.query);
        EXPECT_EQ(Pos(*f), s.after) << s.query.toStdString() << " from row " << s.before.row;
    }
}

TEST(Search, LeftmostHitAndLabelFollow) {
    TempDir dir;
    auto f = Table(dir, {{"a", "b"}, {"key", "key"}, {"c", "key"}});
    Search(*f, "KEY");
    EXPECT_EQ(Pos(*f), (At{0, 2}));
    EXPECT_EQ(f->Label1->text(), "2/3");
    Search(*f, "KEY");
    EXPECT_EQ(Pos(*f), (At{1, 3}));
    EXPECT_EQ(f->Label1->text(), "3/3");
}

TEST(Search, AHitNeverSpansTwoCells) {
    TempDir dir;
    // Both fields filled to the brim, so the row's text runs on from A into B.
    auto f =
        Table(dir, {{"start", ""}, {"1234567a", "bcdefghij"}, {"zzzzzzzz", "abc"}, {"last", ""}});
    Search(*f, "ab");
    EXPECT_EQ(Pos(*f), (At{1, 3}));
    Search(*f, "7ab");
    EXPECT_EQ(Pos(*f), (At{1, 3}));
    Search(*f, "ghij");
    EXPECT_EQ(Pos(*f), (At{1, 2}));
}

TEST(Search, OneRecordNeverFindsAnything) {
    TempDir dir;
    auto f = Table(dir, {{"only", "one"}});
    Search(*f, "only");
    EXPECT_EQ(Pos(*f), (At{0, 1}));
}

TEST(Search, FoldsCyrillicAndUkrainianCase) {
    TempDir dir;
    // OEM: "ґанок" "їжак" "ЁЛКА" in rows 2..4; the queries are typed in Unicode.
    auto f = Table(dir, {{"start", ""},
                         {"\xF3\xA0\xAD\xAE\xAA", ""},
                         {"\xF9\xA6\xA0\xAA", ""},
                         {"\xF0\x8B\x8A\x80", ""}});
    struct Case {
        QString query;
        int row;
    } cases[] = {{QString::fromUtf8("ҐАНОК"), 2},
                 {QString::fromUtf8("ЇЖаК"), 3},
                 {QString::fromUtf8("ёлка"), 4},
                 {QString::fromUtf8("ф"), 1}};
    for (const auto &c : cases) {
        f->Grid->SetRow(1);
        Search(*f, c.query);
        EXPECT_EQ(f->Grid->Row(), c.row) << c.query.toStdString();
    }
}

TEST(Search, ComparesNumbersAsShownAndNeverTheMarks) {
    TempDir dir;
    DbfBuilder b;
    b.Add("N", 4).Add("T", 2);
    // Row 1: the bytes "90\0\0" hold 12345; row 2 is deleted.
    b.records = {std::string(" \x39\x30\0\0ab", 7), std::string("*\0\0\0\0zz", 7)};
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    f->Grid->SetCol(0);
    emit f->PopupMenu1->aboutToShow();
    f->NN4->trigger();
    ASSERT_EQ(Cell(*f, 0, 1), "12345");
    struct Case {
        const char *query;
        int from;
        At after;
    } cases[] = {
        {"2345", 2, {0, 1}}, // the number as displayed
        {"90", 2, {0, 2}},   // not the field's raw text
        {"*", 1, {0, 1}},    // the mark column is never searched
    };
    for (const auto &c : cases) {
        f->Grid->SetCol(0);
        f->Grid->SetRow(c.from);
        Search(*f, c.query);
        EXPECT_EQ(Pos(*f), c.after) << c.query;
    }
}

TEST(Search, EnterInTheSearchBoxSearchesAgainFromTheHit) {
    TempDir dir;
    auto f = Table(dir, {{"a", ""}, {"hit", ""}, {"b", ""}, {"hit", ""}});
    f->show();
    f->Edit1->setFocus();
    QTest::keyClicks(f->Edit1, "hit");
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_EQ(f->Grid->Row(), 2);
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_EQ(f->Grid->Row(), 4);
    EXPECT_EQ(f->Edit1->text(), "hit");
}

QString CopySelection(TForm1 &f, At from, At to) {
    f.Grid->SetCol(from.col);
    f.Grid->SetRow(from.row);
    f.Grid->setFocus();
    // Shift with the arrows spans the block from the focused cell.
    for (int c = from.col; c < to.col; ++c)
        QTest::keyClick(f.Grid, Qt::Key_Right, Qt::ShiftModifier);
    for (int r = from.row; r < to.row; ++r)
        QTest::keyClick(f.Grid, Qt::Key_Down, Qt::ShiftModifier);
    f.N2Click(f.N2);
    return QApplication::clipboard()->text();
}

TEST(Copy, BlocksBecomeTabSeparatedLines) {
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 3).Add("B", 3).Add("C", 3);
    b.records = {std::string(" a1 \0\0\0c1 ", 10), std::string(" \0\0\0b2 c2 ", 10),
                 std::string(" a3 b3 \x8F\xE0\xA8", 10)};
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    f->show();
    struct Case {
        At from, to;
        QString text;
    } cases[] = {
        {{0, 1}, {0, 1}, "a1 "},
        {{1, 1}, {1, 1}, ""},
        {{0, 1}, {1, 3}, "a1 \t\r\n\tb2 \r\na3 \tb3 "},
        {{0, 1}, {2, 1}, "a1 \t\tc1 "},
        {{1, 2}, {2, 3}, QString::fromUtf8("b2 \tc2 \r\nb3 \tПри")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CopySelection(*f, c.from, c.to), c.text) << c.text.toStdString();
}

TEST(Copy, CellsThatWouldSplitOrLoseAQuoteAreQuoted) {
    struct Case {
        std::string stored; // the field's bytes, OEM
        QString copied;
    } cases[] = {
        {"plain", "plain"},
        {"a\tb", "\"a\tb\""},
        {"a\rb", "\"a\rb\""},
        {"a\nb", "\"a\nb\""},
        {"a\r\nb", "\"a\r\nb\""},
        {"ab\t", "\"ab\t\""},
        {"say \"hi\"", "say \"hi\""}, // a quote inside is left alone
        {" \"x", " \"x"},             // only a quote at the very start counts
        {"\"hi\" x", "\"\"\"hi\"\" x\""},
        {"\"", "\"\"\"\""},
        {"a\"\tb", "\"a\"\"\tb\""}, // quoted for the tab, its quote doubled
        {"\x8F\xE0\t", QString::fromUtf8("\"\xD0\x9F\xD1\x80\t\"")}, // "Пр" and a tab
        {"", ""},
    };
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 8).Add("B", 1);
    for (const auto &c : cases) {
        std::string field = c.stored;
        field.resize(8, '\0'); // NUL-padded, so the cell is exactly the text
        b.records.push_back(" " + field + "b");
    }
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    f->show();
    const int n = static_cast<int>(std::size(cases));
    QString whole;
    for (int i = 0; i < n; ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(CopySelection(*f, {0, i + 1}, {0, i + 1}), c.copied) << i;
        EXPECT_EQ(CopySelection(*f, {0, i + 1}, {1, i + 1}), c.copied + "\tb") << i;
        whole += c.copied + "\tb" + (i + 1 < n ? "\r\n" : "");
    }
    // Rows still join with CR LF and nothing follows the last one.
    EXPECT_EQ(CopySelection(*f, {0, 1}, {1, n}), whole);
}

TEST(Keys, EscClosesFromTheGridAndTheSearchBox) {
    TempDir dir;
    for (bool fromGrid : {true, false}) {
        auto f = Table(dir, {{"a", "b"}});
        f->show();
        QWidget *target = fromGrid ? static_cast<QWidget *>(f->Grid) : f->Edit1;
        f->Edit1->setText("some text");
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible()) << (fromGrid ? "grid" : "search box");
    }
    auto f = Table(dir, {{"a", "b"}});
    f->show();
    QTest::keyClick(f->RadioButton1, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
}

} // namespace

namespace {

// Two records of two fields, under a header that claims `claimed` of them
// (0: the most a file of this table could hold, the largest count believed).
std::unique_ptr<TForm1> LyingHeader(TempDir &dir, std::int32_t claimed, std::size_t records = 2) {
    DbfBuilder b;
    b.Add("A", 3).Add("B", 3);
    b.Record({"a1", "b1"}).Record({"a2", "b2"});
    b.records.resize(records);
    b.recordCount = claimed != 0 ? claimed : b.MostCredibleCount();
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    f->show();
    f->Grid->setFocus();
    return f;
}

TEST(Copy, ASelectionDownALyingHeaderIsRefusedAtOnce) {
    TempDir dir;
    auto f = LyingHeader(dir, 0);
    QApplication::clipboard()->setText("before");
    QTest::keyClick(f->Grid, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(f->Grid->Selection().Bottom, f->Grid->RowCount() - 1);
    ASSERT_GT(f->Grid->Selection().Bottom, 300000000);
    // Through the menu item, as the user would, so the error box is the window's.
    const QString message = MessageOf([&] { f->N2->trigger(); });
    EXPECT_EQ(message,
              QString::fromUtf8(
                  "Выделено слишком много ячеек: такой блок не поместится в буфер обмена."));
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    // The same two records with a few empty rows below copy as usual.
    f->Grid->SetCol(0);
    f->Grid->SetRow(1);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(f->Grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(f->Grid, Qt::Key_Right, Qt::ShiftModifier);
    f->N2->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "a1 \tb1 \r\na2 \tb2 \r\n\t\r\n\t");
}

} // namespace

namespace {

// The rows a header claims past the file's end are copied as their tabs,
// wherever the selection starts and ends among them.
TEST(Copy, TheEmptyRowsBelowTheRecordsCopyAsTheirTabs) {
    TempDir dir;
    auto f = LyingHeader(dir, 1000);
    const struct {
        int col, row, down, right;
        bool names;
        const char *copied;
    } cases[] = {
        {0, 2, 0, 1, false, "a2 \tb2 "},       {0, 2, 2, 1, false, "a2 \tb2 \r\n\t\r\n\t"},
        {0, 3, 2, 1, false, "\t\r\n\t\r\n\t"}, {1, 2, 2, 0, false, "b2 \r\n\r\n"},
        {0, 999, 1, 1, false, "\t\r\n\t"},     {0, 3, 1, 1, true, "A\tB\r\n\t\r\n\t"},
        {1, 1, 1, 0, true, "B\r\nb1 \r\nb2 "},
    };
    for (const auto &c : cases) {
        MoveTo(*f, {c.col, c.row});
        for (int i = 0; i < c.down; ++i)
            QTest::keyClick(f->Grid, Qt::Key_Down, Qt::ShiftModifier);
        for (int i = 0; i < c.right; ++i)
            QTest::keyClick(f->Grid, Qt::Key_Right, Qt::ShiftModifier);
        QApplication::clipboard()->clear();
        if (c.names)
            f->CopyWithNamesClick(f->Grid);
        else
            f->N2->trigger();
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.copied)
            << c.col << "," << c.row;
    }

    // The whole of a header's eight million rows, one record in the file, as
    // the window's fuzzer once found it slow to copy.
    const std::int32_t claimed = 8126463;
    f = LyingHeader(dir, claimed, 1);
    f->SelectAllClick(f->Grid);
    f->N2->trigger();
    const QString copied = QApplication::clipboard()->text();
    ASSERT_EQ(copied.size(), 7 + (claimed - 1) * 3);
    EXPECT_TRUE(copied.startsWith("a1 \tb1 \r\n\t\r\n"));
    EXPECT_EQ(copied.count('\n'), claimed - 1);
    EXPECT_TRUE(copied.endsWith("\r\n\t"));
}

} // namespace
