#include "table/dbf1.h"

#include "table/Interrupted.h"
#include "table/TableFacts.h"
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
constexpr int kReadRepeats = 1000; // of a read the system failed, EINTR aside
constexpr std::uint8_t kEndMarker = 0x1A;
constexpr std::uint8_t kFieldsEnd = 0x0D;
constexpr std::uint16_t kDBase2HeaderSize = 521;
constexpr std::size_t kDBase2Fields = 32;
constexpr std::uint8_t kNullable = 0x02; // Visual FoxPro's descriptor flag

TDbfLayout LayoutOf(std::uint8_t version) {
    if (version == 0x02) return TDbfLayout::DBase2;
    if ((version & 7) == 4) return TDbfLayout::DBase7;
    return TDbfLayout::DBase3;
}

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
    FFileSize = -1;
    FReadErrno = 0;
    FOpenStamp.reset();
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
        const bool stated = ::fstat(fd, &st) == 0;
        if (stated) FFileSize = st.st_size;
        FOpenStamp = StampOfOpenFile(fd);
        if (!stated || !S_ISREG(st.st_mode)) {
            FOpenFailure = S_ISDIR(st.st_mode) ? TOpenFailure::Folder : TOpenFailure::NotAFile;
            FOps.close(fd);
            return false;
        }
    }
    FHandle = fd < 0 ? -1 : fd;
    FBorrowed = false;
    FPos = 0;
    FBlockLen = 0;

    TDbfHeader image{};
    const ReadResult head = ReadAt(&image, sizeof image);
    std::memcpy(&FHeader, &image, head.failed ? 0 : head.count);
    FHeaderBytes = head.failed ? 0 : head.count;
    if (fd >= 0 && head.failed) FReadErrno = head.error;
    if (fd >= 0 && head.failed)
        FOpenFailure = TOpenFailure::ReadError;
    else if (fd >= 0 && head.count < sizeof image)
        FOpenFailure = TOpenFailure::TooShort;

    FLayout = LayoutOf(FHeader.Version);
    if (FLayout == TDbfLayout::DBase2) {
        // Counts of 16 bits, the record size after the date, records at a fixed place.
        const auto *raw = reinterpret_cast<const std::uint8_t *>(&image);
        FHeader.RecordCount = head.count >= 3 ? raw[1] | raw[2] << 8 : 0;
        FHeader.RecordSize = head.count >= 8 ? static_cast<std::uint16_t>(raw[6] | raw[7] << 8) : 0;
        FHeader.HeaderSize = kDBase2HeaderSize;
    }
    if (FHeader.HeaderSize < 32 || FHeader.RecordSize == 0) {
        // No descriptor area and no room for the deletion byte: refused outright.
        FFieldCount = 0;
        return false;
    }
    FRecBuf = std::make_unique<std::uint8_t[]>(FHeader.RecordSize);
    FRec = FRecBuf.get();

    // The whole rest of the header is read so that the records start at
    // HeaderSize; the descriptors are taken from it as the layout lays them out.
    const std::size_t want = FHeader.HeaderSize - 32u;
    std::vector<std::uint8_t> header(FHeader.HeaderSize);
    std::memcpy(header.data(), &image, 32);
    const ReadResult desc = ReadAt(header.data() + 32, want);
    const std::size_t got = desc.failed ? 0 : desc.count;
    if (desc.failed && FOpenFailure == TOpenFailure::None) {
        FOpenFailure = TOpenFailure::ReadError;
        FReadErrno = desc.error;
    }
    // A file shorter than 32 bytes has nothing past its end.
    TakeDescriptors(header.data(), head.count < 32 ? head.count : 32 + got);

    const bool whole = !desc.failed && desc.count == want;
    if (whole) {
        std::uint16_t offset = 0;
        for (std::int32_t i = 0; i < FFieldCount; ++i) {
            FFields[i].Offset = offset;
            offset = static_cast<std::uint16_t>(offset + FFields[i].Size);
        }
        TakeNullFlags();
    }
    FRecNo = 0;
    FError = !whole;
    return !FError;
}

