// Painting: only the rows and columns on screen, so a paint costs the same
// for five rows as for two billion.
#include "grid/StringGrid.h"

#include <algorithm>

#include "grid/StringGridState.h"
#include "text/Cp1251.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <array>
#include <cstdint>
#include <string>

using namespace gridgeom;

namespace {

QRect ToQRect(const TRect &r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

} // namespace

// Cell text is Windows-1251; it becomes Unicode only here, on its way to the
// screen (and to a tooltip, measured as painted).
QString gridgeom::ToQString(std::string_view s, std::u16string &scratch) {
    scratch.clear();
    AppendCp1251AsUtf16(s, scratch);
    return QString(reinterpret_cast<const QChar *>(scratch.data()),
                   static_cast<qsizetype>(scratch.size()));
}

// ---- GridCanvas ----

namespace {
constexpr std::size_t kLongestField = 255;
} // namespace

// The advance of each Windows-1251 byte in a font, at least a pixel, measured
// once for each font the grid paints with.
const std::array<double, 256> &gridgeom::ByteAdvances(const QFont &font) {
    static QString key;
    static std::array<double, 256> advances{};
    if (key != font.key() || advances[0] == 0) {
        const QFontMetricsF metrics(font);
        std::u16string scratch;
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString one = ToQString(std::string_view(&byte, 1), scratch);
            advances[b] = std::max(1.0, metrics.horizontalAdvance(one));
        }
        key = font.key();
    }
    return advances;
}

namespace {

// The bytes of s that reach past `room` pixels, plus a few so that the last
// glyph that shows is shaped as in the whole text.
std::size_t VisibleBytes(std::string_view s, double room, const QFont &font) {
    const std::array<double, 256> &advance = ByteAdvances(font);
    double x = 0;
    std::size_t i = 0;
    while (i < s.size() && x <= room)
        x += advance[static_cast<std::uint8_t>(s[i++])];
    return std::min(s.size(), i + 4);
}

} // namespace

void GridCanvas::TextRectCut(const TRect &r, int x, int y, std::string_view s, bool fromRight) {
    // Cut as the tooltip sees it: wider than the cell from its text margin on.
    // Field texts are measured exactly; a long memo only until it is past the cell.
    const int cellWidth = r.Right - r.Left;
    const std::array<double, 256> &advance = ByteAdvances(FPainter.font());
    auto byteWidth = [&](unsigned char c) { return advance[c]; };
    bool cut;
    if (s.size() <= kLongestField) {
        cut = TextIsCut(TextWidth(s), cellWidth);
    } else {
        double w = 0;
        for (std::size_t i = 0; i < s.size() && w <= cellWidth; ++i)
            w += byteWidth(static_cast<unsigned char>(s[i]));
        cut = kTextMargin + w > cellWidth;
    }
    if (!cut) {
        TextRect(r, x, y, s);
        return;
    }
    constexpr char kEllipsis = '\x85'; // "…" in Windows-1251
    const double room =
        cellWidth - kTextMargin - 1 - byteWidth(static_cast<unsigned char>(kEllipsis));
    std::string shown;
    double w = 0;
    std::size_t n = 0;
    if (fromRight) {
        // As many of the last bytes as fit after the ellipsis, ending at the right edge.
        while (n < s.size() &&
               w + byteWidth(static_cast<unsigned char>(s[s.size() - 1 - n])) <= room)
            w += byteWidth(static_cast<unsigned char>(s[s.size() - 1 - n++]));
        shown = kEllipsis;
        shown.append(s.substr(s.size() - n));
        const int width = TextWidth(shown);
        TextRect(r, std::max(r.Left + kTextMargin, r.Right - 2 - width), y, shown);
        return;
    }
    while (n < s.size() && w + byteWidth(static_cast<unsigned char>(s[n])) <= room)
        w += byteWidth(static_cast<unsigned char>(s[n++]));
    shown.assign(s.substr(0, n));
    shown += kEllipsis;
    TextRect(r, x, y, shown);
}

