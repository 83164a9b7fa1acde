#include "writers/TableExport.h"

#include "table/FieldKinds.h"
#include "table/MemoFile.h"
#include "table/TablePage.h"
#include "table/TablePass.h"
#include "table/dbf1.h"
#include "text/Lib1.h"
#include "text/MultiByte.h"
#include "writers/CellUtf8.h"

#include <filesystem>
#include <utility>

namespace {

bool MemoType(char type) {
    return type == 'M' || type == 'G' || type == 'P' || type == 'W';
}

// A field's name in the cells' page: converted as its cells are, so that a
// name in the DOS page reads as the letters it holds.
std::string NameInCells(const Tdbf &dbf, int i, CodePage page) {
    const std::string stored = dbf.FieldName(i);
    if (page == CodePage::DosCyrillic) return OemToWin(stored);
    if (const MultiByteDecoder *decoder = DecoderOf(page)) {
        std::string name;
        decoder->Append(stored, name);
        return name;
    }
    return stored;
}

// The file's base name, without its extension, as UTF-8.
std::string TableName(const std::string &path) {
    return CellUtf8(CodePage::Utf8).Text(std::filesystem::path(path).stem().string());
}

// The pass's rows gathered into batches for the writer: a row's cells are
// held until its marks come, then go into the batch with them.
class BatchSink : public PassSink {
  public:
    BatchSink(RowWriter &writer, int columns, const ExportSettings &settings)
        : FWriter(writer), FSettings(settings), FColumns(columns),
          FBatch(columns + (settings.Deleted == DeletedRows::Mark ? 1 : 0)) {}

    bool Put(std::int32_t, int, const RecordRow &row) override {
        if (FStopped) return false;
        const std::uint32_t *ends = row.Ends();
        const std::string_view text = row.Text();
        for (int k = 0; k < row.Count(); ++k) {
            const std::uint32_t from = k > 0 ? ends[k - 1] : 0;
            FText.append(text.substr(from, ends[k] - from));
            FEnds.push_back(FText.size());
        }
        return true;
    }

    void Step(std::int32_t, const RowMarks &marks) override {
        if (!(marks.Deleted && FSettings.Deleted == DeletedRows::Skip)) {
            if (FSettings.Deleted == DeletedRows::Mark) FBatch.AddCell(marks.Deleted ? "T" : "F");
            for (int c = 0; c < FColumns && static_cast<std::size_t>(c) < FEnds.size(); ++c) {
                const auto at = static_cast<std::size_t>(c);
                const std::size_t from = c > 0 ? FEnds[at - 1] : 0;
                const bool null =
                    at / 64 < marks.Nulls.size() && (marks.Nulls[at / 64] >> (at % 64) & 1) != 0;
                FBatch.AddCell(std::string_view(FText).substr(from, FEnds[at] - from), null);
            }
            FBatch.EndRow(marks.Deleted);
            ++FRows;
        }
        FText.clear();
        FEnds.clear();
        if (FBatch.Rows() >= FSettings.BatchRows || FBatch.TextBytes() >= kBatchBytes) Flush();
    }

    void Flush() {
        if (FBatch.Rows() > 0) FWriter.Write(FBatch);
        FBatch.Clear();
        if (FSettings.Progress && !FSettings.Progress(FRows)) FStopped = true;
    }
    std::int64_t Rows() const { return FRows; }
    bool Stopped() const { return FStopped; }

  private:
    // Memo text can make a batch of rows long: it goes once it holds this much.
    static constexpr std::size_t kBatchBytes = std::size_t{8} << 20;
    RowWriter &FWriter;
    const ExportSettings &FSettings;
    int FColumns;
    ExportBatch FBatch;
    std::string FText;
    std::vector<std::size_t> FEnds;
    std::int64_t FRows = 0;
    bool FStopped = false;
};

// The name of the marks' column, unless a field has taken it.
std::string MarkName(const std::vector<ExportColumn> &columns) {
    for (const ExportColumn &c : columns)
        if (c.Name == "DELETED") return "_DELETED";
    return "DELETED";
}

} // namespace

std::int64_t ExportTableFile(const std::string &path, RowWriter &writer,
                             const ExportSettings &settings) {
    Tdbf dbf;
    dbf.FFileName = path;
    if (!dbf.OpenShared() || !dbf.LooksLikeTable())
        throw ExportError("the file cannot be read as a table");
    const CodePage page = settings.Page ? *settings.Page : ChooseTablePage(path).Page;

    ExportTable table;
    table.Name = TableName(path);
    table.Page = CellPage(page);
    PassOptions options;
    options.Oem = page == CodePage::DosCyrillic;
    options.Decoder = DecoderOf(page);
    options.Nulls = dbf.HoldsNulls();
    const int count = std::max(dbf.FFieldCount, 0);
    bool memos = false;
    TDbfField def;
    for (int i = 0; i < count; ++i) {
        dbf.GetFieldDef(i, def);
        ExportColumn column;
        column.Name = NameInCells(dbf, i, page);
        column.Type = def.FieldType;
        column.Size = def.Size;
        column.Decimals = def.Decimals;
        const ValueKind kind = StoredKind(def, dbf.FLayout, dbf.FHeader.Version);
        PassColumn pass;
        pass.Size = def.Size;
        pass.Kind = kind;
        // Memo fields export the text their memo holds, as the memo view shows it.
        if (MemoType(def.FieldType)) {
            pass.View = ColumnView::Memo;
            pass.Kind = ValueKind::Text;
            memos = true;
        } else {
            pass.View = kind != ValueKind::Text ? ColumnView::Value
                        : options.Decoder       ? ColumnView::Decoded
                                                : ColumnView::Text;
        }
        column.Kind = pass.Kind;
        column.Binary = kind == ValueKind::Varbinary;
        table.Columns.push_back(std::move(column));
        options.Columns.push_back(pass);
    }
    MemoFile memo;
    if (memos) memo.Open(path, dbf.FHeader.Version);
    options.Memo = &memo;

    BatchSink sink(writer, count, settings);
    if (settings.Deleted == DeletedRows::Mark) {
        ExportColumn mark;
        mark.Name = MarkName(table.Columns);
        mark.Type = 'L';
        mark.Size = 1;
        table.Columns.insert(table.Columns.begin(), std::move(mark));
    }
    writer.Begin(table);
    RunTablePass(dbf, options, sink);
    if (!sink.Stopped()) sink.Flush();
    dbf.Close();
    if (sink.Stopped()) throw ExportStopped();
    writer.Finish();
    return sink.Rows();
}
