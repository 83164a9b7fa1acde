// A table pass's rows into the open table: each row's cells while the memory
// allows, its marks, and the rows read so far.
#pragma once

#include "model/CellGuard.h"
#include "model/OpenTable.h"
#include "table/TablePass.h"

#include <new>

class TableSink : public PassSink {
  public:
    explicit TableSink(OpenTable &table) : FTable(table), FGuard(table) {}

    // Straight into the store: this is the load's inner loop.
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
    }

  protected:
    OpenTable &FTable;

  private:
    CellGuard FGuard;
};
