// Painting: only the rows and columns on screen, so a paint costs the same
// for five rows as for two billion.
#include "grid/StringGrid.h"

#include <algorithm>

#include "cells/CellSource.h"
#include "grid/StringGridState.h"
#include "text/CodePage.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace gridgeom;

namespace {

QRect ToQRect(const TRect &r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

} // namespace

namespace {

// A cell is one line: each line break (CR LF, a lone CR or LF) shows as "¶",
// a tab as a blank. The cell keeps its text, which the copy takes as it is.
void ShowOnOneLine(std::u16string &text) {
    const auto control = [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t'; };
    auto in = std::find_if(text.begin(), text.end(), control);
    if (in == text.end()) return;
    auto out = in;
    while (in != text.end()) {
        const char16_t c = *in++;
        if (c == u'\t')
            *out++ = u' ';
        else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && in != text.end() && *in == u'\n') ++in;
            *out++ = u'\u00B6';
        } else
            *out++ = c;
    }
    text.erase(out, text.end());
}

} // namespace

// Cell text is bytes of the table's code page; it becomes Unicode only here,
// on its way to the screen (and to a tooltip, measured as painted).
QString gridgeom::ToQString(std::string_view s, std::u16string &scratch, CodePage page) {
    scratch.clear();
    AppendPageText(page, s, scratch);
    ShowOnOneLine(scratch);
    return QString(reinterpret_cast<const QChar *>(scratch.data()),
                   static_cast<qsizetype>(scratch.size()));
}

// ---- GridCanvas ----

namespace {
constexpr std::size_t kLongestField = 255;
} // namespace

// The advance of each byte of a page in a font, at least a pixel, measured
// once for each font and page the grid paints with.
const std::array<double, 256> &gridgeom::ByteAdvances(const QFont &font, CodePage page) {
    static QString key;
    static CodePage keyPage = CodePage::Win1251;
    static std::array<double, 256> advances{};
    if (key != font.key() || keyPage != page || advances[0] == 0) {
        const QFontMetricsF metrics(font);
        std::u16string scratch;
        const double wide = metrics.horizontalAdvance(QChar(0x0428)); // "Ш"
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            double advance;
            if (page == CodePage::Utf8 && b >= 0x80)
                advance = b >= 0xC0 ? wide : 0;
            else
                advance =
                    metrics.horizontalAdvance(ToQString(std::string_view(&byte, 1), scratch, page));
            advances[b] = std::max(1.0, advance);
        }
        key = font.key();
        keyPage = page;
    }
    return advances;
}

gridgeom::TextGuess::TextGuess(const QFont &font, CodePage page)
    : FFont(font), FAdvance(ByteAdvances(font, page)) {
    if (page != CodePage::Utf8) return;
    static QString key;
    static std::vector<float> chars;
    if (key != font.key() || chars.empty()) {
        chars.assign(0x10000, -1.0f);
        key = font.key();
    }
    FChars = &chars;
}

double gridgeom::TextGuess::operator()(std::string_view s) const {
    // CR LF shows as one mark, whose advance both bytes would count.
    double guess = 0;
    for (std::size_t at = s.find("\r\n"); at != std::string_view::npos; at = s.find("\r\n", at + 2))
        guess -= FAdvance['\n'];
    if (!FChars) {
        for (const char c : s)
            guess += FAdvance[static_cast<std::uint8_t>(c)];
        return guess;
    }
    auto measure = [&](const QString &text) {
        if (!FMetrics) FMetrics.emplace(FFont);
        return FMetrics->horizontalAdvance(text);
    };
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    for (std::size_t i = 0; i < s.size();) {
        if (p[i] < 0x80) {
            guess += FAdvance[p[i++]];
            continue;
        }
        char32_t cp;
        std::size_t len = Utf8CharAt(p + i, s.size() - i, cp);
        if (len == 0) {
            cp = 0xFFFD;
            len = 1;
        }
        i += len;
        if (cp >= 0x10000) {
            const char32_t c = cp;
            guess += measure(QString::fromUcs4(&c, 1));
            continue;
        }
        float &a = (*FChars)[cp];
        if (a < 0) a = static_cast<float>(measure(QString(QChar(static_cast<char16_t>(cp)))));
        guess += a;
    }
    return guess;
}

std::string_view gridgeom::Prefix(std::string_view s, std::size_t n, CodePage page) {
    if (n >= s.size()) return s;
    if (page == CodePage::Utf8)
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
            --n;
    return s.substr(0, n);
}

