// The grid's model, scrolling and navigation; painting is in StringGridPaint.cpp.
#include "grid/StringGrid.h"

#include "cells/CellSource.h"
#include "cells/CellStore.h"
#include "grid/StringGridState.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <utility>

using namespace gridgeom;

// The cells written into the grid itself, shown in place, row for row.
class StringGrid::OwnCells final : public CellSource {
  public:
    explicit OwnCells(const StringGrid &grid) : FGrid(grid) {}
    std::string_view Cell(int col, int row) const override { return Store->Get(col, row); }
    bool RowText(int row, int cols, std::string_view &text, std::uint32_t *ends) const override {
        return Store->RowText(row, cols, text, ends);
    }
    bool NumberColumn(int col) const override {
        return FGrid.NumberColumn && FGrid.NumberColumn(col);
    }
    bool RowDeleted(int row) const override { return Store->Flags().Deleted(row); }
    bool CellNull(int col, int row) const override { return Store->Flags().Null(col, row); }
    CodePage Page() const override { return TextPage; }

    std::unique_ptr<CellStore> Store = std::make_unique<CellStore>();
    CodePage TextPage = CodePage::Win1251;

  private:
    const StringGrid &FGrid;
};

StringGrid::StringGrid(QWidget *parent)
    : QAbstractScrollArea(parent), d(std::make_unique<State>()),
      FOwn(std::make_unique<OwnCells>(*this)), FSource(FOwn.get()) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true); // for the split cursor over header lines
    viewport()->setBackgroundRole(QPalette::Base);
    UpdateScrollBars();
}

// Defined here because the unique_ptr members can be destroyed only where State and CellStore are
// complete types.
StringGrid::~StringGrid() = default;

// ---- counts and sizes ----

int StringGrid::ColCount() const {
    return d->ColCount;
}

void StringGrid::SetColCount(int n) {
    d->ColCount = std::max(1, n);
    ClampPositions();
    UpdateScrollBars();
    viewport()->update();
}

int StringGrid::RowCount() const {
    return d->RowCount;
}

void StringGrid::SetRowCount(int n) {
    const std::int64_t before = d->RowCount;
    d->RowCount = std::max(1, n);
    // Header rows stay header rows with nothing below them; such a grid has
    // no current cell to show.
    if (d->FixedRows > d->RowCount) d->FixedRows = d->RowCount;
    ClampPositions();
    UpdateScrollBars();
    // Rows added below a screen that was full already change nothing on it
    // (a table streaming in grows the count many times a second).
    const bool belowScreen =
        d->RowCount > before && before > std::int64_t{d->TopRow} + FitRows() + 1;
    if (!belowScreen) viewport()->update();
}

int StringGrid::FixedRows() const {
    return d->FixedRows;
}

void StringGrid::SetFixedRows(int n) {
    d->FixedRows = std::clamp(n, 0, d->RowCount);
    ClampPositions();
    UpdateScrollBars();
    viewport()->update();
}

int StringGrid::DefaultRowHeight() const {
    return kRowHeight;
}
int StringGrid::DefaultColWidth() const {
    return kDefaultColWidth;
}
int StringGrid::ColWidth(int col) const {
    return d->Width(col);
}

// Widths reaches only as far as the last column given a width of its own, so a default width past
// its end needs no entry. With two entries, setting column 5 grows the list to six, and columns 2
// to 4 get the default. A negative width becomes 0.
void StringGrid::SetColWidth(int col, int width) {
    if (col < 0) return;
    width = std::max(0, width);
    if (static_cast<std::size_t>(col) >= d->Widths.size()) {
        if (width == kDefaultColWidth) return;
        d->Widths.resize(static_cast<std::size_t>(col) + 1, kDefaultColWidth);
    }
    d->Widths[col] = width;
    UpdateScrollBars();
    viewport()->update();
}

// ---- cells ----

void StringGrid::SetSource(const CellSource *source) {
    FSource = source ? source : FOwn.get();
    viewport()->update();
}

void StringGrid::RowChanged(int row) {
    if (row < 0 || RowOnScreen(row)) viewport()->update();
}

std::string_view StringGrid::Cell(int col, int row) const {
    return FSource->Cell(col, row);
}

bool StringGrid::RowText(int row, int cols, std::string_view &text, std::uint32_t *ends) const {
    return FSource->RowText(row, cols, text, ends);
}

bool StringGrid::RowDeleted(int row) const {
    return FSource->RowDeleted(row);
}

