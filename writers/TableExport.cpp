#include "writers/TableExport.h"

#include "table/FieldKinds.h"
#include "table/MemoFile.h"
#include "table/OrderedReads.h"
#include "table/TablePage.h"
#include "table/TablePass.h"
#include "table/ValuesAhead.h"
#include "table/dbf1.h"
#include "text/Lib1.h"
#include "text/MultiByte.h"
#include "writers/CellUtf8.h"
#include "writers/ChunkedPasses.h"
#include "writers/ExportValues.h"
#include "writers/ParallelBatches.h"

#include <bit>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

namespace {

bool MemoType(char type) {
    return type == 'M' || type == 'G' || type == 'P' || type == 'W';
}

// The objects, pictures and blobs a memo file keeps: bytes, not text.
bool ObjectType(char type) {
    return type == 'G' || type == 'P' || type == 'W';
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

// The pass's rows gathered into batches for the writer: a row's cells are
// held until its marks come, then go into the batch with them. The pass
// skips the object columns, whose bytes are read here from the memo file.
class BatchSink : public PassSink {
  public:
    // The batches go to parallel when there is one, else straight to the writer.
    BatchSink(RowWriter &writer, ParallelBatches *parallel, const ExportSettings &settings,
              const Tdbf &dbf, MemoFile &memo, std::vector<bool> objects)
        : FWriter(writer), FParallel(parallel), FSettings(settings), FDbf(dbf), FMemo(memo),
          FObjects(std::move(objects)), FColumns(static_cast<int>(FObjects.size())),
          FMarks(settings.Deleted == DeletedRows::Mark ? 1 : 0), FOwnBatch(FColumns + FMarks),
          FBatch(parallel ? &parallel->Batch() : &FOwnBatch) {}
    // A chunk's batches: converted here and handed to emit, whose caller
    // tells the progress.
    BatchSink(RowWriter &writer, BatchConverter &converter, const ChunkedPasses::Emit &emit,
              const ExportSettings &settings, const Tdbf &dbf, MemoFile &memo,
              std::vector<bool> objects)
        : BatchSink(writer, nullptr, settings, dbf, memo, std::move(objects)) {
        FConverter = &converter;
        FEmit = &emit;
    }

    bool Put(std::int32_t, int firstCol, const RecordRow &row) override {
        if (FStopped || (FParallel && FParallel->Failed())) return false;
        ObjectsUpTo(firstCol);
        FBatch->AddCells(row.Text(), row.Ends(), row.Count());
        return true;
    }

    void Step(std::int32_t, const RowMarks &marks) override {
        ObjectsUpTo(FColumns);
        if (marks.Deleted && FSettings.Deleted == DeletedRows::Skip) {
            FBatch->DropRow();
            return;
        }
        if (FMarks && marks.Deleted) FBatch->Rewrite(0, "T");
        for (std::size_t w = 0; w < marks.Nulls.size(); ++w)
            for (std::uint64_t bits = marks.Nulls[w]; bits != 0; bits &= bits - 1) {
                const int c = static_cast<int>(w * 64) + std::countr_zero(bits);
                if (c < FColumns) FBatch->SetNull(FMarks + c);
            }
        FBatch->EndRow(marks.Deleted);
        ++FRows;
        if (FBatch->Rows() >= FSettings.BatchRows || FBatch->TextBytes() >= kBatchBytes) Flush();
    }

    void Flush() {
        if (FEmit) {
            if (FBatch->Rows() > 0) {
                FBytes.clear();
                FConverter->Convert(*FBatch, FBytes);
                if (!(*FEmit)(FBytes, FBatch->Rows())) FStopped = true;
                FBatch->Clear();
            }
            return;
        }
        if (FBatch->Rows() > 0) {
            if (FParallel) {
                FParallel->Submit();
                FBatch = &FParallel->Batch();
            } else {
                FWriter.Write(*FBatch);
                FBatch->Clear();
            }
        }
        if (FSettings.Progress && !FSettings.Progress(FRows)) FStopped = true;
    }
    std::int64_t Rows() const { return FRows; }
    bool Stopped() const { return FStopped; }

  private:
    // The object columns before column `col` that the row has no cell of
    // yet, as the hexadecimal digits of their bytes; NULL for no object. The
    // row opens with its mark, false until its marks tell.
    void ObjectsUpTo(int col) {
        if (FMarks && FBatch->OpenCells() == 0) FBatch->AddCell("F");
        for (int c = FBatch->OpenCells() - FMarks; c < col; ++c) {
            const auto at = static_cast<std::size_t>(c);
            std::string_view bytes;
            bool null = true;
            if (FObjects[at] && !FDbf.IsNull(c)) {
                std::uint8_t raw[256];
                const std::size_t n = FDbf.GetFieldData(c, raw);
                null = FMemo.ReadBytes({reinterpret_cast<const char *>(raw), n}, bytes) !=
                       MemoStatus::Text;
            }
            FHex.clear();
            AppendHex(bytes, FHex);
            FBatch->AddCell(FHex, FObjects[at] && null);
        }
    }

    // Memo text can make a batch of rows long: it goes once it holds this
    // much, since a few batches and what each becomes are held at once.
    static constexpr std::size_t kBatchBytes = std::size_t{2} << 20;
    RowWriter &FWriter;
    ParallelBatches *FParallel;
    const ExportSettings &FSettings;
    const Tdbf &FDbf;
    MemoFile &FMemo;
    std::vector<bool> FObjects;
    int FColumns;
    int FMarks; // 1 with the marks' column first, else 0
    ExportBatch FOwnBatch;
    ExportBatch *FBatch;
    std::string FHex;
    BatchConverter *FConverter = nullptr;
    const ChunkedPasses::Emit *FEmit = nullptr;
    std::string FBytes;
    std::int64_t FRows = 0;
    bool FStopped = false;
};

// The name of the marks' column, unless a field has taken it.
std::string MarkName(const std::vector<ExportColumn> &columns) {
    for (const ExportColumn &c : columns)
        if (c.Name == "DELETED") return "_DELETED";
    return "DELETED";
}

// Converters lent to the chunks, one a chunk while it runs.
class ConverterPool {
  public:
    explicit ConverterPool(const RowWriter &writer) : FWriter(writer) {}
    std::unique_ptr<BatchConverter> Take() {
        {
            const std::lock_guard lock(FLock);
            if (!FFree.empty()) {
                std::unique_ptr<BatchConverter> c = std::move(FFree.back());
                FFree.pop_back();
                return c;
            }
        }
        return FWriter.NewConverter();
    }
    void Give(std::unique_ptr<BatchConverter> c) {
        const std::lock_guard lock(FLock);
        FFree.push_back(std::move(c));
    }

  private:
    const RowWriter &FWriter;
    std::mutex FLock;
    std::vector<std::unique_ptr<BatchConverter>> FFree;
};

// The chunks read at once: each thread reads and converts its own, so all
// the cores this process may use but the writing one's, up to eight.
int ChunkThreads() {
    return static_cast<int>(std::min(UsableCores(), 9u)) - 1;
}

// The records a chunked export reads: the header's count, when a reader
// stops right there (the file holds them whole, and nothing after them
// reads as a record). Else none, and the table goes in one pass, which
// reads on past the count or stops short as the file has it.
// Whether two readers of a table read the same header: a file replaced
// meanwhile is not read in chunks laid out by the other's.
bool SameLayout(const Tdbf &a, const Tdbf &b) {
    return a.FHeader.RecordCount == b.FHeader.RecordCount &&
           a.FHeader.RecordSize == b.FHeader.RecordSize &&
           a.FHeader.HeaderSize == b.FHeader.HeaderSize && a.FHeader.Version == b.FHeader.Version &&
           a.FFieldCount == b.FFieldCount;
}

std::int64_t ChunkableRecords(const Tdbf &dbf) {
    Tdbf probe;
    probe.FFileName = dbf.FFileName;
    if (!probe.OpenShared() || !SameLayout(probe, dbf)) return 0;
    const std::int64_t count = probe.FHeader.RecordCount;
    const std::int64_t end =
        probe.FHeader.HeaderSize + count * std::int64_t{probe.FHeader.RecordSize};
    if (count <= 0 || probe.FHeader.RecordSize == 0 ||
        probe.Position() != probe.FHeader.HeaderSize || probe.FFileSize < end)
        return 0;
    probe.Seek(static_cast<std::int32_t>(count) + 1);
    if (probe.Position() != end || probe.Next()) return 0;
    return count;
}

// The table in file order read in chunks on several threads, when it is
// long enough, its records end where its header says and the writer
// converts apart from writing; nullopt: one pass does it.
std::optional<std::int64_t> ExportInChunks(const Tdbf &dbf, RowWriter &writer,
                                           const ExportSettings &settings,
                                           const PassOptions &options,
                                           const std::vector<bool> &objects, bool memos) {
    if (settings.Order || settings.Threads == 0) return std::nullopt;
    const int threads = settings.Threads < 0 ? ChunkThreads() : settings.Threads;
    const std::int64_t batch = std::max(settings.BatchRows, 1);
    const std::int64_t wanted = settings.ChunkRecords > 0 ? settings.ChunkRecords : 32768;
    // Whole batches, so that the batches and progress fall as in one pass.
    const std::int64_t chunk = (wanted + batch - 1) / batch * batch;
    if (threads < 2) return std::nullopt;
    ConverterPool pool(writer);
    std::unique_ptr<BatchConverter> first = pool.Take();
    if (!first) return std::nullopt;
    pool.Give(std::move(first));
    const std::int64_t records = ChunkableRecords(dbf);
    if (records < 2 * chunk) return std::nullopt;

    const auto chunks = static_cast<std::size_t>((records + chunk - 1) / chunk);
    const ChunkedPasses::Chunk read = [&](std::size_t k, const ChunkedPasses::Emit &emit) {
        Tdbf reader;
        reader.FFileName = dbf.FFileName;
        if (!reader.OpenShared() || !SameLayout(reader, dbf))
            throw ExportError("the file cannot be read as a table");
        MemoFile memo;
        if (memos) memo.Open(dbf.FFileName, reader.FHeader.Version);
        PassOptions own = options;
        own.Memo = &memo;
        own.Helpers = false; // the other chunks' threads are the helpers
        const std::int64_t from = static_cast<std::int64_t>(k) * chunk;
        const auto length = static_cast<std::int32_t>(std::min(chunk, records - from));
        reader.Seek(static_cast<std::int32_t>(from) + 1);
        std::unique_ptr<BatchConverter> converter = pool.Take();
        BatchSink sink(writer, *converter, emit, settings, reader, memo, objects);
        bool whole = false;
        {
            TablePass pass(reader, std::move(own), sink);
            pass.Run(length);
            if (!sink.Stopped()) sink.Flush();
            whole = !sink.Stopped() && !pass.Result().Stopped && pass.Result().Rows == length;
        }
        pool.Give(std::move(converter));
        return whole;
    };
    const ChunkedPasses::Result done =
        ChunkedPasses::Run(chunks, threads, read, writer, settings.Progress);
    if (done.Stopped) throw ExportStopped();
    return done.Rows;
}

} // namespace

std::string ExportTableName(const std::string &path) {
    return CellUtf8(CodePage::Utf8).Text(std::filesystem::path(path).stem().string());
}

std::int64_t ExportTableFile(const std::string &path, RowWriter &writer,
                             const ExportSettings &settings) {
    Tdbf dbf;
    dbf.FFileName = path;
    if (!dbf.OpenShared() || !dbf.LooksLikeTable())
        throw ExportError("the file cannot be read as a table");
    const CodePage page = settings.Page ? *settings.Page : ChooseTablePage(dbf).Page;

    ExportTable table;
    table.Name = ExportTableName(path);
    table.Page = CellPage(page);
    table.Numbers = settings.Numbers;
    PassOptions options;
    options.Numbers = settings.Numbers;
    options.Oem = page == CodePage::DosCyrillic;
    options.Decoder = DecoderOf(page);
    options.Nulls = dbf.HoldsNulls();
    const int count = std::max(dbf.FFieldCount, 0);
    bool memos = false;
    std::vector<bool> objects;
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
        // Memo fields export the text their memo holds, as the memo view
        // shows it, and objects their bytes, which the sink reads itself.
        objects.push_back(ObjectType(def.FieldType));
        if (objects.back()) {
            pass.View = ColumnView::Skip;
            pass.Kind = ValueKind::Text;
            memos = true;
        } else if (MemoType(def.FieldType)) {
            pass.View = ColumnView::Memo;
            pass.Kind = ValueKind::Text;
            memos = true;
        } else {
            pass.View = kind != ValueKind::Text ? ColumnView::Value
                        : options.Decoder       ? ColumnView::Decoded
                                                : ColumnView::Text;
        }
        column.Kind = pass.Kind;
        column.Binary = kind == ValueKind::Varbinary || objects.back();
        table.Columns.push_back(std::move(column));
        options.Columns.push_back(pass);
    }
    MemoFile memo;
    if (memos) memo.Open(path, dbf.FHeader.Version);
    options.Memo = &memo;

