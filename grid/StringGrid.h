// A string grid on a scroll area: fixed header rows, cells writable at any
// index (also past the counts, where they are stored but never shown), a
// current cell with a selection anchor, and the events the window relies on.
// It scrolls by rows and columns and paints only what is on screen, so its
// cost grows with the cells written, never with RowCount.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QRect>

#include "text/CodePage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class QPainter;
class CellSource;

// A cell rectangle in viewport coordinates; Right and Bottom are exclusive.
struct TRect {
    int Left, Top, Right, Bottom;
};

// The selection: whole cells, inclusive, Left <= Right and Top <= Bottom.
struct TGridRect {
    int Left, Top, Right, Bottom;
};

// What OnDrawCell draws with: the painter, and the brush and font colours the
// grid chose for the cell. Text is bytes of the grid's code page.
class GridCanvas {
  public:
    explicit GridCanvas(QPainter &p, CodePage page = CodePage::Win1251)
        : FPainter(p), FPage(page) {}
    QColor BrushColor;
    QColor FontColor;
    int TextWidth(std::string_view s) const;
    void FillRect(const TRect &r);
    // Fills r with the brush, then draws s with its top-left at (x, y), clipped to r.
    void TextRect(const TRect &r, int x, int y, std::string_view s);
    // The same, but a text that runs past the cell shows "…" where it is cut:
    // at its end, or with fromRight at its start, the text then ending at the
    // cell's right edge as in a number column (its field name).
    void TextRectCut(const TRect &r, int x, int y, std::string_view s, bool fromRight);
    // A number: drawn at x when it fits the cell; else without the blanks a
    // numeric field pads it with, right-aligned as in a number column; and when
    // even that is too wide, as "#" across the cell, as spreadsheets show it,
    // since any part of a number would read as another number.
    void NumberRect(const TRect &r, int x, int y, std::string_view s);
    QPainter &Painter() { return FPainter; }
    CodePage Page() const { return FPage; }

  private:
    void DrawText(const TRect &r, int x, int y, const QString &text);
    QPainter &FPainter;
    CodePage FPage;
};

// Whether text this many pixels wide, drawn at the grid's text margin, runs
// past the right edge of a cell this wide.
bool TextIsCut(int textWidth, int cellWidth);
// A number's text without the blanks on either side that pad a numeric field.
std::string_view NumberText(std::string_view s);

