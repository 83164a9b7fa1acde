// What the grid paints: fill colours, text placement and clipping, and the
// OnDrawCell calls with their rectangles and canvas.
#include "tests/widget/GridFixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The six colours differ from one another, so a sampled pixel names the palette role that painted
// it. Giving two roles the same colour would let a test pass on the wrong one.
const QColor kBase(255, 255, 255), kButton(192, 192, 192), kHighlight(0, 0, 128),
    kHighlightText(255, 255, 0), kText(0, 0, 0), kMid(128, 128, 128);

class GridPaint : public GridFixture {
  protected:
    // The base SetUp runs before anything here uses grid. The palette is then copied, changed in
    // six roles and set back, so its other roles keep their values. The row count includes the
    // header: row 0 is the header and the data rows run from 1 to 999999.
    void SetUp() override {
        GridFixture::SetUp();
        QPalette pal = grid->palette();
        pal.setColor(QPalette::Base, kBase);
        pal.setColor(QPalette::Button, kButton);
        pal.setColor(QPalette::Highlight, kHighlight);
        pal.setColor(QPalette::HighlightedText, kHighlightText);
        pal.setColor(QPalette::WindowText, kText);
        pal.setColor(QPalette::Mid, kMid);
        grid->setPalette(pal);
        grid->SetColCount(6);
        grid->SetRowCount(1000000);
    }

    // grab() paints the viewport before it returns, so an OnDrawCell handler has already run when
    // the image comes back. RGB32 has no alpha, which lets pixels be compared directly with the
    // opaque colours above. Pixels are looked up by CellRect coordinates, so the tests count on a
    // device pixel ratio of 1.
    QImage Render() { return View()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // A pixel well inside the cell, away from its text and the focus frame.
    static QColor Inside(const QImage &img, const TRect &r) {
        // Right and Bottom are exclusive, so the cell's last pixel is at Right - 1, Bottom - 1. In
        // a cell 20 high this samples Top + 16. A cell narrower than four pixels has no such
        // point, and the sample would land left of it.
        return img.pixelColor(r.Right - 4, r.Bottom - 4);
    }
};

} // namespace

TEST_F(GridPaint, FillsHeaderDataAndSelection) {
    // Row and column are set before the Shift keys because this cell becomes the fixed corner:
    // Shift+Down moves the current cell to (1,4), Shift+Right to (2,4).
    grid->SetRow(3);
    grid->SetCol(1);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Right, Qt::ShiftModifier); // selection (1,3)-(2,4)
    const QImage img = Render();
    // Besides the four selected cells, the list holds a neighbour on each side of the block: (0,3)
    // left, (3,4) right, (1,2) above and (1,5) below. A selection one cell too large in any
    // direction therefore fails.
    struct Case {
        int col, row;
        QColor want;
    } cases[] = {
        {1, 0, kButton},    {2, 0, kButton}, // header, also above the selection
        {0, 3, kBase},      {3, 4, kBase},      {1, 5, kBase},
        {1, 2, kBase},      {1, 3, kHighlight}, {2, 3, kHighlight},
        {1, 4, kHighlight}, {2, 4, kHighlight}, // the current cell
    };
    for (const Case &c : cases)
        EXPECT_EQ(Inside(img, grid->CellRect(c.col, c.row)), c.want) << c.col << "," << c.row;

    // One-pixel lines right of and below every cell, header included.
    for (auto [c, r] : {std::pair{0, 0}, {1, 3}, {4, 7}}) {
        // The line occupies the exclusive edge itself. With Top at 0 and a height of 20, the
        // header's line is at y 20 and the next row starts at y 21. The largest column used is 4,
        // so c + 1 still names an existing column.
        const TRect rect = grid->CellRect(c, r);
        EXPECT_EQ(img.pixelColor(rect.Right, rect.Top + 5), kMid) << c << "," << r;
        EXPECT_EQ(img.pixelColor(rect.Left + 5, rect.Bottom), kMid) << c << "," << r;
        // This pins the line's thickness from the inside, and the two CellRect checks below pin it
        // from the outside. Together they leave room for exactly one pixel.
        EXPECT_NE(img.pixelColor(rect.Right - 1, rect.Top + 5), kMid) << c << "," << r;
        EXPECT_EQ(grid->CellRect(c + 1, r).Left, rect.Right + 1);
        EXPECT_EQ(grid->CellRect(c, r + 1).Top, rect.Bottom + 1);
    }
}

