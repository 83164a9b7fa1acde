// A long table read in chunks on several threads: the output is that of one
// pass, byte for byte, whatever the chunks' edges, the deleted records and the
// typed and memo cells; a header whose count is not where the records end
// exports as one pass reads it; progress and a stop behave as with one pass.
#include "DistinctRows.h"
#include "EveryType.h"
#include "support/DbfBuilder.h"
#include "writers/ChunkedPasses.h"
#include "writers/ExportFormats.h"
#include "writers/TableExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

// A writer that notes on which thread its bytes are written: the chunks'
// are written by the caller's thread, the one pass's batches by others.
class Noting : public RowWriter {
  public:
    explicit Noting(std::unique_ptr<RowWriter> inner) : FInner(std::move(inner)) {}
    void Begin(const ExportTable &table) override { FInner->Begin(table); }
    void Write(const ExportBatch &rows) override { FInner->Write(rows); }
    void Finish() override { FInner->Finish(); }
    std::unique_ptr<BatchConverter> NewConverter() const override { return FInner->NewConverter(); }
    void WriteConverted(std::string &bytes) override {
        if (std::this_thread::get_id() != FCaller) FElsewhere = true;
        FInner->WriteConverted(bytes);
    }
    bool AllOnCaller() const { return !FElsewhere; }

  private:
    std::unique_ptr<RowWriter> FInner;
    std::thread::id FCaller = std::this_thread::get_id();
    bool FElsewhere = false;
};

std::string Mismatch(const std::string &got, const std::string &want) {
    const auto differ = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    const auto at = static_cast<std::size_t>(differ.first - got.begin());
    return "differs from byte " + std::to_string(at) + " of " + std::to_string(want.size()) + ": " +
           got.substr(at, 40);
}

// Exports table to dir/stem.ext once in one pass and once in chunks of
// `chunk` records on four threads; expects the same bytes, and whether the
// chunks were taken.
void ExpectSameAsOnePass(const TempDir &dir, const std::string &table, ExportSettings s, int chunk,
                         bool chunked, const std::string &what) {
    for (const char *ext : {".csv", ".sql", ".json", ".sqlite"}) {
        const std::string serial = (dir / ("serial" + std::string(ext))).string();
        const std::string parallel = (dir / ("chunked" + std::string(ext))).string();
        ExportSettings one = s;
        one.Threads = 0;
        const std::int64_t want =
            ExportTableFile(table, *MakeWriter(*FormatOfName(serial), serial), one);
        ExportSettings four = s;
        four.Threads = 4;
        four.ChunkRecords = chunk;
        Noting writer(MakeWriter(*FormatOfName(parallel), parallel));
        EXPECT_EQ(ExportTableFile(table, writer, four), want) << what << ext;
        EXPECT_EQ(writer.AllOnCaller(), chunked) << what << ext;
        const std::string got = FileBytes(parallel), expected = FileBytes(serial);
        EXPECT_TRUE(got == expected) << what << ext << " " << Mismatch(got, expected);
    }
}

TEST(ChunkedExport, ChunksWriteWhatOnePassWritesAtEveryEdge) {
    TempDir dir;
    const std::string table = (dir / "t.dbf").string();
    // 1000 records: chunks of 56 (whole batches of 7) end in a short one.
    DistinctRows(1000).WriteTo(table);
    for (const DeletedRows deleted : {DeletedRows::Keep, DeletedRows::Skip, DeletedRows::Mark}) {
        ExportSettings s;
        s.Deleted = deleted;
        s.BatchRows = 7;
        ExpectSameAsOnePass(dir, table, s, 50, true, "deleted " + std::to_string(int(deleted)));
    }
    // Chunks of a single batch, and a table of exactly two chunks.
    ExportSettings s;
    s.BatchRows = 100;
    ExpectSameAsOnePass(dir, table, s, 100, true, "batch-sized chunks");
    ExpectSameAsOnePass(dir, table, s, 500, true, "two chunks");
}

