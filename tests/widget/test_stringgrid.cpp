// The grid's model and input: counts, cells, keyboard, mouse, wheel, scroll
// bars, and exactly when OnClick and OnKeyPress come.
#include "tests/widget/GridFixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <climits>
#include <string>
#include <vector>

using Grid = GridFixture;

TEST_F(Grid, StartsFiveByFiveWithOneHeaderRow) {
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->DefaultRowHeight(), 20);
    EXPECT_EQ(grid->ColWidth(3), 64);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(Grid, CountsHaveMinimumsAndAOneRowGridIsItsHeaderAlone) {
    struct Case {
        int cols, rows, wantCols, wantRows;
    } cases[] = {
        {0, 0, 1, 1}, {-7, -3, 1, 1}, {1, 1, 1, 1}, {3, 2, 3, 2}, {12, 1000, 12, 1000},
    };
    for (const Case &c : cases) {
        StringGrid g;
        g.SetColCount(c.cols);
        g.SetRowCount(c.rows);
        SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows);
        EXPECT_EQ(g.ColCount(), c.wantCols);
        EXPECT_EQ(g.RowCount(), c.wantRows);
        EXPECT_EQ(g.FixedRows(), 1);
        // The current row is the first data row, or with none the row after
        // the header, which is no row of the grid.
        EXPECT_EQ(g.Row(), 1);
    }
}

TEST_F(Grid, AHeaderWithNoRowsBelowHasNoCurrentCellToMoveOrSelect) {
    grid->SetColCount(3);
    grid->SetRowCount(1);
    std::vector<int> headerClicks;
    grid->OnHeaderClick = [&](int col) { headerClicks.push_back(col); };
    Press(Center(2, 0));
    Release(Center(2, 0));
    EXPECT_EQ(headerClicks, std::vector<int>{2}); // a header click, no move
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End})
        QTest::keyClick(grid.get(), key, Qt::ControlModifier);
    const QPoint head = Center(0, 0);
    QWheelEvent wheel(head, View()->mapToGlobal(head), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View(), &wheel);
    grid->SetRow(0);
    grid->SelectAll();
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->CellRect(grid->Col(), grid->Row()).Right, 0); // never on screen
    EXPECT_GT(grid->Selection().Top, grid->RowCount() - 1);
    // Rows again: the first is current.
    grid->SetRowCount(3);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_GT(grid->CellRect(grid->Col(), 1).Right, 0);
}

TEST_F(Grid, ShrinkingCountsClampsCurrentCellAndSelection) {
    grid->SetColCount(10);
    grid->SetRowCount(100);
    grid->SetCol(8);
    grid->SetRow(60);
    QTest::keyClick(grid.get(), Qt::Key_Up, Qt::ShiftModifier);
    grid->SetRowCount(20);
    grid->SetColCount(4);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 19);
    EXPECT_EQ(Sel(), std::make_tuple(3, 19, 3, 19));
    EXPECT_GE(grid->TopRow(), grid->FixedRows());
    EXPECT_LE(grid->TopRow(), 19);
}

TEST_F(Grid, CellsAnywhereAreStoredAndReadBack) {
    grid->SetColCount(3);
    grid->SetRowCount(4);
    const struct {
        int col, row;
        std::string text;
    } cells[] = {{0, 0, "name"},
                 {2, 3, "last"},
                 {3, 2, "*"},
                 {40, 9, "past rows"},
                 {9000, 7, "far right"},
                 {1, INT_MAX - 1, "bottom"},
                 {1, 1, std::string(70000, 'w')}};
    for (const auto &c : cells)
        grid->SetCell(c.col, c.row, c.text);
    for (const auto &c : cells)
        EXPECT_EQ(grid->Cell(c.col, c.row), c.text) << c.col << "," << c.row;
    EXPECT_EQ(grid->Cell(2, 2), "");
    EXPECT_EQ(grid->Cell(3, 3), "");
    grid->SetCell(-1, 0, "no");
    grid->SetCell(0, -1, "no");
    EXPECT_EQ(grid->Cell(-1, 0), "");
    EXPECT_EQ(grid->Cell(0, -1), "");
    EXPECT_EQ(grid->Cell(0, 0), "name");
}

