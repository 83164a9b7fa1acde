// The pool behind big stores: blocks never overlap, the last block grows and
// shrinks in place, and mappings go back to the system once their blocks do,
// but for a few kept for the next blocks.
#include "cells/ArenaPool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Block {
    char *Data;
    std::size_t Cap;
    ArenaPool::Chunk *Owner;
};

} // namespace

TEST(ArenaPool, BlocksAreDistinctAndMappingsAreGivenBack) {
    ArenaPool pool;
    std::vector<Block> blocks;
    const std::size_t size = 1 << 20;
    for (int i = 0; i < 48; ++i) {
        Block b{nullptr, size + 5 * static_cast<std::size_t>(i), nullptr};
        b.Data = pool.Allocate(b.Cap, b.Owner);
        ASSERT_NE(b.Data, nullptr);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b.Data) % 8, 0u) << "blocks start on 8 bytes";
        std::memset(b.Data, 'a' + i % 26, b.Cap);
        blocks.push_back(b);
    }
    for (int i = 0; i < 48; ++i) {
        const Block &b = blocks[i];
        ASSERT_EQ(b.Data[0], 'a' + i % 26);
        ASSERT_EQ(b.Data[b.Cap - 1], 'a' + i % 26) << "block " << i << " was overwritten";
    }
    EXPECT_GE(pool.BytesMapped(), 48 * size);
    for (const Block &b : blocks)
        pool.Release(b.Owner, b.Data, b.Cap);
    // The mapping being filled, the one cleared ahead and two spares stay; no more.
    const std::size_t kept = pool.BytesMapped();
    EXPECT_LE(kept, 4 * (std::size_t{16} << 20) + (4u << 20));
    // Filled again, as a refresh that moves its pages does: the spares are
    // taken before anything is mapped, and still no block overlaps another.
    blocks.resize(40);
    for (int i = 0; i < 40; ++i) {
        Block &b = blocks[i];
        b.Cap = size;
        b.Data = pool.Allocate(b.Cap, b.Owner);
        ASSERT_NE(b.Data, nullptr);
        std::memset(b.Data, 'A' + i % 26, b.Cap);
        ASSERT_EQ(pool.BytesMapped(), kept) << "block " << i << " took a new mapping";
    }
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(blocks[i].Data[0], 'A' + i % 26);
        ASSERT_EQ(blocks[i].Data[size - 1], 'A' + i % 26) << "block " << i << " was overwritten";
    }
    for (const Block &b : blocks)
        pool.Release(b.Owner, b.Data, b.Cap);
    EXPECT_EQ(pool.Allocate(0, blocks[0].Owner), nullptr);
    EXPECT_EQ(pool.Allocate(std::size_t{1} << 30, blocks[0].Owner), nullptr)
        << "too big for the pool";
}

TEST(ArenaPool, MappingsFollowTheChunkSizeAndTheClearingAhead) {
    const std::size_t mib = std::size_t{1} << 20;
    struct Case {
        std::size_t Chunk;
        bool Ahead;
        std::size_t FirstMapped; // after one small block
        std::size_t Largest;     // the biggest block the pool takes
    };
    for (const Case &c :
         {Case{16 * mib, true, 32 * mib, 4 * mib}, Case{2 * mib, false, 2 * mib, mib / 2},
          Case{2 * mib, true, 4 * mib, mib / 2}}) {
        SCOPED_TRACE(c.Chunk / mib);
        ArenaPool pool(c.Chunk, c.Ahead);
        ArenaPool::Chunk *owner = nullptr;
        ASSERT_NE(pool.Allocate(64, owner), nullptr);
        EXPECT_EQ(pool.BytesMapped(), c.FirstMapped);
        EXPECT_NE(pool.Allocate(c.Largest, owner), nullptr);
        EXPECT_EQ(pool.Allocate(c.Largest + 1, owner), nullptr) << "left to malloc";
        // Blocks past the first mapping: a second one, never more than needed.
        for (std::size_t n = 0; n < c.Chunk / mib * 2; ++n)
            ASSERT_NE(pool.Allocate(mib / 2, owner), nullptr);
        EXPECT_LE(pool.BytesMapped(), (c.Ahead ? 4 : 3) * c.Chunk);
    }
}

namespace {

// Resident bytes of this process, from the kernel's own count.
std::size_t Resident() {
    std::size_t pages = 0, resident = 0;
    if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%zu %zu", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4096;
}

} // namespace

TEST(ArenaPool, ABlockShrunkInTheMiddleGivesItsMemoryBack) {
    // Nothing cleared ahead: that thread's pages would move the count.
    ArenaPool pool(std::size_t{16} << 20, false);
    const std::size_t mib = std::size_t{1} << 20;
    std::vector<Block> blocks(3, Block{nullptr, 3 * mib, nullptr});
    for (Block &b : blocks) {
        b.Data = pool.Allocate(b.Cap, b.Owner);
        ASSERT_NE(b.Data, nullptr);
        std::memset(b.Data, 'x', b.Cap);
    }
    const std::size_t before = Resident();
    ASSERT_GT(before, 0u);
    // The middle block, as a row shortened by a refresh: it stays in place.
    ASSERT_TRUE(pool.ResizeInPlace(blocks[1].Owner, blocks[1].Data, 3 * mib, 4096));
    EXPECT_EQ(blocks[1].Data[4095], 'x');
    EXPECT_EQ(blocks[2].Data[0], 'x');
    EXPECT_LE(Resident() + 2 * mib, before) << "the 3 MiB left behind are still held";
}

TEST(ArenaPool, OnlyTheLastBlockGrowsInPlace) {
    ArenaPool pool;
    Block a{nullptr, 1000, nullptr}, b{nullptr, 1000, nullptr};
    a.Data = pool.Allocate(a.Cap, a.Owner);
    b.Data = pool.Allocate(b.Cap, b.Owner);
    ASSERT_TRUE(a.Data && b.Data);
    EXPECT_TRUE(ArenaPool::IsLast(b.Owner, b.Data, b.Cap));
    EXPECT_FALSE(ArenaPool::IsLast(a.Owner, a.Data, a.Cap));
    EXPECT_FALSE(pool.ResizeInPlace(a.Owner, a.Data, a.Cap, 2000)) << "would run into b";
    EXPECT_TRUE(pool.ResizeInPlace(a.Owner, a.Data, a.Cap, 500)) << "shrinking always works";
    EXPECT_TRUE(pool.ResizeInPlace(b.Owner, b.Data, b.Cap, 5000));
    b.Cap = 5000;
    // Shrinking the last block gives its tail to the next block.
    EXPECT_TRUE(pool.ResizeInPlace(b.Owner, b.Data, b.Cap, 100));
    b.Cap = 100;
    ArenaPool::Chunk *owner = nullptr;
    char *c = pool.Allocate(8, owner);
    EXPECT_EQ(c, b.Data + 104) << "the next block starts right after, on 8 bytes";
    pool.Release(owner, c, 8);
    pool.Release(b.Owner, b.Data, b.Cap);
    pool.Release(a.Owner, a.Data, 500);
}

#if defined(__SANITIZE_ADDRESS__)
// The pool's memory is poisoned where no block lies, so a sanitized build
// reports running past a block as it would for malloc's memory.
TEST(ArenaPoolDeathTest, RunningPastABlockIsReportedInSanitizedBuilds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ArenaPool pool;
            ArenaPool::Chunk *owner = nullptr;
            char *p = pool.Allocate(100, owner);
            static_cast<volatile char *>(p)[100] = 1;
        },
        "use-after-poison");
}
#endif
