#include "table/ValuesAhead.h"

#include "text/NumberText.h"
#include "text/ValueText.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>

namespace {

static_assert(kCellRoom >= kValueRoom && kCellRoom >= kNumberRoom);

// Batches small enough that the pass seldom waits for one being formatted,
// enough of them that the reader can run ahead; each of 256 KB at most.
constexpr std::size_t kBatches = 8;
constexpr std::size_t kBatchCells = 4096;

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

ValuesAhead::ValuesAhead(const Tdbf &dbf, const PassOptions &o) : FOptions(o) {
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
    FPerBatch = static_cast<std::int32_t>(std::clamp<std::size_t>(kBatchCells / columns, 64, 1024));
    const std::size_t cells = static_cast<std::size_t>(FPerBatch) * columns;
    try {
        FReader = dbf.Alongside();
        if (!FReader) return;
        FBatches.resize(kBatches);
        for (Batch &b : FBatches) {
            b.Text = std::make_unique_for_overwrite<char[]>(cells * kCellRoom);
            b.Ends = std::make_unique_for_overwrite<std::uint32_t[]>(cells);
        }
        FThread = std::thread(&ValuesAhead::Work, this);
    } catch (const std::bad_alloc &) {
        return; // the pass formats every cell itself
    } catch (const std::system_error &) {
        return;
    }
    FSlot = std::move(slots);
    FOn = true;
}

ValuesAhead::~ValuesAhead() {
    if (!FThread.joinable()) return;
    Quit();
    FThread.join();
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
        bool mine = false;
        {
            std::unique_lock lock(FLock);
            FRoom.wait(lock, [&] { return FStop || j - FPassed < std::ssize(FBatches); });
            if (FStop) break;
            b = &FBatches[static_cast<std::size_t>(j) % FBatches.size()];
            mine = b->Index != j; // else the pass took it
            if (mine) {
                b->Index = j;
                b->Ready = false;
                b->Count = 0;
            }
        }
        bool more = false;
        try {
            more = mine ? Fill(*b) : Skip(j);
        } catch (...) {
            more = false; // what was formatted stands; the pass does the rest
        }
        if (mine) {
            {
                const std::lock_guard lock(FLock);
                b->Ready = true;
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

// Formats the records of b's batch; false once the reader has no more.
bool ValuesAhead::Fill(Batch &b) {
    const std::int64_t first = b.Index * FPerBatch + 1;
    char *const text = b.Text.get();
    char *p = text;
    std::uint32_t *ends = b.Ends.get();
    while (b.Count < FPerBatch) {
        if (!FReader->Next()) return false;
        for (const int i : FColumns) {
            p = FormatCell(*FReader, i, FOptions, p);
            *ends++ = static_cast<std::uint32_t>(p - text);
        }
        ++b.Count;
        // The pass makes no row past this one.
        if (first + b.Count - 1 == INT32_MAX) return false;
    }
    return true;
}

// Reads past the records of a batch the pass formats itself.
bool ValuesAhead::Skip(std::int64_t index) {
    const std::int64_t first = index * FPerBatch + 1;
    for (std::int64_t r = first; r < first + FPerBatch; ++r)
        if (!FReader->Next() || r == INT32_MAX) return false;
    return true;
}

// The pass has reached batch j: every batch before it is done with, and j
// is the reader's (waited for while it is being formatted) or the pass's.
void ValuesAhead::Enter(std::int64_t j) {
    FBatch = j;
    FCurrent = nullptr;
    Batch &b = FBatches[static_cast<std::size_t>(j) % FBatches.size()];
    {
        std::unique_lock lock(FLock);
        FPassed = j;
        if (b.Index == j) {
            FReady.wait(lock, [&] { return b.Ready; });
            FCurrent = &b;
        } else if (FDone) {
            FOn = false; // nothing more will come
        } else {
            b.Index = j; // the reader will read past it
        }
    }
    FRoom.notify_one();
}

bool ValuesAhead::Row(std::int32_t r) {
    if (!FOn) return false;
    const std::int64_t j = (std::int64_t{r} - 1) / FPerBatch;
    if (j != FBatch) Enter(j);
    if (!FCurrent) return false;
    const std::int64_t at = std::int64_t{r} - 1 - j * FPerBatch;
    if (at >= FCurrent->Count) {
        // The reader ended before this record: the pass goes on alone.
        FOn = false;
        Quit();
        return false;
    }
    FRowAt = static_cast<std::size_t>(at) * FColumns.size();
    return true;
}

std::string_view ValuesAhead::Cell(int i) const {
    const std::size_t at = FRowAt + static_cast<std::size_t>(FSlot[static_cast<std::size_t>(i)]);
    const std::uint32_t from = at ? FCurrent->Ends[at - 1] : 0;
    return {FCurrent->Text.get() + from, FCurrent->Ends[at] - from};
}
