// What a view of cells reads to paint them: the text of a shown cell, and
// what decides how it is drawn. The open table gives it to the grid; the grid
// keeps a source of its own for cells written into it directly.
#pragma once

#include "text/CodePage.h"

#include <cstdint>
#include <string_view>

class CellSource {
  public:
    virtual ~CellSource() = default;

    // Rows are shown rows: row 0 the field names, then the data rows in the
    // order shown. Any col, row >= 0 is accepted; a cell never written reads
    // empty. A view stays valid until the next write to the cells.
    virtual std::string_view Cell(int col, int row) const = 0;
    // Cells 0..cols-1 of a shown row laid end to end, with the end of each in
    // `ends`, for scans over many cells; false when the row must be read by Cell.
    virtual bool RowText(int row, int cols, std::string_view &text, std::uint32_t *ends) const = 0;
    // Whether a column's data cells are numbers: they stand at the right, and
    // show whole or as "#".
    virtual bool NumberColumn(int col) const = 0;
    // The row's record carries a deletion mark.
    virtual bool RowDeleted(int row) const = 0;
    // The cell holds a NULL, which reads empty but paints as one.
    virtual bool CellNull(int col, int row) const = 0;
    // The code page the cells' bytes are written in.
    virtual CodePage Page() const = 0;
};