TEST_F(Grid, CellsPastTheCountsAreNeverShown) {
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetCell(3, 1, "hidden");
    grid->SetCell(0, 3, "hidden");
    std::vector<std::pair<int, int>> drawn;
    grid->OnDrawCell = [&](int c, int r, const TRect &, GridCanvas &) { drawn.push_back({c, r}); };
    grid->grab();
    ASSERT_FALSE(drawn.empty());
    for (auto [c, r] : drawn) {
        EXPECT_LT(c, 3);
        EXPECT_LT(r, 3);
    }
    EXPECT_EQ(grid->CellRect(3, 1).Right, 0);
    EXPECT_EQ(grid->CellRect(0, 3).Right, 0);
}

// ---- keyboard ----

struct KeyStep {
    Qt::Key key;
    Qt::KeyboardModifiers mods = {};
};

struct KeyCase {
    const char *name;
    int startCol, startRow;
    std::vector<KeyStep> keys;
    int col, row;                       // current cell afterwards
    std::tuple<int, int, int, int> sel; // left, top, right, bottom
    int clicks;
};

TEST_F(Grid, KeyboardMovesAndExtends) {
    grid->SetColCount(8);
    grid->SetRowCount(100);
    const int page = grid->VisibleRowCount();
    ASSERT_GT(page, 2);
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    const KeyCase cases[] = {
        {"down", 2, 5, {{Qt::Key_Down}}, 2, 6, {2, 6, 2, 6}, 1},
        {"up stops at the first data row", 2, 1, {{Qt::Key_Up}}, 2, 1, {2, 1, 2, 1}, 0},
        {"left stops at column 0", 0, 5, {{Qt::Key_Left}}, 0, 5, {0, 5, 0, 5}, 0},
        {"right stops at the last column", 7, 5, {{Qt::Key_Right}}, 7, 5, {7, 5, 7, 5}, 0},
        {"down stops at the last row", 3, 99, {{Qt::Key_Down}}, 3, 99, {3, 99, 3, 99}, 0},
        {"shift extends from the anchor",
         2,
         5,
         {{Qt::Key_Down, shift}, {Qt::Key_Right, shift}},
         3,
         6,
         {2, 5, 3, 6},
         2},
        {"shift up and left",
         4,
         8,
         {{Qt::Key_Up, shift}, {Qt::Key_Left, shift}},
         3,
         7,
         {3, 7, 4, 8},
         2},
        {"plain move collapses",
         2,
         5,
         {{Qt::Key_Down, shift}, {Qt::Key_Down}},
         2,
         7,
         {2, 7, 2, 7},
         2},
        {"plain move at an edge still collapses",
         2,
         98,
         {{Qt::Key_Down, shift}, {Qt::Key_Down}},
         2,
         99,
         {2, 99, 2, 99},
         1},
        {"home and end stay in the row", 3, 5, {{Qt::Key_End}}, 7, 5, {7, 5, 7, 5}, 1},
        {"home", 3, 5, {{Qt::Key_Home}}, 0, 5, {0, 5, 0, 5}, 1},
        {"shift end", 3, 5, {{Qt::Key_End, shift}}, 7, 5, {3, 5, 7, 5}, 1},
        {"ctrl end", 3, 5, {{Qt::Key_End, ctrl}}, 7, 99, {7, 99, 7, 99}, 1},
        {"ctrl home", 3, 50, {{Qt::Key_Home, ctrl}}, 0, 1, {0, 1, 0, 1}, 1},
        {"shift ctrl end", 3, 5, {{Qt::Key_End, shift | ctrl}}, 7, 99, {3, 5, 7, 99}, 1},
        {"shift ctrl home", 3, 5, {{Qt::Key_Home, shift | ctrl}}, 0, 1, {0, 1, 3, 5}, 1},
        {"page down", 1, 5, {{Qt::Key_PageDown}}, 1, 5 + page, {1, 5 + page, 1, 5 + page}, 1},
        {"page up stops at the first data row", 1, 5, {{Qt::Key_PageUp}}, 1, 1, {1, 1, 1, 1}, 1},
        {"shift page down", 1, 5, {{Qt::Key_PageDown, shift}}, 1, 5 + page, {1, 5, 1, 5 + page}, 1},
        {"page down stops at the last row", 1, 98, {{Qt::Key_PageDown}}, 1, 99, {1, 99, 1, 99}, 1},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetCol(c.startCol);
        grid->SetRow(c.startRow);
        QTest::keyClick(grid.get(), Qt::Key_Left); // collapse whatever the last case left
        grid->SetCol(c.startCol);
        ASSERT_EQ(Sel(), std::make_tuple(c.startCol, c.startRow, c.startCol, c.startRow));
        clicks = 0;
        for (const KeyStep &k : c.keys)
            QTest::keyClick(grid.get(), k.key, k.mods);
        EXPECT_EQ(grid->Col(), c.col);
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_EQ(Sel(), c.sel);
        EXPECT_EQ(clicks, c.clicks);
        // The current cell is always on screen after a move.
        EXPECT_LT(grid->CellRect(grid->Col(), grid->Row()).Left,
                  grid->CellRect(grid->Col(), grid->Row()).Right);
    }
}

