// Sequential read-only reader of one dBase table file.
#pragma once

#include "table/FileStamp.h"
#include "text/FieldText.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "the 32-byte records are read byte-exact from little-endian files");

// The file header, byte-exact as stored at offset 0.
struct TDbfHeader {
    std::uint8_t Version;
    std::uint8_t UpdateYear;
    std::uint8_t UpdateMonth;
    std::uint8_t UpdateDay;
    std::int32_t RecordCount;
    std::uint16_t HeaderSize;
    std::uint16_t RecordSize;
    std::uint8_t Reserved[20];
};

// A field descriptor, byte-exact as stored; in the reader's copy Offset holds
// the field's offset in the record, counted after the deletion byte.
struct TDbfField {
    char Name[11];
    char FieldType;
    std::uint16_t Offset;
    std::uint8_t Reserved1[2];
    std::uint8_t Size;
    std::uint8_t Decimals;
    std::uint8_t Reserved2[14];
};

static_assert(sizeof(TDbfHeader) == 32 && offsetof(TDbfHeader, RecordCount) == 4 &&
              offsetof(TDbfHeader, HeaderSize) == 8 && offsetof(TDbfHeader, RecordSize) == 10);
static_assert(sizeof(TDbfField) == 32 && offsetof(TDbfField, FieldType) == 11 &&
              offsetof(TDbfField, Offset) == 12 && offsetof(TDbfField, Size) == 16 &&
              offsetof(TDbfField, Decimals) == 17);

// The three system calls the reader makes, so that tests can make them fail.
struct DbfFileOps {
    int (*open)(const char *path, int flags);
    ssize_t (*pread)(int fd, void *buf, std::size_t count, off_t offset);
    int (*close)(int fd);
};
const DbfFileOps &PosixFileOps();

// Open modes: access in the low two bits, sharing in bits 4 to 7. Sharing has
// no meaning on POSIX; every open lets other processes read and write.
enum : int {
    fmOpenRead = 0,
    fmOpenWrite = 1,
    fmOpenReadWrite = 2,
    fmShareExclusive = 16,
    fmShareDenyWrite = 32,
    fmShareDenyRead = 48,
    fmShareDenyNone = 64,
};

// Why Open could not read a table at all; an odd header is not such a failure.
enum class TOpenFailure {
    None,
    NoFile,     // nothing of that name
    Folder,     // a folder
    NotAFile,   // a FIFO, a device, a socket
    NoAccess,   // no permission to read it
    CannotOpen, // any other refusal of the system
    ReadError,  // the system reported an error reading the header
    TooShort,   // shorter than the 32-byte file header
};

// Visual FoxPro's version bytes (0x30 to 0x32).
inline bool IsVisualFoxPro(std::uint8_t version) {
    return version >= 0x30 && version <= 0x32;
}

// How the header lays out its descriptors, by the version byte.
enum class TDbfLayout {
    DBase3, // 32-byte descriptors from offset 32 (dBase III and IV, FoxPro, Visual FoxPro)
    DBase2, // 16-byte descriptors from offset 8, records from offset 521
    DBase7, // 48-byte descriptors from offset 68, after the language driver's name
};

// The name in an 11-byte name area, cut at the first NUL, with bytes of value
// 0x20 or below trimmed at both ends.
std::string TrimmedName(const char (&NameArea)[11]);

class Tdbf {
  public:
    explicit Tdbf(const DbfFileOps &ops = PosixFileOps()); // Create
    ~Tdbf();                                               // Destroy
    Tdbf(const Tdbf &) = delete;
    Tdbf &operator=(const Tdbf &) = delete;

    bool Open(int Mode);
    bool OpenShared();
    // A second reader of this reader's open file, standing where this one
    // stands, with the header and fields as read here; nullptr when nothing
    // is open. It reads through this reader's descriptor (pread shares no
    // file offset) and never closes it, so this reader stays open meanwhile.
    std::unique_ptr<Tdbf> Alongside() const;
    // Makes a record that a reader alongside read the current one, as if Next
    // had read it here: its RecordSize bytes stay the caller's, valid until
    // the next Next, UseRecord or KeepRecord. The position moves past it.
    void UseRecord(const std::uint8_t *Bytes);
    // Copies the current record into this reader's own buffer, so that it no
    // longer depends on the memory UseRecord was given.
    void KeepRecord();
    // Reads up to Max records into Dest (Max * RecordSize bytes), one after
    // another, as Next would read them but in one read; the number read. It
    // stops before anything Next would not give as a whole record (a failed
    // or short read, the end mark), where Next then goes on. The last record
    // read is the current one, in this reader's own memory.
    std::int32_t NextRecords(std::uint8_t *Dest, std::int32_t Max);
    // The current record's RecordSize bytes (nullptr before the first).
    const std::uint8_t *RecordBytes() const { return FRec; }
    bool Next();
    void Seek(std::int32_t RecNo);
    void Close();

