/*
 * Ties the cell store, the columns and the row order together. Reads by shown row go through
 * FOrder to the stored row first, while marks are written by stored row directly. Changing the
 * order also sets FShownRows, because RowOrder needs that count to tell how far its tail reaches.
 */
#include "model/OpenTable.h"

#include "text/NumberText.h"

#include <algorithm>
#include <climits>
#include <utility>

OpenTable::OpenTable() : FCells(std::make_unique<CellStore>()) {}

OpenTable::~OpenTable() = default;

void OpenTable::ClearCells() {
    FCells = std::make_unique<CellStore>();
}

void OpenTable::SetRowMarks(int storedRow, bool deleted, std::span<const std::uint64_t> nulls) {
    RowFlags &flags = FCells->Flags();
    flags.SetDeleted(storedRow, deleted);
    flags.SetNulls(storedRow, nulls);
}

bool OpenTable::NumberColumn(int col) const {
    const TableColumn *column = Column(col);
    return column && column->HoldsNumbers();
}

bool OpenTable::CellNull(int col, int row) const {
    // Row 0 holds the field names and has no NULL marks.
    return FHoldsNulls && Column(col) && row > 0 && FCells->Flags().Null(col, FOrder.Stored(row));
}

const TableColumn *OpenTable::Column(int col) const {
    return col >= 0 && static_cast<std::size_t>(col) < FColumns.size() ? &FColumns[col] : nullptr;
}

TableColumn *OpenTable::Column(int col) {
    return col >= 0 && static_cast<std::size_t>(col) < FColumns.size() ? &FColumns[col] : nullptr;
}

int OpenTable::ShownRecordRows() const {
    if (FOrder.Ordered()) return static_cast<int>(FOrder.Listed());
    return std::max(0, std::min(FShownRows, FRowsRead));
}

void OpenTable::SetRowOrder(std::vector<std::uint32_t> rows, int tailFrom, int tailCount) {
    // Counted before the move below empties rows.
    const std::int64_t count = static_cast<std::int64_t>(rows.size()) + tailCount;
    FOrder.Set(std::move(rows), tailFrom);
    // The cap leaves room for the row after the last one to fit an int.
    FShownRows = static_cast<int>(std::min<std::int64_t>(count, INT32_MAX - 1));
}

void OpenTable::ShareRowOrder(std::shared_ptr<const std::vector<std::uint32_t>> rows) {
    const auto count = static_cast<std::int64_t>(rows->size());
    // The count set below equals the list's length, so no tail row is shown and -1 is never used
    // as one.
    FOrder.Share(std::move(rows), -1);
    FShownRows = static_cast<int>(std::min<std::int64_t>(count, INT32_MAX - 1));
}

void OpenTable::ClearRowOrder(int rows) {
    FOrder.Clear();
    FShownRows = rows;
}
