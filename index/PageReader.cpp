/*
 * Supplies index bytes from memory or a file, with every range checked against the source's size.
 * PageReader::Bytes serves requests from one buffer and refills it in chunks, while Visit keeps
 * the marks that end a walk on a page met twice. Failures go into the reader's Problem, so a
 * caller can stop at a null or false and look up the reason later.
 */
#include "index/PageReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool MemorySource::Read(std::uint64_t at, void *dest, std::size_t n) {
    // Subtracting after the first test avoids the overflow that at + n could have.
    if (at > FBytes.size() || n > FBytes.size() - at) return false;
    if (n) std::memcpy(dest, FBytes.data() + at, n);
    return true;
}

FileSource::~FileSource() {
    ::close(FHandle);
}

std::unique_ptr<FileSource> FileSource::Open(const std::string &path, IndexProblem &why) {
    // Non-blocking, so that a FIFO named like an index cannot hold the open up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = errno == ENOENT ? IndexProblem::Missing : IndexProblem::CannotOpen;
        return nullptr;
    }
    struct stat st {};
    // The descriptor is tested, not the path, so the answer is about the very file that was
    // opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = IndexProblem::CannotOpen;
        return nullptr;
    }
    return std::unique_ptr<FileSource>(new FileSource(fd, static_cast<std::uint64_t>(st.st_size)));
}

bool FileSource::Read(std::uint64_t at, void *dest, std::size_t n) {
    if (at > FSize || n > FSize - at) return false;
    auto *d = static_cast<std::uint8_t *>(dest);
    std::size_t got = 0;
    while (got < n) {
        // pread may return fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t r = ::pread(FHandle, d + got, n - got, static_cast<off_t>(at + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false; // an error, or a file cut short since the open
        got += static_cast<std::size_t>(r);
    }
    return true;
}

PageReader::PageReader(ByteSource &source, std::size_t chunk)
    : FSource(source), FChunk(chunk), FVisited((source.Size() + 511) / 512) {}

const std::uint8_t *PageReader::Bytes(std::uint64_t at, std::size_t n) {
    const std::uint64_t size = FSource.Size();
    if (at > size || n > size - at) {
        Fail(IndexProblem::PastFile);
        return nullptr;
    }
    if (at >= FStart && at - FStart + n <= FBuffer.size()) return FBuffer.data() + (at - FStart);
    // At byte 66000 of a 100000-byte file, a 64 KB chunk is cut to the 34000 bytes left.
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(std::max(n, FChunk), size - at));
    FBuffer.resize(want);
    FStart = at;
    if (!FSource.Read(at, FBuffer.data(), want)) {
        // Emptied so that a later call cannot take the failed read's bytes for good ones.
        FBuffer.clear();
        Fail(IndexProblem::CannotOpen);
        return nullptr;
    }
    return FBuffer.data();
}

PageReader::PageReader(ByteSource &source, FileWalks &walks, std::size_t chunk)
    : PageReader(source, chunk) {
    // The first tag's reader sizes the marks; later ones for the same file keep those already set.
    // The reader keeps a pointer, so walks must outlive it.
    walks.Visited.resize(FVisited.size());
    FWalks = &walks;
}

bool PageReader::Visit(std::uint64_t at) {
    if (at % 512 != 0) {
        Fail(IndexProblem::BadPage);
        return false;
    }
    const std::uint64_t page = at / 512;
    if (page >= FVisited.size()) {
        Fail(IndexProblem::PastFile);
        return false;
    }
    // The tag's own marks are tested first, so its own repeat is a Loop and another tag's page is
    // Shared.
    if (FVisited[page]) {
        Fail(IndexProblem::Loop);
        return false;
    }
    FVisited[page] = true;
    if (FWalks) {
        if (FWalks->Visited[page]) {
            Fail(IndexProblem::Shared);
            return false;
        }
        FWalks->Visited[page] = true;
    }
    return true;
}

// Control bytes count as blanks, and a text of nothing else gives an empty string.
std::string TextField(const std::uint8_t *p, std::size_t n) {
    const auto *end = static_cast<const std::uint8_t *>(std::memchr(p, 0, n));
    std::size_t len = end ? static_cast<std::size_t>(end - p) : n;
    std::size_t from = 0;
    while (from < len && p[from] <= ' ')
        ++from;
    while (len > from && p[len - 1] <= ' ')
        --len;
    return std::string(reinterpret_cast<const char *>(p) + from, len - from);
}
