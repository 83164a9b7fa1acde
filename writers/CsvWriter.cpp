#include "writers/CsvWriter.h"

#include "model/TableColumn.h"
#include "writers/CsvRows.h"

namespace {
// Rows go to the file in blocks of about this size.
constexpr std::size_t kBlock = std::size_t{1} << 20;

bool MemoType(char type) {
    return type == 'M' || type == 'G' || type == 'P' || type == 'W';
}
} // namespace

TableColumn ShownColumnOf(const ExportColumn &column) {
    TableColumn c;
    c.FieldSize = column.Size;
    c.FieldType = column.Type;
    c.Kind = column.Kind;
    c.AsValue = column.Kind != ValueKind::Text;
    // A memo field's cells hold its text, not its block number.
    c.AsMemo = MemoType(column.Type) && column.Kind == ValueKind::Text;
    return c;
}

CsvWriter::CsvWriter(const std::string &target, bool bom) : FTarget(target), FBom(bom) {}

void CsvWriter::Begin(const ExportTable &table) {
    FFile = std::make_unique<SafeOutput>(FTarget);
    FFields.emplace(table.Page);
    FSeparators = {table.Numbers.DecimalSeparator, table.Numbers.ThousandSeparator};
    std::vector<std::string_view> names;
    for (const ExportColumn &c : table.Columns) {
        FForms.push_back(c.DeletionMarks ? CsvForm::Text : CsvFormOf(ShownColumnOf(c)));
        FMarks.push_back(c.DeletionMarks);
        if (!c.DeletionMarks) names.push_back(c.Name);
    }
    FOut.reserve(kBlock + kBlock / 4);
    if (FBom) FOut = "\xEF\xBB\xBF";
    const std::size_t rowStart = FOut.size();
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
        if (c > 0) FOut.push_back(',');
        // The marks' column is named as the window's save names it.
        if (FMarks[c])
            FOut.append(MarkColumnName(names));
        else
            FFields->Append(table.Columns[c].Name, FOut);
    }
    CsvFields::EndRow(FOut, rowStart);
}

void CsvWriter::Write(const ExportBatch &rows) {
    const int cols = rows.Columns();
    for (int r = 0; r < rows.Rows(); ++r) {
        const std::size_t rowStart = FOut.size();
        for (int c = 0; c < cols; ++c) {
            if (c > 0) FOut.push_back(',');
            const auto at = static_cast<std::size_t>(c);
            if (FMarks[at]) {
                if (rows.Deleted(r)) FOut.append(kCsvDeletedMark);
                continue;
            }
            FFields->Append(MachineCell(FForms[at], rows.Cell(r, c), FSeparators, FScratch), FOut);
        }
        CsvFields::EndRow(FOut, rowStart);
        if (FOut.size() >= kBlock) FFile->Write(FOut);
    }
}

void CsvWriter::Finish() {
    FFile->Write(FOut);
    FFile->Commit();
}
