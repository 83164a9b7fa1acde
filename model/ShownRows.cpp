#include "model/ShownRows.h"

#include "model/Search.h"
#include "sort/RowSort.h"

#include <algorithm>
#include <utility>
#include <vector>

bool OrderRows(OpenTable &table, JobProgress &progress) {
    const RowView &view = table.View();
    if (view.SortDirection == 0 && !view.RowsHidden()) {
        if (table.HasRowOrder()) table.ClearRowOrder(table.RecordRows());
        return true;
    }
    // The records read; a header that claims more leaves empty rows past them.
    const int last = std::max(0, std::min(table.RecordRows(), table.RowsRead()));
    std::vector<std::uint32_t> rows;
    if (view.Filtering()) {
        if (!CollectRowsWith(table, view.FilterQuery, last, rows, progress)) return false;
    } else {
        rows.reserve(static_cast<std::size_t>(last));
        for (int r = 1; r <= last; ++r)
            rows.push_back(static_cast<std::uint32_t>(r));
    }
    if (view.HideDeleted)
        std::erase_if(rows,
                      [&](std::uint32_t r) { return table.StoredRowDeleted(static_cast<int>(r)); });
    if (view.SortDirection != 0) {
        const auto count = static_cast<std::int64_t>(rows.size());
        progress.Begin(JobProgress::Job::Sort, count);
        const TableColumn *column = table.Column(view.SortCol);
        const NumberFormat &numbers = table.Numbers();
        const int col = view.SortCol;
        const CellStore &cells = table.Cells();
        if (!SortRows(
                rows, column ? column->SortsAs() : SortKind::Text, table.Page(),
                view.SortDirection < 0,
                SortSeparators{numbers.DecimalSeparator, numbers.ThousandSeparator},
                [&cells, col](std::uint32_t r) { return cells.Get(col, static_cast<int>(r)); },
                [&](int permille) { return progress.At(count * permille / 1000); }))
            return false;
    }
    const int tail = view.Filtering() ? 0 : table.RecordRows() - last;
    // With nothing to show the names stand alone.
    table.SetRowOrder(std::move(rows), tail > 0 ? last + 1 : -1, tail);
    return true;
}
