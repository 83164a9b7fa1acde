// The window's end of a table pass: rows go into the open table while the
// memory allows, the grid repaints the rows it shows, and the progress window
// follows while one is set.
#pragma once

#include "grid/StringGrid.h"
#include "model/OpenTable.h"
#include "table/TablePass.h"
#include "window/CellGuard.h"
#include "window/PassProgress.h"

#include <new>

class GridSink : public PassSink {
  public:
    GridSink(OpenTable &table, StringGrid &grid) : FTable(table), FGrid(grid), FGuard(table) {}

    void SetProgress(PassProgress *progress) { FProgress = progress; }

    bool Put(std::int32_t r, int firstCol, const RecordRow &row) override {
        if (!FGuard.Fits(r, firstCol, row)) return false;
        try {
            FTable.Cells().SetRun(r, firstCol, row.Text(), row.Ends(), row.Count());
        } catch (const std::bad_alloc &) {
            // Refused all the same, by a limit the guard could not see.
            return false;
        }
        return true;
    }
    void Step(std::int32_t r, const RowMarks &marks) override {
        FTable.SetRowMarks(r, marks.Deleted, marks.Nulls);
        FTable.RowWritten(r);
        // Under an order a stored row may show anywhere.
        FGrid.RowChanged(FTable.HasRowOrder() ? -1 : r);
        if (FProgress) FProgress->Step(r);
    }

  private:
    OpenTable &FTable;
    StringGrid &FGrid;
    CellGuard FGuard;
    PassProgress *FProgress = nullptr;
};