bool StringGrid::CellNull(int col, int row) const {
    return FSource->CellNull(col, row);
}

CodePage StringGrid::TextPage() const {
    return FSource->Page();
}

// Only a cell on screen needs a repaint; millions written are not.
bool StringGrid::RowOnScreen(int row) const {
    return row >= 0 && row < d->RowCount &&
           (row < d->FixedRows || (row >= d->TopRow && std::int64_t{row} - d->TopRow <= FitRows()));
}

// Column and direction are cleared together: a direction of 0 drops the column, and a negative
// column drops the direction.
void StringGrid::SetSortMark(int col, int direction) {
    d->SortCol = direction != 0 ? col : -1;
    d->SortDirection = col >= 0 ? direction : 0;
    viewport()->update();
}

int StringGrid::SortMarkCol() const {
    return d->SortCol;
}

int StringGrid::SortMarkDirection() const {
    return d->SortDirection;
}

void StringGrid::SetCell(int col, int row, std::string_view text) {
    FOwn->Store->Set(col, row, text);
    if (FSource == FOwn.get() && col >= d->LeftCol && col < d->ColCount && RowOnScreen(row))
        viewport()->update();
}

void StringGrid::ClearCells() {
    FOwn->Store = std::make_unique<CellStore>();
    viewport()->update();
}

void StringGrid::SetTextPage(CodePage page) {
    if (FOwn->TextPage == page) return;
    FOwn->TextPage = page;
    viewport()->update();
}

// ---- current cell and selection ----

int StringGrid::Col() const {
    return d->Col;
}
int StringGrid::Row() const {
    return d->Row;
}

// OnClick fires for a change made by code as well as by the user, but not when the clamped column
// is already current; in that case the selection is left alone too.
void StringGrid::SetCol(int col) {
    col = std::clamp(col, 0, d->ColCount - 1);
    if (col == d->Col) return;
    MoveTo(col, d->Row, false);
    if (OnClick) OnClick();
}

void StringGrid::SetRow(int row) {
    row = ClampRow(row);
    if (row == d->Row) return;
    MoveTo(d->Col, row, false);
    if (OnClick) OnClick();
}

// The anchor may lie on either side of the current cell, so the corners are sorted: anchor column
// 4, row 9 with current column 2, row 3 gives {2, 3, 4, 9}. Selecting all leaves out the fixed
// rows.
TGridRect StringGrid::Selection() const {
    if (d->AllSelected) return {0, d->FixedRows, d->ColCount - 1, d->RowCount - 1};
    return {std::min(d->Col, d->AnchorCol), std::min(d->Row, d->AnchorRow),
            std::max(d->Col, d->AnchorCol), std::max(d->Row, d->AnchorRow)};
}

void StringGrid::SelectAll() {
    if (d->FixedRows >= d->RowCount) return; // no data rows to select
    d->AllSelected = true;
    d->AnchorCol = d->Col;
    d->AnchorRow = d->Row;
    viewport()->update();
}

// Moves the current cell (and with it the anchor unless extending), shows it
// and repaints. True when the current cell changed.
bool StringGrid::MoveTo(int col, int row, bool extend) {
    const bool changed = col != d->Col || row != d->Row;
    d->AllSelected = false;
    d->Col = col;
    d->Row = row;
    if (!extend) {
        d->AnchorCol = col;
        d->AnchorRow = row;
    }
    ScrollIntoView();
    viewport()->update();
    return changed;
}

// Within the data rows; with none, the row after the header rows, which is
// never shown.
int StringGrid::ClampRow(std::int64_t row) const {
    return static_cast<int>(
        std::clamp<std::int64_t>(row, d->FixedRows, std::max(d->FixedRows, d->RowCount - 1)));
}

void StringGrid::ClampPositions() {
    d->Col = std::clamp(d->Col, 0, d->ColCount - 1);
    d->AnchorCol = std::clamp(d->AnchorCol, 0, d->ColCount - 1);
    d->Row = ClampRow(d->Row);
    d->AnchorRow = ClampRow(d->AnchorRow);
    d->LeftCol = std::clamp(d->LeftCol, 0, d->ColCount - 1);
    ClampLeft();
    d->TopRow = ClampRow(d->TopRow);
    if (d->FixedRows >= d->RowCount) d->AllSelected = false;
}

// ---- geometry ----

int StringGrid::TopRow() const {
    return d->TopRow;
}
int StringGrid::LeftCol() const {
    return d->LeftCol;
}
int StringGrid::LeftShift() const {
    return d->LeftShift;
}

