// Batches converted on threads of their own and written in their order: the
// table's pass fills one batch while the ones before it are converted, and
// each converted batch is written as soon as every batch before it is. A few
// batches are in use at a time, whatever the table's length.
#pragma once

#include "writers/ExportRows.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ParallelBatches {
  public:
    // Converters of a begun writer on `threads` threads; none (the caller
    // writes each batch itself) for a writer that converts as it writes.
    static std::unique_ptr<ParallelBatches> For(RowWriter &writer, int columns, int threads);
    // Stops the threads; the batches not yet written are dropped.
    ~ParallelBatches();
    ParallelBatches(const ParallelBatches &) = delete;
    ParallelBatches &operator=(const ParallelBatches &) = delete;

    // The batch to fill next; empty.
    ExportBatch &Batch() { return FFilling->Rows; }
    // Hands the batch over to be converted and written, and waits for a
    // free batch while as many as are kept are on their way.
    void Submit();
    // Waits until every batch handed over is written; throws what a
    // converter or the writer threw.
    void Drain();
    // A conversion or a write failed: the batches after it go nowhere.
    bool Failed() const { return FFailed.load(std::memory_order_relaxed); }

  private:
    struct Slot {
        explicit Slot(int columns) : Rows(columns) {}
        ExportBatch Rows;
        std::string Bytes;
        std::uint64_t Seq = 0;
    };
    ParallelBatches(RowWriter &writer, int columns,
                    std::vector<std::unique_ptr<BatchConverter>> converters);
    void Work(BatchConverter &converter);
    // Under FLock: the first failure is kept, and every waiting thread woken.
    void FailWith(std::exception_ptr error);

    RowWriter &FWriter;
    std::vector<std::unique_ptr<BatchConverter>> FConverters;
    std::vector<std::unique_ptr<Slot>> FSlots;
    std::deque<Slot *> FFree, FTodo;
    Slot *FFilling = nullptr;
    std::uint64_t FNextSeq = 0, FNextWrite = 0;
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FStop = false;
    std::exception_ptr FError;
    std::atomic<bool> FFailed{false};
    std::vector<std::thread> FThreads;
};

// The threads an export converts on when the settings leave it to the
// machine: its cores but the pass's own, at most four.
int ConvertingThreads();
