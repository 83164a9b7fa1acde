// Each row's deleted mark and each cell's NULL mark, kept beside the cells'
// text rather than in it: blocks of 256 rows, a block made by the first mark
// set in it, so a table without marks costs nothing and a row read is two
// loads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class RowFlags {
  public:
    bool Deleted(int row) const;
    void SetDeleted(int row, bool deleted);
    bool Null(int col, int row) const;
    // The row's NULL cells, bit c of nulls[c / 64] for column c; they replace
    // the ones the row had (none when nulls is empty or all clear).
    void SetNulls(int row, std::span<const std::uint64_t> nulls);

    std::size_t BytesUsed() const;

  private:
    struct Block {
        std::array<std::uint64_t, 4> Deleted{};
        std::size_t Words = 0;            // NULL words a row
        std::vector<std::uint64_t> Nulls; // 256 rows of Words each, once a NULL is set
    };
    const Block *Find(int row) const;
    Block &Make(int row);

    std::vector<std::unique_ptr<Block>> FBlocks;
    std::size_t FBlockCount = 0;
};