TEST_F(GridPaint, HeaderIsNeverSelectedEvenWhenSelectionSpansAllColumns) {
    // Row 1 lies directly under the header, the closest a selection of data rows can come to it.
    grid->SetRow(1);
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ShiftModifier);
    const QImage img = Render();
    for (int c = 0; c < 6; ++c) {
        const TRect head = grid->CellRect(c, 0);
        // An empty rectangle has no pixel of its own, and Inside would sample a point left of it,
        // in another column or outside the image.
        if (head.Right <= head.Left) continue;
        EXPECT_EQ(Inside(img, head), kButton) << c;
    }
}

TEST_F(GridPaint, AGridOfItsHeaderAlonePaintsNoCellSelectedOrFocused) {
    grid->SetRow(3);
    grid->SetRowCount(1);
    const QImage img = Render();
    for (int c = 0; c < 6; ++c) {
        const TRect head = grid->CellRect(c, 0);
        if (head.Right <= head.Left) continue;
        EXPECT_EQ(Inside(img, head), kButton) << c;
    }
    int marked = 0; // neither the highlight nor the focus frame's ink anywhere
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            marked += img.pixelColor(x, y) == kHighlight || img.pixelColor(x, y) == kHighlightText;
    EXPECT_EQ(marked, 0);
}

TEST_F(GridPaint, TextStartsTwoPixelsInAndIsConvertedFromCp1251) {
    grid->SetCell(1, 2, "Hg\xC0\xFF"); // "Hg" and Cyrillic capital A, small ya
    // Moving the current cell to row 8 leaves row 2 unselected, so its text is drawn in kText on
    // kBase, the colours the reference image uses.
    grid->SetRow(8);
    const QImage img = Render();
    const TRect r = grid->CellRect(1, 2);
    // Since Right and Bottom are exclusive, w and h cover the cell without its grid lines, and the
    // reference needs none.
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;

    // The same text drawn by hand the way the cell should be drawn.
    QImage ref(w, h, QImage::Format_RGB32);
    ref.fill(kBase);
    {
        // The inner block ends the painter before the reference image is read.
        QPainter p(&ref);
        p.setFont(grid->font());
        p.setPen(kText);
        // drawText with a point takes the baseline, not the top of the text. Adding the ascent to
        // 2 puts the top of the line two pixels down: an ascent of 11 gives a baseline at y 13.
        p.drawText(QPoint(2, 2 + QFontMetrics(grid->font()).ascent()),
                   QString::fromUtf8("Hg\u0410\u044F"));
    }
    // Ink is counted in the reference to prove that it holds text at all. Were no glyphs drawn,
    // two blank cells would match and the comparison would prove nothing.
    int differing = 0, ink = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            differing += img.pixelColor(r.Left + x, r.Top + y) != ref.pixelColor(x, y);
            ink += ref.pixelColor(x, y) != kBase;
        }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(differing, 0);
    // Nothing drawn in the two-pixel margin.
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Left + 2; ++x)
            EXPECT_EQ(img.pixelColor(x, y), kBase) << x << "," << y;
}