void Tdbf::TakeDescriptors(const std::uint8_t *header, std::size_t have) {
    FLongNames.clear();
    FLanguageDriver.clear();
    if (FLayout == TDbfLayout::DBase7 && have >= 64) {
        const auto *name = reinterpret_cast<const char *>(header + 32);
        FLanguageDriver.assign(name, strnlen(name, 32));
    }
    if (FLayout == TDbfLayout::DBase3) {
        // dBase III descriptors: as many as the header size holds, up to the terminator.
        std::int32_t count = FHeader.HeaderSize / 32 - 1;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t at = 32 + static_cast<std::size_t>(i) * 32;
            if (at < have && header[at] == kFieldsEnd) count = i;
        }
        FFieldCount = count;
        FFields = std::make_unique<TDbfField[]>(static_cast<std::size_t>(count) + 1);
        // The descriptors and the 2 spare bytes behind them, as far as they were read.
        const std::size_t area = static_cast<std::size_t>(count) * 32 + 2;
        if (have > 32) std::memcpy(FFields.get(), header + 32, std::min(have - 32, area));
        return;
    }
    // dBase II: 16-byte descriptors from offset 8, at most 32; dBase 7: 48-byte
    // ones from offset 68. Each is copied into a 32-byte dBase III descriptor.
    const bool two = FLayout == TDbfLayout::DBase2;
    const std::size_t first = two ? 8 : 68, step = two ? 16 : 48, nameSize = two ? 11 : 32;
    const std::size_t typeAt = two ? 11 : 32, sizeAt = two ? 12 : 33, decimalsAt = two ? 15 : 34;
    std::vector<TDbfField> fields;
    for (std::size_t at = first; at + step <= std::min<std::size_t>(have, FHeader.HeaderSize);
         at += step) {
        if (header[at] == kFieldsEnd || (two && fields.size() == kDBase2Fields)) break;
        TDbfField f{};
        std::memcpy(f.Name, header + at, sizeof f.Name);
        f.FieldType = static_cast<char>(header[at + typeAt]);
        f.Size = header[at + sizeAt];
        f.Decimals = header[at + decimalsAt];
        fields.push_back(f);
        const auto *name = reinterpret_cast<const char *>(header + at);
        FLongNames.emplace_back(name, strnlen(name, nameSize));
    }
    FFieldCount = static_cast<std::int32_t>(fields.size());
    FFields = std::make_unique<TDbfField[]>(fields.size() + 1);
    std::copy(fields.begin(), fields.end(), FFields.get());
}

// Visual FoxPro keeps the NULL and the length bits of its fields in a hidden
// field of its own: that field leaves the list, and each field that has a bit
// learns which.
void Tdbf::TakeNullFlags() {
    FNullBits.clear();
    FNullFlagsSize = 0;
    if (!IsVisualFoxPro(FHeader.Version)) return;
    std::int32_t kept = 0;
    int bit = 0;
    for (std::int32_t i = 0; i < FFieldCount; ++i) {
        const TDbfField &f = FFields[i];
        if (f.FieldType == '0') {
            if (FNullFlagsSize == 0) {
                FNullFlagsOffset = f.Offset;
                FNullFlagsSize = f.Size;
            }
            continue;
        }
        FieldBits bits;
        if (f.FieldType == 'V' || f.FieldType == 'Q')
            bits.Length = static_cast<std::int16_t>(bit++);
        if (f.Reserved2[0] & kNullable) bits.Null = static_cast<std::int16_t>(bit++);
        FNullBits.push_back(bits);
        FFields[kept++] = f;
    }
    if (FNullFlagsSize == 0) {
        FNullBits.clear(); // no flags field: nothing is NULL and every length is whole
        return;
    }
    FFieldCount = kept;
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
        FBlockStart = FPos;
        // Once the request is served, the rest of the block is not asked for again.
        const ReadResult r = ReadFrom(FBlock.get(), readAhead ? kBlockSize : count, FPos, count);
        FBlockLen = r.failed ? 0 : r.count;
        if (r.failed) return {true, 0, r.error};
    }
    const std::size_t have = FBlockLen - static_cast<std::size_t>(FPos - FBlockStart);
    return {false, std::min(count, have)};
}

