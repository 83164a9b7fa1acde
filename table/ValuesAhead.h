// A table whose cells are partly formatted from their bytes (typed values,
// number views, text decoded to UTF-8) is read ahead on helper threads: they
// read the records a batch at a time and format those cells of each batch, a
// few records at a time, until the pass reaches the batch; the pass formats
// the rest itself, so that none waits for another's formatting. Two helpers
// take batches by turns, so that decoding as slow as GBK's keeps ahead. Where
// no helper could start, or the reads end early, the pass reads on through its
// own reader.
#pragma once

#include "table/TablePass.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

// The cores this process may run on: those of its affinity mask, which
// taskset or a container's limit narrows, not all the machine has.
unsigned UsableCores();

// Whether column i's cells are formatted from their bytes rather than copied
// (decoded text among them).
bool FormattedCell(const PassOptions &o, int i);
// Room for the text of a typed value or a number view.
constexpr std::size_t kCellRoom = 64;
// Room for the text of a cell of column i that FormattedCell names.
std::size_t FormattedRoom(const Tdbf &dbf, const PassOptions &o, int i);
// The text of such a cell of the reader's current record at out, which has
// FormattedRoom bytes; its end.
char *FormatCell(const Tdbf &dbf, int i, const PassOptions &o, char *out);

class ValuesAhead {
  public:
    // Starts reading dbf's records from where it stands, when some column is
    // formatted and the table is long enough to be worth the helpers.
    ValuesAhead(Tdbf &dbf, const PassOptions &o);
    // Leaves dbf's current record in dbf's own memory.
    ~ValuesAhead();
    ValuesAhead(const ValuesAhead &) = delete;
    ValuesAhead &operator=(const ValuesAhead &) = delete;

    // Makes the pass's record r (1 for the first one after the start) current
    // in dbf, as dbf.Next() would; records are asked in order.
    bool Next(std::int32_t r);
    // The current record's formatted cells, or nullptr where the pass
    // formats them itself.
    const ValuesAhead *Formatted() const { return FFormatted ? this : nullptr; }
    // Whether column i's cell is among the formatted cells.
    bool Covers(int i) const {
        return i < static_cast<int>(FSlot.size()) && FSlot[static_cast<std::size_t>(i)] >= 0;
    }
    // Column i's cell of the current record, for a column it covers.
    std::string_view Cell(int i) const;

    // Tables whose header claims fewer records start no helper (tests set 0).
    static inline std::int64_t MinRecords = 20000;

  private:
    // Batch j holds records j * FPerBatch + 1 on, in slot j % the slots.
    struct Batch {
        std::int64_t Index = -1; // the batch the slot holds
        bool Read = false;       // its records are there
        bool Formatting = false; // a helper is formatting it: the slot is not free
        std::int32_t Count = 0;  // records read
        // Records a helper has set out to format, with kTaken once the
        // pass has reached the batch: the helper formats no more of it then.
        std::atomic<std::int32_t> Claimed{0};
        std::atomic<std::int32_t> Ready{0}; // records whose cells are there
        std::unique_ptr<std::uint8_t[]> Records;
        std::unique_ptr<char[]> Text;
        std::unique_ptr<std::uint32_t[]> Ends; // Count * columns, from 0 in each batch
    };
    static constexpr std::int32_t kTaken = std::int32_t{1} << 30;
    void Work(std::size_t helper);
    bool ReadBatch(Batch &b);
    void FormatBatch(Batch &b, Tdbf &view);
    void Enter(std::int64_t j);
    void Quit();

    Tdbf &FDbf; // the pass's reader
    const PassOptions &FOptions;
    std::vector<int> FColumns; // the columns covered, in order
    std::vector<int> FSlot;    // per column its place among them, or -1
    std::unique_ptr<Tdbf> FReader;
    // Each helper's view of a record of a batch.
    std::vector<std::unique_ptr<Tdbf>> FViews;
    std::size_t FRecordSize = 0;
    std::int32_t FPerBatch = 0;
    std::unique_ptr<Batch[]> FBatches;

    std::mutex FLock;
    std::condition_variable FRoom, FReady;
    std::int64_t FPassed = -1;    // the batch the pass is in; those before it are done with
    std::int64_t FNextRead = 0;   // the next batch to read
    std::int64_t FNextFormat = 0; // the next batch read for a helper to format
    bool FReading = false;        // a helper is reading a batch
    bool FDone = false;           // the last record has been read
    bool FStop = false;           // the pass needs no more

    // The pass's side.
    bool FOn = false;
    std::int64_t FBatch = -1;        // the current record's batch
    const Batch *FCurrent = nullptr; // the current record's batch
    std::int32_t FClaimed = 0;       // its records the helper formats
    std::int32_t FSeenReady = 0;     // of those, the ones seen formatted
    bool FFormatted = false;         // a helper formatted the current record
    std::size_t FRowAt = 0;          // the current record's first cell in FCurrent
    std::vector<std::thread> FThreads;
};