TEST_F(GridPaint, LongTextIsClippedToItsCell) {
    grid->SetCell(0, 3, std::string(60, 'W'));
    grid->SetRow(8);
    const QImage img = Render();
    const TRect r = grid->CellRect(0, 3), next = grid->CellRect(1, 3);
    int inkInside = 0;
    // Top + 10 is halfway down a 20-pixel cell, where a scan line crosses the strokes of the
    // letters.
    for (int x = r.Left; x < r.Right; ++x)
        inkInside += img.pixelColor(x, r.Top + 10) != kBase;
    EXPECT_GT(inkInside, 10);
    for (int y = r.Top; y < r.Bottom; ++y) {
        // The line just right of the cell must survive over the full height, and the neighbour,
        // which has no text, must be pure background. ASSERT stops at the first stray pixel
        // instead of reporting each one.
        EXPECT_EQ(img.pixelColor(r.Right, y), kMid) << y;
        for (int x = next.Left; x < next.Right; ++x)
            ASSERT_EQ(img.pixelColor(x, y), kBase) << x << "," << y;
    }
}

TEST_F(GridPaint, OnDrawCellOncePerVisibleCellWithExclusiveRects) {
    grid->SetColWidth(2, 30);
    grid->SetColWidth(3, 0);
    grid->SetRow(5);
    std::map<std::pair<int, int>, int> calls;
    std::map<std::pair<int, int>, TRect> rects;
    std::map<std::pair<int, int>, QColor> brushes;
    // The handler counts calls instead of just noting the cell, so a cell drawn twice shows up as
    // 2. BrushColor is read before anything changes it, which makes it the fill colour the grid
    // chose for that cell.
    grid->OnDrawCell = [&](int c, int r, const TRect &rect, GridCanvas &canvas) {
        ++calls[{c, r}];
        rects[{c, r}] = rect;
        brushes[{c, r}] = canvas.BrushColor;
    };
    Render();

    // Visible: every column that starts inside the view, the header row and
    // every data row that starts inside it, whole or cut.
    const int rowsShown = (View()->height() - 21 + 20) / 21;
    int visibleCols = 0;
    // A column counts if its left edge is inside the view, and each step adds its line. The
    // zero-width column therefore counts as well and moves x on by 1. The sum starts at column 0,
    // so it holds for a view that is not scrolled sideways.
    for (int c = 0, x = 0; c < 6 && x < View()->width(); x += grid->ColWidth(c) + 1, ++c)
        ++visibleCols;
    const int expected = visibleCols * (1 + rowsShown);
    int total = 0;
    for (const auto &[cell, n] : calls) {
        EXPECT_EQ(n, 1) << cell.first << "," << cell.second;
        total += n;
        const TRect got = rects[cell], want = grid->CellRect(cell.first, cell.second);
        EXPECT_EQ(std::tie(got.Left, got.Top, got.Right, got.Bottom),
                  std::tie(want.Left, want.Top, want.Right, want.Bottom));
        EXPECT_EQ(got.Right - got.Left, grid->ColWidth(cell.first));
        EXPECT_EQ(got.Bottom - got.Top, 20);
        EXPECT_LT(cell.first, 6);
    }
    // As each count is 1, the total is also the number of distinct cells. Equality with the
    // expected number rules out both missed and extra cells.
    EXPECT_EQ(total, expected);
    const TRect narrow = rects[std::pair{2, 1}], zero = rects[std::pair{3, 1}],
                after = rects[std::pair{4, 1}];
    // If column 2 starts at x, its right edge is x + 30, the zero-width column has both edges at x
    // + 31, and column 4 starts at x + 32.
    EXPECT_EQ(narrow.Right - narrow.Left, 30);
    EXPECT_EQ(zero.Left, zero.Right); // zero width, still drawn once
    EXPECT_EQ(zero.Left, narrow.Right + 1);
    EXPECT_EQ(after.Left, zero.Right + 1);
    // Cell (0,5) is selected while (1,5) in the same row keeps the base colour: moving to a row
    // selects one cell, not the whole row.
    EXPECT_EQ(brushes[std::pair(0, 0)], kButton);
    EXPECT_EQ(brushes[std::pair(0, 5)], kHighlight);
    EXPECT_EQ(brushes[std::pair(1, 5)], kBase);
}

