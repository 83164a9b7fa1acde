#include "cells/MemoryBudget.h"

#include "text/ByteSize.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <sys/resource.h>

namespace {

// "Key:   123 kB" lines of a /proc file, in bytes: each key found sets its
// value, read in one go however many keys are asked for.
void KbFields(const char *file,
              std::initializer_list<std::pair<std::string_view, std::uint64_t *>> keys) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        for (const auto &[key, value] : keys) {
            if (line.compare(0, key.size(), key) != 0 || line.size() <= key.size() ||
                line[key.size()] != ':')
                continue;
            std::istringstream fields(line.substr(key.size() + 1));
            std::uint64_t kb = 0;
            if (fields >> kb) *value = kb * 1024;
        }
    }
}

std::optional<std::uint64_t> NumberFile(const std::string &path) {
    std::ifstream in(path);
    std::string text;
    if (!(in >> text)) return std::nullopt;
    return ParseByteSize(text); // "max" gives nothing: no limit
}

// The control group's limit and use: version 2 (memory.max), else version 1.
void ReadGroup(MemorySources &s) {
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        std::optional<std::uint64_t> limit, used;
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            limit = NumberFile("/sys/fs/cgroup" + path + "/memory.max");
            used = NumberFile("/sys/fs/cgroup" + path + "/memory.current");
        } else if (controllers == "memory") {
            limit = NumberFile("/sys/fs/cgroup/memory" + path + "/memory.limit_in_bytes");
            used = NumberFile("/sys/fs/cgroup/memory" + path + "/memory.usage_in_bytes");
        }
        // Version 1 writes "no limit" as a huge number.
        if (limit && used && *limit < (std::uint64_t{1} << 60) && *limit < s.GroupLimit) {
            s.GroupLimit = *limit;
            s.GroupUsed = *used;
        }
    }
}

std::uint64_t RoomUnder(std::uint64_t limit, std::uint64_t used) {
    if (limit == MemorySources::kNone) return MemorySources::kNone;
    return limit > used + kMemoryMargin ? limit - used - kMemoryMargin : 0;
}

std::optional<std::uint64_t> &Setting() {
    static std::optional<std::uint64_t> setting = [] {
        const char *text = std::getenv("DBFVIEW_MEMORY_LIMIT");
        return text ? ParseByteSize(text) : std::nullopt;
    }();
    return setting;
}

} // namespace

MemorySources ReadMemorySources() {
    MemorySources s;
    std::uint64_t available = MemorySources::kNone, vmSize = 0, vmData = 0;
    KbFields("/proc/meminfo", {{"MemAvailable", &available}});
    s.Available = available;
    rlimit r{};
    const bool asLimited = ::getrlimit(RLIMIT_AS, &r) == 0 && r.rlim_cur != RLIM_INFINITY;
    if (asLimited) s.AsLimit = r.rlim_cur;
    const bool dataLimited = ::getrlimit(RLIMIT_DATA, &r) == 0 && r.rlim_cur != RLIM_INFINITY;
    if (dataLimited) s.DataLimit = r.rlim_cur;
    if (asLimited || dataLimited) {
        KbFields("/proc/self/status", {{"VmSize", &vmSize}, {"VmData", &vmData}});
        if (asLimited) s.AsUsed = vmSize;
        if (dataLimited) s.DataUsed = vmData;
    }
    ReadGroup(s);
    if (const auto setting = MemorySetting()) s.CellLimit = *setting;
    return s;
}

std::uint64_t CellLimit(const MemorySources &s, std::uint64_t cellsNow) {
    const std::uint64_t available =
        s.Available == MemorySources::kNone ? s.Available : RoomUnder(s.Available, 0);
    const std::uint64_t room =
        std::min({available, RoomUnder(s.AsLimit, s.AsUsed), RoomUnder(s.DataLimit, s.DataUsed),
                  RoomUnder(s.GroupLimit, s.GroupUsed)});
    const std::uint64_t limit = room == MemorySources::kNone ? room : cellsNow + room;
    return std::min(limit, s.CellLimit);
}

std::optional<std::uint64_t> MemorySetting() {
    return Setting();
}
void SetMemorySetting(std::optional<std::uint64_t> bytes) {
    Setting() = bytes;
}
