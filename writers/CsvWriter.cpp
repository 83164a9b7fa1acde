/*
 * Writes an export table as one CSV file. Begin works out a form for each column and writes the
 * header line, Write or separate converters turn batches into lines, and Finish commits the file.
 * The forms and mark flags run parallel to the table's columns and are shared by reference with
 * the converters, so Begin must come first and the writer must outlive its converters.
 * WriteConverted writes batches in the order it is handed them, so keeping that order is up to the
 * caller.
 */
#include "writers/CsvWriter.h"

#include "model/TableColumn.h"
#include "writers/CsvRows.h"

namespace {

bool MemoType(char type) {
    return type == 'M' || type == 'G' || type == 'P' || type == 'W';
}
} // namespace

// A column of any kind but Text is viewed as a typed value; a memo type counts as a memo just when
// its kind is Text, so the two flags are never both set.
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

namespace {

// The rows as CSV lines; the writer's forms are read, never changed, so that
// converters on several threads share them.
class CsvLines : public BatchConverter {
  public:
    CsvLines(const CsvFields &fields, const std::vector<CsvForm> &forms,
             const std::vector<bool> &marks, CsvSeparators separators)
        : FFields(fields), FForms(forms), FMarks(marks), FSeparators(separators) {}
    void Convert(const ExportBatch &rows, std::string &out) override;

  private:
    const CsvFields &FFields;
    const std::vector<CsvForm> &FForms;
    const std::vector<bool> &FMarks;
    CsvSeparators FSeparators;
    std::string FScratch;
};

void CsvLines::Convert(const ExportBatch &rows, std::string &out) {
    const int cols = rows.Columns();
    for (int r = 0; r < rows.Rows(); ++r) {
        const std::size_t rowStart = out.size();
        for (int c = 0; c < cols; ++c) {
            if (c > 0) out.push_back(',');
            const auto at = static_cast<std::size_t>(c);
            // The marks' column takes nothing from Cell or the forms: a deleted row gets the mark,
            // any other row an empty field.
            if (FMarks[at]) {
                if (rows.Deleted(r)) out.append(kCsvDeletedMark);
                continue;
            }
            // The result may view FScratch, so it is appended before the next cell reuses it.
            FFields.Append(MachineCell(FForms[at], rows.Cell(r, c), FSeparators, FScratch), out);
        }
        CsvFields::EndRow(out, rowStart);
    }
}

} // namespace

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
    if (FBom) FOut = "\xEF\xBB\xBF";
    // Taken after the byte order mark, so that EndRow judges the names alone and not those three
    // bytes.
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
    FFile->Write(FOut);
}

void CsvWriter::Write(const ExportBatch &rows) {
    if (!FRows) FRows = NewConverter();
    FRows->Convert(rows, FOut);
    WriteConverted(FOut);
}

std::unique_ptr<BatchConverter> CsvWriter::NewConverter() const {
    return std::make_unique<CsvLines>(*FFields, FForms, FMarks, FSeparators);
}

void CsvWriter::WriteConverted(std::string &bytes) {
    FFile->Write(bytes);
}

void CsvWriter::Finish() {
    FFile->Commit();
}