namespace {

// The bytes of s that reach past `room` pixels, plus a few so that the last
// glyph that shows is shaped as in the whole text.
std::size_t VisibleBytes(std::string_view s, double room, const QFont &font, CodePage page) {
    const std::array<double, 256> &advance = ByteAdvances(font, page);
    double x = 0;
    std::size_t i = 0;
    while (i < s.size() && x <= room) {
        // CR LF shows as one mark: its CR takes no room of its own.
        if (s[i] != '\r' || i + 1 == s.size() || s[i + 1] != '\n')
            x += advance[static_cast<std::uint8_t>(s[i])];
        ++i;
    }
    return Prefix(s, i + 4, page).size();
}

// The advance of the UTF-16 unit at i, a surrogate pair taken whole (its
// second unit then counts nothing).
double UnitAdvance(const QFontMetricsF &metrics, const QString &text, qsizetype i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size())
        return metrics.horizontalAdvance(text.mid(i, 2));
    if (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()) return 0;
    return metrics.horizontalAdvance(c);
}

} // namespace

void GridCanvas::TextRectCut(const TRect &r, int x, int y, std::string_view s, bool fromRight) {
    // Cut as the tooltip sees it: wider than the cell from its text margin on.
    // A long memo is measured only as far as it may show.
    const int cellWidth = r.Right - r.Left;
    if (s.size() > kLongestField)
        s = s.substr(0, VisibleBytes(s, std::max(0, cellWidth), FPainter.font(), FPage));
    std::u16string scratch;
    const QString text = ToQString(s, scratch, FPage);
    const QFontMetricsF metrics(FPainter.font());
    // Blanks cut off at the right show nothing: only cut text gets the "…".
    qsizetype shown = text.size();
    while (shown > 0 && text.at(shown - 1) == u' ')
        --shown;
    if (!TextIsCut(QFontMetrics(FPainter.font()).horizontalAdvance(text.left(shown)), cellWidth)) {
        DrawText(r, x, y, text);
        return;
    }
    const QChar ellipsis(0x2026); // "…"
    const double room = cellWidth - kTextMargin - 1 - metrics.horizontalAdvance(ellipsis);
    double w = 0;
    qsizetype n = 0;
    const qsizetype size = text.size();
    if (fromRight) {
        // As many of the last characters as fit after the ellipsis, ending at the right edge.
        while (n < size) {
            qsizetype i = size - 1 - n;
            if (text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()) --i;
            const double a = UnitAdvance(metrics, text, i);
            if (w + a > room) break;
            w += a;
            n = size - i;
        }
        const QString shown = ellipsis + text.right(n);
        const int width = QFontMetrics(FPainter.font()).horizontalAdvance(shown);
        DrawText(r, std::max(r.Left + kTextMargin, r.Right - 2 - width), y, shown);
        return;
    }
    while (n < size) {
        const double a = UnitAdvance(metrics, text, n);
        if (w + a > room) break;
        w += a;
        n += text.at(n).isHighSurrogate() && n + 1 < size ? 2 : 1;
    }
    DrawText(r, x, y, text.left(n) + ellipsis);
}

void GridCanvas::NumberRect(const TRect &r, int x, int y, std::string_view s) {
    const int cellWidth = r.Right - r.Left;
    const QFontMetrics metrics(FPainter.font());
    std::u16string scratch;
    QString text = ToQString(s, scratch, FPage);
    if (!TextIsCut(metrics.horizontalAdvance(text), cellWidth)) {
        DrawText(r, x, y, text);
        return;
    }
    text = ToQString(NumberText(s), scratch, FPage);
    int width = metrics.horizontalAdvance(text);
    if (TextIsCut(width, cellWidth)) {
        // As many "#" as fit where the number would stand, one at least.
        const QChar hash('#');
        qsizetype n = (cellWidth - kTextMargin) / std::max(1, metrics.horizontalAdvance(hash)) + 1;
        width = metrics.horizontalAdvance(text.fill(hash, n));
        while (n > 1 && TextIsCut(width, cellWidth))
            width = metrics.horizontalAdvance(text.fill(hash, --n));
    }
    DrawText(r, std::max(r.Left, r.Right - kTextMargin - width), y, text);
}

int GridCanvas::TextWidth(std::string_view s) const {
    std::u16string scratch;
    return QFontMetrics(FPainter.font()).horizontalAdvance(ToQString(s, scratch, FPage));
}

void GridCanvas::FillRect(const TRect &r) {
    FPainter.fillRect(ToQRect(r), BrushColor);
}

