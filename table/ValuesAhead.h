// The cells a pass formats from their bytes (typed values, number views) are
// formatted ahead on a second thread, by a second reader of the same file,
// so that the pass's own thread only copies their text. Where that thread
// could not start, or ends early, the pass formats those cells itself.
#pragma once

#include "table/TablePass.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

// Whether column i's cells are formatted from their bytes rather than copied.
bool FormattedCell(const PassOptions &o, int i);
// Room for the text of such a cell.
constexpr std::size_t kCellRoom = 64;
// The text of such a cell of the reader's current record at out; its end.
char *FormatCell(const Tdbf &dbf, int i, const PassOptions &o, char *out);

class ValuesAhead {
  public:
    // Starts reading dbf's records from where it stands, when some column is
    // formatted and the table is long enough to be worth a thread.
    ValuesAhead(const Tdbf &dbf, const PassOptions &o);
    ~ValuesAhead();
    ValuesAhead(const ValuesAhead &) = delete;
    ValuesAhead &operator=(const ValuesAhead &) = delete;

    // Makes the pass's record r (1 for the first record after the start, as
    // the pass counts) the current one; false when its cells are not here,
    // and from then on for every later record. Records are asked in order.
    bool Row(std::int32_t r);
    // Whether the current record has column i's cell here.
    bool Covers(int i) const {
        return i < static_cast<int>(FSlot.size()) && FSlot[static_cast<std::size_t>(i)] >= 0;
    }
    // Column i's cell of the current record, for a column it covers.
    std::string_view Cell(int i) const;

    // Tables whose header claims fewer records start no thread (tests set 0).
    static inline std::int64_t MinRecords = 20000;

  private:
    // Batch j holds records j * FPerBatch + 1 on. The reader formats each
    // batch the pass has not taken for itself; the pass takes a batch the
    // reader has not reached, so that neither side waits for a slow other.
    struct Batch {
        std::int64_t Index = -1; // the batch the slot is claimed for, by either side
        bool Ready = false;      // the reader is done with it
        std::int32_t Count = 0;  // records formatted
        std::unique_ptr<char[]> Text;
        std::unique_ptr<std::uint32_t[]> Ends; // Count * columns, from 0 in each batch
    };
    void Work();
    bool Fill(Batch &b);
    bool Skip(std::int64_t index);
    void Enter(std::int64_t index);
    void Quit();

    const PassOptions &FOptions;
    std::vector<int> FColumns; // the columns covered, in order
    std::vector<int> FSlot;    // per column its place among them, or -1
    std::unique_ptr<Tdbf> FReader;
    std::int32_t FPerBatch = 0;
    std::vector<Batch> FBatches; // batch j in slot j % size

    std::mutex FLock;
    std::condition_variable FRoom, FReady;
    std::int64_t FPassed = 0; // batches the pass is done with
    bool FDone = false;       // the reader has read its last record
    bool FStop = false;       // the pass needs no more

    // The pass's side.
    bool FOn = false;
    std::int64_t FBatch = -1;        // the current record's batch
    const Batch *FCurrent = nullptr; // nullptr: the pass formats that batch
    std::size_t FRowAt = 0;          // the current record's first cell in FCurrent
    std::thread FThread;
};
