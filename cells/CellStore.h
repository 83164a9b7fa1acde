// The grid's cell text: 8-bit strings addressed by (col, row), any index >= 0.
//
// Rows live in pages of 256 rows, found through a two-level table and made on
// the first write, so an empty store costs nothing whatever the indices. A
// page keeps each row as one packed record in a shared arena:
//   [u16 count | wide flag] [count end offsets, u16 or u32] [text bytes]
// which is 2 bytes of index per cell for ordinary rows. The row being written
// is unpacked into a small staging area and packed back when another row is
// written, so writing a row cell by cell is a plain append. Records stay in
// row order around one gap in the arena, so rewriting rows in order, with
// whatever new lengths, never leaves garbage behind.
#pragma once

#include "cells/ArenaPool.h"
#include "cells/RowFlags.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CellStore {
  public:
    CellStore();
    ~CellStore();
    CellStore(const CellStore &) = delete;
    CellStore &operator=(const CellStore &) = delete;

    // Negative indices read empty and ignore writes. A view stays valid until
    // the next Set.
    std::string_view Get(int col, int row) const;
    void Set(int col, int row, std::string_view text);
    // Sets cells firstCol..firstCol+count-1 of a row from text laid end to end,
    // ends[i] being where cell firstCol+i ends; the row's other cells stay.
    void SetRun(int row, int firstCol, std::string_view text, const std::uint32_t *ends, int count);

    // Cells 0..cols-1 of a row laid end to end, with the end of each in text
    // (cols entries); false when the row is not kept that way, e.g. the row
    // being written: read it with Get then. Valid until the next Set.
    bool RowText(int row, int cols, std::string_view &text, std::uint32_t *ends) const;

    // Each row's deleted mark and each cell's NULL mark, by stored row.
    RowFlags &Flags() { return FFlags; }
    const RowFlags &Flags() const { return FFlags; }

    // Heap bytes held, capacity included.
    std::size_t BytesUsed() const;

  private:
    struct Buffer;
    struct Page;
    struct Dir;
    struct PageDelete {
        void operator()(Page *p) const;
    };
    struct Slot {
        std::uint32_t Offset, Length;
    };

    bool Aliases(int row, std::string_view text) const;
    Page *FindPage(int row) const;
    Page &MakePage(int row);
    void DropPage(int row);
    void Open(int row);
    void Flush();
    char *Place(int row, std::size_t n, std::size_t size);
    char *PlaceRecord(int row, std::size_t n, std::size_t live, bool &wide);
    void Placed(int row);
    bool PackRow(int row, std::string_view text, const std::uint32_t *ends, int count);
    void CompactStaging();
    void MoveGap(Page &page, unsigned row);
    void GrowGap(Page &page, std::size_t extra);
    void TrimGap(Page &page);
    void Resize(Buffer &b, std::size_t cap);
    bool PoolTakesOver() const;

    // Before the pages, which give their arenas back to them. The pages
    // themselves live apart from their arenas: a page left among arenas that
    // have moved on would keep a whole mapping of them from being returned.
    // A page is 2 KiB: a mapping of them fills slowly, and making it ready
    // ahead measured no faster.
    ArenaPool FPool;
    ArenaPool FPagePool{std::size_t{2} << 20, false};
    std::vector<std::unique_ptr<Dir>> FDirs;
    std::size_t FDirCount = 0;
    std::size_t FPageCount = 0;
    std::size_t FHeapPages = 0; // pages not carved from the pool
    std::size_t FArenaBytes = 0;
    std::size_t FPageHint = 0; // arena size of the last page written through
    std::size_t FRowWidth = 0; // cells in the last row written

    // The row being written, unpacked: slots into FText, which may hold garbage.
    int FOpenRow = -1;
    std::vector<Slot> FSlots;
    std::string FText;
    std::size_t FLive = 0;

    // Cells past the packed columns: rare enough for a plain map.
    std::map<std::pair<int, int>, std::string> FFar;
    std::size_t FFarBytes = 0;

    RowFlags FFlags;
};
