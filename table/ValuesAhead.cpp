#include "table/ValuesAhead.h"

#include "text/NumberText.h"
#include "text/ValueText.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>

namespace {

static_assert(kCellRoom >= kValueRoom && kCellRoom >= kNumberRoom);

// Batches small enough that the pass seldom waits for one, enough of them
// that the reader can run ahead; each of about 1.3 MB at most.
constexpr std::size_t kBatches = 8;
constexpr std::size_t kBatchCells = 4096;
constexpr std::size_t kBatchBytes = std::size_t{1} << 20;

} // namespace

bool FormattedCell(const PassOptions &o, int i) {
    const auto at = static_cast<std::size_t>(i);
    if (i < 0 || at >= o.Views.size()) return false;
    if (o.Views[at] == ColumnView::Number) return true;
    if (o.Views[at] != ColumnView::Value) return false;
    const ValueKind kind = at < o.Kinds.size() ? o.Kinds[at] : ValueKind::Text;
    return kind != ValueKind::Text && kind != ValueKind::Varying;
}

char *FormatCell(const Tdbf &dbf, int i, const PassOptions &o, char *out) {
    const auto at = static_cast<std::size_t>(i);
    if (o.Views[at] == ColumnView::Number) {
        // At most the field's bytes, into zeros: a short field reads as if padded.
        std::uint8_t raw[256] = {};
        dbf.GetFieldData(i, raw);
        try {
            return RawNumberChars(raw, at < o.Sizes.size() ? o.Sizes[at] : 0, out);
        } catch (const std::exception &) {
            return std::copy_n("???", 3, out);
        }
    }
    // The kinds formatted have a size of their own: no length byte to look at.
    const std::string_view bytes = dbf.FieldBytes(i);
    return ValueChars(o.Kinds[at], reinterpret_cast<const std::uint8_t *>(bytes.data()),
                      static_cast<std::int32_t>(bytes.size()), out);
}

ValuesAhead::ValuesAhead(Tdbf &dbf, const PassOptions &o) : FDbf(dbf), FOptions(o) {
    std::vector<int> slots(o.Views.size(), -1);
    for (int i = 0; i < static_cast<int>(o.Views.size()); ++i) {
        if (!FormattedCell(o, i)) continue;
        slots[static_cast<std::size_t>(i)] = static_cast<int>(FColumns.size());
        FColumns.push_back(i);
    }
    // One core: the thread would only take turns with the pass.
    if (FColumns.empty() || dbf.FHeader.RecordCount < MinRecords ||
        std::thread::hardware_concurrency() == 1)
        return;
    const std::size_t columns = FColumns.size();
    FRecordSize = dbf.FHeader.RecordSize;
    FPerBatch = static_cast<std::int32_t>(std::clamp<std::size_t>(
        std::min(kBatchCells / columns, kBatchBytes / std::max<std::size_t>(FRecordSize, 1)), 1,
        1024));
    const std::size_t cells = static_cast<std::size_t>(FPerBatch) * columns;
    try {
        FReader = dbf.Alongside();
        if (FReader) FView = FReader->Alongside();
        if (!FView) return;
        FBatches.resize(kBatches);
        for (Batch &b : FBatches) {
            b.Records = std::make_unique_for_overwrite<std::uint8_t[]>(
                static_cast<std::size_t>(FPerBatch) * FRecordSize);
            b.Text = std::make_unique_for_overwrite<char[]>(cells * kCellRoom);
            b.Ends = std::make_unique_for_overwrite<std::uint32_t[]>(cells);
        }
        FThread = std::thread(&ValuesAhead::Work, this);
    } catch (const std::bad_alloc &) {
        return; // the pass reads and formats every record itself
    } catch (const std::system_error &) {
        return;
    }
    FSlot = std::move(slots);
    FOn = true;
}

ValuesAhead::~ValuesAhead() {
    if (FThread.joinable()) {
        Quit();
        FThread.join();
    }
    FDbf.KeepRecord();
}

void ValuesAhead::Quit() {
    {
        const std::lock_guard lock(FLock);
        FStop = true;
    }
    FRoom.notify_one();
}

