// What tells one version of a file from another: which file it is (device
// and inode), its size and the time it was last written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct FileStamp {
    std::uint64_t Device = 0, Inode = 0;
    std::int64_t Size = 0;
    std::int64_t WrittenSec = 0, WrittenNsec = 0;
    bool operator==(const FileStamp &) const = default;
};

// The stamp of an open file, and of the file a path names now (through a
// symbolic link); nullopt when the system cannot tell.
std::optional<FileStamp> StampOfOpenFile(int fd);
std::optional<FileStamp> StampOfPath(const std::string &path);
