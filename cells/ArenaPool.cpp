#include "cells/ArenaPool.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <system_error>

namespace {

constexpr std::size_t kStep = std::size_t{2} << 20;
// Emptied mappings kept for reuse: enough for a refresh that moves every page
// to take its next mapping from those it has emptied, little beside a table.
constexpr std::size_t kSpares = 2;

// Has the kernel provide every page now, 2 MiB at a time: asking for
// the whole range at once would hold the process's memory map lock
// throughout, and the writer's own heap growth would wait for it. Populating
// leaves what is there as it is, so the writer may already be filling the
// mapping: it never waits for the clearing, and where it overtakes it, it
// takes its own faults while the clearing goes on ahead of it.
void Clear(char *base, std::size_t size) {
    for (std::size_t i = 0; i < size; i += kStep)
        if (::madvise(base + i, std::min(kStep, size - i), MADV_POPULATE_WRITE) != 0 &&
            errno == EINVAL)
            return; // a kernel without it: the writer's faults provide the memory
}

// A hole in a mapping is not carved again until the whole mapping is empty:
// its memory goes back now, or a store whose pages all moved (a refresh that
// lengthens then shortens every row) would hold what they left behind.
// Small holes are left alone: giving them back costs more than they hold.
void GiveBack(char *p, std::size_t n) {
    constexpr std::uintptr_t kPage = 4096;
    const auto from = (reinterpret_cast<std::uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(kPage - 1);
    if (to >= from + 4 * kPage) ::madvise(reinterpret_cast<char *>(from), to - from, MADV_DONTNEED);
}

// In sanitized builds the bytes of a mapping not handed out are poisoned, so
// that running past a block into them is reported as it would be in malloc's
// memory (no-ops otherwise).
void Poison(const char *p, std::size_t n) {
    ASAN_POISON_MEMORY_REGION(p, n);
}
void Unpoison(const char *p, std::size_t n) {
    ASAN_UNPOISON_MEMORY_REGION(p, n);
}

} // namespace

struct ArenaPool::Chunk {
    ArenaPool &Pool;
    char *Base;
    std::size_t Size;
    std::size_t Top = 0;    // bytes carved out from Base on
    std::size_t Blocks = 0; // blocks still held
    std::future<void> Clearing;

    void Unmap() {
        if (Clearing.valid()) Clearing.wait();
        Unpoison(Base, Size);
        ::munmap(Base, Size);
    }

    bool IsLast(const char *data, std::size_t cap) const { return data + cap == Base + Top; }
};

ArenaPool::ArenaPool(std::size_t chunkBytes, bool clearAhead)
    : FChunkBytes(chunkBytes), FClearAhead(clearAhead) {}

ArenaPool::~ArenaPool() {
    for (Chunk *c : FChunks) {
        c->Unmap();
        delete c;
    }
}

ArenaPool::Chunk *ArenaPool::Map(std::size_t size) {
    // Ordinary pages, not huge ones: on the virtual machines we run on, the
    // memory a huge page needs has mostly been handed back to the host a
    // moment after it was freed, and providing it again took a 10M-record
    // load from 0.75 to 3.5 s; ordinary pages come from what is at hand.
    void *raw = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    char *base = static_cast<char *>(raw);
    FChunks.push_back(new Chunk{*this, base, size, 0, 0, {}});
    FMapped += size;
    return FChunks.back();
}

void ArenaPool::Unmap(Chunk *c) {
    c->Unmap();
    FMapped -= c->Size;
    FChunks.erase(std::find(FChunks.begin(), FChunks.end(), c));
    delete c;
}

void ArenaPool::Retire(Chunk *c) {
    if (c->Size != FChunkBytes || FSpares.size() >= kSpares) {
        Unmap(c);
        return;
    }
    c->Top = 0;
    Poison(c->Base, c->Size);
    FSpares.push_back(c);
}

void ArenaPool::PrepareNext() {
    FNext = Map(FChunkBytes);
    if (!FNext) return;
    try {
        FNext->Clearing = std::async(std::launch::async, [c = FNext] { Clear(c->Base, c->Size); });
    } catch (const std::system_error &) {
        // No thread to spare: the writer's own page faults provide the memory.
    }
}

ArenaPool::Chunk *ArenaPool::TakeNext(std::size_t n) {
    // A spare's memory is there already: nothing to wait for.
    if (!FSpares.empty() && n <= FChunkBytes) {
        Chunk *c = FSpares.back();
        FSpares.pop_back();
        return c;
    }
    Chunk *c = FNext;
    FNext = nullptr;
    if (c && c->Size < n) {
        Unmap(c);
        c = nullptr;
    }
    if (!c) c = Map(std::max(n, FChunkBytes));
    if (c) Poison(c->Base, c->Size);
    return c;
}

char *ArenaPool::Allocate(std::size_t n, Chunk *&owner) {
    // Bigger blocks are better off in malloc: one would leave most of a
    // mapping unused.
    if (n == 0 || n > FChunkBytes / 4) return nullptr;
    // Blocks start on 8 bytes, so that objects can live in them too.
    if (FCurrent) FCurrent->Top = std::min(FCurrent->Size, (FCurrent->Top + 7) & ~std::size_t{7});
    if (!FCurrent || FCurrent->Size - FCurrent->Top < n) {
        Chunk *c = TakeNext(n);
        if (!c) return nullptr;
        if (FCurrent && FCurrent->Blocks == 0) Retire(FCurrent);
        FCurrent = c;
        if (!FNext && FClearAhead) PrepareNext();
    }
    char *p = FCurrent->Base + FCurrent->Top;
    FCurrent->Top += n;
    ++FCurrent->Blocks;
    owner = FCurrent;
    Unpoison(p, n);
    return p;
}

bool ArenaPool::ResizeInPlace(Chunk *owner, char *data, std::size_t cap, std::size_t newCap) {
    const bool last = owner->IsLast(data, cap);
    if (newCap <= cap) {
        if (last)
            owner->Top -= cap - newCap;
        else
            GiveBack(data + newCap, cap - newCap);
        Poison(data + newCap, cap - newCap);
        return true;
    }
    if (!last || owner->Size - owner->Top < newCap - cap) return false;
    owner->Top += newCap - cap;
    Unpoison(data + cap, newCap - cap);
    return true;
}

bool ArenaPool::IsLast(const Chunk *owner, const char *data, std::size_t cap) {
    return owner->IsLast(data, cap);
}

ArenaPool &ArenaPool::Of(const Chunk *owner) {
    return owner->Pool;
}

void ArenaPool::Release(Chunk *owner, char *data, std::size_t cap) {
    Poison(data, cap);
    if (owner->IsLast(data, cap)) owner->Top -= cap;
    if (--owner->Blocks > 0) return;
    if (owner == FCurrent)
        owner->Top = 0;
    else
        Retire(owner);
}
