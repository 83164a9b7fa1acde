// Keeps a pass over the table within the memory the machine can give: the
// next record goes into the open table only while the cells stay under the limit
// taken at the start of the pass.
#pragma once

#include "cells/MemoryBudget.h"
#include "model/OpenTable.h"
#include "table/RecordRow.h"

#include <vector>

class CellGuard {
  public:
    explicit CellGuard(const OpenTable &table)
        : FTable(table), FLimit(CellLimit(ReadMemorySources(), table.CellBytes())) {}

    // Whether cells firstCol.. of row r can take the row's text: while the
    // cells have room for it, or when it is no longer than what they hold
    // now (a refresh rewriting rows of the same length needs nothing more).
    bool Fits(int r, int firstCol, const RecordRow &row) {
        const std::uint64_t cost =
            row.Text().size() + 4u * static_cast<unsigned>(row.Count()) + 16u;
        // Far from the limit the cells are not even asked: half the room
        // left at the last look is spent first.
        if (cost < FSlack) {
            FSlack -= cost;
            return true;
        }
        const std::uint64_t now = FTable.CellBytes();
        if (now + cost <= FLimit) {
            FSlack = (FLimit - now - cost) / 2;
            return true;
        }
        FSlack = 0;
        const int cols = firstCol + row.Count();
        FEnds.resize(static_cast<std::size_t>(cols));
        std::string_view held;
        if (!FTable.StoredRowText(r, cols, held, FEnds.data())) return false;
        const std::uint32_t from = firstCol > 0 ? FEnds[firstCol - 1] : 0;
        return row.Text().size() <= FEnds[cols - 1] - from;
    }

  private:
    const OpenTable &FTable;
    std::uint64_t FLimit;
    std::uint64_t FSlack = 0;
    std::vector<std::uint32_t> FEnds;
};
