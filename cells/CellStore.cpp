#include "cells/CellStore.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

namespace {

constexpr int kPageShift = 8; // 256 rows a page
constexpr int kPageRows = 1 << kPageShift;
constexpr int kDirShift = 12; // 4096 pages, about a million rows, a directory
constexpr int kDirPages = 1 << kDirShift;
// Columns below this are packed into the row records; a stray write far to the
// right must not make every later write of that row pay for the gap.
constexpr int kPackedCols = 4096;
constexpr std::uint64_t kNoRecord = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint16_t kWide = 0x8000;
// Garbage below this is left alone: compacting tiny pages would cost more
// than the bytes it gives back.
constexpr std::size_t kMinGarbage = 1024;
// New pages come from the pool once malloc holds this much of the store:
// small stores never map more than they use.
constexpr std::size_t kPoolFrom = std::size_t{4} << 20;

struct RecordHead {
    unsigned Count;
    bool Wide;
};

RecordHead ReadHead(const char *rec) {
    std::uint16_t h;
    std::memcpy(&h, rec, sizeof h);
    return {static_cast<unsigned>(h & ~kWide), (h & kWide) != 0};
}

std::uint32_t ReadEnd(const char *ends, unsigned i, bool wide) {
    if (wide) {
        std::uint32_t e;
        std::memcpy(&e, ends + 4 * std::size_t{i}, sizeof e);
        return e;
    }
    std::uint16_t e;
    std::memcpy(&e, ends + 2 * std::size_t{i}, sizeof e);
    return e;
}

void WriteEnd(char *ends, std::size_t i, std::uint32_t e, bool wide) {
    if (wide) {
        std::memcpy(ends + 4 * i, &e, sizeof e);
    } else {
        const auto e16 = static_cast<std::uint16_t>(e);
        std::memcpy(ends + 2 * i, &e16, sizeof e16);
    }
}

std::size_t RecordSize(const char *rec) {
    const RecordHead h = ReadHead(rec);
    if (h.Count == 0) return 2;
    const std::size_t w = h.Wide ? 4 : 2;
    return 2 + h.Count * w + ReadEnd(rec + 2, h.Count - 1, h.Wide);
}

std::string_view RecordCell(const char *rec, unsigned col) {
    const RecordHead h = ReadHead(rec);
    if (col >= h.Count) return {};
    const char *ends = rec + 2;
    const char *text = ends + h.Count * std::size_t{h.Wide ? 4u : 2u};
    const std::uint32_t b = col == 0 ? 0 : ReadEnd(ends, col - 1, h.Wide);
    const std::uint32_t e = ReadEnd(ends, col, h.Wide);
    return {text + b, e - b};
}

} // namespace

// A page's arena: from malloc, or carved from the pool once the store is big
// enough for the pool's mappings to pay (Owner set).
struct CellStore::Buffer {
    Buffer() = default;
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    ~Buffer() {
        if (Owner)
            ArenaPool::Of(Owner).Release(Owner, Data, Cap);
        else
            std::free(Data);
    }
    char *Data = nullptr;
    std::size_t Cap = 0;
    ArenaPool::Chunk *Owner = nullptr;

    bool Holds(std::string_view s) const {
        const char *p = s.data();
        return p && Data && std::less_equal<const char *>()(Data, p) &&
               std::less<const char *>()(p, Data + Cap);
    }
};

// The arena holds the records in row order around a single gap: rows below
// GapRow before it, the others after. Writing rows in order then only ever
// writes into the gap, and a record that changes size needs no garbage.
struct CellStore::Page {
    Page() { Off.fill(kNoRecord); }
    Buffer Arena;
    ArenaPool::Chunk *Home = nullptr;         // where the page itself lives, if in the pool
    std::array<std::uint64_t, kPageRows> Off; // record offsets in Arena
    std::size_t GapAt = 0;
    std::size_t Gap = 0;
    unsigned GapRow = 0;
    unsigned Records = 0;
};

void CellStore::PageDelete::operator()(Page *p) const {
    if (!p->Home) {
        delete p;
        return;
    }
    ArenaPool::Chunk *home = p->Home;
    p->~Page();
    ArenaPool::Of(home).Release(home, reinterpret_cast<char *>(p), sizeof(Page));
}

struct CellStore::Dir {
    std::array<std::unique_ptr<Page, PageDelete>, kDirPages> Pages;
    unsigned Count = 0;
};

CellStore::CellStore() = default;
CellStore::~CellStore() = default;