// Data rows whose cells fit wholly below the fixed rows (the last line may be cut).
int StringGrid::FitRows() const {
    const int room = viewport()->height() - d->FixedRows * kRowPitch + kLine;
    return std::max(0, room / kRowPitch);
}

int StringGrid::VisibleRowCount() const {
    return static_cast<int>(
        std::min<std::int64_t>(FitRows(), std::int64_t{d->RowCount} - d->TopRow));
}

int StringGrid::MaxTopRow() const {
    // With 100 rows and 20 fitting, the top stops at 80, so rows 80 to 99 fill the view. Counting
    // at least one row keeps the top on the last row when not even one fits.
    const std::int64_t top = std::int64_t{d->RowCount} - std::max(1, FitRows());
    return static_cast<int>(std::max<std::int64_t>(d->FixedRows, top));
}

// The first column that still lets the last one be seen whole.
int StringGrid::MaxLeftCol() const {
    const int room = viewport()->width();
    int col = d->ColCount - 1;
    std::int64_t used = d->Width(col);
    while (col > 0 && used + kLine + d->Width(col - 1) <= room) {
        --col;
        used += kLine + d->Width(col);
    }
    return col;
}

void StringGrid::EndView(int &col, int &shift) const {
    const int room = viewport()->width();
    std::int64_t used = 0;
    col = d->ColCount;
    while (col > 0 && used < room)
        used += d->Width(--col) + kLine;
    shift = used > room ? static_cast<int>(used - room) : 0;
}

// Never past the view that ends with the last column, so no blank stands
// right of it while there are columns left of the view to show.
void StringGrid::ClampLeft() {
    int endCol, endShift;
    EndView(endCol, endShift);
    d->LeftShift = std::clamp(d->LeftShift, 0, std::max(0, d->Width(d->LeftCol)));
    if (d->LeftCol > endCol || (d->LeftCol == endCol && d->LeftShift > endShift)) {
        d->LeftCol = endCol;
        d->LeftShift = endShift;
    }
}

// Viewport x of a column at or right of LeftCol.
int StringGrid::ColLeft(int col) const {
    std::int64_t x = -d->LeftShift;
    for (int c = d->LeftCol; c < col && x <= viewport()->width(); ++c)
        x += d->Width(c) + kLine;
    return static_cast<int>(std::min<std::int64_t>(x, INT32_MAX));
}

// The column under viewport x (its right line included): -1 left of the view,
// ColCount right of the last column.
int StringGrid::ColAt(int x) const {
    if (x < 0) return -1;
    std::int64_t left = -d->LeftShift;
    for (int c = d->LeftCol; c < d->ColCount; ++c) {
        left += d->Width(c) + kLine;
        if (x < left) return c;
    }
    return d->ColCount;
}

// A cell wholly out of view gives an empty rectangle; one partly in view gives its full size,
// which may run past the viewport. The grid lines are not included.
TRect StringGrid::CellRect(int col, int row) const {
    if (col < d->LeftCol || col >= d->ColCount || row < 0 || row >= d->RowCount)
        return {0, 0, 0, 0};
    const int x = ColLeft(col);
    if (x >= viewport()->width()) return {0, 0, 0, 0};
    std::int64_t y;
    if (row < d->FixedRows) {
        y = std::int64_t{row} * kRowPitch;
    } else {
        if (row < d->TopRow) return {0, 0, 0, 0};
        y = std::int64_t{d->FixedRows} * kRowPitch + (std::int64_t{row} - d->TopRow) * kRowPitch;
    }
    if (y >= viewport()->height()) return {0, 0, 0, 0};
    const int top = static_cast<int>(y);
    return {x, top, x + d->Width(col), top + kRowHeight};
}

// Gives a shown row, and leaves col and row untouched when it returns false. A point on a grid
// line belongs to the cell above or to the left of it.
bool StringGrid::MouseToCell(const QPoint &p, int &col, int &row) const {
    if (p.x() < 0 || p.y() < 0 || p.x() >= viewport()->width() || p.y() >= viewport()->height())
        return false;
    const int c = ColAt(p.x());
    if (c < 0 || c >= d->ColCount) return false;
    const int fixedHeight = d->FixedRows * kRowPitch;
    std::int64_t r;
    if (p.y() < fixedHeight)
        r = p.y() / kRowPitch;
    else
        r = std::int64_t{d->TopRow} + (p.y() - fixedHeight) / kRowPitch;
    if (r >= d->RowCount) return false;
    col = c;
    row = static_cast<int>(r);
    return true;
}

