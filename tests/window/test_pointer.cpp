// The pointer in the window: tooltips as painted, a column fitted by a double
// click.
#include "tests/window/FormFixture.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The tooltip over a cell, the pointer near its left edge.
QString TipAt(const StringGrid &g, int col, int row) {
    const TRect r = g.CellRect(col, row);
    EXPECT_LT(r.Left, r.Right) << col << "," << row << " is not on screen";
    return g.ToolTipAt({r.Left + 1, r.Top + 5});
}

} // namespace

TEST(WindowPointer, TheTooltipShowsTheCutTextAsPaintedInEitherPage) {
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 12).Add("LONGERNAME", 2);
    b.Record({"\x99\xA8\xE2 \x99\xA8\xE2", "ab"}); // "Щит Щит" in the DOS page
    b.WriteTo(dir / "t.dbf");
    auto f = ShownForm(dir / "t.dbf");
    const StringGrid &g = *f->Grid;
    // Widths at load are as ever: eight pixels a byte and four more.
    ASSERT_EQ(g.ColWidth(0), 100);
    ASSERT_EQ(g.ColWidth(1), 20);
    ASSERT_LE(g.fontMetrics().horizontalAdvance("ab") + 2, 20)
        << "the grid font is too wide for this table";

    EXPECT_EQ(TipAt(g, 1, 0), "LONGERNAME") << "a field name longer than its field";
    EXPECT_EQ(TipAt(g, 0, 0), "");
    EXPECT_EQ(TipAt(g, 1, 1), "");
    EXPECT_EQ(TipAt(g, 0, 1), "");
    f->Grid->SetColWidth(0, 30); // as a drag on its line would
    EXPECT_EQ(TipAt(g, 0, 1), QString::fromUtf8("Щит Щит"));
    f->RadioButton2->click(); // the same bytes as stored, read as Windows-1251
    EXPECT_EQ(TipAt(g, 0, 1), QString::fromUtf8("™Ёв ™Ёв"));
}

TEST(WindowPointer, ADoubleClickOnAHeaderLineFitsTheColumnToItsText) {
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 30).Add("CITY", 6);
    b.Record({"\x88\xA2\xA0\xAD", "Kyiv"})
        .Record({"\x8F\xA5\xE2\xE0\xAE \x8A\xAE\xA2\xA0\xAB\xA5\xAD\xAA\xAE", "Lviv"});
    b.WriteTo(dir / "t.dbf");
    auto f = ShownForm(dir / "t.dbf");
    StringGrid &g = *f->Grid;
    ASSERT_EQ(g.ColWidth(0), 244);
    ASSERT_EQ(g.ColWidth(1), 52);

    QWidget *view = g.viewport();
    const QPoint line(g.CellRect(0, 0).Right, 10);
    QTest::mousePress(view, Qt::LeftButton, {}, line);
    QTest::mouseRelease(view, Qt::LeftButton, {}, line);
    QTest::mouseDClick(view, Qt::LeftButton, {}, line);
    QTest::mouseRelease(view, Qt::LeftButton, {}, line);

    const int fitted = g.ColWidth(0);
    EXPECT_LT(fitted, 244);
    EXPECT_EQ(g.ColWidth(1), 52);
    // All of it shows, the longest name with two pixels either side.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(g.CutCellText(0, r), "") << r;
    g.SetColWidth(0, fitted - 2);
    EXPECT_EQ(g.CutCellText(0, 2), "");
    g.SetColWidth(0, fitted - 3);
    EXPECT_EQ(g.CutCellText(0, 2), QString::fromUtf8("Петро Коваленко"));
}
