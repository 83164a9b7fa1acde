// The rows shown: sorting by a column, the filter by the search text, hidden
// deleted records, and the commands that walk the rows shown.
#include "tests/window/FormFixture.h"

#include "text/CodePage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Text in the DOS Cyrillic page, as old programs wrote it.
std::string Dos(const char16_t *text) {
    std::string bytes;
    EXPECT_TRUE(EncodeInPage(CodePage::DosCyrillic, text, bytes));
    return bytes;
}

struct Rec {
    std::string name, amount, date;
    char flag = ' ';
};

// A name, a number and a date field, one record per entry.
std::unique_ptr<TForm1> Table(TempDir &dir, const std::vector<Rec> &recs, int claimed = -1) {
    DbfBuilder b;
    b.Add("NAME", 10).Add("AMOUNT", 8, 'N').Add("DAY", 8, 'D');
    for (const Rec &r : recs)
        b.Record({r.name, r.amount, r.date}, r.flag);
    if (claimed >= 0) b.recordCount = claimed;
    b.WriteTo(dir / "t.dbf");
    return LoadForm(dir / "t.dbf");
}

// A column's cells from the first data row down, trailing blanks cut.
std::vector<std::string> Column(const TForm1 &f, int col) {
    std::vector<std::string> cells;
    for (int row = 1; row < f.Grid->RowCount(); ++row) {
        std::string s = Cell(f, col, row);
        s.erase(s.find_last_not_of(' ') + 1);
        cells.push_back(s);
    }
    return cells;
}

// The record numbers shown, top to bottom.
std::vector<int> Records(const TForm1 &f) {
    std::vector<int> records;
    for (int row = 1; row < f.Grid->RowCount(); ++row)
        records.push_back(f.Table().StoredRow(row));
    return records;
}

std::string Win(const char16_t *text) {
    std::string bytes;
    EXPECT_TRUE(EncodeInPage(CodePage::Win1251, text, bytes));
    return bytes;
}

TEST(Sort, EachKindOfColumnByWhatItShows) {
    TempDir dir;
    auto f = Table(dir, {{Dos(u"Яків"), "    12.5", "20240105"},
                         {Dos(u"ґанок"), "   -3", "19991231"},
                         {Dos(u"Гай"), "", ""},
                         {Dos(u"Єва"), "  100", "20240104"},
                         {Dos(u"ЄВА"), "    2", "20000101"},
                         {"Zoe", "   12.49", "        "}});
    f->SortBy(0, 1); // by the alphabet, letter case aside, ties in record order
    EXPECT_EQ(Column(*f, 0), (std::vector<std::string>{"Zoe", Win(u"Гай"), Win(u"ґанок"),
                                                       Win(u"Єва"), Win(u"ЄВА"), Win(u"Яків")}));
    f->SortBy(1, 1); // by value, the empty cell first
    EXPECT_EQ(Records(*f), (std::vector<int>{3, 2, 5, 6, 1, 4}));
    f->SortBy(1, -1);
    EXPECT_EQ(Records(*f), (std::vector<int>{4, 1, 6, 5, 2, 3}));
    f->SortBy(2, 1); // by date, blanks first in record order
    EXPECT_EQ(Records(*f), (std::vector<int>{3, 6, 2, 5, 4, 1}));
    f->SortBy(0, -1); // equal names keep record order descending too
    EXPECT_EQ(Records(*f), (std::vector<int>{1, 4, 5, 2, 3, 6}));
}

TEST(Sort, HeaderClicksGoUpDownAndBackWithTheArrow) {
    TempDir dir;
    auto f = Table(dir, {{"b", "1", ""}, {"c", "2", ""}, {"a", "3", ""}});
    struct Step {
        int col;
        std::vector<int> records;
        int markCol, markDirection;
    } steps[] = {
        {0, {3, 1, 2}, 0, 1}, {0, {2, 1, 3}, 0, -1}, {0, {1, 2, 3}, -1, 0},
        {0, {3, 1, 2}, 0, 1}, {1, {1, 2, 3}, 1, 1}, // another column starts ascending
    };
    for (const Step &s : steps) {
        f->HeaderClick(s.col);
        EXPECT_EQ(Records(*f), s.records);
        EXPECT_EQ(f->Grid->SortMarkCol(), s.markCol);
        EXPECT_EQ(f->Grid->SortMarkDirection(), s.markDirection);
    }
    // Back in record order, the grid reads its rows as stored again.
    f->SortNoneClick(f.get());
    EXPECT_FALSE(f->Table().HasRowOrder());
}