void ValuesAhead::Work() {
    for (std::int64_t j = 0;; ++j) {
        Batch *b = nullptr;
        {
            std::unique_lock lock(FLock);
            FRoom.wait(lock, [&] { return FStop || j - FPassed < std::ssize(FBatches); });
            if (FStop) break;
            b = &FBatches[static_cast<std::size_t>(j) % FBatches.size()];
            b->Index = j;
            b->Read = b->Formatting = b->Formatted = false;
            b->Count = 0;
        }
        bool more = false;
        try {
            more = ReadBatch(*b);
        } catch (...) {
            more = false; // the records read stand; the pass reads the rest
        }
        bool format = false;
        {
            // A batch the pass already waits for is the pass's to format.
            const std::lock_guard lock(FLock);
            b->Read = true;
            format = b->Formatting = FPassed < j && b->Count > 0;
        }
        FReady.notify_one();
        if (format) {
            FormatBatch(*b);
            {
                const std::lock_guard lock(FLock);
                b->Formatted = true;
            }
            FReady.notify_one();
        }
        if (!more) break;
    }
    {
        const std::lock_guard lock(FLock);
        FDone = true;
    }
    FReady.notify_one();
}

// Reads the records of b's batch into it; false once the reader has no more.
bool ValuesAhead::ReadBatch(Batch &b) {
    const std::int64_t first = b.Index * FPerBatch + 1;
    std::uint8_t *const records = b.Records.get();
    while (b.Count < FPerBatch) {
        if (!FReader->Next()) return false;
        std::memcpy(records + static_cast<std::size_t>(b.Count) * FRecordSize,
                    FReader->RecordBytes(), FRecordSize);
        ++b.Count;
        // The pass makes no row past this one.
        if (first + b.Count - 1 == INT32_MAX) return false;
    }
    return true;
}

void ValuesAhead::FormatBatch(Batch &b) {
    char *const text = b.Text.get();
    char *p = text;
    std::uint32_t *ends = b.Ends.get();
    for (std::int32_t k = 0; k < b.Count; ++k) {
        FView->UseRecord(b.Records.get() + static_cast<std::size_t>(k) * FRecordSize);
        for (const int i : FColumns) {
            p = FormatCell(*FView, i, FOptions, p);
            *ends++ = static_cast<std::uint32_t>(p - text);
        }
    }
}

// The pass has reached batch j, and is done with every batch before it: it
// waits for j's records, and for its cells while the reader formats them.
void ValuesAhead::Enter(std::int64_t j) {
    FBatch = j;
    FCurrent = nullptr;
    FFormatted = false;
    Batch &b = FBatches[static_cast<std::size_t>(j) % FBatches.size()];
    {
        const std::lock_guard lock(FLock);
        FPassed = j;
    }
    FRoom.notify_one();
    std::unique_lock lock(FLock);
    FReady.wait(lock, [&] { return (b.Index == j && b.Read) || FDone; });
    if (b.Index != j || !b.Read) {
        FOn = false; // the reader ended before this batch
        return;
    }
    FReady.wait(lock, [&] { return !b.Formatting || b.Formatted; });
    FCurrent = &b;
    FFormatted = b.Formatting;
}

bool ValuesAhead::Next(std::int32_t r) {
    if (FOn) {
        const std::int64_t j = (std::int64_t{r} - 1) / FPerBatch;
        if (j != FBatch) Enter(j);
        const std::int64_t at = std::int64_t{r} - 1 - j * FPerBatch;
        if (FOn && at < FCurrent->Count) {
            FDbf.UseRecord(FCurrent->Records.get() + static_cast<std::size_t>(at) * FRecordSize);
            FRowAt = static_cast<std::size_t>(at) * FColumns.size();
            return true;
        }
        // The reader ended before this record: the pass reads on itself.
        FOn = false;
        FFormatted = false;
        Quit();
    }
    return FDbf.Next();
}

std::string_view ValuesAhead::Cell(int i) const {
    const std::size_t at = FRowAt + static_cast<std::size_t>(FSlot[static_cast<std::size_t>(i)]);
    const std::uint32_t from = at ? FCurrent->Ends[at - 1] : 0;
    return {FCurrent->Text.get() + from, FCurrent->Ends[at] - from};
}