class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit StringGrid(QWidget *parent = nullptr);
    ~StringGrid() override;

    int ColCount() const;
    void SetColCount(int n); // below 1 gives 1
    int RowCount() const;
    // Below 1 gives 1; below FixedRows lowers FixedRows to n. With no rows
    // below the fixed ones the current row is the one after them, never shown.
    void SetRowCount(int n);
    int FixedRows() const;
    void SetFixedRows(int n);
    int DefaultRowHeight() const; // 20
    int DefaultColWidth() const;  // 64
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);

    // What the grid shows: a source of cells set from outside (the open
    // table), or without one the grid's own cells, written with SetCell.
    // Rows are shown rows; the source outlives the grid or is unset first.
    void SetSource(const CellSource *source);
    const CellSource &Source() const { return *FSource; }
    // A row of the source changed (-1: rows anywhere); repainted when on screen.
    void RowChanged(int row);

    // Cells hold 8-bit strings; any col, row >= 0 is accepted. The view stays
    // valid until the next write to the cells.
    std::string_view Cell(int col, int row) const;
    // Cells 0..cols-1 of a row laid end to end, with the end of each cell in
    // text, for scans over many cells; false when the row must be read by Cell.
    bool RowText(int row, int cols, std::string_view &text, std::uint32_t *ends) const;
    // A row's deleted mark and a cell's NULL mark, as the source has them.
    bool RowDeleted(int row) const;
    bool CellNull(int col, int row) const;
    // The code page the cells' bytes are read in for painting, tooltips and
    // fitting: the source's.
    CodePage TextPage() const;

    // The grid's own cells, shown while no source is set: written here, in
    // Windows-1251 until SetTextPage says otherwise.
    void SetCell(int col, int row, std::string_view text);
    // Every one of its own cells gone, as in a new grid; the counts stay.
    void ClearCells();
    void SetTextPage(CodePage page);
    // Whether a column of its own cells holds numbers: they stand at the
    // right, show whole or as "#", and the tooltip of one too wide to show
    // holds it whole.
    std::function<bool(int col)> NumberColumn;

    // A small arrow in the last header row of a column: up for ascending
    // (direction > 0), down for descending (< 0); none for 0 or col < 0.
    void SetSortMark(int col, int direction);
    int SortMarkCol() const;
    int SortMarkDirection() const;

    // The current (focused) cell. Setting a new value moves the focus like any
    // other move: the selection shrinks to the cell, it is scrolled into view
    // and OnClick is raised. Setting the same value does nothing.
    int Col() const;
    void SetCol(int col);
    int Row() const;
    void SetRow(int row);
    TGridRect Selection() const;
    // Selects every cell below the fixed rows at once, whatever RowCount. The
    // current cell stays where it is, so OnClick is not raised; the next move
    // ends the whole selection and spans from the current cell again.
    void SelectAll();

    int TopRow() const;                     // first data row shown below the fixed rows
    int LeftCol() const;                    // first column shown
    int LeftShift() const;                  // its pixels scrolled out at the left
    int VisibleRowCount() const;            // data rows that fit wholly in the view
    TRect CellRect(int col, int row) const; // empty (all 0) when not on screen
    // The cell under a viewport point; false when there is none.
    bool MouseToCell(const QPoint &p, int &col, int &row) const;

    // The cell's text, as painted, when its column is too narrow to show it
    // whole; empty when it fits. Past 1,000 characters it ends in "…". In a
    // number column's data rows it is the number (NumberText), which shows
    // whole or not at all.
    QString CutCellText(int col, int row) const;
    // The plain text the tooltip over a viewport point shows: CellToolTip's
    // when set, else CutCellText's; empty for none.
    QString ToolTipAt(const QPoint &p) const;
    // The width that shows a column's text whole: the widest of its header
    // cells, the rows in view and up to 10,000 rows around them. A double
    // click on the column's right line in the header sets it.
    int FitColWidth(int col) const;

    std::function<void()> OnClick;
    // A click (press and release) on a cell of the header rows, outside the
    // lines that size the columns.
    std::function<void(int ACol)> OnHeaderClick;
    // Painting a cell by hand instead of by the source's marks: called after
    // a plain fill and text of the cell.
    std::function<void(int ACol, int ARow, const TRect &Rect, GridCanvas &Canvas)> OnDrawCell;
    // Set when OnDrawCell always paints the whole cell: the default fill and
    // text beneath would only be painted over, so they are left out.
    bool OnDrawCellCoversCell = false;
    std::function<void(char16_t &Key)> OnKeyPress;
    // Decides the tooltip's plain text for a cell instead of CutCellText.
    std::function<QString(int col, int row)> CellToolTip;

  protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

  private:
    bool RowOnScreen(int row) const;
    int FitRows() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    // The view with the last column's right line at the right edge.
    void EndView(int &col, int &shift) const;
    void ClampLeft();
    int ColAt(int x) const;
    int ColLeft(int col) const;
    int SplitterAt(const QPoint &p) const;
    bool MoveTo(int col, int row, bool extend);
    int ClampRow(std::int64_t row) const;
    void ClampPositions();
    void ScrollIntoView();
    void UpdateScrollBars();
    void PaintCell(QPainter &p, int col, int row, const QRect &r, bool header);
    // A cell as its source's marks have it painted.
    void PaintMarkedCell(GridCanvas &canvas, int col, int row, const TRect &r, bool selected);
    void PaintSortMark(QPainter &p, const QRect &r) const;

    class OwnCells;
    struct State;
    std::unique_ptr<State> d;
    std::unique_ptr<OwnCells> FOwn;
    const CellSource *FSource;
};
