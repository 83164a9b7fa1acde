// The memory the cells may take: the sizes of the setting, and the least room
// of every source the machine reports.
#include "cells/MemoryBudget.h"
#include "text/ByteSize.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryBudget, SizesAreReadInBytesAndUnits) {
    const std::pair<const char *, std::optional<std::uint64_t>> cases[] = {
        {"1048576", 1048576},
        {"512K", 512u << 10},
        {"250M", 250u << 20},
        {"250mb", 250u << 20},
        {"2G", 2ull << 30},
        {"0", 0},
        {"", std::nullopt},
        {"M", std::nullopt},
        {"12 M", std::nullopt},
        {"-5M", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"20000000000G", std::nullopt},
    };
    for (const auto &[text, bytes] : cases)
        EXPECT_EQ(ParseByteSize(text), bytes) << text;
}

TEST(MemoryBudget, TheLimitIsTheLeastRoomOfEverySource) {
    constexpr std::uint64_t M = 1 << 20;
    MemorySources none;
    EXPECT_EQ(CellLimit(none, 5 * M), MemorySources::kNone);
    MemorySources s;
    s.Available = 1000 * M;
    EXPECT_EQ(CellLimit(s, 5 * M), 5 * M + 1000 * M - kMemoryMargin);
    s.AsLimit = 400 * M, s.AsUsed = 250 * M;
    EXPECT_EQ(CellLimit(s, 5 * M), 5 * M + 150 * M - kMemoryMargin);
    s.DataLimit = 300 * M, s.DataUsed = 200 * M;
    EXPECT_EQ(CellLimit(s, 5 * M), 5 * M + 100 * M - kMemoryMargin);
    s.GroupLimit = 2000 * M, s.GroupUsed = 1990 * M;
    EXPECT_EQ(CellLimit(s, 5 * M), 5 * M) << "no room beyond the margin";
    s.GroupLimit = MemorySources::kNone;
    s.CellLimit = 20 * M;
    EXPECT_EQ(CellLimit(s, 5 * M), 20 * M);
}

} // namespace
