// Batches converted on several threads: written in the table's order however
// the conversions finish, and a failure on a converting thread ends the
// export with the target as it was and no passing file.
#include "DistinctRows.h"
#include "support/DbfBuilder.h"
#include "writers/ExportFormats.h"
#include "writers/TableExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

constexpr int kRecords = 500;

std::string WriteTable(const TempDir &dir) {
    const std::string path = (dir / "t.dbf").string();
    DistinctRows(kRecords).WriteTo(path);
    return path;
}

// The converters of a writer, held back on the first batch until two later
// batches are converted, so that the batches are done out of their order.
struct Gate {
    std::mutex Lock;
    std::condition_variable Changed;
    int Converted = 0;
};

class HeldFirstBatch : public BatchConverter {
  public:
    HeldFirstBatch(std::unique_ptr<BatchConverter> inner, Gate &gate)
        : FInner(std::move(inner)), FGate(gate) {}
    void Convert(const ExportBatch &rows, std::string &out) override {
        if (rows.Cell(0, 0) == "    0") {
            std::unique_lock lock(FGate.Lock);
            FGate.Changed.wait(lock, [this] { return FGate.Converted >= 2; });
        }
        FInner->Convert(rows, out);
        const std::lock_guard lock(FGate.Lock);
        ++FGate.Converted;
        FGate.Changed.notify_all();
    }

  private:
    std::unique_ptr<BatchConverter> FInner;
    Gate &FGate;
};

// A real writer whose converters are held back as above, and whose writes
// fail from the one it is told to on (0: none fails).
class Wrapped : public RowWriter {
  public:
    Wrapped(std::unique_ptr<RowWriter> inner, int failAt = 0)
        : FInner(std::move(inner)), FFailAt(failAt) {}
    void Begin(const ExportTable &table) override { FInner->Begin(table); }
    void Write(const ExportBatch &rows) override { FInner->Write(rows); }
    void Finish() override { FInner->Finish(); }
    std::unique_ptr<BatchConverter> NewConverter() const override {
        std::unique_ptr<BatchConverter> inner = FInner->NewConverter();
        if (!inner) return nullptr;
        return std::make_unique<HeldFirstBatch>(std::move(inner), FGate);
    }
    void WriteConverted(std::string &bytes) override {
        if (++FWrites == FFailAt) throw ExportError("disk full");
        FInner->WriteConverted(bytes);
    }

  private:
    std::unique_ptr<RowWriter> FInner;
    int FFailAt;
    int FWrites = 0;
    mutable Gate FGate;
};

TEST(ParallelExport, BatchesConvertedOutOfOrderAreWrittenInTheTablesOrder) {
    TempDir dir;
    const std::string table = WriteTable(dir);
    for (const char *name : {"o.sql", "o.json", "o.sqlite"}) {
        for (const DeletedRows deleted : {DeletedRows::Keep, DeletedRows::Skip}) {
            ExportSettings one;
            one.Threads = 0;
            one.Deleted = deleted;
            const std::string serial = (dir / ("serial-" + std::string(name))).string();
            EXPECT_EQ(ExportTableFile(table, *MakeWriter(*FormatOfName(serial), serial), one),
                      deleted == DeletedRows::Keep ? kRecords : kRecords * 4 / 5);

            ExportSettings four = one;
            four.Threads = 4;
            four.BatchRows = 7;
            const std::string parallel = (dir / name).string();
            Wrapped writer(MakeWriter(*FormatOfName(parallel), parallel));
            ExportTableFile(table, writer, four);
            const std::string got = FileBytes(parallel), want = FileBytes(serial);
            const auto differ = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
            EXPECT_TRUE(got == want) << name << " differs from byte " << differ.first - got.begin()
                                     << ": " << got.substr(differ.first - got.begin(), 40);
        }
    }
}

TEST(ParallelExport, AFailedWriteOnAConvertingThreadLeavesTheTargetAsItWas) {
    TempDir dir;
    const std::string table = WriteTable(dir);
    for (const char *name : {"o.sql", "o.json", "o.sqlite", "o.xlsx"}) {
        const std::string target = (dir / name).string();
        WriteFileBytes(target, "old");
        ExportSettings s;
        s.Threads = 3;
        s.BatchRows = 10;
        {
            Wrapped writer(MakeWriter(*FormatOfName(target), target), 3);
            EXPECT_THROW(ExportTableFile(table, writer, s), ExportError) << name;
        }
        EXPECT_EQ(FileBytes(target), "old") << name;
        EXPECT_EQ(FolderNames(dir.path), (std::vector<std::string>{name, "t.dbf"})) << name;
        std::filesystem::remove(target);
    }
}

} // namespace
