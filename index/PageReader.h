// The bytes of an index file, read only through checked calls: every read is
// checked against the file's size, and a walk marks the pages it has been on
// so that a page met twice ends it.
#pragma once

#include "index/IndexProblem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads exactly n bytes at `at`; false when the file has not got them.
    virtual bool Read(std::uint64_t at, void *dest, std::size_t n) = 0;
};

// Bytes in memory (tests and fuzzers), not copied: they must outlive it.
class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}
    std::uint64_t Size() const override { return FBytes.size(); }
    bool Read(std::uint64_t at, void *dest, std::size_t n) override;

  private:
    std::span<const std::uint8_t> FBytes;
};

// A file opened read-only, closed with the source; its size as the open found it.
class FileSource : public ByteSource {
  public:
    ~FileSource() override;
    FileSource(const FileSource &) = delete;
    FileSource &operator=(const FileSource &) = delete;
    // nullptr when it cannot be opened, with the reason in why.
    static std::unique_ptr<FileSource> Open(const std::string &path, IndexProblem &why);
    std::uint64_t Size() const override { return FSize; }
    bool Read(std::uint64_t at, void *dest, std::size_t n) override;

  private:
    FileSource(int fd, std::uint64_t size) : FHandle(fd), FSize(size) {}
    int FHandle;
    std::uint64_t FSize;
};

// Pages of one walk: read in chunks (trees are mostly written in order, so
// one read serves the pages after it), each page visited at most once.
class PageReader {
  public:
    explicit PageReader(ByteSource &source, std::size_t chunk = 64 * 1024);
    // Pages the walks of a file's other tags were on: no two tags share a
    // page, so that a file's walks together visit each page once at most.
    struct FileWalks {
        std::vector<bool> Visited;
    };
    PageReader(ByteSource &source, FileWalks &walks, std::size_t chunk = 64 * 1024);

    // The n bytes at `at`, valid until the next call; nullptr (and the
    // problem set) when they lie past the file or cannot be read.
    const std::uint8_t *Bytes(std::uint64_t at, std::size_t n);
    // Marks the page at `at` as visited; false (and Loop set) when it was,
    // or BadPage when it is not on a 512-byte boundary.
    bool Visit(std::uint64_t at);
    std::uint64_t Size() const { return FSource.Size(); }

    IndexProblem Problem = IndexProblem::None;
    // Whether an order of `have` keys may take `more` (TooMany set when not).
    bool Room(std::size_t have, std::size_t more) {
        if (have + more <= MostKeys) return true;
        Fail(IndexProblem::TooMany);
        return false;
    }
    std::uint64_t MostKeys = 0xFFFFFFFFu;
    // Keeps the first problem met: later ones follow from it.
    void Fail(IndexProblem why) {
        if (Problem == IndexProblem::None) Problem = why;
    }

  private:
    ByteSource &FSource;
    std::size_t FChunk;
    std::vector<std::uint8_t> FBuffer;
    std::uint64_t FStart = 0;
    std::vector<bool> FVisited; // one bit a 512-byte page
    FileWalks *FWalks = nullptr;
};

// Little- and big-endian fields of a page.
inline std::uint16_t Le16(const std::uint8_t *p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t Le32(const std::uint8_t *p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::uint32_t Be32(const std::uint8_t *p) {
    return static_cast<std::uint32_t>(p[3]) | static_cast<std::uint32_t>(p[2]) << 8 |
           static_cast<std::uint32_t>(p[1]) << 16 | static_cast<std::uint32_t>(p[0]) << 24;
}
// A NUL-terminated text of at most n bytes, trimmed of blanks at both ends.
std::string TextField(const std::uint8_t *p, std::size_t n);