// The column whose right line in a header row is within reach of p, or -1.
int StringGrid::SplitterAt(const QPoint &p) const {
    if (p.y() < 0 || p.y() >= d->FixedRows * kRowPitch) return -1;
    std::int64_t line = -kLine - d->LeftShift;
    int best = -1, bestDist = kSplitZone + 1;
    for (int c = d->LeftCol; c < d->ColCount && line <= viewport()->width() + kSplitZone; ++c) {
        line += d->Width(c) + kLine; // the line's pixel column
        const std::int64_t dist = line > p.x() ? line - p.x() : p.x() - line;
        if (dist <=
            bestDist) { // the later of two equally near lines: a zero-width column stays reachable
            best = c;
            bestDist = static_cast<int>(dist);
        }
    }
    return best;
}

// ---- scrolling ----

void StringGrid::ScrollIntoView() {
    const int fit = std::max(1, FitRows());
    if (d->Row >= d->FixedRows) {
        if (d->Row < d->TopRow)
            d->TopRow = d->Row;
        else if (std::int64_t{d->Row} - d->TopRow >= fit)
            d->TopRow = d->Row - fit + 1;
    }
    // A column left of the view, or cut at its left edge, comes in at the
    // left edge; one cut at the right ends at the right edge, as far in as
    // it fits: the view moves only as far as it must.
    const int room = viewport()->width();
    if (d->Col < d->LeftCol || (d->Col == d->LeftCol && d->LeftShift > 0)) {
        d->LeftCol = d->Col;
        d->LeftShift = 0;
    } else if (std::int64_t{d->Width(d->Col)} + kLine >= room) {
        d->LeftCol = d->Col;
        d->LeftShift = 0;
    } else {
        std::int64_t right = -d->LeftShift; // right of the current column's line
        for (int c = d->LeftCol; c <= d->Col; ++c)
            right += d->Width(c) + kLine;
        std::int64_t over = right - room;
        while (over > 0) {
            const int left = d->Width(d->LeftCol) + kLine - d->LeftShift;
            if (over < left) {
                d->LeftShift += static_cast<int>(over);
                break;
            }
            over -= left;
            ++d->LeftCol;
            d->LeftShift = 0;
        }
    }
    UpdateScrollBars();
}

void StringGrid::UpdateScrollBars() {
    d->TopRow = std::clamp(d->TopRow, d->FixedRows, MaxTopRow());
    ClampLeft();
    d->SettingBars = true;
    QScrollBar *v = verticalScrollBar();
    v->setRange(0, MaxTopRow() - d->FixedRows);
    v->setPageStep(std::max(1, FitRows()));
    v->setSingleStep(1);
    v->setValue(d->TopRow - d->FixedRows);
    QScrollBar *h = horizontalScrollBar();
    // A step a column; the last step shows the columns' end at the right edge.
    h->setRange(0, MaxLeftCol());
    h->setPageStep(1);
    h->setSingleStep(1);
    h->setValue(d->LeftShift > 0 ? std::min(d->LeftCol + 1, MaxLeftCol()) : d->LeftCol);
    d->SettingBars = false;
}

void StringGrid::scrollContentsBy(int, int) {
    if (d->SettingBars) return;
    // The user moved a bar: only the view moves, never the current cell.
    d->TopRow = d->FixedRows + verticalScrollBar()->value();
    const QScrollBar *h = horizontalScrollBar();
    if (h->value() >= h->maximum() && h->maximum() > 0) {
        EndView(d->LeftCol, d->LeftShift);
    } else {
        d->LeftCol = h->value();
        d->LeftShift = 0;
    }
    viewport()->update();
}

void StringGrid::resizeEvent(QResizeEvent *e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
}

// ---- keyboard ----

