// The pointer's comforts: the whole text of a cut cell or header name in a
// tooltip, and a column fitted to its text by a double click on its line.
#include "tests/widget/GridFixture.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

#include <climits>
#include <string>

namespace {

// "Київ і Європа" in Windows-1251.
const std::string kKyivCp1251 = "\xCA\xE8\xBF\xE2 \xB3 \xAA\xE2\xF0\xEE\xEF\xE0";
// The same 13 characters in UTF-8. Cells take the Windows-1251 bytes and tooltips are compared
// with this form, so the two constants must change together.
const char *const kKyiv = "Київ і Європа";

// The characters the tooltip shows, whether it took its text as plain or rich.
QString ShownTip() {
    // Rich text goes through a QTextDocument so that tags and entities become the characters a
    // user sees. toRawText is used because toPlainText would turn non-breaking spaces into
    // ordinary ones and hide that difference.
    const QString tip = QToolTip::text();
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument doc;
    doc.setHtml(tip);
    return doc.toRawText();
}

class GridPointer : public GridFixture {
  protected:
    int Advance(const QString &s) const { return grid->fontMetrics().horizontalAdvance(s); }
    int Advance(const char *utf8) const { return Advance(QString::fromUtf8(utf8)); }
    // The pointer rests on a viewport point: what Qt sends after the tooltip delay.
    void Rest(const QPoint &p) {
        // sendEvent delivers the event before it returns, so the grid has handled it when Rest
        // ends and no test has to wait for the delay.
        QHelpEvent e(QEvent::ToolTip, p, View()->mapToGlobal(p));
        QApplication::sendEvent(View(), &e);
    }
    // This is the sequence Qt delivers: the second press arrives as MouseButtonDblClick, not as
    // another press. The grid therefore sees a complete single click on the same point first, and
    // a release after the double click.
    void DoubleClick(const QPoint &p, Qt::MouseButton b = Qt::LeftButton) {
        Press(p, {}, b);
        Release(p, b);
        QMouseEvent e(QEvent::MouseButtonDblClick, p, View()->mapToGlobal(p), b, b, Qt::NoModifier);
        QApplication::sendEvent(View(), &e);
        Release(p, b);
    }
    // A point on the line right of a column, in the header row.
    QPoint HeaderLine(int col) { return {grid->CellRect(col, 0).Right, 10}; }
    // Two pixels of margin on either side: a text 50 wide gives a column of 54.
    int Fit(const char *utf8) const { return Advance(utf8) + 4; }
};

} // namespace

