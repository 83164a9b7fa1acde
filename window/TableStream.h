// A pass over the table taken a slice of time at a time from the event loop,
// so that the window is there while the records stream in behind it. It owns
// the table's reader and memo file for the pass: the file is read once, and
// closed when the pass ends.
#pragma once

#include "table/MemoFile.h"
#include "table/TableFacts.h"
#include "table/TablePass.h"
#include "table/dbf1.h"
#include "window/GridSink.h"

#include <cstdint>
#include <memory>

class TableStream {
  public:
    enum class Kind { Load, Refresh };

    // The reader and memo file are set up by the caller, then Start.
    TableStream(Kind kind, OpenTable &table, StringGrid &grid)
        : Dbf(FileOps ? *FileOps : PosixFileOps()), FKind(kind), FSink(table, grid) {}
    TableStream(const TableStream &) = delete;
    TableStream &operator=(const TableStream &) = delete;

    Tdbf Dbf;
    MemoFile Memo;
    // The reader's system calls, for tests that hold the reading back.
    static inline const DbfFileOps *FileOps = nullptr;

    void Start(PassOptions options) {
        FPass = std::make_unique<TablePass>(Dbf, std::move(options), FSink);
    }
    // Goes on for about `ms` milliseconds; false once the pass is over, the
    // table closed then.
    bool Step(double ms);
    // Goes on until row `row` is written or the pass is over.
    void RunTo(std::int32_t row);
    void SetProgress(PassProgress *progress) { FSink.SetProgress(progress); }

    Kind What() const { return FKind; }
    bool Done() const { return !FPass || FPass->Done(); }
    std::int32_t Rows() const { return FPass ? FPass->Result().Rows : 0; }
    PassResult Result() const { return FPass ? FPass->Result() : PassResult{}; }
    // The records the window makes rows for.
    std::int64_t Count() const { return RecordsToShow(Dbf); }
    // The file was another version at the pass's end than at its start.
    bool Changed() const { return FChanged; }

  private:
    bool Ended();

    Kind FKind;
    GridSink FSink;
    std::unique_ptr<TablePass> FPass;
    bool FChanged = false;
};
