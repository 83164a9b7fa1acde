#include "table/ValuesAhead.h"

#include "text/NumberText.h"
#include "text/ValueText.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <sched.h>
#include <system_error>

namespace {

static_assert(kCellRoom >= kValueRoom && kCellRoom >= kNumberRoom);

// Batches small enough that the pass seldom waits for one, enough of them
// that the reader can run ahead; each of about 1.3 MB at most. The reader
// formats a batch's records a few at a time, so that the pass, reaching the
// batch, finds all but the last few either formatted or left to it.
constexpr std::size_t kBatches = 8;
constexpr std::int32_t kFormatStep = 16;
constexpr std::size_t kBatchCells = 4096;
constexpr std::size_t kBatchBytes = std::size_t{1} << 20;
constexpr std::size_t kHelpers = 2;

} // namespace

bool FormattedCell(const PassOptions &o, int i) {
    const auto at = static_cast<std::size_t>(i);
    if (i < 0 || at >= o.Columns.size()) return false;
    const PassColumn &c = o.Columns[at];
    if (c.View == ColumnView::Decoded) return o.Decoder != nullptr;
    return c.View == ColumnView::Number || (c.View == ColumnView::Value && FormattedKind(c.Kind));
}

std::size_t FormattedRoom(const Tdbf &dbf, const PassOptions &o, int i) {
    if (o.Columns[static_cast<std::size_t>(i)].View == ColumnView::Decoded)
        return DecodedRoom(dbf.PlaceOf(i).Length);
    return kCellRoom;
}

char *FormatCell(const Tdbf &dbf, int i, const PassOptions &o, char *out) {
    const PassColumn &c = o.Columns[static_cast<std::size_t>(i)];
    if (c.View == ColumnView::Decoded) return out + o.Decoder->Decode(dbf.FieldView(i), out);
    if (c.View == ColumnView::Number) {
        // At most the field's bytes, into zeros: a short field reads as if padded.
        std::uint8_t raw[256] = {};
        dbf.GetFieldData(i, raw);
        try {
            return RawNumberChars(raw, c.Size, o.Numbers, out);
        } catch (const std::exception &) {
            return std::copy_n("???", 3, out);
        }
    }
    // The kinds formatted have a size of their own: no length byte to look at.
    const std::string_view bytes = dbf.FieldBytes(i);
    return ValueChars(c.Kind, reinterpret_cast<const std::uint8_t *>(bytes.data()),
                      static_cast<std::int32_t>(bytes.size()),
                      i < dbf.FFieldCount && dbf.Fields() ? dbf.Fields()[i].Decimals : 0, o.Numbers,
                      out);
}

unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

ValuesAhead::ValuesAhead(Tdbf &dbf, const PassOptions &o) : FDbf(dbf), FOptions(o) {
    std::vector<int> slots(o.Columns.size(), -1);
    for (int i = 0; i < static_cast<int>(o.Columns.size()); ++i) {
        if (!FormattedCell(o, i)) continue;
        slots[static_cast<std::size_t>(i)] = static_cast<int>(FColumns.size());
        FColumns.push_back(i);
    }
    // One core: a helper would only take turns with the pass.
    const unsigned cores = UsableCores();
    if (!o.Helpers || FColumns.empty() || dbf.FHeader.RecordCount < MinRecords || cores == 1)
        return;
    const std::size_t columns = FColumns.size();
    FRecordSize = dbf.FHeader.RecordSize;
    FPerBatch = static_cast<std::int32_t>(std::clamp<std::size_t>(
        std::min(kBatchCells / columns, kBatchBytes / std::max<std::size_t>(FRecordSize, 1)), 1,
        1024));
    const std::size_t cells = static_cast<std::size_t>(FPerBatch) * columns;
    std::size_t recordRoom = 0;
    for (const int i : FColumns)
        recordRoom += FormattedRoom(dbf, o, i);
    try {
        FReader = dbf.Alongside();
        if (!FReader) return;
        const std::size_t helpers = cores > 2 ? kHelpers : 1;
        for (std::size_t k = 0; k < helpers; ++k)
            if (auto view = FReader->Alongside()) FViews.push_back(std::move(view));
        if (FViews.empty()) return;
        FBatches = std::make_unique<Batch[]>(kBatches);
        for (std::size_t k = 0; k < kBatches; ++k) {
            Batch &b = FBatches[k];
            b.Records = std::make_unique_for_overwrite<std::uint8_t[]>(
                static_cast<std::size_t>(FPerBatch) * FRecordSize);
            b.Text = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(FPerBatch) *
                                                            recordRoom);
            b.Ends = std::make_unique_for_overwrite<std::uint32_t[]>(cells);
        }
    } catch (const std::bad_alloc &) {
        return; // the pass reads and formats every record itself
    }
    // Where a second helper cannot start, the first reads and formats alone.
    for (std::size_t k = 0; k < FViews.size(); ++k) {
        try {
            FThreads.emplace_back(&ValuesAhead::Work, this, k);
        } catch (const std::system_error &) {
            break;
        }
    }
    if (FThreads.empty()) return;
    FSlot = std::move(slots);
    FOn = true;
}

ValuesAhead::~ValuesAhead() {
    if (!FThreads.empty()) {
        Quit();
        for (std::thread &t : FThreads)
            t.join();
    }
    FDbf.KeepRecord();
}

void ValuesAhead::Quit() {
    {
        const std::lock_guard lock(FLock);
        FStop = true;
    }
    FRoom.notify_all();
}