TEST_F(Grid, KeyboardScrollsTheCurrentCellIntoView) {
    grid->SetColCount(30);
    grid->SetRowCount(500);
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->TopRow(), 499 - grid->VisibleRowCount() + 1);
    EXPECT_GT(grid->LeftCol(), 0);
    const TRect r = grid->CellRect(29, 499);
    EXPECT_LE(r.Right, View()->width());
    EXPECT_LE(r.Bottom, View()->height());
    QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(grid->LeftCol(), 0);
}

// End and Ctrl+End bring the last column in only as far as it must come:
// whole, its right line at the view's right edge, with the columns before it
// (the first of them cut at its left) filling the view rather than blank.
TEST_F(Grid, EndKeepsTheLastColumnAtTheRightEdgeAsHomeKeepsTheFirstAtTheLeft) {
    struct Case {
        const char *what;
        std::vector<int> widths;
        bool fits;      // every column shows at once: nothing scrolls
        bool widerLast; // the last is wider than the view: its start shows
    } cases[] = {
        {"a narrow column after a wide one", {200, 80, 100, 70, 12, 210}, false, false},
        {"many default columns", std::vector<int>(30, 64), false, false},
        {"a wide column just before the last", {60, 60, 300, 40}, false, false},
        {"every column fits", {50, 50, 50}, true, false},
        {"the last column wider than the view", {100, 900}, false, true},
    };
    grid->SetRowCount(300);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int last = static_cast<int>(c.widths.size()) - 1;
        grid->SetColCount(last + 1);
        for (int i = 0; i <= last; ++i)
            grid->SetColWidth(i, c.widths[i]);
        for (const Qt::KeyboardModifiers mods :
             {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ControlModifier}}) {
            QTest::keyClick(grid.get(), Qt::Key_Home, mods);
            EXPECT_EQ(grid->LeftCol(), 0);
            EXPECT_EQ(grid->CellRect(0, 0).Left, 0);
            QTest::keyClick(grid.get(), Qt::Key_End, mods);
            ASSERT_EQ(grid->Col(), last);
            const int width = View()->width();
            const TRect end = grid->CellRect(last, grid->Row());
            const TRect first = grid->CellRect(grid->LeftCol(), grid->Row());
            if (c.fits) {
                EXPECT_EQ(grid->LeftCol(), 0);
                EXPECT_EQ(first.Left, 0);
                EXPECT_LT(end.Right + 1, width);
            } else if (c.widerLast) {
                EXPECT_EQ(grid->LeftCol(), last);
                EXPECT_EQ(end.Left, 0);
            } else {
                EXPECT_EQ(end.Right + 1, width) << "its right line is the view's last pixel";
                EXPECT_LE(first.Left, 0) << "no blank at the left either";
                EXPECT_GT(first.Right, 0);
                EXPECT_EQ(grid->horizontalScrollBar()->value(),
                          grid->horizontalScrollBar()->maximum());
                // Painted where the geometry says: the line at the right edge,
                // and a click lands in the column it is over.
                const QImage shot = View()->grab().toImage();
                const QRgb line = grid->palette().color(QPalette::Mid).rgb();
                EXPECT_EQ(shot.pixel(width - 1, end.Top + 5), line);
                EXPECT_NE(shot.pixel(width - 2, end.Top + 5), line);
                const QPoint p((first.Right + std::max(first.Left, 0)) / 2, end.Top + 5);
                int col = -1, row = -1;
                ASSERT_TRUE(grid->MouseToCell(p, col, row));
                EXPECT_EQ(col, grid->LeftCol());
            }
        }
    }
    // A wider view keeps the columns' end at its right edge; the bar's steps
    // go back a column at a time and then to the end again.
    grid->SetColCount(6);
    const int widths[] = {200, 80, 100, 70, 12, 210};
    for (int i = 0; i < 6; ++i)
        grid->SetColWidth(i, widths[i]);
    QTest::keyClick(grid.get(), Qt::Key_End);
    grid->resize(grid->width() + 90, grid->height());
    EXPECT_EQ(grid->CellRect(5, grid->Row()).Right + 1, View()->width());
    EXPECT_LE(grid->CellRect(grid->LeftCol(), 0).Left, 0);
    QScrollBar *h = grid->horizontalScrollBar();
    h->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(grid->CellRect(grid->LeftCol(), 0).Left, 0);
    EXPECT_EQ(grid->Col(), 5);
    h->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid->CellRect(5, 0).Right + 1, View()->width());
}

