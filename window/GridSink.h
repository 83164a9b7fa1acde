// The window's end of a table pass: rows go into the grid while the memory
// allows, the progress window follows, and the last row written is kept.
#pragma once

#include "grid/StringGrid.h"
#include "table/TablePass.h"
#include "window/CellGuard.h"
#include "window/PassProgress.h"

#include <algorithm>
#include <new>

class GridSink : public PassSink {
  public:
    GridSink(StringGrid &grid, int &lastDataRow, std::int64_t count)
        : FGrid(grid), FGuard(grid), FLastDataRow(lastDataRow), FProgress(count) {}

    bool Put(std::int32_t r, int firstCol, const RecordRow &row) override {
        if (!FGuard.Fits(r, firstCol, row)) return false;
        try {
            FGrid.SetRowCells(r, firstCol, row.Text(), row.Ends(), row.Count());
        } catch (const std::bad_alloc &) {
            // Refused all the same, by a limit the guard could not see.
            return false;
        }
        return true;
    }
    void Step(std::int32_t r, const RowMarks &marks) override {
        FGrid.SetRowMarks(r, marks.Deleted, marks.Nulls);
        FLastDataRow = std::max(FLastDataRow, r);
        FProgress.Step(r);
    }

  private:
    StringGrid &FGrid;
    CellGuard FGuard;
    int &FLastDataRow;
    PassProgress FProgress;
};
