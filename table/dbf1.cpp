#include "table/dbf1.h"

#include "text/Lib1.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kBlockSize = 1 << 20;
constexpr int kReadRepeats = 1000;
constexpr std::uint8_t kEndMarker = 0x1A;

int PosixOpen(const char *path, int flags) {
    return ::open(path, flags);
}
int PosixClose(int fd) {
    return ::close(fd);
}

bool IsBlank(unsigned char c) {
    return c <= 0x20;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Fields are short: looking a word at a time beats a call to memchr.
std::string_view CutAtNul(std::string_view s) {
    const char *p = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        // The lowest byte flagged is the first NUL; flags above it may be false.
        const std::uint64_t z = (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
        if (z) return s.substr(0, i + static_cast<std::size_t>(std::countr_zero(z) >> 3));
    }
    for (; i < n; ++i)
        if (p[i] == '\0') return s.substr(0, i);
    return s;
}

// Errors that mean there is no table file of that name to open.
bool NoSuchTable(int err) {
    return err == ENOENT || err == ENOTDIR || err == EISDIR || err == ENXIO;
}

TOpenFailure OpenFailureOf(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return TOpenFailure::NoFile;
    case EISDIR:
        return TOpenFailure::Folder;
    case ENXIO:
        return TOpenFailure::NotAFile;
    case EACCES:
    case EPERM:
        return TOpenFailure::NoAccess;
    default:
        return TOpenFailure::CannotOpen;
    }
}

} // namespace

const DbfFileOps &PosixFileOps() {
    static const DbfFileOps ops{PosixOpen, ::pread, PosixClose};
    return ops;
}

std::string TrimmedName(const char (&NameArea)[11]) {
    return std::string(TrimBlanks(CutAtNul(std::string_view(NameArea, 11))));
}

Tdbf::Tdbf(const DbfFileOps &ops) : FOps(ops) {
    FHeader.Version = 3;
    FHeader.HeaderSize = 33;
    FHeader.RecordSize = 1;
}

// Also closes a file the user forgot to close: a handle must not outlive its reader.
Tdbf::~Tdbf() {
    Close();
}

bool Tdbf::OpenShared() {
    return Open(fmOpenRead | fmShareDenyNone);
}

bool Tdbf::Open(int Mode) {
    FError = true;
    FOpenFailure = TOpenFailure::None;
    FHeaderBytes = 0;
    static constexpr int kAccess[4] = {O_RDONLY, O_WRONLY, O_RDWR, O_RDONLY};
    // Non-blocking, so that a FIFO or a device cannot hold the open up; it is
    // refused right after by the file-type test.
    const int flags = kAccess[Mode & 3] | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = FOps.open(FFileName.c_str(), flags);
    if (fd < 0 && NoSuchTable(errno)) {
        FOpenFailure = OpenFailureOf(errno);
        return false;
    }
    if (fd < 0) fd = FOps.open(FFileName.c_str(), flags);
    if (fd < 0) FOpenFailure = OpenFailureOf(errno);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            FOpenFailure = S_ISDIR(st.st_mode) ? TOpenFailure::Folder : TOpenFailure::NotAFile;
            FOps.close(fd);
            return false;
        }
    }
    FHandle = fd < 0 ? -1 : fd;
    FPos = 0;
    FBlockLen = 0;

    TDbfHeader image;
    const ReadResult head = ReadAt(&image, sizeof image);
    std::memcpy(&FHeader, &image, head.failed ? 0 : head.count);
    FHeaderBytes = head.failed ? 0 : head.count;
    if (fd >= 0 && head.failed)
        FOpenFailure = TOpenFailure::ReadError;
    else if (fd >= 0 && head.count < sizeof image)
        FOpenFailure = TOpenFailure::TooShort;

    if (FHeader.HeaderSize < 32 || FHeader.RecordSize == 0) {
        // No descriptor area and no room for the deletion byte: refused outright.
        FFieldCount = 0;
        return false;
    }
    FFieldCount = FHeader.HeaderSize / 32 - 1;
    FFields = std::make_unique<TDbfField[]>(static_cast<std::size_t>(FFieldCount) + 1);
    FRecBuf = std::make_unique<std::uint8_t[]>(FHeader.RecordSize);
    FRec = FRecBuf.get();

    // The whole rest of the header is read so that the records start at
    // HeaderSize; only what fits the descriptor area is kept.
    const std::size_t want = FHeader.HeaderSize - 32u;
    const std::size_t area = static_cast<std::size_t>(FFieldCount) * 32 + 2;
    std::vector<std::uint8_t> rest(want);
    const ReadResult desc = ReadAt(rest.data(), want);
    const std::size_t got = desc.failed ? 0 : desc.count;
    if (desc.failed && FOpenFailure == TOpenFailure::None) FOpenFailure = TOpenFailure::ReadError;
    if (got > 0) std::memcpy(FFields.get(), rest.data(), std::min(got, area));

    const bool whole = !desc.failed && desc.count == want;
    if (whole) {
        std::uint16_t offset = 0;
        for (std::int32_t i = 0; i < FFieldCount; ++i) {
            FFields[i].Offset = offset;
            offset = static_cast<std::uint16_t>(offset + FFields[i].Size);
        }
    }
    FRecNo = 0;
    FError = !whole;
    return !FError;
}

bool Tdbf::InBlock(std::size_t count) const {
    return FPos >= FBlockStart &&
           static_cast<std::uint64_t>(FPos - FBlockStart) + count <= FBlockLen;
}

