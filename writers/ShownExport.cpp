/*
 * Exports the rows of an open table as they are shown. ShownExportTable describes the columns,
 * joining what the open table knows with the field definitions read again from the file.
 * ExportShownRows takes that description, walks the rows and feeds a writer in batches, from Begin
 * through Write to Finish. When progress says to stop, it returns false without calling Finish, so
 * the writer is not told to complete its output.
 */
#include "writers/ShownExport.h"

#include "table/dbf1.h"
#include "writers/CsvRows.h"
#include "writers/TableExport.h"

#include <vector>

namespace {

// A batch goes once it holds this many rows or this much text.
constexpr int kBatchRows = 4096;
// Checked after a whole row is added, so a batch may pass this limit by its last row.
constexpr std::size_t kBatchBytes = std::size_t{8} << 20;

ExportColumn ColumnOf(const TableColumn &c, std::string_view header) {
    ExportColumn column;
    column.Name = std::string(header);
    column.Type = c.FieldType;
    column.Size = c.FieldSize;
    if (c.AsMemo) {
        // The memo's text, whatever the field holds its block number as.
        column.Kind = ValueKind::Text;
        // Replaces the field's own type letter copied above.
        column.Type = 'M';
    } else if (c.AsNumber) {
        // The number in the raw bytes: a double of eight, else a whole one.
        column.Kind = c.FieldSize == 8 ? ValueKind::Double : ValueKind::Int32;
    } else {
        column.Kind = c.ShownKind();
    }
    column.Binary = column.Kind == ValueKind::Varbinary;
    return column;
}

} // namespace

ExportTable ShownExportTable(const OpenTable &table, const std::string &path, bool deletedMarks) {
    ExportTable out;
    out.Name = ExportTableName(path);
    out.Page = table.Page();
    out.Numbers = table.Numbers();
    std::vector<std::string_view> headers;
    const std::vector<TableColumn> &columns = table.Columns();
    Tdbf dbf;
    dbf.FFileName = path;
    dbf.OpenShared();
    // The definitions read again supply the decimals below, so they must match the open table's
    // columns in count, type and size. The count comes first, so that the loop asks for no field
    // the file lacks.
    if (dbf.FFieldCount != static_cast<int>(columns.size()))
        throw ExportError("the fields of " + path + " are no longer those read");
    for (std::size_t col = 0; col < columns.size(); ++col) {
        TDbfField def;
        dbf.GetFieldDef(static_cast<int>(col), def);
        if (def.FieldType != columns[col].FieldType || def.Size != columns[col].FieldSize)
            throw ExportError("the fields of " + path + " are no longer those read");
        // Row 0 holds the column's header; records start at row 1.
        headers.push_back(table.Cell(static_cast<int>(col), 0));
        out.Columns.push_back(ColumnOf(columns[col], headers.back()));
        out.Columns.back().Decimals = def.Decimals;
    }
    if (deletedMarks) {
        ExportColumn mark;
        // Chosen after the loop because it takes all the other headers into account.
        mark.Name = std::string(MarkColumnName(headers));
        mark.Type = 'L';
        mark.Size = 1;
        mark.DeletionMarks = true;
        // The mark goes in front because ExportShownRows looks for it in the first column alone.
        out.Columns.insert(out.Columns.begin(), std::move(mark));
    }
    return out;
}

bool ExportShownRows(const OpenTable &table, const ExportTable &columns, RowWriter &writer,
                     JobProgress &progress) {
    const bool marks = !columns.Columns.empty() && columns.Columns.front().DeletionMarks;
    // Counts the table's own columns: six described columns with a mark leave five to read, while
    // the batch still takes six cells a row.
    const int cols = static_cast<int>(columns.Columns.size()) - (marks ? 1 : 0);
    const int rows = table.ShownRecordRows();
    ExportBatch batch(static_cast<int>(columns.Columns.size()));
    std::vector<std::uint32_t> ends(static_cast<std::size_t>(cols));
    writer.Begin(columns);
    for (int row = 1; row <= rows; ++row) {
        // Asked before the first row too, so that even a short save can be stopped.
        if (!progress.Going(row - 1)) return false;
        const bool deleted = table.RowDeleted(row);
        if (marks) batch.AddCell(deleted ? "T" : "F");
        std::string_view text;
        const bool packed = cols > 0 && table.RowText(row, cols, text, ends.data());
        for (int col = 0; col < cols; ++col) {
            const auto c = static_cast<std::size_t>(col);
            // Each entry of ends is where a cell stops in text. With ends of 3, 3 and 8, the cells
            // are bytes 0 to 2, an empty one, and bytes 3 to 7.
            const std::size_t from = col > 0 ? ends[c - 1] : 0;
            batch.AddCell(packed ? text.substr(from, ends[c] - from) : table.Cell(col, row),
                          table.CellNull(col, row));
        }
        batch.EndRow(deleted);
        if (batch.Rows() >= kBatchRows || batch.TextBytes() >= kBatchBytes) {
            writer.Write(batch);
            // The same batch is filled again, so a writer must be done with the rows when Write
            // returns.
            batch.Clear();
        }
    }
    // The remaining rows, fewer than a full batch. A table with no rows skips Write but still gets
    // Begin and Finish.
    if (batch.Rows() > 0) writer.Write(batch);
    writer.Finish();
    return true;
}
