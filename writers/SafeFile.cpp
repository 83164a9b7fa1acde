#include "writers/SafeFile.h"

#include "table/Interrupted.h"
#include "text/PathParts.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenFile(const char *path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

// Room left in a name for the dot before it and the suffix after it.
constexpr std::size_t kNameKept = 200;
constexpr int kNameTries = 100;

// Six letters or digits, different from one call to the next, as mkstemp
// picks them; mkstemp itself would make the file readable by its owner only.
std::string RandomSuffix() {
    static std::uint64_t state = [] {
        timespec ts{};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        return static_cast<std::uint64_t>(ts.tv_nsec) ^
               static_cast<std::uint64_t>(ts.tv_sec) << 20 ^
               static_cast<std::uint64_t>(::getpid()) << 40;
    }();
    // splitmix64
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(6, ' ');
    for (char &c : s) {
        c = kChars[z % 62];
        z /= 62;
    }
    return s;
}

// The file a symbolic link points at, so that the link is kept and its file
// replaced; any other path as it is.
std::string RealTarget(const std::string &target) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    char *real = ::realpath(target.c_str(), nullptr);
    if (!real) return target; // dangling: the link itself is replaced
    std::string resolved(real);
    std::free(real);
    return resolved;
}

} // namespace

const SafeFileOps &PosixSafeFileOps() {
    static const SafeFileOps ops{OpenFile, ::write, ::fsync, ::close, ::rename};
    return ops;
}

SafeFileError::SafeFileError(int error) : std::runtime_error(std::strerror(error)), FError(error) {}

SafeFile::SafeFile(const std::string &target, const SafeFileOps &ops)
    : FOps(ops), FTarget(RealTarget(target)) {
    const PathSplit parts = SplitPath(FTarget);
    const std::string stem(parts.Name.substr(0, kNameKept));
    for (int i = 0; i < kNameTries; ++i) {
        FTempPath = std::string(parts.Folder) + "." + stem + "." + RandomSuffix();
        FHandle = FOps.open(FTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FHandle >= 0) break;
        if (errno != EEXIST) break;
    }
    if (FHandle < 0) {
        const int error = errno;
        FTempPath.clear();
        FDone = true;
        throw SafeFileError(error);
    }
    FBuffer = std::make_unique<char[]>(kBufferSize);
}

SafeFile::~SafeFile() {
    Abort();
}

void SafeFile::Write(std::string_view bytes) {
    if (FDone) return;
    if (FBuffered + bytes.size() > kBufferSize) {
        WriteOut(FBuffer.get(), FBuffered);
        FBuffered = 0;
        // A block as large as the buffer goes out as it is, uncopied.
        if (bytes.size() >= kBufferSize) {
            WriteOut(bytes.data(), bytes.size());
            return;
        }
    }
    std::memcpy(FBuffer.get() + FBuffered, bytes.data(), bytes.size());
    FBuffered += bytes.size();
}

void SafeFile::WriteOut(const char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = RetryInterrupted([&] { return FOps.write(FHandle, data, size); });
        // A write that takes nothing would be tried for ever.
        if (n <= 0) Fail(n < 0 ? errno : ENOSPC);
        data += n;
        size -= static_cast<std::size_t>(n);
        FWritten += static_cast<std::size_t>(n);
    }
    // The disk is given what is written as the file grows, so that the wait
    // for it at the commit is for the last part alone. Its failures are
    // those of the commit's sync, which reports them.
    if (FWritten - FFlushed >= kFlushBytes) {
        ::sync_file_range(FHandle, static_cast<off_t>(FFlushed),
                          static_cast<off_t>(FWritten - FFlushed), SYNC_FILE_RANGE_WRITE);
        FFlushed = FWritten;
    }
}

void SafeFile::Commit() {
    if (FDone) return;
    WriteOut(FBuffer.get(), FBuffered);
    FBuffered = 0;
    // A file system that writes late reports a full disk only here.
    if (FOps.fsync(FHandle) != 0) Fail(errno);
    const int fd = FHandle;
    FHandle = -1;
    if (FOps.close(fd) != 0) Fail(errno);
    if (FOps.rename(FTempPath.c_str(), FTarget.c_str()) != 0) Fail(errno);
    FDone = true;
}

void SafeFile::Abort() {
    if (FDone) return;
    FDone = true;
    if (FHandle >= 0) FOps.close(FHandle);
    FHandle = -1;
    ::unlink(FTempPath.c_str());
}

void SafeFile::Fail(int error) {
    Abort();
    throw SafeFileError(error);
}

bool SameFile(const std::string &a, const std::string &b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool PathTaken(const std::string &path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}
