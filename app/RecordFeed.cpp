/*
 * Passes batches between a reading thread and the caller of Take. Run fills a batch without
 * holding the lock and queues it in FReady; Take swaps it out and leaves the caller's old one in
 * FFree for reuse. FLock guards both queues and the flags, and FChanged signals in both
 * directions.
 */
#include "RecordFeed.h"

#include "Lib1.h"
#include "dbf1.h"

#include <utility>

namespace {
constexpr int kBatchRows = 4096;
// With the batch being filled, at most 5 * 4096 = 20480 records wait untaken.
constexpr std::size_t kBatchesAhead = 4; // bounds the memory the reading side runs ahead
} // namespace

void RowBatch::AppendOem(std::string_view s) {
    OemToWinTo(s, Room(s.size()));
    CloseCell(s.size());
}

RecordFeed::RecordFeed(Tdbf &dbf, RowMaker make)
    : FDbf(dbf), FMake(std::move(make)), FThread([this] { Run(); }) {}

RecordFeed::~RecordFeed() {
    {
        std::lock_guard lock(FLock);
        FStop = true;
    }
    // Wakes a Run waiting for room; one in the middle of a batch sees FStop only after filling it.
    FChanged.notify_all();
    FThread.join();
}

void RecordFeed::Run() {
    try {
        for (;;) {
            RowBatch batch;
            {
                std::lock_guard lock(FLock);
                if (!FFree.empty()) {
                    batch = std::move(FFree.back());
                    FFree.pop_back();
                }
            }
            batch.Clear();
            bool more = true;
            // The row limit is tested first, so a full batch never reads a record it cannot keep.
            // A table of exactly 4096 records ends with a second, empty batch, which is not
            // queued.
            while (batch.Rows() < kBatchRows && (more = FDbf.Next())) {
                batch.BeginRow(FDbf.Deleted());
                FMake(FDbf, batch);
            }
            std::unique_lock lock(FLock);
            FChanged.wait(lock, [this] { return FStop || FReady.size() < kBatchesAhead; });
            if (FStop) return;
            if (batch.Rows()) FReady.push_back(std::move(batch));
            FDone = !more;
            FChanged.notify_all();
            if (FDone) return;
        }
    } catch (...) {
        // Batches queued earlier are still handed out before Take raises the error.
        std::lock_guard lock(FLock);
        FError = std::current_exception();
        FDone = true;
        FChanged.notify_all();
    }
}

bool RecordFeed::Take(RowBatch &batch) {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return !FReady.empty() || FDone; });
    if (FReady.empty()) {
        // The exchange makes the error come out once; a further call returns false.
        if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
        return false;
    }
    std::swap(batch, FReady.front());
    FFree.push_back(std::move(FReady.front()));
    FReady.pop_front();
    FChanged.notify_all();
    return true;
}
