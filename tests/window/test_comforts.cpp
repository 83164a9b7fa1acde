// The keys that come on top of the menu's: the search backwards, the colour
// of a search that found nothing, Ctrl+A, Ctrl+Shift+C, Ctrl+G and Ctrl+F.
#include "tests/window/FormFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

const QColor kMissed(255, 220, 220);

// Rows of two text fields, CITY wide enough for "Apple pie"; a header may
// claim more records than there are.
DbfBuilder TableFields() {
    DbfBuilder b;
    b.Add("NAME", 8).Add("CITY", 9);
    return b;
}

// A header that claims far more records than the file holds, yet no more than
// a file of the format could: taken at its word, rows past the records empty.
const std::int32_t kLying = TableFields().MostCredibleCount();

std::unique_ptr<TForm1> Table(TempDir &dir,
                              const std::vector<std::pair<std::string, std::string>> &rows,
                              std::int32_t claimed = -1) {
    DbfBuilder b = TableFields();
    for (const auto &[a, c] : rows)
        b.Record({a, c});
    b.recordCount = claimed;
    b.WriteTo(dir / "t.dbf");
    return LoadForm(dir / "t.dbf");
}

QColor SearchBoxColour(const TForm1 &f) {
    return f.Edit1->palette().color(QPalette::Base);
}

TEST(SearchBack, GoesUpFromTheCurrentRowThenOnFromTheBottom) {
    TempDir dir;
    auto f = Table(
        dir, {{"apple", "x"}, {"apples", "APPLE"}, {"plum", "y"}, {"x", "Apple pie"}, {"fig", ""}});
    struct Step {
        QString query;
        At before, after;
    } steps[] = {
        {"apple", {0, 5}, {1, 4}},
        {"apple", {1, 4}, {0, 2}}, // the leftmost hit of a row
        {"apple", {0, 2}, {0, 1}},
        {"apple", {0, 1}, {1, 4}}, // from row 1 on from the last row
        {"fig", {0, 1}, {0, 5}},   // the last row itself is reached
        {"apple", {1, 3}, {0, 2}},
        {"plum", {0, 3}, {0, 3}}, // only in the current row: found there, it stays
        {"NAME", {0, 3}, {0, 3}}, // the header row is never searched
        {"", {0, 3}, {0, 3}},
        {"grape", {1, 2}, {1, 2}},
    };
    for (const auto &s : steps) {
        MoveTo(*f, s.before);
        f->Edit1->setText(s.query);
        f->SearchBackClick(f->Edit1);
        EXPECT_EQ(Pos(*f), s.after) << s.query.toStdString() << " from row " << s.before.row;
    }
    MoveTo(*f, {0, 1});
    f->Edit1->setText("apple");
    f->SearchBackClick(f->Edit1);
    EXPECT_EQ(f->Label1->text(), "4/5");
}

TEST(SearchBack, OnlyRowsWrittenUnderALyingHeader) {
    TempDir dir;
    auto f = Table(dir, {{"a1", "key"}, {"key", "b2"}}, kLying);
    ASSERT_EQ(f->Grid->RowCount(), kLying + 1);
    f->Edit1->setText("key");
    // From far below the records, and around from row 1 past a hundred
    // million empty rows, which are never walked.
    struct Step {
        At before, after;
    } steps[] = {{{0, 1000000}, {0, 2}}, {{0, 2}, {1, 1}}, {{1, 1}, {0, 2}}};
    for (const auto &s : steps) {
        MoveTo(*f, s.before);
        f->SearchBackClick(f->Edit1);
        EXPECT_EQ(Pos(*f), s.after) << "from row " << s.before.row;
    }
}

