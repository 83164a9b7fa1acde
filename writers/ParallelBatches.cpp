/*
 * Moves a fixed set of slots round a circle. The caller fills FFilling, Submit numbers it and
 * queues it in FTodo, a thread in Work converts it without the lock, waits until FNextWrite
 * reaches its number, writes it and returns it to FFree. FLock guards the queues, the numbers,
 * FStop and FError, and all waits share FChanged. Submit does not throw a worker's failure; Drain
 * does.
 */
#include "writers/ParallelBatches.h"

#include <algorithm>

int ConvertingThreads() {
    // The count may be 0 when unknown; the clamp turns the resulting -1 into 0, for which For
    // returns null. Three cores give 2 threads, eight give 4.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, 4);
}

std::unique_ptr<ParallelBatches> ParallelBatches::For(RowWriter &writer, int columns, int threads) {
    if (threads < 1) return nullptr;
    std::vector<std::unique_ptr<BatchConverter>> converters;
    for (int i = 0; i < threads; ++i) {
        converters.push_back(writer.NewConverter());
        if (!converters.back()) return nullptr;
    }
    return std::unique_ptr<ParallelBatches>(
        new ParallelBatches(writer, columns, std::move(converters)));
}

ParallelBatches::ParallelBatches(RowWriter &writer, int columns,
                                 std::vector<std::unique_ptr<BatchConverter>> converters)
    : FWriter(writer), FConverters(std::move(converters)) {
    // One batch filling, one for each thread, and one written or waiting its turn.
    const std::size_t slots = FConverters.size() + 2;
    // FSlots owns the slots, and the queues hold bare pointers to them.
    for (std::size_t i = 0; i < slots; ++i) {
        FSlots.push_back(std::make_unique<Slot>(columns));
        FFree.push_back(FSlots.back().get());
    }
    FFilling = FFree.front();
    FFree.pop_front();
    // Started last, since a thread uses the queues and its converter at once.
    for (const std::unique_ptr<BatchConverter> &c : FConverters)
        FThreads.emplace_back([this, &c] { Work(*c); });
}

ParallelBatches::~ParallelBatches() {
    {
        // Set under the lock, so that a thread about to sleep cannot miss the wake.
        const std::lock_guard lock(FLock);
        FStop = true;
    }
    FChanged.notify_all();
    for (std::thread &t : FThreads)
        t.join();
}

void ParallelBatches::FailWith(std::exception_ptr error) {
    if (!FError) FError = std::move(error);
    FFailed = true;
    FChanged.notify_all();
}

void ParallelBatches::Submit() {
    std::unique_lock lock(FLock);
    if (!FError) {
        FFilling->Seq = FNextSeq++;
        FTodo.push_back(FFilling);
        // Threads wait here for different things, so waking just one could wake the wrong one.
        FChanged.notify_all();
        FChanged.wait(lock, [this] { return FError || !FFree.empty(); });
        if (!FError) {
            FFilling = FFree.front();
            FFree.pop_front();
        }
    }
    // After a failure no thread takes a batch any more: the one handed
    // over last is filled again, for nothing.
    FFilling->Rows.Clear();
}

void ParallelBatches::Drain() {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FError || FNextWrite == FNextSeq; });
    if (FError) std::rethrow_exception(FError);
}

void ParallelBatches::Work(BatchConverter &converter) {
    std::unique_lock lock(FLock);
    for (;;) {
        FChanged.wait(lock, [this] { return FStop || FError || !FTodo.empty(); });
        if (FStop || FError) return;
        Slot *slot = FTodo.front();
        FTodo.pop_front();
        lock.unlock();
        try {
            // Converters append, so bytes of an earlier batch must go first.
            slot->Bytes.clear();
            converter.Convert(slot->Rows, slot->Bytes);
            lock.lock();
            // Batches are taken in the order of their numbers, so the one whose turn it is already
            // has a thread and this wait cannot block it.
            FChanged.wait(lock, [&] { return FStop || FError || FNextWrite == slot->Seq; });
            if (FStop || FError) return;
            // Only the batch whose turn it is gets here: the writes go one at a time.
            lock.unlock();
            FWriter.WriteConverted(slot->Bytes);
            lock.lock();
        } catch (...) {
            // Convert and WriteConverted throw with the lock released, while FailWith needs it
            // held.
            if (!lock.owns_lock()) lock.lock();
            FailWith(std::current_exception());
            return;
        }
        ++FNextWrite;
        FFree.push_back(slot);
        FChanged.notify_all();
    }
}