TEST(GridTextCut, TextRunsFromTheTwoPixelMarginToTheCellsRightEdge) {
    // Text starts at pixel 2, so it is cut when its width plus 2 exceeds the cell: 62 + 2 = 64
    // fits in 64, while 63 + 2 = 65 does not. A width of 0 is the exception, being whole even in a
    // cell of width 0.
    struct Case {
        int text, cell;
        bool cut;
    } cases[] = {
        {10, 12, false}, // ends on the last pixel of the cell
        {10, 11, true},  {10, 200, false}, {63, 64, true},
        {62, 64, false}, {1, 0, true}, // a column dragged to nothing
        {0, 0, false},                 // no text is never cut
        {0, 64, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextIsCut(c.text, c.cell), c.cut) << c.text << " in " << c.cell;
}

// ---- tooltips ----

TEST_F(GridPointer, CutTextAndCutHeaderNamesGiveTheirWholeTextDecoded) {
    grid->SetRowCount(10);
    const struct Case {
        const char *what;
        int row;
        std::string bytes;
        // Widths are built from the measured text so that the cases hold for any font: Advance + 2
        // is the narrowest column that shows the text whole, and Advance + 1 is one pixel short.
        int width;
        const char *tip; // "" for none
    } cases[] = {
        {"header name one pixel short", 0, "CUSTOMERNAME", Advance("CUSTOMERNAME") + 1,
         "CUSTOMERNAME"},
        {"header name that fits", 0, "CITY", Advance("CITY") + 2, ""},
        {"Cyrillic one pixel short", 1, kKyivCp1251, Advance(kKyiv) + 1, kKyiv},
        {"Cyrillic that fits", 1, kKyivCp1251, Advance(kKyiv) + 2, ""},
        {"Cyrillic in a wide column", 1, kKyivCp1251, 400, ""},
        {"blank padding takes no room", 1, "ab" + std::string(30, ' '), Advance("ab") + 2, ""},
        {"cut text leaves its padding out", 1, "abcdef" + std::string(30, ' '),
         Advance("abcdef") + 1, "abcdef"},
        {"leading blanks take room", 1, "     12.50", Advance("12.50") + 2, "     12.50"},
        {"empty cell in a column dragged to nothing", 1, "", 0, ""},
        {"only blanks", 1, std::string(40, ' '), 3, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetCell(1, c.row, c.bytes);
        grid->SetColWidth(1, c.width);
        // CutCellText is asked by cell and ToolTipAt by point, and both must give the same answer.
        // A null QString equals an empty one, so "" stands for no tip either way.
        EXPECT_EQ(grid->CutCellText(1, c.row), QString::fromUtf8(c.tip));
        const TRect r = grid->CellRect(1, c.row);
        // A column of width 0 has no point of its own to rest on, so the lookup by position is
        // left out for it.
        if (r.Right > r.Left) {
            EXPECT_EQ(grid->ToolTipAt({r.Left, r.Top + 5}), QString::fromUtf8(c.tip));
        }
    }
}

// In the data rows of the columns the window calls numbers, a number shows
// whole or as "#": the tooltip holds it, without its padding blanks, exactly
// when even the bare number is too wide. Header names stay text.
TEST_F(GridPointer, ANumberTooWideToShowIsWholeInTheTooltip) {
    grid->SetRowCount(10);
    grid->NumberColumn = [](int col) { return col == 1; };
    const struct Case {
        const char *what;
        int col, row;
        std::string bytes;
        int width;
        const char *tip;
    } cases[] = {
        {"one pixel short", 1, 1, "1428670.45", Advance("1428670.45") + 1, "1428670.45"},
        {"fits exactly", 1, 1, "1428670.45", Advance("1428670.45") + 2, ""},
        {"negative, one pixel short", 1, 2, "-0.0001", Advance("-0.0001") + 1, "-0.0001"},
        {"padding that gives way", 1, 3, "     12.50", Advance("12.50") + 2, ""},
        {"too narrow for the digits", 1, 3, "     12.50", Advance("12.50") + 1, "12.50"},
        {"a field name is text", 1, 0, "  12", Advance("12") + 2, "  12"},
        {"a text column keeps its blanks", 2, 3, "     12.50", Advance("12.50") + 2, "     12.50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetCell(c.col, c.row, c.bytes);
        grid->SetColWidth(c.col, c.width);
        EXPECT_EQ(grid->CutCellText(c.col, c.row), QString::fromUtf8(c.tip));
    }
    Rest(Center(1, 2));
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(ShownTip(), "-0.0001");
}

TEST_F(GridPointer, NoTooltipOffTheCells) {
    grid->SetColCount(2);
    grid->SetRowCount(3);
    // Column 2 is filled although the grid has just two columns, 0 and 1. The point right of the
    // last column thus has stored text that would appear if the lookup ignored the column count.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid->SetCell(c, r, std::string(200, 'W'));
    const int right = grid->CellRect(1, 0).Right;
    // The last real cell does give a tip, so the empty results below come from the position and
    // not from a lack of cut text.
    ASSERT_FALSE(grid->ToolTipAt(Center(1, 2)).isEmpty());
    EXPECT_EQ(grid->ToolTipAt({right + 10, 5}), "") << "right of the last column";
    EXPECT_EQ(grid->ToolTipAt({5, grid->CellRect(0, 2).Bottom + 10}), "") << "below the last row";
    EXPECT_EQ(grid->ToolTipAt({-1, 5}), "");
}

TEST_F(GridPointer, RestingOnACutCellShowsItsTextAndOnAWholeOneHidesIt) {
    grid->SetColWidth(1, 30);
    grid->SetCell(1, 0, "QUANTITYFIELD");
    grid->SetCell(1, 1, kKyivCp1251);
    grid->SetCell(1, 2, "ok");
    // Text that looks like markup is still shown as the characters it is.
    grid->SetCell(1, 3, "<b>bold</b>  &amp; more");
    // QToolTip is shared by the whole process, so a tip left over from elsewhere would make the
    // first step meaningless.
    ASSERT_FALSE(QToolTip::isVisible());

    const struct {
        int row;
        const char *tip;
    } steps[] = {{1, kKyiv}, {0, "QUANTITYFIELD"}, {3, "<b>bold</b>  &amp; more"}, {1, kKyiv}};
    // Row 1 comes first and last, so the tip has to change from cell to cell and back again. In
    // row 3, a tip read as markup would lose its tags, turn the entity into "&" and merge the two
    // blanks.
    for (const auto &s : steps) {
        Rest(Center(1, s.row));
        ASSERT_TRUE(QToolTip::isVisible()) << s.row;
        EXPECT_EQ(ShownTip(), QString::fromUtf8(s.tip));
    }
    Rest(Center(1, 2));
    // QToolTip hides on a timer, so the test lets events run until the tip is gone instead of
    // checking at once.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        << "the tip stayed over a whole cell";
}

TEST_F(GridPointer, TheTooltipHookDecidesTheText) {
    std::vector<std::pair<int, int>> asked;
    // The hook replaces the grid's own choice in both directions: (2,1) gets a tip although its
    // text is short, and (3,1) gets none although its text is cut. The header row is put to the
    // hook as well.
    grid->CellToolTip = [&](int col, int row) {
        asked.push_back({col, row});
        return col == 2 ? QString("column two, row %1").arg(row) : QString();
    };
    grid->SetCell(2, 1, "x");
    grid->SetCell(3, 1, std::string(100, 'W')); // cut, but the hook says nothing
    EXPECT_EQ(grid->ToolTipAt(Center(2, 1)), "column two, row 1");
    EXPECT_EQ(grid->ToolTipAt(Center(2, 0)), "column two, row 0");
    EXPECT_EQ(grid->ToolTipAt(Center(3, 1)), "");
    // The list is compared before Rest, which asks the hook again and would add a fourth entry.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 1}, {2, 0}, {3, 1}}));
    Rest(Center(2, 1));
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(ShownTip(), "column two, row 1");
}

// ---- fitting a column ----

TEST_F(GridPointer, FitTakesTheWidestOfTheHeaderTheRowsInViewAndTheRowsAround) {
    grid->SetRowCount(100000);
    grid->SetRow(50000);
    const int top = grid->TopRow();
    const int shown = grid->VisibleRowCount();
    // The cases reach 20,000 rows above the view, so the view must be far enough down for those
    // rows to exist and stay clear of row 1.
    ASSERT_GT(top, 40000);
    const struct Case {
        const char *what;
        int row;
        bool counts;
    } cases[] = {
        {"the header", 0, true},
        {"the first row in view", top, true},
        {"the last row wholly in view", top + shown - 1, true},
        {"4,000 rows above", top - 4000, true},
        {"4,000 rows below", top + shown + 4000, true},
        {"20,000 rows above", top - 20000, false},
        {"20,000 rows below", top + shown + 20000, false},
        {"the first data row, far above", 1, false},
    };
    const char *const shortText = "ab";
    const char *const longText = "a much longer text than any other here";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting all the listed rows removes the long text of the previous case. The column
        // then holds a single long text, and the fitted width tells whether its row was looked at.
        for (const Case &other : cases)
            grid->SetCell(2, other.row, shortText);
        grid->SetCell(2, c.row, longText);
        EXPECT_EQ(grid->FitColWidth(2), Fit(c.counts ? longText : shortText));
    }
}

TEST_F(GridPointer, FitAtATablesEndsLooksFurtherIn) {
    grid->SetRowCount(100000);
    const char *const longText = "the longest text in the column";
    struct Case {
        const char *what;
        int current, row;
        bool counts;
    } cases[] = {
        {"at the top, 9,000 rows down", 1, 9000, true},
        {"at the top, 30,000 rows down", 1, 30000, false},
        {"at the bottom, 9,000 rows up", 99999, 99999 - 9000, true},
        {"at the bottom, 30,000 rows up", 99999, 99999 - 30000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetRow(c.current);
        grid->SetCell(0, c.row, longText);
        // Nothing else is stored in column 0, not even a header, so a row out of reach leaves a
        // text width of 0 plus the margins: 4.
        EXPECT_EQ(grid->FitColWidth(0), c.counts ? Fit(longText) : 4);
        // Without this the text at row 9,000 would still be within reach in the next case and hide
        // that row 30,000 is not.
        grid->SetCell(0, c.row, "");
    }
}

TEST_F(GridPointer, FitMeasuresOnlyRowsThatExistAndIgnoresPadding) {
    // A lying header: two billion rows, of which only the last is written.
    grid->SetRowCount(INT_MAX);
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(grid->Row(), INT_MAX - 1);
    grid->SetCell(4, INT_MAX - 1, "last row" + std::string(20, ' '));
    grid->SetCell(4, INT_MAX, "stored past the last row, never shown");
    grid->SetCell(4, 0, "F");
    EXPECT_EQ(grid->FitColWidth(4), Fit("last row"));
    QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->FitColWidth(4), Fit("F"));

    // A small table: the cell below its last row is stored but not shown.
    grid->SetRowCount(3);
    grid->SetCell(4, 2, "row two");
    grid->SetCell(4, 3, "stored past the last row");
    EXPECT_EQ(grid->FitColWidth(4), Fit("row two"));
}

TEST_F(GridPointer, AHugeTextIsMeasuredAndShownByItsFirstThousandCharacters) {
    std::string huge;
    // Running numbers make each stretch of the text different, so a wrong start or length shows.
    // The first 1000 characters end inside "277", not on a blank, so trimming trailing blanks
    // cannot alter the expected text.
    for (int i = 0; huge.size() < 200000; ++i)
        huge += std::to_string(i) + ' ';
    grid->SetCell(1, 1, huge);
    const QString first = QString::fromLatin1(huge.substr(0, 1000));
    EXPECT_EQ(grid->FitColWidth(1), Advance(first) + 4);
    // The text counts as cut at each of these widths, even where its first 1000 characters fit
    // with room to spare, because the rest is not shown. The ellipsis marks that more follows.
    for (int width : {64, Advance(first) + 4, 100000}) {
        grid->SetColWidth(1, width);
        EXPECT_EQ(grid->CutCellText(1, 1), first + QChar(0x2026)) << width;
    }
}

TEST_F(GridPointer, DoubleClickOnAHeaderLineFitsTheColumnLeftOfIt) {
    grid->SetRowCount(50);
    // Column 0 starts too narrow and column 1 too wide, so one has to grow and the other to
    // shrink. The remaining three show that a fit leaves other columns alone.
    const int widths[] = {20, 200, 64, 64, 64};
    for (int c = 0; c < 5; ++c)
        grid->SetColWidth(c, widths[c]);
    grid->SetCell(0, 0, "NAME");
    grid->SetCell(0, 2, "Nick");
    grid->SetCell(0, 3, kKyivCp1251);
    grid->SetCell(1, 0, "CITY");
    grid->SetCell(1, 5, "Lviv");

    // Not on a line, or not in the header, or not the left button: nothing changes.
    const TRect head = grid->CellRect(0, 0);
    // Column 0 is 20 wide, so this point is 17 pixels from its line. The next click is on the line
    // but in a data row, and the third is on the right spot with the wrong button.
    DoubleClick({head.Left + 3, 10});
    DoubleClick({head.Right, grid->CellRect(0, 2).Top + 10});
    DoubleClick(HeaderLine(0), Qt::RightButton);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(grid->ColWidth(c), widths[c]) << c;

    DoubleClick(HeaderLine(0));
    const int fitted = grid->ColWidth(0);
    EXPECT_EQ(fitted, Fit(kKyiv));
    for (int c = 1; c < 5; ++c)
        EXPECT_EQ(grid->ColWidth(c), widths[c]) << c;
    // Every text whole, the widest with the two-pixel margin on either side:
    // two pixels less still shows it whole, three cut it.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(grid->CutCellText(0, r), "") << r;
    // The fitted width is the text plus 4. Taking 2 away leaves text + 2, the narrowest whole fit,
    // and taking 3 away leaves text + 1, which cuts it.
    grid->SetColWidth(0, fitted - 2);
    EXPECT_EQ(grid->CutCellText(0, 3), "");
    grid->SetColWidth(0, fitted - 3);
    EXPECT_EQ(grid->CutCellText(0, 3), QString::fromUtf8(kKyiv));
    grid->SetColWidth(0, fitted);

    // The wide column shrinks to its text.
    DoubleClick(HeaderLine(1));
    // The width comes from the wider of the header and the data cell. HeaderLine asks for the
    // cell's rectangle on each call, so the click finds this line although fitting column 0 has
    // moved it.
    EXPECT_EQ(grid->ColWidth(1), std::max(Fit("CITY"), Fit("Lviv")));
    EXPECT_EQ(grid->ColWidth(0), fitted);
}