TEST(SearchBack, ShiftF3InTheGridAndShiftEnterInTheBoxGoOnlyBackwards) {
    TempDir dir;
    auto f = Table(dir, {{"hit", ""}, {"a", ""}, {"hit", ""}, {"b", ""}, {"hit", ""}});
    Show(*f);
    f->Edit1->setFocus();
    QTest::keyClicks(f->Edit1, "hit");
    f->Grid->SetRow(3);
    // Forward from a row the backward step reached would land elsewhere, so
    // a key that ran both searches shows.
    const KeyStep steps[] = {
        {f->Edit1, Qt::Key_Return, Qt::ShiftModifier, 1},
        {f->Edit1, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, 5},
        {f->Edit1, Qt::Key_Return, Qt::NoModifier, 1},
        {f->Grid, Qt::Key_F3, Qt::ShiftModifier, 5},
        {f->Grid, Qt::Key_F3, Qt::ShiftModifier, 3},
        {f->Grid, Qt::Key_F3, Qt::NoModifier, 5},
    };
    for (const auto &s : steps) {
        s.target->setFocus();
        QTest::keyClick(s.target, s.key, s.mods);
        EXPECT_EQ(f->Grid->Row(), s.row)
            << "key " << s.key << " in " << s.target->metaObject()->className();
    }
    EXPECT_EQ(f->Edit1->text(), "hit");
    // In the search box Shift+F3 goes back as in the grid, the text kept.
    f->Edit1->setFocus();
    QTest::keyClick(f->Edit1, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(f->Grid->Row(), 3);
    EXPECT_EQ(f->Edit1->text(), "hit");
}

TEST(SearchMiss, TheBoxTurnsPaleRedUntilTheTextChangesOrASearchFinds) {
    TempDir dir;
    auto f = Table(dir, {{"apple", ""}, {"pear", ""}, {"plum", ""}});
    const QColor normal = SearchBoxColour(*f);
    ASSERT_NE(normal, kMissed);
    enum Do { Forward, Backward, Type };
    struct Step {
        Do what;
        QString text; // the search box's text
        int from;     // the current row before
        int row;      // and after
        bool missed;
    } steps[] = {
        {Backward, "grape", 2, 2, true},
        {Type, "grap", 2, 2, false},
        {Forward, "grape", 2, 2, true},
        {Forward, "pear", 2, 2, false}, // only in the current row: found there, it stays
        {Backward, "pear", 2, 2, false},
        {Forward, "pear", 1, 2, false}, // the same text found from elsewhere
        {Backward, "plum", 3, 3, false},
        {Backward, "grape", 3, 3, true},
        {Backward, "", 3, 3, false},                              // no text, no search
        {Forward, QString::fromUtf8("\xE4\xB8\xAD"), 3, 3, true}, // not in the code page
        {Backward, "apple", 3, 1, false},
    };
    for (const auto &s : steps) {
        f->Grid->SetRow(s.from);
        if (f->Edit1->text() != s.text) f->Edit1->setText(s.text);
        if (s.what == Forward) f->SpeedButton1Click(f->Edit1);
        if (s.what == Backward) f->SearchBackClick(f->Edit1);
        EXPECT_EQ(f->Grid->Row(), s.row) << s.text.toStdString();
        EXPECT_EQ(SearchBoxColour(*f), s.missed ? kMissed : normal)
            << s.text.toStdString() << " step " << &s - steps;
    }
}

TEST(SearchMiss, NoMessageBoxComes) {
    TempDir dir;
    auto f = Table(dir, {{"a", ""}, {"b", ""}});
    Show(*f);
    bool boxShown = false;
    QTimer::singleShot(0, [&] {
        if (auto *box = QApplication::activeModalWidget()) {
            boxShown = true;
            box->close();
        }
    });
    f->Edit1->setFocus();
    QTest::keyClicks(f->Edit1, "zzz");
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    QTest::keyClick(f->Edit1, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_FALSE(boxShown);
    EXPECT_EQ(SearchBoxColour(*f), kMissed);
}

using Rect = std::tuple<int, int, int, int>;
Rect Sel(const TForm1 &f) {
    const TGridRect r = f.Grid->Selection();
    return {r.Left, r.Top, r.Right, r.Bottom};
}

TEST(SelectAll, CtrlASelectsEveryRecordAndLeavesTheCurrentCell) {
    TempDir dir;
    struct Case {
        const char *what;
        std::int32_t claimed; // by the header
        int written;
        At at;
    } cases[] = {
        {"one record", 1, 1, {1, 1}},
        {"the middle of three", 3, 3, {1, 2}},
        {"a lying header", kLying, 3, {0, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 1; i <= c.written; ++i)
            rows.push_back({"a" + std::to_string(i), "b"});
        auto f = Table(dir, rows, c.claimed);
        Show(*f);
        MoveTo(*f, c.at);
        f->Grid->setFocus();
        QTest::keyClick(f->Grid, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(Sel(*f), Rect(0, 1, 1, f->Grid->RowCount() - 1));
        EXPECT_EQ(Pos(*f), c.at);
        // A cell of the last record away from the current one is painted as selected.
        const TRect r = f->Grid->CellRect(c.at.col == 0 ? 1 : 0, c.written);
        ASSERT_LT(r.Left, r.Right);
        const QImage shot = f->Grid->viewport()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(r.Right - 2, r.Bottom - 2),
                  f->Grid->palette().color(QPalette::Highlight));
        // The next move spans from the current cell again.
        QTest::keyClick(f->Grid, Qt::Key_Down, Qt::ShiftModifier);
        const int below = c.at.row + 1 < f->Grid->RowCount() ? c.at.row + 1 : c.at.row;
        EXPECT_EQ(Sel(*f), Rect(c.at.col, c.at.row, c.at.col, below));
    }
}

TEST(SelectAll, CtrlAInTheSearchBoxSelectsItsTextAlone) {
    TempDir dir;
    auto f = Table(dir, {{"a", ""}, {"b", ""}});
    Show(*f);
    f->Edit1->setText("some text");
    f->Edit1->setFocus();
    f->Edit1->deselect();
    QTest::keyClick(f->Edit1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f->Edit1->selectedText(), "some text");
    EXPECT_EQ(Sel(*f), Rect(0, 1, 0, 1));
}

TEST(SelectAll, NothingToSelectWithoutRecords) {
    TempDir dir;
    auto f = Table(dir, {});
    Show(*f);
    // The names row is the only one, a header: the cell current is past it.
    ASSERT_EQ(Sel(*f), Rect(0, 1, 0, 1));
    f->Grid->setFocus();
    QTest::keyClick(f->Grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Sel(*f), Rect(0, 1, 0, 1));
    QTest::keyClick(f->Grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "");
}

// Spans the block with Shift and the arrows, then copies with the names.
QString CopyWithNames(TForm1 &f, At from, At to) {
    MoveTo(f, from);
    f.Grid->setFocus();
    for (int c = from.col; c < to.col; ++c)
        QTest::keyClick(f.Grid, Qt::Key_Right, Qt::ShiftModifier);
    for (int r = from.row; r < to.row; ++r)
        QTest::keyClick(f.Grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(f.Grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    return QApplication::clipboard()->text();
}

TEST(CopyWithNames, TheFieldNamesLeadTheBlockAsCopyWritesIt) {
    TempDir dir;
    DbfBuilder b;
    // A name beginning with a quote goes through the same quoting as the cells.
    b.Add("A", 3).Add("\"Q", 4).Add("C", 3);
    b.Record({"a1", "q\t1", "c1"}).Record({"a2", "q2", "c2"});
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    Show(*f);
    struct Case {
        At from, to;
        QString text;
    } cases[] = {
        {{0, 1}, {0, 1}, "A\r\na1 "},
        {{1, 2}, {2, 2}, "\"\"\"Q\"\tC\r\nq2  \tc2 "},
        {{0, 1}, {2, 2}, "A\t\"\"\"Q\"\tC\r\na1 \t\"q\t1 \"\tc1 \r\na2 \tq2  \tc2 "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CopyWithNames(*f, c.from, c.to), c.text) << c.text.toStdString();
    // Plain Ctrl+C still copies the block alone.
    QTest::keyClick(f->Grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "a1 \t\"q\t1 \"\tc1 \r\na2 \tq2  \tc2 ");
    // After Ctrl+A: the whole table under its names.
    QTest::keyClick(f->Grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f->Grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "A\t\"\"\"Q\"\tC\r\na1 \t\"q\t1 \"\tc1 \r\na2 \tq2  \tc2 ");
}

TEST(CopyWithNames, ABlockHoldingTheNamesHasThemOnce) {
    TempDir dir;
    // No records: the names of the columns spanned, and no row below them.
    auto f = Table(dir, {});
    Show(*f);
    ASSERT_EQ(f->Grid->RowCount(), 1);
    EXPECT_EQ(CopyWithNames(*f, {0, 0}, {1, 0}), "NAME\tCITY");
}

TEST(CopyWithNames, AHugeBlockIsRefusedLikeACopy) {
    TempDir dir;
    auto f = Table(dir, {{"a1", "b1"}}, kLying);
    Show(*f);
    f->Grid->setFocus();
    QTest::keyClick(f->Grid, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText("before");
    const QString message = MessageOf(
        [&] { QTest::keyClick(f->Grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); });
    EXPECT_EQ(message,
              QString::fromUtf8(
                  "Выделено слишком много ячеек: такой блок не поместится в буфер обмена."));
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

// Presses Ctrl+G in the grid and hands the dialog that comes (or nullptr when
// none does) to answer; a dialog answer left open is cancelled.
void CtrlG(TForm1 &f, const std::function<void(QInputDialog *)> &answer, QWidget *in = nullptr) {
    // The offscreen platform leaves no window active once a dialog closed.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    bool answered = false;
    QTimer::singleShot(0, [&] {
        answered = true;
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        answer(dialog);
        if (dialog && dialog->isVisible()) dialog->reject();
    });
    if (!in) in = f.Grid;
    in->setFocus();
    QTest::keyClick(in, Qt::Key_G, Qt::ControlModifier);
    if (!answered) QApplication::processEvents();
    ASSERT_TRUE(answered);
}

// Answers Ctrl+G's dialog by typing `typed` over the number it shows and
// pressing `key`; the boxes that come after it, and where the focus went.
struct GoAnswer {
    QStringList boxes;
    At at;
};
GoAnswer GoTo(TForm1 &f, const QString &typed, Qt::Key key = Qt::Key_Return,
              QWidget *in = nullptr) {
    BoxCatcher boxes;
    CtrlG(
        f,
        [&](QInputDialog *dialog) {
            ASSERT_NE(dialog, nullptr);
            auto *edit = dialog->findChild<QLineEdit *>();
            ASSERT_NE(edit, nullptr);
            // The number shows selected, so that what is typed replaces it.
            EXPECT_EQ(edit->selectedText(), edit->text());
            if (typed.isEmpty())
                QTest::keyClick(edit, Qt::Key_Delete); // the number deleted
            else
                QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, key);
            EXPECT_FALSE(dialog->isVisible());
        },
        in);
    return {boxes.texts, Pos(f)};
}

TEST(GoToRecord, CtrlGGoesToAnyRecordAndSaysWhatIsNone) {
    TempDir dir;
    auto f = Table(dir, {{"a", ""}, {"b", ""}, {"c", ""}});
    Show(*f);
    const struct Case {
        const char *typed;
        Qt::Key key;
        int row;          // where the focus is afterwards
        const char *told; // the box that comes, or none
    } cases[] = {
        {"1", Qt::Key_Return, 1, nullptr},
        {"3", Qt::Key_Return, 3, nullptr}, // the last record
        {" 03 ", Qt::Key_Return, 3, nullptr},
        {"0", Qt::Key_Return, 2, "Записи с номером 0 нет. Всего записей в таблице: 3."},
        {"4", Qt::Key_Return, 2, "Записи с номером 4 нет. Всего записей в таблице: 3."},
        {"2000000", Qt::Key_Return, 2, "Записи с номером 2000000 нет."},
        {"99999999999999999999999", Qt::Key_Return, 2,
         "Записи с номером 99999999999999999999999 нет."},
        {"-1", Qt::Key_Return, 2, "«-1» — не номер записи. Введите номер цифрами, от 1 до 3."},
        {"1.5", Qt::Key_Return, 2, "«1.5» — не номер записи."},
        {"two", Qt::Key_Return, 2, "«two» — не номер записи."},
        {"", Qt::Key_Return, 2, "Номер записи не введён. Введите его цифрами, от 1 до 3."},
        {"1", Qt::Key_Escape, 2, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.typed + "'");
        MoveTo(*f, {1, 2});
        const GoAnswer answer = GoTo(*f, QString::fromUtf8(c.typed), c.key);
        EXPECT_EQ(answer.at, (At{1, c.row}));
        EXPECT_EQ(f->Label1->text(), QString::number(c.row) + "/3");
        if (!c.told) {
            EXPECT_TRUE(answer.boxes.isEmpty()) << answer.boxes.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(answer.boxes.size(), 1);
        EXPECT_TRUE(answer.boxes[0].contains(QString::fromUtf8(c.told)))
            << answer.boxes[0].toStdString();
    }
}

TEST(GoToRecord, CtrlGWorksFromTheSearchBoxToo) {
    TempDir dir;
    auto f = Table(dir, {{"a", ""}, {"b", ""}, {"c", ""}});
    Show(*f);
    f->Edit1->setText("typed");
    EXPECT_EQ(GoTo(*f, "3", Qt::Key_Return, f->Edit1).at.row, 3);
    EXPECT_EQ(f->Edit1->text(), "typed") << "the box keeps its text";
}

// Record numbers count every record; one the rows shown leave out is said to be hidden.
TEST(GoToRecord, WithRowsHiddenNumbersStillCountEveryRecord) {
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 8);
    b.Record({"a"}).Record({"b"}, '*').Record({"c"});
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    Show(*f);
    f->HideDeletedClick(f->NHideDeleted);
    ASSERT_EQ(f->Grid->RowCount(), 3);
    const struct Case {
        const char *typed;
        int storedRow;
        const char *told;
    } cases[] = {
        {"3", 3, nullptr},
        {"1", 1, nullptr},
        {"2", 1, "Запись 2 сейчас не показана"},
        {"4", 1, "Записи с номером 4 нет. Всего записей в таблице: 3."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const GoAnswer answer = GoTo(*f, c.typed);
        EXPECT_EQ(f->Table().StoredRow(answer.at.row), c.storedRow);
        ASSERT_EQ(answer.boxes.size(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_TRUE(answer.boxes[0].contains(QString::fromUtf8(c.told)))
                << answer.boxes[0].toStdString();
        }
    }
}

TEST(ContextMenu, ARightClickFocusesItsCellAndTheMenuKeyOpensAtTheFocusedOne) {
    TempDir dir;
    auto f = Table(dir, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    Show(*f);
    QWidget *view = f->Grid->viewport();
    auto menu = [&](QContextMenuEvent::Reason reason, QPoint pos) {
        QContextMenuEvent event(reason, pos, view->mapToGlobal(pos));
        QApplication::sendEvent(view, &event);
        QApplication::processEvents();
        const QPoint shown = f->PopupMenu1->pos();
        EXPECT_TRUE(f->PopupMenu1->isVisible());
        f->PopupMenu1->hide();
        return shown;
    };
    auto inside = [&](int col, int row) {
        const TRect r = f->Grid->CellRect(col, row);
        return QPoint(r.Left + 3, r.Top + 3);
    };
    MoveTo(*f, {0, 1});
    menu(QContextMenuEvent::Mouse, inside(1, 3));
    EXPECT_EQ(Pos(*f), (At{1, 3})) << "outside the selection: the cell clicked";
    // A block from (1, 3) up to (0, 2): a right click inside it keeps it.
    QTest::keyClick(f->Grid, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(f->Grid, Qt::Key_Left, Qt::ShiftModifier);
    const TGridRect block = f->Grid->Selection();
    menu(QContextMenuEvent::Mouse, inside(1, 3));
    EXPECT_EQ(Pos(*f), (At{0, 2}));
    EXPECT_EQ(f->Grid->Selection().Bottom, block.Bottom);
    menu(QContextMenuEvent::Mouse, inside(0, 4));
    EXPECT_EQ(Pos(*f), (At{0, 4}));
    // The Menu key: the menu opens at the focused cell, wherever the pointer is.
    const TRect cell = f->Grid->CellRect(0, 4);
    EXPECT_EQ(menu(QContextMenuEvent::Keyboard, QPoint(view->width() / 2, view->height() / 2)),
              view->mapToGlobal(QPoint(cell.Left, cell.Bottom)));
    EXPECT_EQ(Pos(*f), (At{0, 4}));
}

TEST(GoToRecord, FarUnderALyingHeaderAndNotWithoutRecords) {
    TempDir dir;
    auto f = Table(dir, {{"a1", ""}}, kLying);
    Show(*f);
    const QString last = QString::number(kLying);
    EXPECT_EQ(GoTo(*f, last).at.row, kLying);
    EXPECT_EQ(f->Label1->text(), last + "/" + last);
    const GoAnswer past = GoTo(*f, QString::number(kLying + 1));
    ASSERT_EQ(past.boxes.size(), 1);
    EXPECT_TRUE(past.boxes[0].contains(last)) << past.boxes[0].toStdString();
    EXPECT_EQ(past.at.row, kLying);

    // As the user met it: a million records, and two million typed.
    auto million = Table(dir, {{"a1", ""}}, 1000000);
    Show(*million);
    const GoAnswer far = GoTo(*million, "2000000");
    EXPECT_EQ(far.boxes, QStringList{QString::fromUtf8(
                             "Записи с номером 2000000 нет. Всего записей в таблице: 1000000.")});
    EXPECT_EQ(far.at.row, 1);
    EXPECT_EQ(GoTo(*million, "1000000").at.row, 1000000);

    auto empty = Table(dir, {});
    Show(*empty);
    CtrlG(*empty, [](QInputDialog *dialog) { EXPECT_EQ(dialog, nullptr); });
}

TEST(SearchBoxKey, CtrlFFromAnywhereSelectsTheSearchText) {
    TempDir dir;
    auto f = Table(dir, {{"a", ""}, {"b", ""}});
    Show(*f);
    f->Edit1->setText("last search");
    for (QWidget *from : {static_cast<QWidget *>(f->Grid), static_cast<QWidget *>(f->RadioButton2),
                          static_cast<QWidget *>(f->Edit1)}) {
        SCOPED_TRACE(from->metaObject()->className());
        from->setFocus();
        f->Edit1->deselect();
        QTest::keyClick(from, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), f->Edit1);
        EXPECT_EQ(f->Edit1->selectedText(), "last search");
    }
    // Typing replaces the text, and Enter looks for the new one.
    QTest::keyClicks(f->Edit1, "b");
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_EQ(f->Edit1->text(), "b");
    EXPECT_EQ(f->Grid->Row(), 2);
}

} // namespace
