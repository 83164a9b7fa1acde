// The pointer in the window: tooltips as painted, a column fitted by a double
// click.
#include "tests/window/FormFixture.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

// The tooltip over a cell, the pointer near its left edge.
QString TipAt(const StringGrid &g, int col, int row) {
    const TRect r = g.CellRect(col, row);
    EXPECT_LT(r.Left, r.Right) << col << "," << row << " is not on screen";
    return g.ToolTipAt({r.Left + 1, r.Top + 5});
}

std::string Le(std::uint64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>(v >> (8 * i) & 0xFF);
    return s;
}

// The cell as the grid shows it, and as a canvas draws it alone on the
// grid's colours in the grid's font.
QImage Shown(StringGrid &g, const TRect &r) {
    return g.viewport()
        ->grab()
        .toImage()
        .convertToFormat(QImage::Format_RGB32)
        .copy(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}
QImage Drawn(StringGrid &g, const TRect &r, const std::function<void(GridCanvas &, TRect)> &draw) {
    QImage img(r.Right - r.Left, r.Bottom - r.Top, QImage::Format_RGB32);
    QPainter p(&img);
    p.setFont(g.font());
    GridCanvas canvas(p, g.TextPage());
    canvas.BrushColor = g.palette().color(QPalette::Base);
    canvas.FontColor = g.palette().color(QPalette::WindowText);
    draw(canvas, TRect{0, 0, r.Right - r.Left, r.Bottom - r.Top});
    return img;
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

namespace {

// Which columns hold numbers, each narrowed a pixel short of its bare text: a
// number paints as a number too wide to show does ("#" across the cell) and
// its tooltip holds it whole; a text, a date and a date-time are cut with "…".
TEST(WindowPointer, ANumberOfAnyKindShowsWholeOrAsHashesAndTextIsCut) {
    TempDir dir;
    DbfBuilder b;
    b.version = 0x30; // Visual FoxPro: typed values as well as text
    b.Add("AMOUNT", 12, 'N').Add("RATE", 10, 'F').Add("I", 4, 'I').Add("PRICE", 8, 'Y');
    b.Add("DBL", 8, 'B').Add("WHEN", 8, 'T').Add("NAME", 15).Add("D", 8, 'D').Add("RAW", 4);
    const std::string noon = Le(2451545, 4) + Le(43200000, 4);
    auto row = [&](std::string amount, std::string rate, std::int32_t i, std::int64_t price,
                   double dbl) {
        return " " + amount + rate + Le(static_cast<std::uint32_t>(i), 4) +
               Le(static_cast<std::uint64_t>(price), 8) + Le(std::bit_cast<std::uint64_t>(dbl), 8) +
               noon + "Kovalenko Petro" + "20240229" + std::string("\0\0\0\x80", 4);
    };
    b.records = {row("        1.00", "    0.0000", 1, 1, 1.0),
                 row("  1428670.45", "   -0.0001", -2147483647 - 1, 12345678912, -1234567.8912)};
    b.WriteTo(dir / "t.dbf");
    auto f = ShownForm(dir / "t.dbf");
    StringGrid &g = *f->Grid;
    g.SetCol(8);
    emit f->PopupMenu1->aboutToShow();
    f->NN4->trigger(); // the 4 bytes of RAW as a number
    ASSERT_EQ(Cell(*f, 8, 2), "-2147483648");
    g.SetCol(0);
    g.SetRow(1);

    const struct {
        int col;
        bool number;
    } cases[] = {{0, true},  {1, true},  {2, true},  {3, true}, {4, true},
                 {5, false}, {6, false}, {7, false}, {8, true}};
    for (const auto &c : cases) {
        const std::string text = Cell(*f, c.col, 2);
        SCOPED_TRACE(text);
        QString bare = QString::fromLatin1(text).trimmed();
        ASSERT_FALSE(bare.isEmpty());
        const int width = g.ColWidth(c.col);
        g.SetColWidth(c.col, g.fontMetrics().horizontalAdvance(bare) + 1);
        g.SetCol(c.col); // into view; the focus stays on the row above
        const TRect r = g.CellRect(c.col, 2);
        ASSERT_LT(r.Left, r.Right);
        const QImage shown = Shown(g, r);
        const QImage asNumber =
            Drawn(g, r, [&](GridCanvas &canvas, TRect at) { canvas.NumberRect(at, 2, 2, text); });
        const QImage asText = Drawn(
            g, r, [&](GridCanvas &canvas, TRect at) { canvas.TextRectCut(at, 2, 2, text, false); });
        ASSERT_NE(asNumber, asText);
        EXPECT_EQ(shown == asNumber, c.number);
        EXPECT_EQ(shown == asText, !c.number);
        EXPECT_EQ(TipAt(g, c.col, 2), c.number ? bare : QString::fromLatin1(text).trimmed());
        g.SetColWidth(c.col, width);
    }
}

} // namespace