TEST(Sort, AClickOnTheHeaderRowSorts) {
    TempDir dir;
    auto f = Table(dir, {{"b", "1", ""}, {"a", "2", ""}});
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    const TRect r = f->Grid->CellRect(0, 0);
    const QPoint middle((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {}, middle);
    EXPECT_EQ(Records(*f), (std::vector<int>{2, 1}));
    QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {}, middle);
    EXPECT_EQ(Records(*f), (std::vector<int>{1, 2}));
}

TEST(Sort, TheCurrentRecordStaysCurrentAndTheLabelCountsShownRows) {
    TempDir dir;
    auto f = Table(dir, {{"b", "", ""}, {"c", "", ""}, {"a", "", ""}});
    MoveTo(*f, {1, 3}); // record 3, "a"
    f->SortBy(0, 1);
    EXPECT_EQ(Pos(*f), (At{1, 1}));
    EXPECT_EQ(f->Label1->text(), "1/3");
    f->SortBy(0, -1);
    EXPECT_EQ(Pos(*f), (At{1, 3}));
}

TEST(Sort, ARefreshKeepsTheOrderOverTheNewCells) {
    TempDir dir;
    // In the DOS page "Б" sorts before "р"; their bytes read in 1251 are
    // "Ѓ" and "а", which sort the other way.
    auto f = Table(dir, {{Dos(u"р"), "", ""}, {Dos(u"Б"), "", ""}});
    MoveTo(*f, {0, 2});
    f->SortBy(0, 1);
    EXPECT_EQ(Records(*f), (std::vector<int>{2, 1}));
    f->RadioButton2->setChecked(true); // the same bytes, unconverted
    EXPECT_EQ(f->Grid->SortMarkCol(), 0);
    EXPECT_EQ(Records(*f), (std::vector<int>{1, 2}));
    EXPECT_EQ(Cell(*f, 0, 1).substr(0, 1), std::string("\xE0"));
    EXPECT_EQ(f->Table().StoredRow(f->Grid->Row()), 2); // still the record it was on
}