int GridCanvas::TextWidth(std::string_view s) const {
    std::u16string scratch;
    return QFontMetrics(FPainter.font()).horizontalAdvance(ToQString(s, scratch));
}

void GridCanvas::FillRect(const TRect &r) {
    FPainter.fillRect(ToQRect(r), BrushColor);
}

void GridCanvas::TextRect(const TRect &r, int x, int y, std::string_view s) {
    const QRect rect = ToQRect(r);
    FPainter.fillRect(rect, BrushColor);
    if (s.empty()) return;
    // A text longer than any field (a memo of a megabyte) is cut where it
    // leaves the cell, so it costs what the cell shows and no more.
    if (s.size() > kLongestField)
        s = s.substr(0, VisibleBytes(s, std::max(0, r.Right - x), FPainter.font()));
    std::u16string scratch;
    const QString text = ToQString(s, scratch);
    // The grid paints each cell unclipped, so clipping here needs no save and restore.
    FPainter.setClipRect(rect);
    FPainter.setPen(FontColor);
    FPainter.drawText(QPoint(x, y + FPainter.fontMetrics().ascent()), text);
    FPainter.setClipping(false);
}

// ---- StringGrid ----

void StringGrid::PaintCell(QPainter &p, int col, int row, const QRect &r, bool header) {
    const TGridRect sel = Selection();
    const bool selected =
        !header && col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom;
    const QPalette &pal = palette();
    const QColor brush = selected ? pal.color(QPalette::Highlight)
                                  : pal.color(header ? QPalette::Button : QPalette::Base);
    const QColor ink =
        selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText);

    p.setFont(font());
    if (!OnDrawCell || !OnDrawCellCoversCell) {
        p.fillRect(r, brush);
        const std::string_view s = Cell(col, row);
        if (!s.empty()) {
            p.setClipRect(r);
            p.setPen(ink);
            p.drawText(QPoint(r.left() + kTextMargin, r.top() + 2 + p.fontMetrics().ascent()),
                       ToQString(s, d->Text));
            p.setClipping(false);
        }
    }
    if (OnDrawCell) {
        GridCanvas canvas(p);
        canvas.BrushColor = brush;
        canvas.FontColor = ink;
        const TRect rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        p.save();
        OnDrawCell(col, row, rect, canvas);
        p.restore();
    }
}

void StringGrid::paintEvent(QPaintEvent *e) {
    QPainter p(viewport());
    const QRect area = e->rect();
    const int width = viewport()->width();
    const int height = viewport()->height();
    const QColor lineColor = palette().color(QPalette::Mid);
    p.fillRect(area, palette().color(QPalette::Base));

    auto paintRow = [&](int row, int y) {
        if (y + kRowPitch <= area.top() || y > area.bottom()) return;
        const bool header = row < d->FixedRows;
        int x = 0;
        for (int col = d->LeftCol; col < d->ColCount && x < width; ++col) {
            const int w = d->Width(col);
            if (x + w + kLine > area.left() && x <= area.right()) {
                PaintCell(p, col, row, QRect(x, y, w, kRowHeight), header);
                p.fillRect(QRect(x + w, y, kLine, kRowPitch), lineColor);
                p.fillRect(QRect(x, y + kRowHeight, w, kLine), lineColor);
            }
            x += w + kLine;
        }
    };

    int y = 0;
    for (int row = 0; row < d->FixedRows && y < height; ++row, y += kRowPitch)
        paintRow(row, y);
    // Rows are placed relative to TopRow, so far rows never need far pixels.
    for (int row = d->TopRow; row < d->RowCount && y < height; ++row, y += kRowPitch)
        paintRow(row, y);

    if (hasFocus()) {
        const TRect r = CellRect(d->Col, d->Row);
        if (r.Right > r.Left) {
            QPen pen(palette().color(QPalette::HighlightedText));
            pen.setStyle(Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1));
        }
    }
}
