// The window's end of a table pass: the rows go into the open table, the
// grid repaints those it shows, and the progress window follows while one is
// set.
#pragma once

#include "grid/StringGrid.h"
#include "model/TableSink.h"
#include "window/PassProgress.h"

class GridSink : public TableSink {
  public:
    GridSink(OpenTable &table, StringGrid &grid) : TableSink(table), FGrid(grid) {}

    void SetProgress(PassProgress *progress) { FProgress = progress; }

    void Step(std::int32_t r, const RowMarks &marks) override {
        TableSink::Step(r, marks);
        // Under an order a stored row may show anywhere.
        FGrid.RowChanged(FTable.HasRowOrder() ? -1 : r);
        if (FProgress) FProgress->Step(r);
    }

  private:
    StringGrid &FGrid;
    PassProgress *FProgress = nullptr;
};
