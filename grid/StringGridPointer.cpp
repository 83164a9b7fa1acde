// What the pointer adds to reading the grid: the whole text of a cut cell in
// a tooltip, and a column fitted to its text by a double click on its line.
#include "grid/StringGrid.h"

#include "cells/CellSource.h"
#include "grid/StringGridState.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using namespace gridgeom;

namespace {

// Text past this many characters is neither measured nor put in a tooltip: no
// cell shows as many, and a memo of a megabyte must not stall the pointer.
constexpr std::size_t kMeasuredChars = 1000;
constexpr std::size_t kMeasuredTexts = 256; // at most, when fitting a column

// dBase pads text fields with blanks; trailing ones take no room that shows.
std::string_view ShownText(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A tooltip takes text that looks like markup as rich text; cell text is shown
// as it stands, its blanks kept, and wrapped when wider than the screen.
QString AsTooltip(const QString &plain) {
    return QStringLiteral("<p style='white-space:pre-wrap'>") + plain.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace

bool TextIsCut(int textWidth, int cellWidth) {
    return textWidth > 0 && kTextMargin + textWidth > cellWidth;
}

std::string_view NumberText(std::string_view s) {
    s = ShownText(s);
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

// ---- tooltips ----

QString StringGrid::CutCellText(int col, int row) const {
    const bool number = row >= d->FixedRows && FSource->NumberColumn(col);
    const std::string_view s = number ? NumberText(Cell(col, row)) : ShownText(Cell(col, row));
    if (s.empty()) return {};
    std::u16string scratch;
    const QString text = ToQString(Prefix(s, kMeasuredChars, TextPage()), scratch, TextPage());
    if (s.size() > kMeasuredChars) return text + QChar(0x2026); // "…"
    return TextIsCut(fontMetrics().horizontalAdvance(text), d->Width(col)) ? text : QString();
}

QString StringGrid::ToolTipAt(const QPoint &p) const {
    int col, row;
    if (!MouseToCell(p, col, row)) return {};
    return CellToolTip ? CellToolTip(col, row) : CutCellText(col, row);
}

bool StringGrid::viewportEvent(QEvent *e) {
    if (e->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(e);
    const auto *help = static_cast<QHelpEvent *>(e);
    const QString text = ToolTipAt(help->pos());
    int col, row;
    if (text.isEmpty() || !MouseToCell(help->pos(), col, row)) {
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    // Leaving the cell hides the tip; the next cell gets its own on the next rest.
    const TRect r = CellRect(col, row);
    QToolTip::showText(help->globalPos(), AsTooltip(text), viewport(),
                       QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
    return true;
}

// ---- fitting a column ----

int StringGrid::FitColWidth(int col) const {
    const QFontMetrics metrics = fontMetrics();
    std::u16string scratch;
    // Each text is first summed from its bytes' advances, which is cheap; only
    // those that may be the widest are measured as painted. The slack covers
    // kerning and rounding, which move a text's width by a pixel or so.
    struct Candidate {
        std::string_view text;
        double guess;
    };
    std::vector<Candidate> candidates;
    const CodePage page = TextPage();
    const TextGuess guessOf(font(), page);
    double widestGuess = 0;
    auto take = [&](int row) {
        const std::string_view s = Prefix(ShownText(Cell(col, row)), kMeasuredChars, page);
        if (s.empty()) return;
        const double guess = guessOf(s);
        if (guess < widestGuess - 4 - widestGuess / 16) return;
        widestGuess = std::max(widestGuess, guess);
        candidates.push_back({s, guess});
    };
    for (int row = 0; row < d->FixedRows; ++row)
        take(row);
    // The rows in view (the last one maybe cut) and kFitAround more about them,
    // moved inwards at the table's ends: the same small cost on any table,
    // however many rows its header claims.
    const std::int64_t first = d->FixedRows, last = std::int64_t{d->RowCount} - 1;
    std::int64_t from = std::int64_t{d->TopRow} - kFitAround / 2;
    std::int64_t to = std::int64_t{d->TopRow} + FitRows() + kFitAround / 2;
    if (from < first) {
        to += first - from;
        from = first;
    }
    if (to > last) {
        from = std::max(first, from - (to - last));
        to = last;
    }
    for (std::int64_t row = from; row <= to; ++row)
        take(static_cast<int>(row));
    // A column of numbers has thousands of texts of the same guess, whose
    // widths differ by a pixel of kerning at most: the widest guesses stand
    // for them, and measuring each text as painted is far the dearer step.
    const double least = widestGuess - 4 - widestGuess / 16;
    std::erase_if(candidates, [least](const Candidate &c) { return c.guess < least; });
    if (candidates.size() > kMeasuredTexts) {
        std::nth_element(candidates.begin(), candidates.begin() + kMeasuredTexts, candidates.end(),
                         [](const Candidate &a, const Candidate &b) { return a.guess > b.guess; });
        candidates.resize(kMeasuredTexts);
    }
    int widest = 0;
    for (const Candidate &c : candidates)
        widest = std::max(widest, metrics.horizontalAdvance(ToQString(c.text, scratch, page)));
    return widest + 2 * kTextMargin;
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent *e) {
    const int split = e->button() == Qt::LeftButton ? SplitterAt(e->position().toPoint()) : -1;
    if (split < 0) {
        QAbstractScrollArea::mouseDoubleClickEvent(e);
        return;
    }
    e->accept();
    SetColWidth(split, FitColWidth(split));
}