TEST_F(Grid, TabMovesFocusOnNotBetweenCells) {
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *g = new StringGrid(&form);
    auto *edit = new QLineEdit(&form);
    layout->addWidget(g);
    layout->addWidget(edit);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    g->setFocus();
    ASSERT_TRUE(g->hasFocus());
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(g->Col(), 0);
}

TEST_F(Grid, OnKeyPressGetsCharacterKeysOnly) {
    std::vector<char16_t> got;
    grid->OnKeyPress = [&](char16_t &k) { got.push_back(k); };
    struct Case {
        Qt::Key key;
        std::vector<char16_t> want;
    } cases[] = {
        {Qt::Key_Return, {13}}, {Qt::Key_Enter, {13}}, {Qt::Key_Escape, {27}},
        {Qt::Key_A, {u'a'}},    {Qt::Key_5, {u'5'}},   {Qt::Key_F3, {}},
        {Qt::Key_F10, {}},      {Qt::Key_Down, {}},    {Qt::Key_Left, {}},
        {Qt::Key_PageDown, {}}, {Qt::Key_Home, {}},    {Qt::Key_Delete, {}},
    };
    for (const Case &c : cases) {
        got.clear();
        QTest::keyClick(grid.get(), c.key);
        EXPECT_EQ(got, c.want) << "key " << std::hex << c.key;
    }
    // Shifted and non-Latin characters arrive as typed, and move nothing.
    const int row = grid->Row(), col = grid->Col();
    for (auto [key, ch] : {std::pair<int, char16_t>{Qt::Key_A, u'A'}, {0x0416, u'\u0416'}}) {
        got.clear();
        QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier, QString(QChar(ch)));
        QApplication::sendEvent(grid.get(), &press);
        EXPECT_EQ(got, std::vector<char16_t>{ch});
    }
    EXPECT_EQ(std::make_pair(grid->Row(), grid->Col()), std::make_pair(row, col));
}

TEST_F(Grid, WidgetShortcutsOnTheGridStillFire) {
    std::vector<char16_t> got;
    grid->OnKeyPress = [&](char16_t &k) { got.push_back(k); };
    for (const QKeySequence &seq : {QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_C),
                                    QKeySequence(Qt::Key_F10)}) {
        QAction action(grid.get());
        action.setShortcut(seq);
        action.setShortcutContext(Qt::WidgetShortcut);
        grid->addAction(&action);
        QSignalSpy fired(&action, &QAction::triggered);
        QTest::keySequence(grid.get(), seq);
        EXPECT_EQ(fired.count(), 1) << seq.toString().toStdString();
        grid->removeAction(&action);
    }
    EXPECT_TRUE(got.empty());
}

// ---- mouse ----