CellStore::Page *CellStore::FindPage(int row) const {
    const std::size_t d = static_cast<std::size_t>(row) >> (kPageShift + kDirShift);
    if (d >= FDirs.size() || !FDirs[d]) return nullptr;
    return FDirs[d]->Pages[(row >> kPageShift) & (kDirPages - 1)].get();
}

CellStore::Page &CellStore::MakePage(int row) {
    const std::size_t d = static_cast<std::size_t>(row) >> (kPageShift + kDirShift);
    if (d >= FDirs.size()) FDirs.resize(d + 1);
    if (!FDirs[d]) {
        FDirs[d] = std::make_unique<Dir>();
        ++FDirCount;
    }
    Dir &dir = *FDirs[d];
    auto &slot = dir.Pages[(row >> kPageShift) & (kDirPages - 1)];
    if (!slot) {
        // In a big store the page itself comes from the pool too: the heap's
        // fresh memory costs the writer a fault every few pages.
        ArenaPool::Chunk *home = nullptr;
        char *mem = PoolTakesOver() ? FPagePool.Allocate(sizeof(Page), home) : nullptr;
        if (mem) {
            Page *p = new (mem) Page;
            p->Home = home;
            slot.reset(p);
        } else {
            slot.reset(new Page);
            ++FHeapPages;
        }
        ++dir.Count;
        ++FPageCount;
    }
    return *slot;
}

void CellStore::DropPage(int row) {
    const std::size_t d = static_cast<std::size_t>(row) >> (kPageShift + kDirShift);
    Dir &dir = *FDirs[d];
    auto &slot = dir.Pages[(row >> kPageShift) & (kDirPages - 1)];
    Resize(slot->Arena, 0);
    if (!slot->Home) --FHeapPages;
    slot.reset();
    --FPageCount;
    if (--dir.Count == 0) {
        FDirs[d].reset();
        --FDirCount;
    }
}

bool CellStore::PoolTakesOver() const {
    return FArenaBytes >= kPoolFrom;
}

void CellStore::Resize(Buffer &b, std::size_t cap) {
    if (b.Owner) {
        if (cap > 0 && FPool.ResizeInPlace(b.Owner, b.Data, b.Cap, cap)) {
            b.Cap = cap;
            return;
        }
        // It must move, into the pool's mapping being filled: its memory was
        // made ready ahead, while fresh heap memory costs a page fault a page
        // (a refresh that lengthens every row moves every page, in order, and
        // the pool takes the mappings they leave empty again as it goes).
        char *p = nullptr;
        ArenaPool::Chunk *owner = nullptr;
        if (cap > 0) {
            p = FPool.Allocate(cap, owner);
            if (!p) {
                p = static_cast<char *>(std::malloc(cap));
                if (!p) throw std::bad_alloc();
                FArenaBytes += cap;
            }
            std::memcpy(p, b.Data, std::min(b.Cap, cap));
        }
        FPool.Release(b.Owner, b.Data, b.Cap);
        b.Data = p;
        b.Cap = cap;
        b.Owner = owner;
        return;
    }
    if (cap == 0) {
        std::free(b.Data);
        b.Data = nullptr;
    } else if (!b.Data && PoolTakesOver() && (b.Data = FPool.Allocate(cap, b.Owner))) {
        b.Cap = cap;
        return;
    } else {
        char *p = static_cast<char *>(std::realloc(b.Data, cap));
        if (!p) throw std::bad_alloc();
        b.Data = p;
    }
    FArenaBytes += cap;
    FArenaBytes -= b.Cap;
    b.Cap = cap;
}

std::string_view CellStore::Get(int col, int row) const {
    if (col < 0 || row < 0) return {};
    if (col >= kPackedCols) {
        const auto it = FFar.find({row, col});
        return it == FFar.end() ? std::string_view{} : std::string_view{it->second};
    }
    if (row == FOpenRow) {
        if (static_cast<std::size_t>(col) >= FSlots.size()) return {};
        const Slot s = FSlots[col];
        return {FText.data() + s.Offset, s.Length};
    }
    const Page *page = FindPage(row);
    if (!page) return {};
    const std::uint64_t off = page->Off[row & (kPageRows - 1)];
    if (off == kNoRecord) return {};
    return RecordCell(page->Arena.Data + off, static_cast<unsigned>(col));
}

