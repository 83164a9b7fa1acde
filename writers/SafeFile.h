// A file written beside its target under a passing name and put in the
// target's place by a rename only once it is whole: a failure or a cancel on
// the way leaves the target as it was and no passing file behind.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>

// The calls that write the file, so that tests can make them fail.
struct SafeFileOps {
    int (*open)(const char *path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void *buf, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char *from, const char *to);
};
const SafeFileOps &PosixSafeFileOps();

// A call that failed: its errno, and the system's words for it as what().
class SafeFileError : public std::runtime_error {
  public:
    explicit SafeFileError(int error);
    int Error() const { return FError; }

  private:
    int FError;
};

class SafeFile {
  public:
    // Creates the passing file in the target's folder (of the file a symbolic
    // link points at, so that the link stays), readable and writable as the
    // umask lets a new file be. Throws SafeFileError.
    explicit SafeFile(const std::string &target, const SafeFileOps &ops = PosixSafeFileOps());
    // Removes the passing file unless it was committed.
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Buffered; a failure removes the passing file and throws SafeFileError.
    // Once the file is committed, aborted or failed, Write and Commit do nothing.
    void Write(std::string_view bytes);
    // Writes what is buffered, waits until it is on the disk (so that a
    // crash right after the rename cannot leave an empty file in the
    // target's place), closes the file and renames it over the target; a
    // failure removes it and throws SafeFileError.
    void Commit();
    // Closes and removes the passing file; the target stays as it was.
    void Abort();

    const std::string &TempPath() const { return FTempPath; }
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

  private:
    void WriteOut(const char *data, std::size_t size);
    [[noreturn]] void Fail(int error);

    const SafeFileOps &FOps;
    std::string FTarget, FTempPath;
    int FHandle = -1;
    bool FDone = false; // committed or aborted
    std::unique_ptr<char[]> FBuffer;
    std::size_t FBuffered = 0;
    static constexpr std::size_t kFlushBytes = std::size_t{8} << 20;
    std::size_t FWritten = 0, FFlushed = 0; // bytes written, and handed to the disk
};

// Whether two paths name one file, by device and inode (so also through a
// symbolic link or another hard link); false when either cannot be looked at.
bool SameFile(const std::string &a, const std::string &b);
// Whether anything has that name, a dangling symbolic link included.
bool PathTaken(const std::string &path);
