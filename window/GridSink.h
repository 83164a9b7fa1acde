// The window's end of a table pass: rows go into the grid while the memory
// allows, the progress window follows, and the last row written is kept.
#pragma once

#include "grid/StringGrid.h"
#include "table/TablePass.h"
#include "window/CellGuard.h"
#include "window/PassProgress.h"

#include <algorithm>
#include <memory>
#include <new>

class GridSink : public PassSink {
  public:
    // A pass run at once, under its own progress window.
    GridSink(StringGrid &grid, int &lastDataRow, std::int64_t count) : GridSink(grid, lastDataRow) {
        FOwnProgress = std::make_unique<PassProgress>(count);
        FProgress = FOwnProgress.get();
    }
    // A pass taken in steps: progress shown only while one is set.
    GridSink(StringGrid &grid, int &lastDataRow)
        : FGrid(grid), FGuard(grid), FLastDataRow(lastDataRow) {}

    void SetProgress(PassProgress *progress) { FProgress = progress; }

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
        if (FProgress) FProgress->Step(r);
    }

  private:
    StringGrid &FGrid;
    CellGuard FGuard;
    int &FLastDataRow;
    std::unique_ptr<PassProgress> FOwnProgress;
    PassProgress *FProgress = nullptr;
};
