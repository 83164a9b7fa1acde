#include "model/ShownRows.h"

#include "model/Search.h"
#include "sort/RowSort.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// The rows an order starts from among the records 1..last: an index's, in its
// key order (its record numbers past them left out, a record it holds twice
// kept twice, as the file gives it), or every record in record order; under
// the filter only those holding its text.
bool FirstRows(const OpenTable &table, int last, std::vector<std::uint32_t> &rows,
               JobProgress &progress) {
    const RowView &view = table.View();
    std::vector<std::uint32_t> hits;
    if (view.Filtering() && !CollectRowsWith(table, view.FilterQuery, last, hits, progress))
        return false;
    if (!view.Keyed || !view.Keyed->Records) {
        if (view.Filtering()) {
            rows = std::move(hits);
            return true;
        }
        rows.reserve(static_cast<std::size_t>(last));
        for (int r = 1; r <= last; ++r)
            rows.push_back(static_cast<std::uint32_t>(r));
        return true;
    }
    std::vector<bool> held;
    if (view.Filtering()) {
        held.assign(static_cast<std::size_t>(last) + 1, false);
        for (std::uint32_t r : hits)
            held[r] = true;
    }
    const auto top = static_cast<std::uint32_t>(last);
    const std::vector<std::uint32_t> &listed = *view.Keyed->Records;
    rows.reserve(std::min(listed.size(), static_cast<std::size_t>(last)));
    for (std::uint32_t r : listed)
        if (r >= 1 && r <= top && (held.empty() || held[r])) rows.push_back(r);
    return true;
}
} // namespace

bool OrderRows(OpenTable &table, JobProgress &progress) {
    const RowView &view = table.View();
    if (!view.Reordered()) {
        if (table.HasRowOrder()) table.ClearRowOrder(table.RecordRows());
        return true;
    }
    // The records read; a header that claims more leaves empty rows past them.
    const int last = std::max(0, std::min(table.RecordRows(), table.RowsRead()));
    // A tag's order shown as it lists it is the tag's own list: its keys are
    // not held twice.
    if (view.Keyed && view.Keyed->Records && !view.RowsHidden() && view.SortDirection == 0 &&
        std::all_of(
            view.Keyed->Records->begin(), view.Keyed->Records->end(),
            [last](std::uint32_t r) { return r >= 1 && r <= static_cast<std::uint32_t>(last); })) {
        table.ShareRowOrder(view.Keyed->Records);
        return true;
    }
    std::vector<std::uint32_t> rows;
    if (!FirstRows(table, last, rows, progress)) return false;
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
    // The empty rows past the file's end belong to no index and hold no text.
    const int tail = view.Filtering() || view.Keyed ? 0 : table.RecordRows() - last;
    // With nothing to show the names stand alone.
    table.SetRowOrder(std::move(rows), tail > 0 ? last + 1 : -1, tail);
    return true;
}
