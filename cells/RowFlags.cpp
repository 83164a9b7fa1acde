#include "cells/RowFlags.h"

#include <algorithm>

namespace {
constexpr int kBlockShift = 8;
constexpr int kBlockRows = 1 << kBlockShift;

bool AnySet(std::span<const std::uint64_t> words) {
    return std::any_of(words.begin(), words.end(), [](std::uint64_t w) { return w != 0; });
}
} // namespace

const RowFlags::Block *RowFlags::Find(int row) const {
    if (row < 0) return nullptr;
    const auto b = static_cast<std::size_t>(row) >> kBlockShift;
    return b < FBlocks.size() ? FBlocks[b].get() : nullptr;
}

RowFlags::Block &RowFlags::Make(int row) {
    const auto b = static_cast<std::size_t>(row) >> kBlockShift;
    if (b >= FBlocks.size()) FBlocks.resize(b + 1);
    if (!FBlocks[b]) {
        FBlocks[b] = std::make_unique<Block>();
        ++FBlockCount;
    }
    return *FBlocks[b];
}

bool RowFlags::Deleted(int row) const {
    const Block *block = Find(row);
    const unsigned at = static_cast<unsigned>(row) & (kBlockRows - 1);
    return block && (block->Deleted[at >> 6] >> (at & 63) & 1) != 0;
}

void RowFlags::SetDeleted(int row, bool deleted) {
    if (row < 0) return;
    const unsigned at = static_cast<unsigned>(row) & (kBlockRows - 1);
    const std::uint64_t bit = std::uint64_t{1} << (at & 63);
    if (deleted) {
        Make(row).Deleted[at >> 6] |= bit;
    } else if (Block *block = const_cast<Block *>(Find(row))) {
        block->Deleted[at >> 6] &= ~bit;
    }
}

bool RowFlags::Null(int col, int row) const {
    const Block *block = Find(row);
    if (!block || col < 0) return false;
    const auto word = static_cast<std::size_t>(col) >> 6;
    if (word >= block->Words || block->Nulls.empty()) return false;
    const unsigned at = static_cast<unsigned>(row) & (kBlockRows - 1);
    return (block->Nulls[at * block->Words + word] >> (col & 63) & 1) != 0;
}

void RowFlags::SetNulls(int row, std::span<const std::uint64_t> nulls) {
    if (row < 0) return;
    const bool any = AnySet(nulls);
    Block *block = any ? &Make(row) : const_cast<Block *>(Find(row));
    if (!block) return;
    const unsigned at = static_cast<unsigned>(row) & (kBlockRows - 1);
    if (any && nulls.size() > block->Words) {
        // Wider rows than the block had: spread its rows out to the new width.
        std::vector<std::uint64_t> wider(kBlockRows * nulls.size(), 0);
        for (std::size_t r = 0; r < kBlockRows && !block->Nulls.empty(); ++r)
            std::copy_n(block->Nulls.begin() + static_cast<std::ptrdiff_t>(r * block->Words),
                        block->Words,
                        wider.begin() + static_cast<std::ptrdiff_t>(r * nulls.size()));
        block->Nulls = std::move(wider);
        block->Words = nulls.size();
    }
    if (block->Nulls.empty()) return;
    std::uint64_t *words = block->Nulls.data() + at * block->Words;
    std::fill_n(words, block->Words, 0);
    std::copy_n(nulls.begin(), std::min(nulls.size(), block->Words), words);
}

std::size_t RowFlags::BytesUsed() const {
    std::size_t bytes = FBlocks.capacity() * sizeof(FBlocks[0]) + FBlockCount * sizeof(Block);
    for (const auto &block : FBlocks)
        if (block) bytes += block->Nulls.capacity() * sizeof(std::uint64_t);
    return bytes;
}