void GridCanvas::TextRect(const TRect &r, int x, int y, std::string_view s) {
    // A text longer than any field (a memo of a megabyte) is cut where it
    // leaves the cell, so it costs what the cell shows and no more.
    if (s.size() > kLongestField)
        s = s.substr(0, VisibleBytes(s, std::max(0, r.Right - x), FPainter.font(), FPage));
    std::u16string scratch;
    DrawText(r, x, y, ToQString(s, scratch, FPage));
}

void GridCanvas::DrawText(const TRect &r, int x, int y, const QString &text) {
    const QRect rect = ToQRect(r);
    FPainter.fillRect(rect, BrushColor);
    if (text.isEmpty()) return;
    // The grid paints each cell unclipped, so clipping here needs no save and restore.
    FPainter.setClipRect(rect);
    FPainter.setPen(FontColor);
    FPainter.drawText(QPoint(x, y + FPainter.fontMetrics().ascent()), text);
    FPainter.setClipping(false);
}

// ---- StringGrid ----

namespace {
const QColor kDeletedRecord(224, 255, 224);
// A NULL is an empty cell to the copy and the search; painted, it reads as
// Visual FoxPro writes it, in grey, so that it is not taken for empty text.
const QColor kNullInk(150, 150, 150);
constexpr std::string_view kNullText = ".NULL.";
} // namespace

// Number columns right-aligned, deleted records on pale green outside the
// selection, NULLs in grey, "…" where a column cuts a text, and "#" for a
// number too wide to show.
void StringGrid::PaintMarkedCell(GridCanvas &canvas, int col, int row, const TRect &r,
                                 bool selected) {
    const bool data = row >= d->FixedRows;
    std::string_view s = FSource->Cell(col, row);
    const bool null = data && s.empty() && FSource->CellNull(col, row);
    if (null) {
        s = kNullText;
        canvas.FontColor = kNullInk;
    }
    // A numeric field's text stands at the right as a number view does, the
    // blanks it is stored with on either side left out.
    const bool number = FSource->NumberColumn(col);
    if (number && !null && data) s = NumberText(s);
    int offset = kTextMargin;
    if (number) {
        const int w = canvas.TextWidth(s);
        const int cw = r.Right - r.Left + 1;
        if (w + 2 < cw) offset = cw - w - 3;
    }
    if (!selected && FSource->RowDeleted(row)) canvas.BrushColor = kDeletedRecord;
    // Any part of a number would read as another number, so it shows whole or as "#".
    if (data && !null && number)
        canvas.NumberRect(r, r.Left + offset, r.Top + 2, s);
    else
        canvas.TextRectCut(r, r.Left + offset, r.Top + 2, s, number);
}

void StringGrid::PaintCell(QPainter &p, int col, int row, const QRect &r, bool header) {
    const TGridRect sel = Selection();
    const bool inBlock = col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom;
    const bool selected = !header && inBlock;
    const QPalette &pal = palette();
    const QColor brush = selected ? pal.color(QPalette::Highlight)
                                  : pal.color(header ? QPalette::Button : QPalette::Base);
    const QColor ink =
        selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText);

    p.setFont(font());
    GridCanvas canvas(p, TextPage());
    canvas.BrushColor = brush;
    canvas.FontColor = ink;
    const TRect rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    if (!OnDrawCell) {
        PaintMarkedCell(canvas, col, row, rect, inBlock);
    } else {
        if (!OnDrawCellCoversCell) {
            p.fillRect(r, brush);
            const std::string_view s = Cell(col, row);
            if (!s.empty()) {
                p.setClipRect(r);
                p.setPen(ink);
                p.drawText(QPoint(r.left() + kTextMargin, r.top() + 2 + p.fontMetrics().ascent()),
                           ToQString(s, d->Text, canvas.Page()));
                p.setClipping(false);
            }
        }
        p.save();
        OnDrawCell(col, row, rect, canvas);
        p.restore();
    }
    if (header && col == d->SortCol && row == d->FixedRows - 1) PaintSortMark(p, r);
}

void StringGrid::PaintSortMark(QPainter &p, const QRect &r) const {
    // A small filled triangle at the cell's right end, over whatever text is there.
    const int h = 6, w = 8;
    const int right = r.right() - 3, left = right - w;
    if (left < r.left() + 1) return;
    const int top = r.top() + (r.height() - h) / 2;
    QPolygon arrow;
    if (d->SortDirection > 0)
        arrow << QPoint(left, top + h) << QPoint(right, top + h) << QPoint(left + w / 2, top);
    else
        arrow << QPoint(left, top) << QPoint(right, top) << QPoint(left + w / 2, top + h);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::WindowText));
    p.drawPolygon(arrow);
    p.restore();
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
        int x = -d->LeftShift;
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