Tdbf::ReadResult Tdbf::ReadFrom(std::uint8_t *dest, std::size_t want, std::int64_t at,
                                std::size_t enough) const {
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = RetryInterrupted([&] {
            return FOps.pread(FHandle, dest + got, want - got, at + static_cast<off_t>(got));
        });
        if (n < 0) return {true, got, errno};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got >= enough) break;
    }
    return {false, got};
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
    // A read interrupted again and again was made again already.
    for (int i = 0; r.failed && r.error != EINTR && i < kReadRepeats; ++i)
        r = ReadRecord();
    FError = r.failed || r.count != FHeader.RecordSize;
    FReadErrno = r.failed ? r.error : 0;
    const std::int32_t k = FRecNo + 1;
    const bool atEnd = k >= FHeader.RecordCount && FRec[0] == kEndMarker;
    if (FError || atEnd)
        Seek(k);
    else
        FRecNo = k;
    if (atEnd) FError = false;
    return !FError && !atEnd;
}

std::int32_t Tdbf::NextRecords(std::uint8_t *Dest, std::int32_t Max) {
    const std::size_t size = FHeader.RecordSize;
    if (!FRecBuf || size == 0 || FRecNo < 0 || FPos < 0 || Max <= 0) return 0;
    // No record numbered past INT32_MAX, as Next refuses one.
    Max = static_cast<std::int32_t>(std::min<std::int64_t>(Max, INT32_MAX - std::int64_t{FRecNo}));
    const std::size_t want = size * static_cast<std::size_t>(Max);
    // The records before a failed read stand; Next retries it, and tells a short one.
    auto count = static_cast<std::int32_t>(ReadFrom(Dest, want, FPos, want).count / size);
    // From the header's count on, a record starting with the end mark ends the table.
    const std::int64_t marked = std::int64_t{FHeader.RecordCount} - FRecNo - 1;
    for (std::int64_t i = std::max<std::int64_t>(marked, 0); i < count; ++i) {
        if (Dest[static_cast<std::size_t>(i) * size] == kEndMarker) {
            count = static_cast<std::int32_t>(i);
            break;
        }
    }
    if (count == 0) return 0;
    FBlockLen = 0; // the block no longer stands at the position
    std::memcpy(FRecBuf.get(), Dest + static_cast<std::size_t>(count - 1) * size, size);
    FRec = FRecBuf.get();
    FRecNo += count;
    FPos += static_cast<std::int64_t>(size) * count;
    FError = false;
    FReadErrno = 0;
    return count;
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

std::unique_ptr<Tdbf> Tdbf::Alongside() const {
    if (FHandle <= 0 || !FRecBuf || !FFields || FRecNo < 0) return nullptr;
    auto twin = std::make_unique<Tdbf>(FOps);
    twin->FHandle = FHandle;
    twin->FBorrowed = true;
    twin->FFieldCount = FFieldCount;
    twin->FRecNo = FRecNo;
    twin->FError = FError;
    twin->FFileName = FFileName;
    twin->FHeader = FHeader;
    twin->FLayout = FLayout;
    twin->FOpenFailure = FOpenFailure;
    twin->FHeaderBytes = FHeaderBytes;
    twin->FFileSize = FFileSize;
    twin->FLanguageDriver = FLanguageDriver;
    twin->FLongNames = FLongNames;
    twin->FNullBits = FNullBits;
    twin->FNullFlagsOffset = FNullFlagsOffset;
    twin->FNullFlagsSize = FNullFlagsSize;
    // The descriptors with the spare one behind them, as Open allocates them.
    const auto fields = static_cast<std::size_t>(FFieldCount) + 1;
    twin->FFields = std::make_unique<TDbfField[]>(fields);
    std::copy_n(FFields.get(), fields, twin->FFields.get());
    // The current record's bytes, wherever they lie here.
    twin->FRecBuf = std::make_unique<std::uint8_t[]>(FHeader.RecordSize);
    std::copy_n(FRec, FHeader.RecordSize, twin->FRecBuf.get());
    twin->FRec = twin->FRecBuf.get();
    twin->FPos = FPos;
    return twin;
}

void Tdbf::UseRecord(const std::uint8_t *Bytes) {
    FRec = Bytes;
    FRecNo = FRecNo < INT32_MAX ? FRecNo + 1 : FRecNo;
    FPos += FHeader.RecordSize;
    FError = false;
    FReadErrno = 0;
}

void Tdbf::KeepRecord() {
    if (!FRec || !FRecBuf || FRec == FRecBuf.get()) return;
    std::memmove(FRecBuf.get(), FRec, FHeader.RecordSize);
    FRec = FRecBuf.get();
}

void Tdbf::Close() {
    if (FHandle > 0 && !FBorrowed) FOps.close(FHandle);
    FBorrowed = false;
    FHandle = 0;
    FRecNo = -1;
    FFields.reset();
    FRecBuf.reset();
    FRec = nullptr;
    FBlock.reset();
    FBlockLen = 0;
}

// Programs that zero a record they write leave a NUL for its flag: a live
// record, as a blank is.
bool Tdbf::Deleted() const {
    return FRec && FHeader.RecordSize > 0 && FRec[0] != 0x20 && FRec[0] != 0x00;
}

bool Tdbf::ChangedSinceOpen() const {
    if (!FOpenStamp || FHandle <= 0) return false;
    return StampOfOpenFile(FHandle) != FOpenStamp || StampOfPath(FFileName) != FOpenStamp;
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

std::string Tdbf::FieldName(std::int32_t Index) const {
    if (Index < 0 || Index >= FFieldCount) return {};
    if (static_cast<std::size_t>(Index) < FLongNames.size()) return FLongNames[Index];
    if (!FFields) return {};
    const char *name = FFields[Index].Name;
    return std::string(name, strnlen(name, sizeof FFields[Index].Name));
}

bool Tdbf::FlagBit(int bit) const {
    if (bit < 0 || !FRec || bit / 8 >= FNullFlagsSize) return false;
    const std::size_t at = 1u + FNullFlagsOffset + static_cast<std::size_t>(bit / 8);
    return at < FHeader.RecordSize && (FRec[at] >> (bit % 8) & 1);
}

bool Tdbf::IsNull(std::int32_t Index) const {
    return Index >= 0 && static_cast<std::size_t>(Index) < FNullBits.size() &&
           FlagBit(FNullBits[Index].Null);
}

bool Tdbf::LooksLikeTable() const {
    if (FFileSize < 0 || FOpenFailure != TOpenFailure::None) return true; // said otherwise
    if (!FormatName(FHeader.Version).empty()) return true; // a version its makers used
    // An unknown version is taken for a table while its sizes fit the file,
    // the end marker after the records allowed for.
    const std::int64_t records =
        static_cast<std::int64_t>(FHeader.RecordCount) * FHeader.RecordSize;
    return FHeader.HeaderSize >= 32 && FHeader.HeaderSize <= FFileSize && FHeader.RecordSize >= 1 &&
           FHeader.RecordSize <= FFileSize && FHeader.RecordCount >= 0 &&
           FHeader.HeaderSize + records <= FFileSize + 1;
}

std::string_view Tdbf::ValueView(std::int32_t Index) const {
    return CutAtNul(ValueBytes(Index));
}

bool Tdbf::HoldsNulls() const {
    return std::any_of(FNullBits.begin(), FNullBits.end(),
                       [](const FieldBits &b) { return b.Null >= 0; });
}

std::string_view Tdbf::ValueBytes(std::int32_t Index) const {
    const std::string_view bytes = FieldBytes(Index);
    if (Index < 0 || static_cast<std::size_t>(Index) >= FNullBits.size() ||
        !FlagBit(FNullBits[Index].Length) || bytes.size() < FFields[Index].Size || bytes.empty())
        return bytes;
    // The last byte holds the length of a value shorter than its field.
    const std::size_t length = static_cast<std::uint8_t>(bytes.back());
    return bytes.substr(0, std::min(length, bytes.size() - 1));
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