TEST_F(Grid, PressDragReleaseSelectsAndClicksOnce) {
    grid->SetColCount(6);
    grid->SetRowCount(20);
    Press(Center(1, 2));
    EXPECT_EQ(std::make_pair(grid->Col(), grid->Row()), std::make_pair(1, 2));
    Move(Center(3, 5));
    Move(Center(4, 6));
    EXPECT_EQ(clicks, 0);
    Release(Center(4, 6));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::make_pair(grid->Col(), grid->Row()), std::make_pair(4, 6));
    EXPECT_EQ(Sel(), std::make_tuple(1, 2, 4, 6));

    // Dragging back over the anchor shrinks the selection again.
    Press(Center(3, 4));
    Move(Center(2, 3));
    Release(Center(2, 3));
    EXPECT_EQ(Sel(), std::make_tuple(2, 3, 3, 4));
    EXPECT_EQ(clicks, 2);
}

TEST_F(Grid, ShiftPressExtendsFromTheAnchor) {
    grid->SetRowCount(20);
    Press(Center(1, 2));
    Release(Center(1, 2));
    Press(Center(3, 6), Qt::ShiftModifier);
    Release(Center(3, 6));
    EXPECT_EQ(Sel(), std::make_tuple(1, 2, 3, 6));
    EXPECT_EQ(std::make_pair(grid->Col(), grid->Row()), std::make_pair(3, 6));
    EXPECT_EQ(clicks, 2);
}

TEST_F(Grid, ClickOnTheCurrentCellStillClicks) {
    const QPoint p = Center(grid->Col(), grid->Row());
    QTest::mouseClick(View(), Qt::LeftButton, {}, p);
    QTest::mouseClick(View(), Qt::LeftButton, {}, p);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Grid, HeaderAndRightClicksNeitherSelectNorClick) {
    grid->SetRowCount(20);
    grid->SetRow(4);
    clicks = 0;
    QTest::mouseClick(View(), Qt::LeftButton, {}, Center(2, 0));
    QTest::mouseClick(View(), Qt::RightButton, {}, Center(3, 6));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(std::make_pair(grid->Col(), grid->Row()), std::make_pair(0, 4));
    EXPECT_EQ(Sel(), std::make_tuple(0, 4, 0, 4));
}

TEST_F(Grid, ContextMenuRequestReachesTheWindow) {
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy asked(grid.get(), &QWidget::customContextMenuRequested);
    const QPoint p = Center(2, 3);
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, View()->mapToGlobal(p));
    QApplication::sendEvent(View(), &e);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toPoint(), p);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Grid, WheelMovesOneRowPerNotchAndCollapses) {
    grid->SetRowCount(30);
    grid->SetRow(5);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    clicks = 0;
    Wheel(-120);
    EXPECT_EQ(grid->Row(), 7);
    EXPECT_EQ(Sel(), std::make_tuple(0, 7, 0, 7));
    EXPECT_EQ(clicks, 1);
    Wheel(-240);
    EXPECT_EQ(grid->Row(), 9);
    Wheel(120);
    EXPECT_EQ(grid->Row(), 8);
    EXPECT_EQ(clicks, 3);
    // Half notches add up.
    Wheel(60);
    EXPECT_EQ(grid->Row(), 8);
    Wheel(60);
    EXPECT_EQ(grid->Row(), 7);
    // Nothing to move to: nothing raised.
    grid->SetRow(1);
    clicks = 0;
    Wheel(120);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Grid, ScrollBarsOnlyScroll) {
    grid->SetColCount(40);
    grid->SetRowCount(1000);
    grid->SetRow(3);
    clicks = 0;
    QScrollBar *v = grid->verticalScrollBar();
    EXPECT_EQ(v->maximum(), 1000 - grid->VisibleRowCount() - 1);
    v->setValue(100);
    EXPECT_EQ(grid->TopRow(), 101);
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(grid->TopRow(), 101 + grid->VisibleRowCount());
    grid->horizontalScrollBar()->setValue(5);
    EXPECT_EQ(grid->LeftCol(), 5);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(clicks, 0);
    // The header row stays on top whatever the scroll position.
    EXPECT_EQ(grid->CellRect(5, 0).Top, 0);
    EXPECT_EQ(grid->CellRect(5, grid->TopRow()).Top, 21);
}