void StringGrid::keyPressEvent(QKeyEvent *e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int page = std::max(1, FitRows());
    std::int64_t col = d->Col, row = d->Row;
    std::int64_t top = d->TopRow;
    switch (e->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_PageUp:
        row -= page;
        top -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        top += page;
        break;
    case Qt::Key_Home:
        col = 0;
        if (ctrl) row = d->FixedRows;
        break;
    case Qt::Key_End:
        col = d->ColCount - 1;
        if (ctrl) row = d->RowCount - 1;
        break;
    default: {
        // Character keys go to OnKeyPress; the rest (function keys and the
        // like) go on to the parent.
        const QString text = e->text();
        const int k = e->key();
        const bool charKey = k <= Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter ||
                             k == Qt::Key_Backspace;
        if (text.size() == 1 && charKey) {
            char16_t key = text.at(0).unicode();
            if (OnKeyPress) OnKeyPress(key);
            e->accept();
        } else {
            e->ignore();
        }
        return;
    }
    }
    e->accept();
    // The page keys move the view with the cell, so it stays where it was on screen.
    if (top != d->TopRow)
        d->TopRow = static_cast<int>(std::clamp<std::int64_t>(top, d->FixedRows, MaxTopRow()));
    const int c = static_cast<int>(std::clamp<std::int64_t>(col, 0, d->ColCount - 1));
    if (MoveTo(c, ClampRow(row), shift) && OnClick) OnClick();
}

void StringGrid::wheelEvent(QWheelEvent *e) {
    e->accept();
    d->WheelRest += e->angleDelta().y();
    const int notches = d->WheelRest / QWheelEvent::DefaultDeltasPerStep;
    if (notches == 0) return;
    d->WheelRest -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (MoveTo(d->Col, ClampRow(std::int64_t{d->Row} - notches), false) && OnClick) OnClick();
}

// ---- mouse ----

void StringGrid::mousePressEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton) {
        // The right button is the context menu's, through contextMenuPolicy.
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    const QPoint p = e->position().toPoint();
    // Asked before the cell, because the zone around a line overlaps the header cells on both
    // sides and would otherwise count as a header press.
    const int split = SplitterAt(p);
    if (split >= 0) {
        d->Mode = State::Drag::Size;
        d->SizingCol = split;
        // Keep the line where it was grabbed relative to the mouse.
        d->SizingGrab = ColLeft(split) + d->Width(split) - p.x();
        return;
    }
    int col, row;
    if (!MouseToCell(p, col, row)) return;
    if (row < d->FixedRows) {
        // Only remembered here; the release decides whether it was a click. The current cell does
        // not move.
        d->HeaderPressCol = col;
        return;
    }
    d->Mode = State::Drag::Select;
    MoveTo(col, row, e->modifiers() & Qt::ShiftModifier);
}

void StringGrid::mouseMoveEvent(QMouseEvent *e) {
    const QPoint p = e->position().toPoint();
    if (d->Mode == State::Drag::Size) {
        SetColWidth(d->SizingCol, p.x() + d->SizingGrab - ColLeft(d->SizingCol));
        return;
    }
    if (d->Mode == State::Drag::Select) {
        // Past an edge of the view the selection goes one cell beyond what
        // is shown, which scrolls the view along.
        const int fixedHeight = d->FixedRows * kRowPitch;
        std::int64_t row;
        if (p.y() < fixedHeight)
            row = std::int64_t{d->TopRow} - 1;
        else if (p.y() >= viewport()->height())
            row = std::int64_t{d->TopRow} + FitRows();
        else
            row = std::int64_t{d->TopRow} + (p.y() - fixedHeight) / kRowPitch;
        int col;
        if (p.x() < 0)
            col = d->LeftCol - 1;
        else if (p.x() >= viewport()->width())
            col = ColAt(viewport()->width() - 1) + 1;
        else
            col = ColAt(p.x());
        const int c = std::clamp(col, 0, d->ColCount - 1);
        const int r = ClampRow(row);
        if (c != d->Col || r != d->Row) MoveTo(c, r, true);
        return;
    }
    if (SplitterAt(p) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
}

void StringGrid::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(e);
        return;
    }
    // The drag is ended before OnClick runs, so a handler that comes back into the grid finds no
    // drag in progress. A select drag clicks once, even if the cell did not change; a resize does
    // not click.
    const State::Drag mode = d->Mode;
    d->Mode = State::Drag::None;
    if (mode == State::Drag::Select && OnClick) OnClick();
    // A header click is a press and a release on the same header cell.
    const int pressed = std::exchange(d->HeaderPressCol, -1);
    int col, row;
    if (pressed >= 0 && MouseToCell(e->position().toPoint(), col, row) && row < d->FixedRows &&
        col == pressed && OnHeaderClick)
        OnHeaderClick(col);
}

void StringGrid::focusInEvent(QFocusEvent *e) {
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update(); // the focus rectangle
}

void StringGrid::focusOutEvent(QFocusEvent *e) {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}
