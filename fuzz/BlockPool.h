// Keeps freed 1 MiB arrays (the reader's read-ahead block) for reuse. Under
// ASan every such array is a fresh mapping whose zero fill faults in 256 pages,
// which made the reader ~40x slower than the code under test. A kept block
// stays ASan-poisoned while free, so a use after free is still reported, and
// it came from malloc with its redzones, so an overflow is too.
// Include in exactly one translation unit of a fuzzer.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstdlib>
#include <new>

namespace blockpool {
constexpr std::size_t kSize = std::size_t{1} << 20;
constexpr int kKeep = 4;
inline void *gFree[kKeep];
inline void *gAll[kKeep];
inline int gFreeCount = 0;
inline int gAllCount = 0;

inline bool Owned(void *p) {
    for (int i = 0; i < gAllCount; ++i)
        if (gAll[i] == p) return true;
    return false;
}
} // namespace blockpool

void *operator new[](std::size_t n) {
    using namespace blockpool;
    if (n == kSize && gFreeCount > 0) {
        void *p = gFree[--gFreeCount];
        ASAN_UNPOISON_MEMORY_REGION(p, kSize);
        return p;
    }
    void *p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    if (n == kSize && gAllCount < kKeep) gAll[gAllCount++] = p;
    return p;
}

void operator delete[](void *p) noexcept {
    using namespace blockpool;
    if (p && Owned(p)) {
        ASAN_POISON_MEMORY_REGION(p, kSize);
        gFree[gFreeCount++] = p;
        return;
    }
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept {
    operator delete[](p);
}