TEST_F(Grid, SetColAndSetRowClickOnlyOnANewValue) {
    grid->SetColCount(6);
    grid->SetRowCount(50);
    grid->SetRow(4);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    clicks = 0;
    const auto extended = Sel();
    grid->SetRow(grid->Row());
    grid->SetCol(grid->Col());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Sel(), extended);

    grid->SetRow(40);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Sel(), std::make_tuple(0, 40, 0, 40));
    grid->SetCol(3);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Sel(), std::make_tuple(3, 40, 3, 40));
    EXPECT_LT(grid->CellRect(3, 40).Left, grid->CellRect(3, 40).Right); // scrolled into view
}

TEST_F(Grid, ColumnWidthDragsOnHeaderLines) {
    grid->SetRowCount(10);
    const TRect r = grid->CellRect(1, 0);
    const int line = r.Right; // the 1-pixel line right of column 1
    Move(QPoint(line + 2, 10), Qt::NoButton);
    EXPECT_EQ(View()->cursor().shape(), Qt::SplitHCursor);
    Move(QPoint(line + 10, 10), Qt::NoButton);
    EXPECT_NE(View()->cursor().shape(), Qt::SplitHCursor);

    Press(QPoint(line - 1, 10));
    Move(QPoint(line + 29, 10));
    Release(QPoint(line + 29, 10));
    EXPECT_EQ(grid->ColWidth(1), 64 + 30);
    EXPECT_EQ(grid->CellRect(2, 3).Left, r.Right + 30 + 1);

    Press(QPoint(grid->CellRect(1, 0).Right, 10));
    Move(QPoint(r.Left - 50, 10));
    Release(QPoint(r.Left - 50, 10));
    EXPECT_EQ(grid->ColWidth(1), 0);
    EXPECT_EQ(clicks, 0);

    // The same spot in a data row selects instead of sizing.
    const int before = grid->ColWidth(2);
    const QPoint inData(grid->CellRect(2, 2).Right, grid->CellRect(2, 2).Top + 5);
    Press(inData);
    Move(inData + QPoint(20, 0));
    Release(inData + QPoint(20, 0));
    EXPECT_EQ(grid->ColWidth(2), before);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Grid, LargestRowCountNavigatesAndStaysCheap) {
    grid->SetColCount(4);
    grid->SetRowCount(INT_MAX);
    grid->SetCell(2, INT_MAX - 1, "last");
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), INT_MAX - 1);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->TopRow(), INT_MAX - grid->VisibleRowCount());
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), INT_MAX - grid->VisibleRowCount() - 1);
    QTest::keyClick(grid.get(), Qt::Key_PageDown);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    Wheel(-360);
    EXPECT_EQ(grid->Row(), INT_MAX - 1);

    int lastRowCells = 0;
    std::string seen;
    grid->OnDrawCell = [&](int c, int r, const TRect &, GridCanvas &) {
        if (r == INT_MAX - 1) ++lastRowCells;
        if (r == INT_MAX - 1 && c == 2) seen = grid->Cell(c, r);
    };
    grid->grab();
    EXPECT_EQ(lastRowCells, 4);
    EXPECT_EQ(seen, "last");
    QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(grid->Row(), 1);
}

// The rows an order shows are the open table's (tests/model); the grid
// only follows the count it is given.
TEST_F(Grid, FewerRowsKeepTheHeaderAndTheCurrentRowInRange) {
    grid->SetRowCount(10);
    grid->SetCell(0, 1, "x");
    grid->SetRow(8);
    grid->SetRowCount(2); // nothing to show: one empty row below the header
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(Grid, AClickOnAHeaderCellReportsItsColumnOnce) {
    grid->SetRowCount(20);
    std::vector<int> headerClicks;
    grid->OnHeaderClick = [&](int col) { headerClicks.push_back(col); };
    QTest::mouseClick(View(), Qt::LeftButton, {}, Center(2, 0));
    QTest::mouseClick(View(), Qt::LeftButton, {}, Center(1, 3)); // a data cell
    // Pressed on one name and let go on another: no click.
    Press(Center(0, 0));
    Release(Center(1, 0));
    // The right button is the menu's.
    QTest::mouseClick(View(), Qt::RightButton, {}, Center(3, 0));
    EXPECT_EQ(headerClicks, (std::vector<int>{2}));
}
