// How much more memory the table's cells may take without the program being
// refused memory or the machine running out: the least of what the kernel
// reports as available, the process's address-space and data limits, and its
// control group's limit, less a margin for the window and Qt. A setting can
// make it smaller still (DBFVIEW_MEMORY_LIMIT), which is how the limits are
// tried in tests.
#pragma once

#include <cstdint>
#include <optional>

struct MemorySources {
    static constexpr std::uint64_t kNone = UINT64_MAX;
    std::uint64_t Available = kNone;               // MemAvailable
    std::uint64_t AsLimit = kNone, AsUsed = 0;     // RLIMIT_AS against VmSize
    std::uint64_t DataLimit = kNone, DataUsed = 0; // RLIMIT_DATA against VmData
    std::uint64_t GroupLimit = kNone, GroupUsed = 0;
    std::uint64_t CellLimit = kNone; // the setting: the most the cells may hold
};

// Room left for the window, Qt and the store's next step of growth.
constexpr std::uint64_t kMemoryMargin = std::uint64_t{64} << 20;

// The sources as they stand now.
MemorySources ReadMemorySources();

// The most bytes the cells may hold during a pass that starts with
// cellsNow bytes held.
std::uint64_t CellLimit(const MemorySources &s, std::uint64_t cellsNow);

// The setting, read once from the environment at the first call; tests
// replace it.
std::optional<std::uint64_t> MemorySetting();
void SetMemorySetting(std::optional<std::uint64_t> bytes);
