// Page arenas for a store that is filled row after row, millions of rows at
// once. They are carved one after another out of large mappings, and while
// one mapping fills a helper thread has the kernel clear the next one, so
// the writer never waits for fresh memory. Blocks are given back one by one;
// a mapping none of whose blocks is left is kept for the next few that are
// needed (a refresh that lengthens rows empties old mappings as it fills new
// ones), and returned to the system beyond those.
#pragma once

#include <cstddef>
#include <future>
#include <vector>

class ArenaPool {
  public:
    struct Chunk;

    // Mappings of chunkBytes (a multiple of 2 MiB) unless a block needs more;
    // without clearAhead no mapping is made ready before it is needed, for a
    // pool that grows too slowly to be worth the memory held in advance.
    explicit ArenaPool(std::size_t chunkBytes = std::size_t{16} << 20, bool clearAhead = true);
    ~ArenaPool();
    ArenaPool(const ArenaPool &) = delete;
    ArenaPool &operator=(const ArenaPool &) = delete;

    // A block of n bytes; nullptr when the system gives no memory.
    char *Allocate(std::size_t n, Chunk *&owner);
    // Grows or shrinks a block in place: shrinking always works, growing only
    // for the block last carved out while its mapping has room.
    bool ResizeInPlace(Chunk *owner, char *data, std::size_t cap, std::size_t newCap);
    void Release(Chunk *owner, char *data, std::size_t cap);
    // Whether the block is the last one carved out of its mapping.
    static bool IsLast(const Chunk *owner, const char *data, std::size_t cap);
    // The pool a mapping belongs to.
    static ArenaPool &Of(const Chunk *owner);

    // Bytes mapped, the one being cleared ahead included.
    std::size_t BytesMapped() const { return FMapped; }

  private:
    Chunk *Map(std::size_t size);
    void Unmap(Chunk *c);
    // A mapping emptied: kept as a spare, or unmapped.
    void Retire(Chunk *c);
    void PrepareNext();
    Chunk *TakeNext(std::size_t n);

    const std::size_t FChunkBytes;
    const bool FClearAhead;
    std::vector<Chunk *> FChunks; // every mapping, spares included
    Chunk *FCurrent = nullptr;
    Chunk *FNext = nullptr;       // mapped, its pages provided ahead
    std::vector<Chunk *> FSpares; // emptied, their memory still in place
    std::size_t FMapped = 0;
};