TEST_F(GridPaint, AHandlerThatCoversItsCellsIsDrawnAlone) {
    // The handler here draws nothing: whatever shows of a cell is the grid's
    // default drawing, which is left out once the handler says it covers it.
    grid->SetCell(1, 2, "WWWW");
    // Selecting the cell makes its default fill kHighlight, which can be told apart from the kBase
    // background that remains when no fill is drawn.
    grid->SetRow(2);
    grid->SetCol(1);
    grid->OnDrawCell = [](int, int, const TRect &, GridCanvas &) {};
    // Pixels inside the focus frame that are not the cell's fill.
    auto inkIn = [&](const QImage &img, const TRect &r) {
        const QColor fill = Inside(img, r);
        int n = 0;
        for (int x = r.Left + 1; x < r.Right - 1; ++x)
            for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
                n += img.pixelColor(x, y) != fill;
        return n;
    };
    const TRect r = grid->CellRect(1, 2);
    const QImage drawn = Render();
    EXPECT_EQ(Inside(drawn, r), kHighlight);
    EXPECT_GT(inkIn(drawn, r), 10) << "the default text of the selected cell";

    grid->OnDrawCellCoversCell = true;
    const QImage alone = Render();
    EXPECT_EQ(Inside(alone, r), kBase) << "no default fill either";
    EXPECT_EQ(inkIn(alone, r), 0);
    EXPECT_EQ(alone.pixelColor(r.Right, r.Top), kMid) << "grid lines stay";
}

TEST_F(GridPaint, CanvasFillsAndPlacesTextWhereTheHandlerSays) {
    grid->SetRow(9);
    grid->SetCell(3, 4, "H");
    const QColor red(255, 0, 0), green(0, 160, 0);
    // No text has a width of -1, so these values make the checks at the end fail if the handler is
    // not called for cell (3,4).
    int widthWW = -1, widthCyr = -1;
    grid->OnDrawCell = [&](int c, int r, const TRect &rect, GridCanvas &canvas) {
        if (c == 2 && r == 3) {
            canvas.BrushColor = red;
            canvas.FillRect(rect);
        }
        if (c == 3 && r == 4) {
            widthWW = canvas.TextWidth("WW");
            widthCyr = canvas.TextWidth("\xC0");
            canvas.BrushColor = green;
            // The x and y given here are view coordinates, not offsets into the cell. TextRect
            // also fills the rectangle with BrushColor, so the area left of the text turns green
            // and the scan below can find the first letter.
            canvas.TextRect(rect, rect.Left + 30, rect.Top + 2, grid->Cell(c, r));
        }
    };
    const QImage img = Render();
    const TRect red3 = grid->CellRect(2, 3);
    // The first and last pixels of the fill are red and the lines beyond them stay grey, which
    // shows that FillRect treats Right and Bottom as exclusive.
    EXPECT_EQ(img.pixelColor(red3.Left, red3.Top), red);
    EXPECT_EQ(img.pixelColor(red3.Right - 1, red3.Bottom - 1), red);
    EXPECT_EQ(img.pixelColor(red3.Right, red3.Top), kMid);
    EXPECT_EQ(img.pixelColor(red3.Left, red3.Bottom), kMid);

    const TRect t = grid->CellRect(3, 4);
    int firstInk = -1;
    // The scan goes column by column and ends at the first one with a pixel that is not green. The
    // two pixels of tolerance allow for the blank space a font puts left of an H.
    for (int x = t.Left; x < t.Right && firstInk < 0; ++x)
        for (int y = t.Top; y < t.Bottom; ++y)
            if (img.pixelColor(x, y) != green) {
                firstInk = x;
                break;
            }
    EXPECT_GE(firstInk, t.Left + 30);
    EXPECT_LE(firstInk, t.Left + 32);

    const QFontMetrics fm(grid->font());
    EXPECT_EQ(widthWW, fm.horizontalAdvance(QStringLiteral("WW")));
    EXPECT_EQ(widthCyr, fm.horizontalAdvance(QString::fromUtf8("\u0410")));
}

