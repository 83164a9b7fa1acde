/*
 * Writes the shown rows as CSV through a callback that takes blocks of text. CsvColumnsOf first
 * settles how each column is written and which columns hold rounded doubles; WriteCsvRows then
 * takes each cell as shown, puts the whole double in its place where there is one, brings it to
 * machine form and lets CsvFields quote and convert it. The column list must come from the same
 * table, as both are walked by the same index.
 */
#include "writers/CsvRows.h"

#include <optional>
#include <string>

namespace {

// Rows go to the file in blocks of about this size.
constexpr std::size_t kBlock = std::size_t{1} << 20;

} // namespace

std::string_view MarkColumnName(const std::vector<std::string_view> &names) {
    constexpr std::string_view kName = "DELETED";
    for (const std::string_view name : names)
        if (CutTrailingBlanks(name) == kName) return "_DELETED";
    return kName;
}

CsvForm CsvFormOf(const TableColumn &c) {
    const SortKind kind = c.SortsAs();
    // Text shown as stored is only trimmed later; other numbers are read with the user's
    // separators, so that 1.234,50 becomes 1234.50 where the decimal is a comma and the group a
    // full stop.
    const bool stored = c.ShownKind() == ValueKind::Text && !c.AsNumber;
    return kind == SortKind::Date     ? CsvForm::Date
           : kind == SortKind::Number ? stored ? CsvForm::StoredNumber : CsvForm::Number
                                      : CsvForm::Text;
}

bool RoundedDoubles(const TableColumn &c) {
    return c.ShownKind() == ValueKind::Double && !c.AsNumber && !c.AsMemo;
}

CsvColumns CsvColumnsOf(const OpenTable &table) {
    CsvColumns out;
    const std::vector<TableColumn> &columns = table.Columns();
    out.DoubleAt.assign(columns.size(), -1);
    for (std::size_t col = 0; col < columns.size(); ++col) {
        const TableColumn &c = columns[col];
        if (RoundedDoubles(c)) {
            // For a text column and two rounded doubles, DoubleAt is -1, 0, 1 and DoubleFields is
            // 1, 2.
            out.DoubleAt[col] = static_cast<int>(out.DoubleFields.size());
            out.DoubleFields.push_back(static_cast<int>(col));
        }
        out.Forms.push_back(CsvFormOf(c));
    }
    return out;
}

bool WriteCsvRows(const OpenTable &table, const CsvColumns &columns, const ExactDoubles *doubles,
                  CsvRowsOptions options, const std::function<void(std::string_view)> &write,
                  JobProgress &progress) {
    const auto cols = static_cast<int>(columns.Forms.size());
    const int rows = table.ShownRecordRows();
    const CsvFields fields(table.Page());
    const NumberFormat &numbers = table.Numbers();
    const CsvSeparators separators{numbers.DecimalSeparator, numbers.ThousandSeparator};
    // A cell's machine form may lie in scratch, which the next cell overwrites, so it is appended
    // to the block at once.
    std::string block, scratch;
    // The block is measured only after a whole row; the spare quarter takes that overshoot.
    block.reserve(kBlock + kBlock / 4);
    if (options.Bom) block = "\xEF\xBB\xBF";
    std::vector<std::uint32_t> ends(static_cast<std::size_t>(cols));
    const CsvForm *forms = columns.Forms.data();
    // Where each column's doubles are read whole, if they are.
    const int *doubleAt = doubles ? columns.DoubleAt.data() : nullptr;
    for (int row = 0; row <= rows; ++row) {
        const std::size_t rowStart = block.size();
        if (options.DeletedMarks) {
            if (row == 0) {
                std::vector<std::string_view> names;
                for (int col = 0; col < cols; ++col)
                    names.push_back(table.Cell(col, 0));
                block.append(MarkColumnName(names));
            } else if (table.RowDeleted(row)) {
                block.append(kCsvDeletedMark);
            }
            if (cols > 0) block.push_back(',');
        }
        std::string_view text;
        const bool packed = table.RowText(row, cols, text, ends.data());
        for (int col = 0; col < cols; ++col) {
            if (col > 0) block.push_back(',');
            const auto c = static_cast<std::size_t>(col);
            // ends[c] is where cell c stops in the packed text: with ends 3 and 8, cell 1 is the 5
            // bytes from 3.
            const std::size_t from = col > 0 ? ends[c - 1] : 0;
            std::string_view cell =
                packed ? text.substr(from, ends[c] - from) : table.Cell(col, row);
            // Doubles are looked up by stored row, since the shown order may differ; with no whole
            // text the cell stays as shown.
            if (row > 0 && doubleAt && doubleAt[c] >= 0)
                if (const std::optional<std::string_view> whole =
                        doubles->Text(static_cast<std::size_t>(doubleAt[c]), table.StoredRow(row)))
                    cell = *whole;
            // The field names are text in every column.
            fields.Append(row == 0 ? cell : MachineCell(forms[c], cell, separators, scratch),
                          block);
        }
        // rowStart lets EndRow see a row that added nothing, such as one empty cell, and write ""
        // instead of a blank line.
        CsvFields::EndRow(block, rowStart);
        if (block.size() >= kBlock) {
            write(block);
            block.clear();
        }
        // On a stop, rows still in the block are not written.
        if (!progress.Going(row)) return false;
    }
    write(block);
    return true;
}