    bool Deleted() const;
    std::string FieldByName(std::string_view Name) const;
    std::string FieldText(std::int32_t Index) const;
    // FieldText without the copy: valid until the next Next or Close.
    std::string_view FieldView(std::int32_t Index) const;
    void GetFieldDef(std::int32_t Index, TDbfField &Def) const;
    // The field's name bytes up to the first NUL (up to 32 of them in dBase 7).
    std::string FieldName(std::int32_t Index) const;
    // Visual FoxPro: whether the current record holds NULL in the field, and
    // whether any field can hold one.
    bool IsNull(std::int32_t Index) const;
    bool HoldsNulls() const;
    // Whether the header can belong to a dBase table: its version byte is one
    // the makers used, or its sizes and count fit the file. A file that could
    // not be opened or read says so otherwise and counts as one.
    bool LooksLikeTable() const;
    // The field's bytes, or of a Visual FoxPro varchar or varbinary marked
    // shorter than its field, the value's bytes alone.
    std::string_view ValueBytes(std::int32_t Index) const;
    // The field's bytes as stored, those lying past the record cut off.
    std::string_view FieldBytes(std::int32_t Index) const;
    // Where FieldBytes lie in every record: the same for all of them, so a
    // pass over the records finds them once.
    using FieldPlace = FieldSpan;
    FieldPlace PlaceOf(std::int32_t Index) const;
    // ValueBytes cut at the first NUL, as FieldView cuts a field's text.
    std::string_view ValueView(std::int32_t Index) const;
    // Copies the field's Size raw bytes; bytes lying outside the record are
    // not read, so fewer may be copied (the count is returned).
    std::size_t GetFieldData(std::int32_t Index, void *Dest) const;

    // The state the reader's users read (FFieldCount, FHeader) or set
    // (FFileName) directly; the rest is readable for tests.
    int FHandle = 0;
    std::int32_t FFieldCount = 0;
    std::int32_t FRecNo = -1;
    bool FError = false;
    std::string FFileName;
    TDbfHeader FHeader{};
    TDbfLayout FLayout = TDbfLayout::DBase3;
    // Set by Open; FHeaderBytes tells how much of the header a short file had.
    TOpenFailure FOpenFailure = TOpenFailure::None;
    std::size_t FHeaderBytes = 0;
    std::int64_t FFileSize = -1; // as the system reported it at the open
    // The errno of the last read the system failed (0 while none did): a
    // read error, as opposed to a file that ends.
    int FReadErrno = 0;
    std::string FLanguageDriver; // dBase 7: the language driver's name after the header

    // Whether the file open, or the one its name now names, is another
    // version than the open found (its identity, size or time of writing):
    // records read meanwhile may come from two versions. While open only.
    bool ChangedSinceOpen() const;

    // The file position the next read starts at (byte offset).
    std::int64_t Position() const { return FPos; }
    const TDbfField *Fields() const { return FFields.get(); }

  private:
    struct ReadResult {
        bool failed;       // the read reported an error
        std::size_t count; // bytes delivered
        int error = 0;     // its errno when it failed
    };
    // Makes count bytes from the position on lie in the block if the file
    // has them; the count says how many do.
    ReadResult Fill(std::size_t count, bool readAhead);
    // Reads up to want bytes at at into dest, stopping early at the file's
    // end, or once enough are there (a regular file gives less only at its end).
    ReadResult ReadFrom(std::uint8_t *dest, std::size_t want, std::int64_t at,
                        std::size_t enough) const;
    bool InBlock(std::size_t count) const;
    ReadResult ReadAt(void *dest, std::size_t count);
    ReadResult ReadRecord();
    // Takes the descriptors out of the header's first `have` bytes.
    void TakeDescriptors(const std::uint8_t *header, std::size_t have);
    void TakeNullFlags();
    bool FlagBit(int bit) const;

    // Names longer than a 32-byte descriptor holds (dBase 7), or of every
    // field of a layout copied into such descriptors.
    std::vector<std::string> FLongNames;
    // Visual FoxPro: each field's bits in the hidden flags field (-1: none).
    struct FieldBits {
        std::int16_t Null = -1, Length = -1;
    };
    std::vector<FieldBits> FNullBits;
    std::uint16_t FNullFlagsOffset = 0;
    std::int32_t FNullFlagsSize = 0;

    const DbfFileOps &FOps;
    bool FBorrowed = false; // the descriptor is another reader's
    // FFieldCount descriptors and the 2 spare bytes behind them; allocated one
    // descriptor longer, but nothing is ever stored past that area.
    std::unique_ptr<TDbfField[]> FFields;
    std::unique_ptr<std::uint8_t[]> FRecBuf;
    // The current record's bytes: in the block, or in FRecBuf.
    const std::uint8_t *FRec = nullptr;
    std::int64_t FPos = 0;
    std::optional<FileStamp> FOpenStamp; // the file as the open found it

    // Records are served from a block read ahead of them, so that Next makes
    // one system call per block rather than per record.
    std::unique_ptr<std::uint8_t[]> FBlock;
    std::int64_t FBlockStart = 0;
    std::size_t FBlockLen = 0;
};

// The field accessors of the pass run for every cell of the table: inline,
// whatever the compiler's budget for the pass's loop says.

// Fields are short: looking a word at a time beats a call to memchr.
[[gnu::always_inline]] inline std::string_view CutAtNul(std::string_view s) {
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

[[gnu::always_inline]] inline Tdbf::FieldPlace Tdbf::PlaceOf(std::int32_t Index) const {
    if (Index < 0 || Index >= FFieldCount || !FFields) return {};
    const TDbfField &f = FFields[Index];
    const std::size_t recSize = FHeader.RecordSize;
    const std::size_t start = 1u + f.Offset;
    if (start >= recSize) return {};
    return {start, std::min<std::size_t>(f.Size, recSize - start)};
}

[[gnu::always_inline]] inline std::string_view Tdbf::FieldBytes(std::int32_t Index) const {
    if (!FRec) return {};
    const FieldPlace at = PlaceOf(Index);
    return {reinterpret_cast<const char *>(FRec) + at.Start, at.Length};
}

[[gnu::always_inline]] inline std::string_view Tdbf::FieldView(std::int32_t Index) const {
    return CutAtNul(FieldBytes(Index));
}