    // In an order, the pass reads the records through a reader of its own
    // that sees them so; the page was chosen from the file as it is.
    std::optional<OrderedReads> ordered;
    std::optional<Tdbf> byOrder;
    if (settings.Order) {
        ordered.emplace(path, *settings.Order, dbf.FHeader.HeaderSize, dbf.FHeader.RecordSize);
        byOrder.emplace(OrderedReads::Ops());
        byOrder->FFileName = path;
        if (!byOrder->OpenShared()) throw ExportError("the file cannot be read as a table");
    }
    Tdbf &reader = byOrder ? *byOrder : dbf;
    if (settings.Deleted == DeletedRows::Mark) {
        ExportColumn mark;
        mark.Name = MarkName(table.Columns);
        mark.Type = 'L';
        mark.Size = 1;
        mark.DeletionMarks = true;
        table.Columns.insert(table.Columns.begin(), std::move(mark));
    }
    writer.Begin(table);
    if (const std::optional<std::int64_t> rows =
            ExportInChunks(dbf, writer, settings, options, objects, memos)) {
        writer.Finish();
        return *rows;
    }
    const std::unique_ptr<ParallelBatches> parallel =
        ParallelBatches::For(writer, static_cast<int>(table.Columns.size()),
                             settings.Threads < 0 ? ConvertingThreads() : settings.Threads);
    BatchSink sink(writer, parallel.get(), settings, reader, memo, std::move(objects));
    RunTablePass(reader, options, sink);
    if (!sink.Stopped()) {
        sink.Flush();
        if (parallel) parallel->Drain();
    }
    reader.Close();
    dbf.Close();
    if (sink.Stopped()) throw ExportStopped();
    writer.Finish();
    return sink.Rows();
}