bool CellStore::RowText(int row, int cols, std::string_view &text, std::uint32_t *ends) const {
    if (row < 0 || row == FOpenRow || cols <= 0 || cols > kPackedCols) return false;
    const Page *page = FindPage(row);
    const std::uint64_t off = page ? page->Off[row & (kPageRows - 1)] : kNoRecord;
    if (off == kNoRecord) {
        text = {};
        std::fill(ends, ends + cols, 0u);
        return true;
    }
    const char *rec = page->Arena.Data + off;
    const RecordHead h = ReadHead(rec);
    const char *endArea = rec + 2;
    const char *start = endArea + h.Count * std::size_t{h.Wide ? 4u : 2u};
    std::uint32_t last = 0;
    for (int i = 0; i < cols; ++i) {
        if (static_cast<unsigned>(i) < h.Count)
            last = ReadEnd(endArea, static_cast<unsigned>(i), h.Wide);
        ends[i] = last;
    }
    text = {start, last};
    return true;
}

void CellStore::Set(int col, int row, std::string_view text) {
    if (col < 0 || row < 0) return;
    if (col >= kPackedCols) {
        const auto it = FFar.find({row, col});
        // A map node and its string's heap block, roughly.
        constexpr std::size_t kNode = 48 + sizeof(decltype(FFar)::value_type);
        if (it != FFar.end()) {
            FFarBytes -= kNode + it->second.capacity();
            if (text.empty()) {
                FFar.erase(it);
                return;
            }
            it->second.assign(text);
            FFarBytes += kNode + it->second.capacity();
        } else if (!text.empty()) {
            const auto ins = FFar.emplace(std::pair{row, col}, std::string(text)).first;
            FFarBytes += kNode + ins->second.capacity();
        }
        return;
    }

    // The text may be a view into this store (another cell's Get); packing
    // and unpacking rows would move it, so take a copy first.
    std::string copy;
    if (Aliases(row, text)) {
        copy.assign(text);
        text = copy;
    }

    if (row != FOpenRow) {
        Flush();
        Open(row);
    }
    if (static_cast<std::size_t>(col) >= FSlots.size()) {
        if (text.empty()) return;
        FSlots.resize(static_cast<std::size_t>(col) + 1, Slot{0, 0});
    }
    Slot &s = FSlots[col];
    const auto len = static_cast<std::uint32_t>(text.size());
    if (len <= s.Length) {
        std::memcpy(FText.data() + s.Offset, text.data(), len);
    } else {
        s.Offset = static_cast<std::uint32_t>(FText.size());
        FText.append(text);
    }
    FLive = FLive - s.Length + len;
    s.Length = len;
    if (FText.size() - FLive > FLive + kMinGarbage) CompactStaging();
}

bool CellStore::Aliases(int row, std::string_view text) const {
    if (text.empty()) return false;
    const char *p = text.data();
    if (std::less_equal<const char *>()(FText.data(), p) &&
        std::less<const char *>()(p, FText.data() + FText.capacity()))
        return true;
    const Page *page = FOpenRow >= 0 && row != FOpenRow ? FindPage(FOpenRow) : nullptr;
    return page && page->Arena.Holds(text);
}

void CellStore::SetRun(int row, int firstCol, std::string_view text, const std::uint32_t *ends,
                       int count) {
    if (row < 0 || firstCol < 0 || count <= 0) return;
    if (count > kPackedCols - firstCol || Aliases(row, text)) {
        std::uint32_t b = 0;
        for (int i = 0; i < count; ++i) {
            Set(firstCol + i, row, text.substr(b, ends[i] - b));
            b = ends[i];
        }
        return;
    }
    if (row != FOpenRow) {
        if (firstCol == 0 && PackRow(row, text, ends, count)) return;
        Flush();
        Open(row);
    }
    // The run's text goes behind the staged text in one piece, a slot per cell.
    const std::size_t need = static_cast<std::size_t>(firstCol) + static_cast<std::size_t>(count);
    if (FSlots.size() < need) FSlots.resize(need, Slot{0, 0});
    const auto base = static_cast<std::uint32_t>(FText.size());
    FText.append(text);
    std::uint32_t b = 0;
    for (int i = 0; i < count; ++i) {
        Slot &s = FSlots[static_cast<std::size_t>(firstCol + i)];
        const std::uint32_t len = ends[i] - b;
        FLive = FLive - s.Length + len;
        s = {base + b, len};
        b = ends[i];
    }
    if (FText.size() - FLive > FLive + kMinGarbage) CompactStaging();
}