// The table of every type, its records repeated with a number in their
// names, the memo file beside it.
TEST(ChunkedExport, TypedMemoAndNullCellsGoAsInOnePass) {
    TempDir dir;
    const std::filesystem::path path = every_type::Write(dir.path);
    std::string bytes = FileBytes(path);
    std::uint16_t header = 0, size = 0;
    std::memcpy(&header, &bytes[8], 2);
    std::memcpy(&size, &bytes[10], 2);
    const std::string records = bytes.substr(header, 3u * size);
    std::string table = bytes.substr(0, header);
    const std::int32_t count = 3 * 200;
    std::memcpy(&table[4], &count, 4);
    for (int i = 0; i < 200; ++i)
        for (int r = 0; r < 3; ++r) {
            std::string record = records.substr(static_cast<std::size_t>(r) * size, size);
            const std::string name = std::to_string(i * 3 + r);
            record.replace(1, name.size(), name);
            table += record;
        }
    WriteFileBytes(path, table + '\x1A');
    ExportSettings s;
    s.BatchRows = 16;
    ExpectSameAsOnePass(dir, path.string(), s, 40, true, "every type");
}

// Where the header's count is not where the records end, the records go as
// one pass reads them: past a count that is short or 0, up to the file's
// end or an end mark; a count past the file's end reads the records there.
TEST(ChunkedExport, AHeaderCountingOtherwiseExportsAsOnePassReadsIt) {
    TempDir dir;
    const std::string table = (dir / "t.dbf").string();
    struct Case {
        const char *what;
        std::int32_t count;
        bool endMark;
        std::string tail;
        bool chunked;
    };
    const Case cases[] = {
        {"a count of 0", 0, false, "", false},
        {"a count short of the records", 600, false, "", false},
        {"a count short of the records, an end mark after them", 600, true, "", false},
        {"a count past the file's end", 5000, false, "", false},
        {"a whole record after the count", 1000, false, std::string(27, 'z'), false},
        {"a record cut short after the count", 1000, false, std::string(10, '7'), true},
        {"the end mark, then more bytes", 1000, true, std::string(40, 'x'), true},
    };
    for (const Case &c : cases) {
        DbfBuilder b = DistinctRows(1000);
        b.recordCount = c.count;
        b.endMarker = c.endMark;
        b.tail = c.tail;
        b.WriteTo(table);
        ExportSettings s;
        s.BatchRows = 10;
        ExpectSameAsOnePass(dir, table, s, 60, c.chunked, c.what);
    }
}

TEST(ChunkedExport, ProgressGoesInOrderAndAStopLeavesTheTargetAsItWas) {
    TempDir dir;
    const std::string table = (dir / "t.dbf").string();
    DistinctRows(1000).WriteTo(table);
    ExportSettings s;
    s.Threads = 4;
    s.ChunkRecords = 100;
    s.BatchRows = 30; // chunks of 120
    std::vector<std::int64_t> told;
    s.Progress = [&](std::int64_t rows) {
        told.push_back(rows);
        return true;
    };
    const std::string csv = (dir / "t.csv").string();
    EXPECT_EQ(ExportTableFile(table, *MakeWriter(ExportFormat::Csv, csv), s), 1000);
    std::vector<std::int64_t> want;
    for (std::int64_t at = 0; at < 1000;) {
        const std::int64_t chunkEnd = std::min<std::int64_t>((at / 120 + 1) * 120, 1000);
        at = std::min(at + 30, chunkEnd);
        want.push_back(at);
    }
    EXPECT_EQ(told, want);

    for (const char *name : {"out.sql", "out.sqlite"}) {
        const std::string target = (dir / name).string();
        WriteFileBytes(target, "old");
        s.Progress = [](std::int64_t rows) { return rows < 500; };
        {
            std::unique_ptr<RowWriter> writer = MakeWriter(*FormatOfName(target), target);
            EXPECT_THROW(ExportTableFile(table, *writer, s), ExportStopped) << name;
        }
        EXPECT_EQ(FileBytes(target), "old") << name;
        std::filesystem::remove(target);
    }
    EXPECT_EQ(FolderNames(dir.path), (std::vector<std::string>{"t.csv", "t.dbf"}));
}

} // namespace

TEST(ChunkedExport, NoThreadToReadOnFailsInsteadOfWaitingForEver) {
    struct Nowhere : RowWriter {
        void Begin(const ExportTable &) override {}
        void Write(const ExportBatch &) override {}
        void Finish() override {}
    } writer;
    int read = 0;
    const ChunkedPasses::Chunk chunk = [&](std::size_t, const ChunkedPasses::Emit &) {
        ++read;
        return true;
    };
    EXPECT_THROW(ChunkedPasses::Run(3, 0, chunk, writer, {}), ExportError);
    EXPECT_EQ(read, 0);
}