TEST(Filter, ShowsOnlyRowsHoldingTheTextAndCombinesWithSortAndHiding) {
    TempDir dir;
    auto f = Table(dir, {{"pear", "1", ""},
                         {"apple", "2", ""},
                         {"Pineapple", "3", "", '*'},
                         {"plum", "4", ""},
                         {"APPLE", "5", ""}});
    MoveTo(*f, {0, 5});
    f->Edit1->setText("apple");
    f->FilterClick(f->NFilter);
    EXPECT_TRUE(f->NFilter->isChecked());
    EXPECT_EQ(Records(*f), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(Pos(*f), (At{0, 3})); // record 5 stays current
    EXPECT_EQ(f->Label1->text(), "3/3 из 5");
    f->SortBy(1, -1);
    EXPECT_EQ(Records(*f), (std::vector<int>{5, 3, 2}));
    f->HideDeletedClick(f->NHideDeleted);
    EXPECT_EQ(Records(*f), (std::vector<int>{5, 2}));
    // Enter with a new text renews the filter.
    f->Edit1->setText("p");
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_EQ(Records(*f), (std::vector<int>{5, 4, 2, 1}));
    // Off again: every row but the hidden one, in the sort, record 5 current.
    MoveTo(*f, {0, 1});
    f->FilterClick(f->NFilter);
    EXPECT_EQ(Records(*f), (std::vector<int>{5, 4, 2, 1}));
    f->HideDeletedClick(f->NHideDeleted);
    EXPECT_EQ(Records(*f), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(f->Table().StoredRow(f->Grid->Row()), 5);
}

TEST(Filter, NoHitLeavesTheNamesAloneAndSaysSo) {
    TempDir dir;
    auto f = Table(dir, {{"pear", "1", ""}, {"plum", "2", ""}});
    f->Edit1->setText("grape");
    f->FilterClick(f->NFilter);
    EXPECT_EQ(f->Label1->text(), "0/0 из 2");
    EXPECT_EQ(f->Grid->FixedRows(), 1); // the names stay a header
    EXPECT_EQ(f->Grid->RowCount(), 1);  // with no row below them to be current
    EXPECT_EQ(f->Edit1->palette().color(QPalette::Base), QColor(255, 220, 220));
    f->FilterClick(f->NFilter);
    EXPECT_EQ(f->Label1->text(), "1/2");
    EXPECT_EQ(Records(*f), (std::vector<int>{1, 2}));
}

// The label counts the rows shown and, while some are hidden, all the
// records; its tooltip says what hides them.
TEST(Position, TheLabelSaysWhenRowsAreHiddenAndTheTooltipSaysWhy) {
    TempDir dir;
    auto f = Table(
        dir,
        {{"pear", "1", ""}, {"apple", "2", "", '*'}, {"plum", "3", ""}, {"apple pie", "4", ""}});
    struct Case {
        bool filter, hide;
        At at;
        const char *label;
        std::vector<const char *> tip; // parts the tooltip holds
        std::vector<const char *> notTip;
    } cases[] = {
        {false, false, {0, 3}, "3/4", {"Строка среди показанных и их число"}, {"скрыты", "«"}},
        {true, false, {0, 2}, "2/2 из 4", {"«apple»", "Бледно-зелёные"}, {"скрыты"}},
        {false, true, {1, 1}, "1/3 из 4", {"Удалённые записи скрыты"}, {"«", "Бледно-зелёные"}},
        {true, true, {0, 1}, "1/1 из 4", {"«apple»", "Удалённые записи скрыты"}, {}},
    };
    f->Edit1->setText("apple");
    for (const Case &c : cases) {
        if (c.filter != f->NFilter->isChecked()) f->FilterClick(f->NFilter);
        if (c.hide != f->NHideDeleted->isChecked()) f->HideDeletedClick(f->NHideDeleted);
        MoveTo(*f, c.at);
        SCOPED_TRACE(c.label);
        EXPECT_EQ(f->Label1->text(), c.label);
        const QString tip = f->Label1->toolTip();
        for (const char *part : c.tip)
            EXPECT_TRUE(tip.contains(QString::fromUtf8(part))) << tip.toStdString();
        for (const char *part : c.notTip)
            EXPECT_FALSE(tip.contains(QString::fromUtf8(part))) << tip.toStdString();
    }
    // Sorted alone, nothing is hidden.
    f->FilterClick(f->NFilter);
    f->HideDeletedClick(f->NHideDeleted);
    f->SortBy(0, 1); // record 4 current, after "apple"
    EXPECT_EQ(f->Label1->text(), "2/4");
}

TEST(Position, NoRecordsReadZeroOfZeroWithNoCellCurrent) {
    TempDir dir;
    struct Case {
        std::vector<Rec> recs;
        int claimed;
        const char *label;
    } cases[] = {
        {{}, -1, "0/0"},
        {{{"one", "1", ""}}, -1, "1/1"},
        {{{"a", "", ""}, {"b", "", ""}}, 40, "40/40"}, // a header claiming more
    };
    for (const Case &c : cases) {
        auto f = Table(dir, c.recs, c.claimed);
        f->Grid->setFocus();
        QTest::keyClick(f->Grid, Qt::Key_End, Qt::ControlModifier);
        SCOPED_TRACE(c.label);
        EXPECT_EQ(f->Label1->text(), c.label);
    }
    // Sorting or hiding an empty table shows no row to be current either.
    auto f = Table(dir, {});
    f->HideDeletedClick(f->NHideDeleted);
    EXPECT_EQ(f->Label1->text(), "0/0 из 0");
    f->HideDeletedClick(f->NHideDeleted);
    f->SortBy(0, 1);
    EXPECT_EQ(f->Label1->text(), "0/0");
    EXPECT_EQ(f->Grid->RowCount(), 1);
}

// Ctrl+Shift+F, or Enter while only found rows show, with nothing in the
// search box: a word says to type a text, and the rows stay as they were.
TEST(Filter, AnEmptySearchBoxIsRefusedWithAWord) {
    TempDir dir;
    auto f = Table(dir, {{"pear", "1", ""}, {"plum", "2", ""}, {"apple", "3", ""}});
    f->show();
    QString said = MessageOf([&] { f->FilterClick(f->NFilter); });
    EXPECT_TRUE(said.contains("текст")) << said.toStdString();
    EXPECT_FALSE(f->NFilter->isChecked());
    EXPECT_FALSE(f->Table().HasRowOrder());
    EXPECT_EQ(f->Label1->text(), "1/3");
    // Enter then searches, as it always does without the filter.
    f->Edit1->setText("pl");
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_EQ(Pos(*f), (At{0, 2}));

    f->FilterClick(f->NFilter); // on, by "pl"
    ASSERT_EQ(Records(*f), (std::vector<int>{2, 3}));
    f->Edit1->clear();
    said = MessageOf([&] { QTest::keyClick(f->Edit1, Qt::Key_Return); });
    EXPECT_TRUE(said.contains("текст")) << said.toStdString();
    EXPECT_TRUE(f->NFilter->isChecked());
    EXPECT_EQ(Records(*f), (std::vector<int>{2, 3})); // still by "pl"
    EXPECT_EQ(f->Label1->text(), "1/2 из 3");
    // Off needs no text.
    f->FilterClick(f->NFilter);
    EXPECT_FALSE(f->NFilter->isChecked());
    EXPECT_EQ(f->Label1->text(), "2/3");
}

TEST(RowOrder, SearchCopyAndGoToWalkTheRowsShown) {
    TempDir dir;
    auto f = Table(dir, {{"x1", "3", ""}, {"y", "1", ""}, {"x2", "2", "", '*'}, {"x3", "", ""}});
    f->SortBy(1, 1);                      // records 4, 2, 3, 1
    f->HideDeletedClick(f->NHideDeleted); // 4, 2, 1
    MoveTo(*f, {0, 1});
    f->Edit1->setText("X");
    f->SpeedButton1Click(f->Edit1);
    EXPECT_EQ(f->Table().StoredRow(f->Grid->Row()), 1); // below record 4 in the order shown
    f->Grid->SelectAll();
    f->N2Click(f->N2);
    QStringList names;
    for (const QString &line : QApplication::clipboard()->text().split("\r\n"))
        names << line.section('\t', 0, 0).trimmed();
    EXPECT_EQ(names, (QStringList{"x3", "y", "x1"}));
    // Ctrl+G goes to a record by its number, or says why it cannot.
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            d->setTextValue("2");
            d->accept();
        }
    });
    f->GoToRecordClick(f.get());
    EXPECT_EQ(f->Grid->Row(), 2);
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            d->setTextValue("3");
            d->accept();
        }
    });
    BoxCatcher boxes;
    f->GoToRecordClick(f.get());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("3")) << boxes.texts[0].toStdString();
    EXPECT_EQ(f->Grid->Row(), 2);
}

TEST(RowOrder, EmptyRowsOfALyingHeaderStayBelowTheSortedRecords) {
    TempDir dir;
    auto f = Table(dir, {{"b", "", ""}, {"a", "", ""}}, 4);
    ASSERT_EQ(f->Grid->RowCount(), 5);
    f->SortBy(0, 1);
    EXPECT_EQ(Records(*f), (std::vector<int>{2, 1, 3, 4}));
    f->Edit1->setText("a");
    f->FilterClick(f->NFilter);
    EXPECT_EQ(Records(*f), (std::vector<int>{2}));
}

} // namespace