// Each helper reads the next batch while there is room for it (one helper at
// a time: they share one reader), and otherwise formats the first batch read
// that the pass has not reached.
void ValuesAhead::Work(std::size_t helper) {
    Tdbf &view = *FViews[helper];
    std::unique_lock lock(FLock);
    for (;;) {
        const auto canRead = [&] {
            const std::int64_t j = FNextRead;
            return !FReading && !FDone && j - FPassed < std::int64_t{kBatches} &&
                   !FBatches[static_cast<std::size_t>(j) % kBatches].Formatting;
        };
        FRoom.wait(lock, [&] {
            FNextFormat = std::max(FNextFormat, FPassed + 1);
            return FStop || FNextFormat < FNextRead || canRead() || (FDone && !FReading);
        });
        if (FStop) break;
        if (canRead()) {
            const std::int64_t j = FNextRead;
            Batch &b = FBatches[static_cast<std::size_t>(j) % kBatches];
            b.Index = j;
            b.Read = false;
            b.Count = 0;
            b.Claimed.store(0, std::memory_order_relaxed);
            b.Ready.store(0, std::memory_order_relaxed);
            FReading = true;
            lock.unlock();
            bool more = false;
            try {
                more = ReadBatch(b);
            } catch (...) {
                more = false; // the records read stand; the pass reads the rest
            }
            lock.lock();
            b.Read = true;
            FReading = false;
            ++FNextRead;
            if (!more) FDone = true;
            FReady.notify_one();
            FRoom.notify_all();
            continue;
        }
        if (FNextFormat < FNextRead) {
            Batch &b = FBatches[static_cast<std::size_t>(FNextFormat++) % kBatches];
            b.Formatting = true;
            lock.unlock();
            FormatBatch(b, view);
            lock.lock();
            b.Formatting = false;
            FRoom.notify_all();
            continue;
        }
        break; // all read and formatted or left to the pass
    }
}

// Reads the records of b's batch into it; false once the reader has no more.
bool ValuesAhead::ReadBatch(Batch &b) {
    const std::int64_t first = b.Index * FPerBatch + 1;
    std::uint8_t *const records = b.Records.get();
    // The pass makes no row past INT32_MAX.
    const auto room = static_cast<std::int32_t>(
        std::min<std::int64_t>(FPerBatch, std::int64_t{INT32_MAX} - first + 1));
    b.Count = FReader->NextRecords(records, room);
    // Where the records stop short, Next tells the end from a failed read.
    while (b.Count < room) {
        if (!FReader->Next()) return false;
        std::memcpy(records + static_cast<std::size_t>(b.Count) * FRecordSize,
                    FReader->RecordBytes(), FRecordSize);
        ++b.Count;
    }
    return room == FPerBatch;
}

// Formats b's records a few at a time, as long as the pass has not taken the batch.
void ValuesAhead::FormatBatch(Batch &b, Tdbf &view) {
    char *const text = b.Text.get();
    std::uint32_t *const ends = b.Ends.get();
    std::size_t cell = 0;
    for (std::int32_t k = 0; k < b.Count;) {
        std::int32_t expected = k;
        const std::int32_t to = std::min(k + kFormatStep, b.Count);
        if (!b.Claimed.compare_exchange_strong(expected, to, std::memory_order_acq_rel)) return;
        char *p = text + (cell ? ends[cell - 1] : 0);
        for (; k < to; ++k) {
            view.UseRecord(b.Records.get() + static_cast<std::size_t>(k) * FRecordSize);
            for (const int i : FColumns) {
                p = FormatCell(view, i, FOptions, p);
                ends[cell++] = static_cast<std::uint32_t>(p - text);
            }
        }
        b.Ready.store(to, std::memory_order_release);
    }
}

// The pass has reached batch j, and is done with every batch before it: it
// waits for j's records, and takes the batch from the reader, which formats
// only the records it has set out to.
void ValuesAhead::Enter(std::int64_t j) {
    FBatch = j;
    FCurrent = nullptr;
    FClaimed = FSeenReady = 0;
    Batch &b = FBatches[static_cast<std::size_t>(j) % kBatches];
    {
        const std::lock_guard lock(FLock);
        FPassed = j;
    }
    FRoom.notify_all();
    std::unique_lock lock(FLock);
    FReady.wait(lock, [&] { return (b.Index == j && b.Read) || FDone; });
    if (b.Index != j || !b.Read) {
        FOn = false; // the reader ended before this batch
        return;
    }
    FCurrent = &b;
    FClaimed = b.Claimed.fetch_or(kTaken, std::memory_order_acq_rel);
}

bool ValuesAhead::Next(std::int32_t r) {
    if (FOn) {
        const std::int64_t j = (std::int64_t{r} - 1) / FPerBatch;
        if (j != FBatch) Enter(j);
        const auto at = static_cast<std::int32_t>(std::int64_t{r} - 1 - j * FPerBatch);
        if (FOn && at < FCurrent->Count) {
            FDbf.UseRecord(FCurrent->Records.get() + static_cast<std::size_t>(at) * FRecordSize);
            FRowAt = static_cast<std::size_t>(at) * FColumns.size();
            // A record the reader is still at is formatted here rather than waited for.
            if (at >= FSeenReady && at < FClaimed)
                FSeenReady = FCurrent->Ready.load(std::memory_order_acquire);
            FFormatted = at < FSeenReady;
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