void CellStore::CompactStaging() {
    std::string text;
    text.reserve(FLive);
    for (Slot &s : FSlots) {
        const std::uint32_t at = static_cast<std::uint32_t>(text.size());
        text.append(FText, s.Offset, s.Length);
        s.Offset = at;
    }
    FText = std::move(text);
}

void CellStore::Open(int row) {
    FOpenRow = row;
    // Rows tend to be as wide as the last one: sizing the slots up front
    // spares the writes of this row growing them one by one.
    FSlots.assign(FRowWidth, Slot{0, 0});
    FText.clear();
    FLive = 0;
    const Page *page = FindPage(row);
    if (!page) return;
    const std::uint64_t off = page->Off[row & (kPageRows - 1)];
    if (off == kNoRecord) return;
    const char *rec = page->Arena.Data + off;
    const RecordHead h = ReadHead(rec);
    if (h.Count == 0) return;
    const char *ends = rec + 2;
    const char *text = ends + h.Count * std::size_t{h.Wide ? 4u : 2u};
    if (FSlots.size() < h.Count) FSlots.resize(h.Count);
    std::uint32_t b = 0;
    for (unsigned i = 0; i < h.Count; ++i) {
        const std::uint32_t e = ReadEnd(ends, i, h.Wide);
        FSlots[i] = {b, e - b};
        b = e;
    }
    FText.assign(text, b);
    FLive = b;
}

void CellStore::MoveGap(Page &page, unsigned row) {
    char *base = page.Arena.Data;
    if (row > page.GapRow) {
        // Records of rows [GapRow, row) sit right after the gap: slide them down.
        const std::size_t from = page.GapAt + page.Gap;
        std::size_t end = from;
        for (unsigned r = page.GapRow; r < row; ++r) {
            if (page.Off[r] == kNoRecord) continue;
            end = page.Off[r] + RecordSize(base + page.Off[r]);
            page.Off[r] -= page.Gap;
        }
        if (end > from) std::memmove(base + page.GapAt, base + from, end - from);
        page.GapAt += end - from;
    } else if (row < page.GapRow) {
        // Records of rows [row, GapRow) sit right before the gap: slide them up.
        std::size_t start = page.GapAt;
        for (unsigned r = row; r < page.GapRow; ++r) {
            if (page.Off[r] == kNoRecord) continue;
            start = std::min<std::size_t>(start, page.Off[r]);
            page.Off[r] += page.Gap;
        }
        if (start < page.GapAt)
            std::memmove(base + start + page.Gap, base + start, page.GapAt - start);
        page.GapAt = start;
    }
    page.GapRow = row;
}

void CellStore::GrowGap(Page &page, std::size_t extra) {
    // Grow by a quarter at least, so that appends cost amortised constant time.
    const std::size_t add = std::max(extra, page.Arena.Cap / 4 + 256);
    const std::size_t after = page.GapAt + page.Gap;
    const std::size_t tail = page.Arena.Cap - after;
    Resize(page.Arena, page.Arena.Cap + add);
    char *base = page.Arena.Data;
    // Nothing after the gap, as in a page being filled from its top: no
    // record moves, and there is no offset to mend.
    if (tail) {
        std::memmove(base + after + add, base + after, tail);
        for (unsigned r = page.GapRow; r < kPageRows; ++r)
            if (page.Off[r] != kNoRecord) page.Off[r] += add;
    }
    page.Gap += add;
}

void CellStore::TrimGap(Page &page) {
    // Keep a little room so that the next rewrite of the page, with lengths
    // a bit different, fits without moving the page.
    MoveGap(page, kPageRows);
    page.Gap = page.GapAt / 32 + 64;
    Resize(page.Arena, page.GapAt + page.Gap);
}

// Room in its page for a row's record of size bytes, in place of the row's
// old record; with no cells (n == 0) the old record is only removed, and
// there is nothing to write (null).
char *CellStore::Place(int row, std::size_t n, std::size_t size) {
    const unsigned idx = static_cast<unsigned>(row) & (kPageRows - 1);
    Page *page = FindPage(row);
    if (!page) {
        if (n == 0) return nullptr;
        page = &MakePage(row);
    }
    MoveGap(*page, idx);
    const bool had = page->Off[idx] != kNoRecord;
    std::size_t room = page->Gap + (had ? RecordSize(page->Arena.Data + page->Off[idx]) : 0);
    if (n == 0) {
        // A row that never had a record and still holds nothing leaves the page as it is.
        if (!had) return nullptr;
        page->Off[idx] = kNoRecord;
        page->Gap = room;
        page->GapRow = idx + 1;
        if (--page->Records == 0) DropPage(row);
        return nullptr;
    }
    if (size > room) {
        const std::size_t before = page->Gap;
        // A new page will likely grow as big as the last finished one.
        GrowGap(*page, std::max(size - room, page->Arena.Cap ? 0 : FPageHint));
        room += page->Gap - before;
    }
    char *dst = page->Arena.Data + page->GapAt;
    page->Off[idx] = page->GapAt;
    page->GapAt += size;
    page->Gap = room - size;
    page->GapRow = idx + 1;
    if (!had) ++page->Records;
    return dst;
}

