/*
 * Reads chunks on several threads and writes their output in chunk order on the calling thread.
 * Work takes the next chunk number, and Put queues each converted batch in that chunk's state;
 * Write empties the queue of the chunk at FCurrent, then moves on to the next. One mutex guards
 * this shared state and one condition variable wakes both sides. FStop ends the run for all
 * threads, whether the chunks are written, progress said to stop or something threw.
 */
#include "writers/ChunkedPasses.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Output a chunk not yet due may hold before its thread waits for its turn.
constexpr std::size_t kHeldBytes = std::size_t{8} << 20;

struct Piece {
    std::string Bytes;
    std::int64_t Rows = 0;
};

// Held counts the bytes queued and not yet taken by Write. Whole means something only once Done is
// set.
struct ChunkState {
    std::deque<Piece> Pieces;
    std::size_t Held = 0;
    bool Done = false;
    bool Whole = true;
};

class Chunks {
  public:
    Chunks(std::size_t chunks, int threads, const ChunkedPasses::Chunk &chunk)
        : FChunk(chunk), FStates(chunks), FWindow(static_cast<std::size_t>(threads) + 1) {}

    void Work() {
        for (;;) {
            std::size_t k = 0;
            {
                std::unique_lock lock(FLock);
                // Chunks are taken in rising order, less than FWindow ahead of the writing: 4
                // threads make a window of 5, so while chunk 2 is written, chunks up to 6 may be
                // taken.
                FChanged.wait(lock, [this] {
                    return FStop || FNextTake >= FStates.size() || FNextTake < FCurrent + FWindow;
                });
                if (FStop || FNextTake >= FStates.size()) return;
                k = FNextTake++;
            }
            bool whole = false;
            try {
                whole = FChunk(k, [this, k](std::string &bytes, std::int64_t rows) {
                    return Put(k, bytes, rows);
                });
            } catch (...) {
                const std::lock_guard lock(FLock);
                // The first exception is the one kept; later ones may only follow from the stop.
                if (!FError) FError = std::current_exception();
                FStop = true;
                FChanged.notify_all();
                return;
            }
            const std::lock_guard lock(FLock);
            FStates[k].Done = true;
            FStates[k].Whole = whole;
            FChanged.notify_all();
        }
    }

    // The calling thread's side: each chunk's pieces written as they come.
    ChunkedPasses::Result Write(RowWriter &writer,
                                const std::function<bool(std::int64_t)> &progress) {
        ChunkedPasses::Result result;
        std::unique_lock lock(FLock);
        while (!FStop && FCurrent < FStates.size()) {
            ChunkState &state = FStates[FCurrent];
            FChanged.wait(lock, [&] { return FStop || !state.Pieces.empty() || state.Done; });
            if (FStop) break;
            // Pieces are looked at before Done, so what a finished chunk left in its queue is
            // still written.
            if (!state.Pieces.empty()) {
                Piece piece = std::move(state.Pieces.front());
                state.Pieces.pop_front();
                state.Held -= piece.Bytes.size();
                FChanged.notify_all();
                // Written without the lock, so that the readers can queue meanwhile. The reference
                // `state` stays valid because FStates never changes its size.
                lock.unlock();
                bool go = true;
                try {
                    writer.WriteConverted(piece.Bytes);
                    result.Rows += piece.Rows;
                    if (progress && !progress(result.Rows)) {
                        result.Stopped = true;
                        go = false;
                    }
                } catch (...) {
                    lock.lock();
                    if (!FError) FError = std::current_exception();
                    FStop = true;
                    break;
                }
                lock.lock();
                if (!go) FStop = true;
                continue;
            }
            // The table ended within this chunk: those after it are not its records.
            if (!state.Whole) FStop = true;
            // This opens the window by one and frees the next chunk from the kHeldBytes limit;
            // threads may be waiting for either.
            ++FCurrent;
            FChanged.notify_all();
        }
        FStop = true;
        FChanged.notify_all();
        return result;
    }

    std::exception_ptr Error() const { return FError; }
    void Stop() {
        const std::lock_guard lock(FLock);
        FStop = true;
        FChanged.notify_all();
    }

  private:
    bool Put(std::size_t k, std::string &bytes, std::int64_t rows) {
        std::unique_lock lock(FLock);
        // The chunk being written never waits for room, or it and Write would wait for each other.
        // Held is tested before the batch is added, so a chunk can pass the limit by one batch.
        FChanged.wait(lock, [&] { return FStop || k == FCurrent || FStates[k].Held < kHeldBytes; });
        if (FStop) return false;
        FStates[k].Held += bytes.size();
        FStates[k].Pieces.push_back({std::move(bytes), rows});
        bytes.clear();
        FChanged.notify_all();
        return true;
    }

    const ChunkedPasses::Chunk &FChunk;
    std::vector<ChunkState> FStates;
    const std::size_t FWindow; // chunks read at once
    std::size_t FNextTake = 0, FCurrent = 0;
    bool FStop = false;
    std::exception_ptr FError;
    std::mutex FLock;
    std::condition_variable FChanged;
};

} // namespace

// `chunk` is called from several threads at once and must bear that; writer and progress are used
// on the calling thread alone.
ChunkedPasses::Result ChunkedPasses::Run(std::size_t chunks, int threads, const Chunk &chunk,
                                         RowWriter &writer,
                                         const std::function<bool(std::int64_t)> &progress) {
    Chunks run(chunks, threads, chunk);
    std::vector<std::thread> workers;
    ChunkedPasses::Result result;
    {
        // Joined before the run's state goes, whatever the writing threw.
        struct Joined {
            Chunks &Run;
            std::vector<std::thread> &Threads;
            ~Joined() {
                // Stop comes before the joins, or a worker waiting for the window or for room
                // would never end.
                Run.Stop();
                for (std::thread &t : Threads)
                    t.join();
            }
        } joined{run, workers};
        try {
            for (int i = 0; i < threads; ++i)
                workers.emplace_back([&run] { run.Work(); });
        } catch (const std::system_error &) {
            // Those that started read the chunks.
        }
        // With none, the writing would wait for ever.
        if (workers.empty()) throw ExportError("no thread could be started to read the table");
        result = run.Write(writer, progress);
    }
    // Read after the joins, when no worker can still set it, which is why Error takes no lock.
    if (run.Error()) std::rethrow_exception(run.Error());
    return result;
}
