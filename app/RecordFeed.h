// Reads the records of an opened table on a second thread and hands them over
// in batches of grid rows, so that reading and converting the file overlaps
// with filling the grid. Rows come in file order; the reader belongs to the
// feed's thread until the feed is destroyed.
#pragma once

#include "RowBatch.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class Tdbf;

class RecordFeed {
  public:
    // Appends one record's cells to the batch (the row is already begun).
    using RowMaker = std::function<void(const Tdbf &, RowBatch &)>;

    RecordFeed(Tdbf &dbf, RowMaker make);
    ~RecordFeed();
    RecordFeed(const RecordFeed &) = delete;
    RecordFeed &operator=(const RecordFeed &) = delete;

    // Swaps the next batch into `batch`; false once the table has ended. An
    // error raised while reading is raised again here.
    bool Take(RowBatch &batch);

  private:
    void Run();

    Tdbf &FDbf;
    RowMaker FMake;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<RowBatch> FReady;
    std::vector<RowBatch> FFree; // batches handed back, reused for their buffers
    bool FDone = false;
    bool FStop = false;
    std::exception_ptr FError;
    std::thread FThread; // last: starts once everything above exists
};