// Refills the block at the current position when it does not hold the whole
// request. Only record reads read ahead.
Tdbf::ReadResult Tdbf::Fill(std::size_t count, bool readAhead) {
    if (!InBlock(count)) {
        // Only the bytes a read delivers are ever looked at: no need to clear the block.
        if (!FBlock) FBlock = std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize);
        const std::size_t want = readAhead ? kBlockSize : count;
        FBlockStart = FPos;
        FBlockLen = 0;
        while (FBlockLen < want) {
            const ssize_t n = FOps.pread(FHandle, FBlock.get() + FBlockLen, want - FBlockLen,
                                         FBlockStart + static_cast<off_t>(FBlockLen));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                FBlockLen = 0;
                return {true, 0};
            }
            if (n == 0) break;
            FBlockLen += static_cast<std::size_t>(n);
            // A regular file only delivers less at its end; stop once the
            // request is served rather than asking again for the rest.
            if (FBlockLen >= count) break;
        }
    }
    const std::size_t have = FBlockLen - static_cast<std::size_t>(FPos - FBlockStart);
    return {false, std::min(count, have)};
}

// An exact read (the header and the descriptors), copied out of the block.
Tdbf::ReadResult Tdbf::ReadAt(void *dest, std::size_t count) {
    const ReadResult r = Fill(count, false);
    // A header of exactly 32 bytes asks for nothing, with no buffers behind it.
    if (r.count > 0) std::memcpy(dest, FBlock.get() + (FPos - FBlockStart), r.count);
    FPos += static_cast<std::int64_t>(r.count);
    return r;
}

// A whole record in the block is read where it lies; copying it out first
// would cost a copy, and the loads that follow would wait for its stores.
// A record cut short goes into the record buffer over the bytes of the one
// before, as a plain read into one buffer would leave them; so those are
// kept there before the block is read again.
Tdbf::ReadResult Tdbf::ReadRecord() {
    const std::size_t size = FHeader.RecordSize;
    if (!InBlock(size) && FRec != FRecBuf.get()) {
        std::memcpy(FRecBuf.get(), FRec, size);
        FRec = FRecBuf.get();
    }
    const ReadResult r = Fill(size, true);
    if (!r.failed && r.count == size) {
        FRec = FBlock.get() + (FPos - FBlockStart);
    } else if (r.count > 0) {
        std::memcpy(FRecBuf.get(), FBlock.get() + (FPos - FBlockStart), r.count);
    }
    FPos += static_cast<std::int64_t>(r.count);
    return r;
}

bool Tdbf::Next() {
    if (!FRecBuf || FRecNo < 0 || FRecNo == INT32_MAX) {
        FError = true;
        return false;
    }
    ReadResult r = ReadRecord();
    for (int i = 0; r.failed && i < kReadRepeats; ++i)
        r = ReadRecord();
    FError = r.failed || r.count != FHeader.RecordSize;
    const std::int32_t k = FRecNo + 1;
    const bool atEnd = k >= FHeader.RecordCount && FRec[0] == kEndMarker;
    if (FError || atEnd)
        Seek(k);
    else
        FRecNo = k;
    if (atEnd) FError = false;
    return !FError && !atEnd;
}

void Tdbf::Seek(std::int32_t RecNo) {
    std::int64_t n = static_cast<std::int64_t>(RecNo) - 1;
    if (n < 0)
        n = 0;
    else if (n > FHeader.RecordCount)
        n = FHeader.RecordCount;
    FRecNo = static_cast<std::int32_t>(n);
    const std::int64_t pos = FHeader.HeaderSize + static_cast<std::int64_t>(FHeader.RecordSize) * n;
    // Like a failed lseek, a position before the start leaves the file where it was.
    if (pos >= 0) FPos = pos;
}

void Tdbf::Close() {
    if (FHandle > 0) FOps.close(FHandle);
    FHandle = 0;
    FRecNo = -1;
    FFields.reset();
    FRecBuf.reset();
    FRec = nullptr;
    FBlock.reset();
    FBlockLen = 0;
}

bool Tdbf::Deleted() const {
    return FRec && FHeader.RecordSize > 0 && FRec[0] != 0x20;
}

std::string_view Tdbf::FieldBytes(std::int32_t Index) const {
    if (Index < 0 || Index >= FFieldCount || !FFields || !FRec) return {};
    const TDbfField &f = FFields[Index];
    const std::size_t recSize = FHeader.RecordSize;
    const std::size_t start = 1u + f.Offset;
    if (start >= recSize) return {};
    const std::size_t len = std::min<std::size_t>(f.Size, recSize - start);
    return {reinterpret_cast<const char *>(FRec) + start, len};
}

std::string_view Tdbf::FieldView(std::int32_t Index) const {
    return CutAtNul(FieldBytes(Index));
}

std::string Tdbf::FieldText(std::int32_t Index) const {
    return std::string(FieldView(Index));
}

std::string Tdbf::FieldByName(std::string_view Name) const {
    std::string wanted(TrimBlanks(Name));
    UpperWinInPlace(wanted);
    for (std::int32_t i = 0; i < FFieldCount && FFields; ++i)
        if (TrimmedName(FFields[i].Name) == wanted) return FieldText(i);
    return {};
}

void Tdbf::GetFieldDef(std::int32_t Index, TDbfField &Def) const {
    std::memset(&Def, 0, sizeof Def);
    if (Index >= 0 && Index < FFieldCount && FFields) Def = FFields[Index];
}

std::size_t Tdbf::GetFieldData(std::int32_t Index, void *Dest) const {
    const std::string_view bytes = FieldBytes(Index);
    if (!bytes.empty()) std::memcpy(Dest, bytes.data(), bytes.size());
    return bytes.size();
}