TEST_F(GridPaint, FocusFrameOnlyWithFocus) {
    grid->SetRow(6);
    const TRect r = grid->CellRect(0, 6);
    // Text starts two pixels down, so on the cell's top pixel row this colour can come from the
    // frame alone. Asking for more than 5 pixels lets the frame be dotted.
    auto frameInk = [&](const QImage &img) {
        int n = 0;
        for (int x = r.Left; x < r.Right; ++x)
            n += img.pixelColor(x, r.Top) == kHighlightText;
        return n;
    };
    EXPECT_GT(frameInk(Render()), 5);
    grid->clearFocus();
    EXPECT_EQ(frameInk(Render()), 0);
}

namespace {

// What a drawing on a canvas in the grid's font, black on white, paints in a
// picture a little wider than the cell r.
QImage PaintCanvas(const StringGrid &grid, const TRect &r,
                   const std::function<void(GridCanvas &)> &draw,
                   CodePage page = CodePage::Win1251) {
    QImage img(r.Right + 10, r.Bottom, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(grid.font());
    GridCanvas canvas(p, page);
    canvas.BrushColor = Qt::white;
    canvas.FontColor = Qt::black;
    draw(canvas);
    return img;
}

} // namespace

// A text cut by its cell ends in "…" where it is cut: a number drawn from the
// right keeps its last digits, a text its first bytes; a text that fits is
// drawn as TextRect draws it.
TEST(GridCanvasCut, TheEllipsisStandsWhereTheTextIsCut) {
    StringGrid grid;
    const TRect r{0, 0, 40, 20};
    auto paint = [&](const std::function<void(GridCanvas &)> &draw) {
        return PaintCanvas(grid, r, draw);
    };
    const std::string number = "-2147483648", text = "Kovalenko Petro";
    auto widthOf = [&](const std::string &s) {
        int w = 0;
        paint([&](GridCanvas &c) { w = c.TextWidth(s); });
        return w;
    };
    // Which candidate the cut drawing is, painted plainly.
    auto match = [&](const QImage &drawn,
                     const std::vector<std::pair<std::string, int>> &candidates) {
        // Named members, not a structured binding: clang 14, which builds the
        // sanitized tests, cannot capture one in a lambda.
        for (const auto &candidate : candidates) {
            const std::string &shown = candidate.first;
            const int x = candidate.second;
            if (paint([&](GridCanvas &c) { c.TextRect(r, x, 2, shown); }) == drawn) return shown;
        }
        return std::string("none");
    };
    std::vector<std::pair<std::string, int>> suffixes, prefixes;
    for (std::size_t n = 1; n < number.size(); ++n) {
        const std::string shown = "\x85" + number.substr(number.size() - n);
        suffixes.emplace_back(shown, r.Right - 2 - widthOf(shown));
    }
    for (std::size_t n = 1; n < text.size(); ++n)
        prefixes.emplace_back(text.substr(0, n) + "\x85", 2);

    const std::string right =
        match(paint([&](GridCanvas &c) { c.TextRectCut(r, 2, 2, number, true); }), suffixes);
    ASSERT_NE(right, "none") << "no ellipsis and last digits";
    EXPECT_EQ(right.substr(right.size() - 3), "648");
    EXPECT_LE(widthOf(right), r.Right - 2);

    const std::string left =
        match(paint([&](GridCanvas &c) { c.TextRectCut(r, 2, 2, text, false); }), prefixes);
    ASSERT_NE(left, "none") << "no first bytes and ellipsis";
    EXPECT_EQ(left.substr(0, 3), "Kov");

    EXPECT_EQ(paint([&](GridCanvas &c) { c.TextRectCut(r, 5, 2, "12", true); }),
              paint([&](GridCanvas &c) { c.TextRect(r, 5, 2, "12"); }));
}

// Blanks that a cell cuts off show nothing, so the ellipsis comes only where
// a text's other characters are cut: a padded field that shows all its
// letters is drawn as it stands.
TEST(GridCanvasCut, BlanksCutOffAtTheRightGetNoEllipsis) {
    StringGrid grid;
    const TRect r{0, 0, 40, 20};
    auto paint = [&](const std::function<void(GridCanvas &)> &draw) {
        return PaintCanvas(grid, r, draw);
    };
    auto widthOf = [&](const std::string &s) {
        int w = 0;
        paint([&](GridCanvas &c) { w = c.TextWidth(s); });
        return w;
    };
    // The longest start of a name that shows whole at the text margin.
    const std::string name = "Kovalenko Petro";
    std::string fits;
    for (std::size_t n = 1; n <= name.size() && 2 + widthOf(name.substr(0, n)) <= r.Right; ++n)
        fits = name.substr(0, n);
    ASSERT_FALSE(fits.empty());
    ASSERT_LT(fits.size(), name.size());
    ASSERT_NE(name[fits.size()], ' ') << "the next character is a letter";
    const std::string pad(30, ' ');
    const struct {
        std::string text;
        bool ellipsis;
    } cases[] = {
        {"Kov" + pad, false},
        {fits + pad, false},                           // its last letter at the edge
        {fits + " ", false},                           // one blank past the edge
        {name.substr(0, fits.size() + 1) + pad, true}, // a letter past the edge
        {"ab" + pad + "z", true},                      // a letter far past blanks
        {name, true},
        {pad, false},
    };
    for (const auto &c : cases) {
        const bool plain = paint([&](GridCanvas &g) { g.TextRectCut(r, 2, 2, c.text, false); }) ==
                           paint([&](GridCanvas &g) { g.TextRect(r, 2, 2, c.text); });
        EXPECT_EQ(!plain, c.ellipsis) << "'" << c.text << "'";
    }
}

// Text of many bytes a character (the East Asian pages reach the cells as
// UTF-8) is cut after a whole character, a pair of UTF-16 units included.
TEST(GridCanvasCut, AMultiByteTextIsCutAfterAWholeCharacter) {
    StringGrid grid;
    const TRect r{0, 0, 60, 20};
    auto paint = [&](const std::function<void(GridCanvas &)> &draw) {
        return PaintCanvas(grid, r, draw, CodePage::Utf8);
    };
    const std::u16string texts[] = {
        u"北京市海淀区中关村大街",
        // Past the Basic Multilingual Plane, in a font the test machine has.
        u"\U0001D400\U0001D401\U0001D402\U0001D403\U0001D404\U0001D405\U0001D406",
        u"ab\U0001D400c\U0001D401d\U0001D402e\U0001D403f\U0001D404",
    };
    for (const std::u16string &text : texts) {
        std::string utf8;
        ASSERT_TRUE(EncodeInPage(CodePage::Utf8, text, utf8));
        // Every cut a reader could see: the first n characters and "…".
        std::vector<std::string> prefixes;
        for (std::size_t n = 1; n < text.size(); ++n) {
            if (text[n] >= 0xDC00 && text[n] <= 0xDFFF) continue; // inside a pair
            std::string shown;
            ASSERT_TRUE(EncodeInPage(CodePage::Utf8, text.substr(0, n) + u"…", shown));
            prefixes.push_back(shown);
        }
        const QImage drawn = paint([&](GridCanvas &c) { c.TextRectCut(r, 2, 2, utf8, false); });
        std::string matched = "none";
        for (const std::string &shown : prefixes)
            if (paint([&](GridCanvas &c) { c.TextRect(r, 2, 2, shown); }) == drawn) {
                matched = shown;
                break;
            }
        EXPECT_NE(matched, "none") << utf8;
        EXPECT_NE(drawn, paint([&](GridCanvas &c) { c.TextRect(r, 2, 2, utf8); }))
            << "the text is cut at all";
    }
}

// A number shows whole or not at all: where it fits, where the caller puts it
// (right-aligned, or where a numeric field's blanks place it); cut by a pixel,
// its padding blanks give way first, then "#" fills the cell as spreadsheets
// fill it, so that no part of it reads as another number.
TEST(GridCanvasNumber, ShowsWholeOrAsHashesNeverInPart) {
    StringGrid grid;
    auto paint = [&](int width, const std::function<void(GridCanvas &, const TRect &)> &draw) {
        const TRect r{3, 0, 3 + width, 20};
        return PaintCanvas(grid, r, [&](GridCanvas &c) { draw(c, r); });
    };
    const QFontMetrics fm(grid.font());
    auto widthOf = [&](const std::string &s) {
        return fm.horizontalAdvance(QString::fromLatin1(s));
    };
    // The shown text drawn plainly: at x, or right-aligned when x is negative.
    auto plain = [&](int width, const std::string &shown, int x) {
        return paint(width, [&](GridCanvas &c, const TRect &r) {
            c.TextRect(r, x >= 0 ? r.Left + x : r.Right - 2 - widthOf(shown), 2, shown);
        });
    };
    // The most "#" that leave two pixels at the cell's left, at least one.
    auto hashes = [&](int width) {
        std::string h = "#";
        while (2 + widthOf(h + "#") <= width)
            h += "#";
        return h;
    };
    const std::string big = "1428670.45", tiny = "-0.0001", padded = "     4256.88";
    const int wBig = widthOf(big), wTiny = widthOf(tiny), wPadded = widthOf(padded);
    struct Case {
        const char *what;
        std::string text;
        int width;
        int x;             // where the caller draws it: from the left, or right-aligned (-1)
        std::string shown; // what the cell must show
        int shownX;
    } cases[] = {
        {"fits, right-aligned", big, wBig + 6, -1, big, -1},
        {"fits exactly", big, wBig + 2, -1, big, -1},
        {"one pixel short", big, wBig + 1, -1, hashes(wBig + 1), -1},
        {"far too narrow", big, wBig / 2, -1, hashes(wBig / 2), -1},
        {"negative, fits", tiny, wTiny + 2, -1, tiny, -1},
        {"negative, one pixel short", tiny, wTiny + 1, -1, hashes(wTiny + 1), -1},
        {"padded field, fits where it stands", padded, wPadded + 2, 2, padded, 2},
        {"padded field, its blanks give way", padded, wPadded + 1, 2, "4256.88", -1},
        {"padded field, too narrow for its digits", padded, widthOf("4256.88") + 1, 2,
         hashes(widthOf("4256.88") + 1), -1},
        {"narrower than one #", big, 4, -1, "#", 0},
    };
    for (const Case &c : cases) {
        const QImage drawn = paint(c.width, [&](GridCanvas &canvas, const TRect &r) {
            canvas.NumberRect(r, c.x >= 0 ? r.Left + c.x : r.Right - 2 - widthOf(c.text), 2,
                              c.text);
        });
        EXPECT_EQ(drawn, plain(c.width, c.shown, c.shownX)) << c.what << ": not " << c.shown;
    }
    // The hashes fill the cell: more than a token three in a cell a number was cut in.
    EXPECT_GT(hashes(wBig + 1).size(), 3u);
}

TEST_F(GridPaint, TheSortArrowPointsTheWayOfTheSort) {
    grid->SetColWidth(1, 80);
    const TRect r = grid->CellRect(1, 0);
    // Ink in the upper and lower halves of the arrow's place at the cell's right end.
    auto ink = [&](const QImage &img, bool upper) {
        int n = 0;
        const int mid = (r.Top + r.Bottom) / 2;
        for (int x = r.Right - 14; x < r.Right - 2; ++x)
            for (int y = upper ? mid - 4 : mid + 1; y < (upper ? mid : mid + 5); ++y)
                n += qGray(img.pixel(x, y)) < 100;
        return n;
    };
    EXPECT_EQ(ink(Render(), true) + ink(Render(), false), 0);
    grid->SetSortMark(1, 1); // pointing up: wide at the bottom
    const QImage up = Render();
    EXPECT_GT(ink(up, false), ink(up, true));
    grid->SetSortMark(1, -1);
    const QImage down = Render();
    EXPECT_GT(ink(down, true), ink(down, false));
    // Column -1 takes the mark away, and the header must look as it did before the first call.
    grid->SetSortMark(-1, 0);
    EXPECT_EQ(ink(Render(), true) + ink(Render(), false), 0);
}
