// The open table, apart from any window: the cells of every record read, the
// columns and their views, the page the cells are written in, the counts of
// rows, each row's and cell's marks, and the rows shown (the sort, the
// filter, the hiding of deleted records, and the order they make). Rows are
// stored rows where the name says so and shown rows everywhere else; row 0
// holds the field names in both.
#pragma once

#include "cells/CellSource.h"
#include "cells/CellStore.h"
#include "model/RowOrder.h"
#include "model/TableColumn.h"
#include "text/CodePage.h"
#include "text/NumberFormat.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An index tag's order: the records it lists, in its key order (a tag with a
// FOR condition lists only the records it holds), and what it is called.
struct KeyedRows {
    std::string Tag, KeyExpression, ForExpression;
    // 1-based, as the tag stores them; shared with the tag as it was read,
    // which keeps them for its seeks, so that a million keys are held once.
    std::shared_ptr<const std::vector<std::uint32_t>> Records;
};

// What decides the rows shown: the index order they are drawn from (record
// order without one), the sort (direction 1 ascending, -1 descending, 0 no
// sort), the filter by the search text it was turned on or renewed with, and
// the hiding of deleted records.
struct RowView {
    std::shared_ptr<const KeyedRows> Keyed;
    int SortCol = -1;
    int SortDirection = 0;
    bool FilterOn = false;
    std::u16string FilterQuery;
    bool HideDeleted = false;
    bool Filtering() const { return FilterOn && !FilterQuery.empty(); }
    // The filter or the hiding leaves rows out.
    bool RowsHidden() const { return Filtering() || HideDeleted; }
    // The rows shown are not every record in record order.
    bool Reordered() const { return Keyed || SortDirection != 0 || RowsHidden(); }
};

class OpenTable final : public CellSource {
  public:
    OpenTable();
    ~OpenTable() override;
    OpenTable(const OpenTable &) = delete;
    OpenTable &operator=(const OpenTable &) = delete;

    // ---- cells, written by stored row ----
    // The store itself, for the pass that writes whole rows at once.
    CellStore &Cells() { return *FCells; }
    const CellStore &Cells() const { return *FCells; }
    void SetCell(int col, int storedRow, std::string_view text) {
        FCells->Set(col, storedRow, text);
    }
    // Every cell and mark gone, as in a new table; the rest stays.
    void ClearCells();
    std::size_t CellBytes() const { return FCells->BytesUsed(); }
    std::string_view StoredCell(int col, int storedRow) const {
        return FCells->Get(col, storedRow);
    }
    bool StoredRowText(int storedRow, int cols, std::string_view &text, std::uint32_t *ends) const {
        return FCells->RowText(storedRow, cols, text, ends);
    }
    void SetRowMarks(int storedRow, bool deleted, std::span<const std::uint64_t> nulls);
    bool StoredRowDeleted(int storedRow) const { return FCells->Flags().Deleted(storedRow); }
    // The rows carry NULL marks of their cells (a table that can hold NULLs).
    bool HoldsNulls() const { return FHoldsNulls; }
    void SetHoldsNulls(bool on) { FHoldsNulls = on; }

    // ---- what a view reads, by shown row ----
    std::string_view Cell(int col, int row) const override {
        return FCells->Get(col, FOrder.Stored(row));
    }
    bool RowText(int row, int cols, std::string_view &text, std::uint32_t *ends) const override {
        return FCells->RowText(FOrder.Stored(row), cols, text, ends);
    }
    bool NumberColumn(int col) const override;
    bool RowDeleted(int row) const override { return StoredRowDeleted(FOrder.Stored(row)); }
    bool CellNull(int col, int row) const override;
    CodePage Page() const override { return FPage; }
    void SetPage(CodePage page) { FPage = page; }

    // ---- columns ----
    std::vector<TableColumn> &Columns() { return FColumns; }
    const std::vector<TableColumn> &Columns() const { return FColumns; }
    // The column at col, or nullptr past the fields.
    const TableColumn *Column(int col) const;
    TableColumn *Column(int col);
    // The columns a row's cells are scanned over: the fields, at least one.
    int ColCount() const { return FColumns.empty() ? 1 : static_cast<int>(FColumns.size()); }

    // How the number cells are written: the number view's decimals
    // (NumberDigits), the digits a text carries and the separators, single
    // bytes of the cells' page. Sort and CSV read numbers back under it.
    const NumberFormat &Numbers() const { return FNumbers; }
    void SetNumbers(const NumberFormat &numbers) { FNumbers = numbers; }

    // ---- counts ----
    // The last stored row a pass has written so far (while it streams in,
    // the rows read).
    int RowsRead() const { return FRowsRead; }
    void RowWritten(int storedRow) { FRowsRead = storedRow > FRowsRead ? storedRow : FRowsRead; }
    void ForgetRowsRead() { FRowsRead = 0; }
    // The rows of records the header gives, fixed at the load.
    int RecordRows() const { return FRecordRows; }
    void SetRecordRows(int rows) { FRecordRows = rows; }
    // The data rows shown (without an order, those of the records read so
    // far or the header's count), and of them the rows that hold records read.
    int ShownRows() const { return FShownRows; }
    void ShowRows(int rows) { FShownRows = rows; }
    int ShownRecordRows() const;

    // ---- the rows shown ----
    RowView &View() { return FView; }
    const RowView &View() const { return FView; }
    bool HasRowOrder() const { return FOrder.Ordered(); }
    int StoredRow(int row) const { return FOrder.Stored(row); }
    int ShownRow(int storedRow) const { return FOrder.Shown(storedRow, FShownRows); }
    // Rows shown through an order: `rows`, then tailCount rows from tailFrom on.
    void SetRowOrder(std::vector<std::uint32_t> rows, int tailFrom, int tailCount);
    // Rows shown as `rows` lists them and no more, the list kept, not copied.
    void ShareRowOrder(std::shared_ptr<const std::vector<std::uint32_t>> rows);
    // Whether shown row 1 + i shows (*rows)[i]: a position in the list is its row.
    bool RowOrderShares(const std::vector<std::uint32_t> *rows) const {
        return FOrder.Shares(rows);
    }
    // Every stored row in its place again, `rows` of them shown.
    void ClearRowOrder(int rows);

  private:
    std::unique_ptr<CellStore> FCells;
    std::vector<TableColumn> FColumns;
    CodePage FPage = CodePage::Win1251;
    NumberFormat FNumbers;
    bool FHoldsNulls = false;
    int FRowsRead = 0;
    int FRecordRows = 0;
    int FShownRows = 0;
    RowView FView;
    RowOrder FOrder;
};