void CellStore::Placed(int row) {
    // Rows are mostly written top to bottom: a page whose last row is done
    // gives back most of its gap. A gap grown past the live bytes (rows
    // emptied or shortened out of order) is given back too.
    Page &page = *FindPage(row);
    const unsigned idx = static_cast<unsigned>(row) & (kPageRows - 1);
    const std::size_t live = page.Arena.Cap - page.Gap;
    if ((idx == kPageRows - 1 && page.Gap > live / 16 + 256) || page.Gap > live + kMinGarbage)
        TrimGap(page);
    if (idx == kPageRows - 1) FPageHint = page.Arena.Cap;
}

// Place for a record of n cells and live text bytes, its head written; the
// cell ends go at the pointer returned, the text right after them.
char *CellStore::PlaceRecord(int row, std::size_t n, std::size_t live, bool &wide) {
    wide = live > 0xFFFF;
    char *dst = Place(row, n, 2 + n * (wide ? 4 : 2) + live);
    if (!dst) return nullptr;
    const auto head = static_cast<std::uint16_t>(n | (wide ? kWide : 0));
    std::memcpy(dst, &head, sizeof head);
    return dst + 2;
}

void CellStore::Flush() {
    if (FOpenRow < 0) return;
    const int row = FOpenRow;
    FOpenRow = -1;

    std::size_t n = FSlots.size();
    while (n && FSlots[n - 1].Length == 0)
        --n;
    FRowWidth = n;
    bool wide;
    char *ends = PlaceRecord(row, n, FLive, wide);
    if (!ends) return;
    char *text = ends + n * (wide ? 4 : 2);
    std::uint32_t end = 0;
    // Cells staged one after another (a row set at once) go over in one copy.
    std::size_t runFrom = 0;
    std::uint32_t runAt = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Slot s = FSlots[i];
        if (i > runFrom && s.Offset != FSlots[i - 1].Offset + FSlots[i - 1].Length) {
            std::memcpy(text + runAt, FText.data() + FSlots[runFrom].Offset, end - runAt);
            runFrom = i;
            runAt = end;
        }
        end += s.Length;
        WriteEnd(ends, i, end, wide);
    }
    if (end > runAt) std::memcpy(text + runAt, FText.data() + FSlots[runFrom].Offset, end - runAt);
    Placed(row);
}

bool CellStore::PackRow(int row, std::string_view text, const std::uint32_t *ends, int count) {
    // Only a whole row goes straight into its page: cells of the row past the
    // run would otherwise have to be kept.
    const Page *page = FindPage(row);
    const std::uint64_t off = page ? page->Off[row & (kPageRows - 1)] : kNoRecord;
    if (off != kNoRecord && ReadHead(page->Arena.Data + off).Count > static_cast<unsigned>(count))
        return false;
    Flush();
    std::size_t n = static_cast<std::size_t>(count);
    while (n && ends[n - 1] == (n > 1 ? ends[n - 2] : 0))
        --n;
    FRowWidth = n;
    const std::uint32_t live = n ? ends[n - 1] : 0;
    bool wide;
    char *dst = PlaceRecord(row, n, live, wide);
    if (!dst) return true;
    for (std::size_t i = 0; i < n; ++i)
        WriteEnd(dst, i, ends[i], wide);
    std::memcpy(dst + n * (wide ? 4 : 2), text.data(), live);
    Placed(row);
    return true;
}

std::size_t CellStore::BytesUsed() const {
    return FDirs.capacity() * sizeof(FDirs[0]) + FDirCount * sizeof(Dir) +
           FHeapPages * sizeof(Page) + FArenaBytes + FPool.BytesMapped() + FPagePool.BytesMapped() +
           FSlots.capacity() * sizeof(Slot) + FText.capacity() + FFarBytes + FFlags.BytesUsed();
}
