#include "table/MemoFile.h"

#include "table/FolderList.h"
#include "table/Interrupted.h"
#include "table/TableFacts.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

static_assert(sizeof(off_t) == 8, "memo offsets reach past 2 GiB");

namespace {

constexpr std::uint32_t kDbt3BlockSize = 512;
constexpr std::size_t kBlockHeadSize = 8;
constexpr std::uint64_t kFptHeaderSize = 512;
// The read-ahead window: small after a jump, growing to this while reads move on.
constexpr std::size_t kLeastReadAhead = 4096;
constexpr std::size_t kMostReadAhead = std::size_t{1} << 20;
// Room before a window read ahead, for the end of the window before it where
// a memo that runs on into it begins.
constexpr std::size_t kAheadRoom = 65536;
constexpr unsigned char kDbt4Signature[4] = {0xFF, 0xFF, 0x08, 0x00};
constexpr char kMemoEnd = '\x1A';

int PosixFstat(int fd, struct stat *st) {
    return ::fstat(fd, st);
}

bool FoxProVersion(std::uint8_t v) {
    return v == 0xF5 || IsVisualFoxPro(v);
}

// dBase IV and 7 put every memo behind the mark at its block: a block without
// one is the middle of another memo, never a memo of dBase III's kind.
bool MarkedBlocksOnly(std::uint8_t v) {
    const std::string format = FormatName(v);
    return format == "dBase IV" || format == "dBase 7";
}

std::uint32_t BigEndian32(const unsigned char *p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t LittleEndian32(const unsigned char *p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

bool Blank(char c) {
    return c == ' ' || c == '\0';
}

} // namespace

const MemoFileOps &PosixMemoFileOps() {
    static const MemoFileOps ops{PosixFileOps(), PosixFstat, ListFolder};
    return ops;
}

std::optional<std::uint64_t> ParseMemoBlock(std::string_view field) {
    // A 4-byte field holds the block number as a little-endian binary number.
    if (field.size() == 4)
        return LittleEndian32(reinterpret_cast<const unsigned char *>(field.data()));
    // A 10-byte field holds decimal digits with blanks (or NULs) before or after them.
    if (field.size() != 10) return std::nullopt;
    std::size_t i = 0;
    while (i < field.size() && Blank(field[i]))
        ++i;
    std::uint64_t block = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        block = block * 10 + static_cast<std::uint64_t>(field[i] - '0');
    while (i < field.size() && Blank(field[i]))
        ++i;
    if (i != field.size()) return std::nullopt;
    return block;
}

std::string MemoFileName(const std::string &tablePath, std::uint8_t tableVersion) {
    return NameBesideTable(tablePath, FoxProVersion(tableVersion) ? ".fpt" : ".dbt").Name;
}

MemoFile::MemoFile(const MemoFileOps &ops) : FOps(ops) {}

MemoFile::~MemoFile() {
    Close();
}

void MemoFile::Close() {
    StopAhead();
    if (FHandle >= 0) FOps.file.close(FHandle);
    FHandle = -1;
    FKind = MemoKind::None;
    FPath.clear();
    FSize = 0;
    FBlockSize = 0;
    FWindowLength = 0;
    FReadAhead = 0;
}

bool MemoFile::Open(const std::string &tablePath, std::uint8_t tableVersion) {
    Close();
    FMarkedOnly = MarkedBlocksOnly(tableVersion);
    // FoxPro tables look for .fpt first, all others for .dbt first; each then tries the other.
    const bool fox = FoxProVersion(tableVersion);
    const MemoKind order[2] = {fox ? MemoKind::Fpt : MemoKind::Dbt,
                               fox ? MemoKind::Dbt : MemoKind::Fpt};
    std::vector<std::string> listed;
    bool haveListing = false;
    for (const MemoKind kind : order) {
        // The name spelled like the table's first, then any other letter case in the folder.
        const auto [folder, wanted] =
            NameBesideTable(tablePath, kind == MemoKind::Fpt ? ".fpt" : ".dbt");
        if (TryOpen(folder + wanted, kind)) return ReadHeader();
        if (!haveListing) {
            haveListing = true;
            if (!FOps.list(folder.empty() ? "." : folder.c_str(), listed)) listed.clear();
            std::sort(listed.begin(), listed.end());
        }
        for (const std::string &other : listed)
            if (other != wanted && SameIgnoringCase(other, wanted) && TryOpen(folder + other, kind))
                return ReadHeader();
    }
    return false;
}

bool MemoFile::TryOpen(const std::string &path, MemoKind kind) {
    // Non-blocking, so that a FIFO cannot hold the open up; only a regular file is read.
    const int fd = FOps.file.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (FOps.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        FOps.file.close(fd);
        return false;
    }
    FHandle = fd;
    FKind = kind;
    FPath = path;
    FSize = static_cast<std::uint64_t>(st.st_size);
    return true;
}

// A memo file found but unreadable is closed: each memo with a block number is then Bad.
bool MemoFile::ReadHeader() {
    unsigned char head[22];
    const std::int64_t n = ReadAt(head, sizeof head, 0);
    if (n < 0) {
        Close();
        return false;
    }
    if (FKind == MemoKind::Fpt) {
        // The .fpt block size: big-endian at bytes 6-7; a file too short for it has none.
        FBlockSize = n >= 8 ? std::uint32_t{head[6]} << 8 | head[7] : 0;
    } else {
        // The dBase IV block size: little-endian at bytes 20-21, 512 where it is 0.
        const std::uint32_t size = n >= 22 ? std::uint32_t{head[21]} << 8 | head[20] : 0;
        FBlockSize = size ? size : kDbt3BlockSize;
    }
    return true;
}

// Memos lie one after the other in record order, so reads are served from a
// window of the file read ahead: a pass costs a read per window, not two per
// memo. The window doubles while reads move forward through it and is small
// again after a jump, so that pointers all over the file cost a small read each.
std::int64_t MemoFile::ReadAt(void *dest, std::size_t count, std::uint64_t offset) {
    const std::optional<std::string_view> piece = Peek(offset, count, count);
    if (!piece) return -1;
    if (!piece->empty()) std::memcpy(dest, piece->data(), piece->size());
    return static_cast<std::int64_t>(piece->size());
}

bool MemoFile::Refill(std::uint64_t from, std::size_t least) {
    const std::uint64_t windowEnd = FWindowAt + FWindowLength;
    const bool onwards = FReadAhead != 0 && from >= FWindowAt && from <= windowEnd + FReadAhead;
    FReadAhead = onwards ? std::min(FReadAhead * 2, kMostReadAhead) : kLeastReadAhead;
    if (TakeAhead(from, least)) {
        StartAhead();
        return true;
    }
    // Not past the end the file had when opened: nothing is asked in vain.
    const std::uint64_t toEnd = FSize > from ? FSize - from : 0;
    FWindow.resize(std::max<std::size_t>(
        least, static_cast<std::size_t>(std::min<std::uint64_t>(FReadAhead, toEnd))));
    FWindowStart = 0;
    FWindowLength = 0;
    const std::int64_t got = ReadFile(FWindow.data(), FWindow.size(), from);
    if (got < 0) return false;
    FWindowAt = from;
    FWindowLength = static_cast<std::size_t>(got);
    // Reads going on through the file at the full stride: the next window comes meanwhile.
    if (FReadAhead == kMostReadAhead) StartAhead();
    return true;
}

// The helper makes the only calls on the file while a read of it is asked;
// the reader waits for it before any call of its own.
struct MemoFile::Ahead {
    std::thread Worker;
    std::mutex Lock;
    std::condition_variable Changed;
    bool Asked = false; // a read is asked and not taken yet
    bool Done = false;  // and it is done
    bool Quit = false;
    std::uint64_t At = 0;
    std::size_t Count = 0;
    std::int64_t Got = 0;
    std::vector<char> Buffer; // kAheadRoom bytes of room, then what is read
};

void MemoFile::StartAhead() {
    const std::uint64_t at = FWindowAt + FWindowLength;
    if (at >= FSize) return;
    if (!FAhead) {
        auto ahead = std::make_unique<Ahead>();
        try {
            ahead->Worker = std::thread([this, a = ahead.get()] {
                std::unique_lock<std::mutex> lock(a->Lock);
                for (;;) {
                    a->Changed.wait(lock, [a] { return a->Quit || (a->Asked && !a->Done); });
                    if (a->Quit) return;
                    lock.unlock();
                    const std::int64_t got =
                        ReadFile(a->Buffer.data() + kAheadRoom, a->Count, a->At);
                    lock.lock();
                    a->Got = got;
                    a->Done = true;
                    a->Changed.notify_all();
                }
            });
        } catch (const std::system_error &) {
            return; // no thread to spare: each window is read when it is reached
        }
        FAhead = std::move(ahead);
    }
    Ahead &a = *FAhead;
    {
        const std::lock_guard<std::mutex> lock(a.Lock);
        a.At = at;
        a.Count = static_cast<std::size_t>(std::min<std::uint64_t>(kMostReadAhead, FSize - at));
        if (a.Buffer.size() < kAheadRoom + a.Count) a.Buffer.resize(kAheadRoom + a.Count);
        a.Asked = true;
        a.Done = false;
    }
    a.Changed.notify_all();
}

bool MemoFile::TakeAhead(std::uint64_t from, std::size_t least) {
    if (!FAhead) return false;
    Ahead &a = *FAhead;
    std::unique_lock<std::mutex> lock(a.Lock);
    if (!a.Asked) return false;
    a.Changed.wait(lock, [&a] { return a.Done; });
    a.Asked = false;
    // A failed read is made again by the reader, which then reports it.
    if (a.Got <= 0) return false;
    const auto got = static_cast<std::size_t>(a.Got);
    const std::uint64_t end = a.At + got;
    const std::uint64_t windowEnd = FWindowAt + FWindowLength;
    // What is asked begins in it, or in the window's last bytes just before it.
    if (from >= end ||
        (from < a.At && (a.At != windowEnd || from < FWindowAt || a.At - from > kAheadRoom)))
        return false;
    // It must hold `least` bytes, unless the file ends sooner.
    if (end - from < least && got == a.Count) return false;
    const std::size_t carried = from < a.At ? static_cast<std::size_t>(a.At - from) : 0;
    if (carried)
        std::memcpy(a.Buffer.data() + kAheadRoom - carried,
                    FWindow.data() + FWindowStart + (from - FWindowAt), carried);
    FWindow.swap(a.Buffer);
    FWindowStart = kAheadRoom - carried;
    FWindowAt = a.At - carried;
    FWindowLength = carried + got;
    return true;
}

void MemoFile::StopAhead() {
    if (!FAhead) return;
    {
        const std::lock_guard<std::mutex> lock(FAhead->Lock);
        FAhead->Quit = true;
    }
    FAhead->Changed.notify_all();
    FAhead->Worker.join();
    FAhead.reset();
}

bool MemoFile::InWindow(std::uint64_t offset) const {
    return offset >= FWindowAt && offset - FWindowAt < FWindowLength;
}

std::optional<std::string_view> MemoFile::Peek(std::uint64_t offset, std::size_t count,
                                               std::size_t least) {
    const bool holds = InWindow(offset) && FWindowAt + FWindowLength - offset >= least;
    if (!holds && !Refill(offset, least)) return std::nullopt;
    // Read again and still not there: the end of the file.
    if (!InWindow(offset)) return std::string_view{};
    const std::size_t at = static_cast<std::size_t>(offset - FWindowAt);
    return std::string_view(FWindow.data() + FWindowStart + at,
                            std::min(count, FWindowLength - at));
}

std::int64_t MemoFile::ReadFile(void *dest, std::size_t count, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = RetryInterrupted([&] {
            return FOps.file.pread(FHandle, static_cast<char *>(dest) + done, count - done,
                                   static_cast<off_t>(offset + done));
        });
        if (n < 0 || static_cast<std::size_t>(n) > count - done) return -1;
        // A regular file delivers less only at its end.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

MemoStatus MemoFile::Read(std::string_view fieldBytes, std::string &text) {
    std::string_view view;
    const MemoStatus status = ReadView(fieldBytes, view);
    text.assign(view);
    return status;
}

MemoStatus MemoFile::ReadView(std::string_view fieldBytes, std::string_view &text) {
    text = {};
    Place place;
    // Only a text block of an .fpt is shown: pictures and objects are not text.
    const MemoStatus status = Locate(fieldBytes, true, place);
    if (status != MemoStatus::Text) return status;
    return place.Counted ? ReadCounted(place.Offset, place.Length, text)
                         : ReadToMarker(place.Offset, text);
}

MemoStatus MemoFile::ReadLength(std::string_view fieldBytes, std::uint64_t &length) {
    length = 0;
    Place place;
    const MemoStatus status = Locate(fieldBytes, false, place);
    if (status != MemoStatus::Text) return status;
    if (!place.Counted) {
        std::string_view text;
        const MemoStatus read = ReadToMarker(place.Offset, text);
        length = text.size();
        return read;
    }
    // What the file holds of it, however long its head says it is.
    length = std::min(place.Length, FSize > place.Offset ? FSize - place.Offset : 0);
    return MemoStatus::Text;
}

MemoStatus MemoFile::ReadBytes(std::string_view fieldBytes, std::string_view &bytes) {
    bytes = {};
    Place place;
    const MemoStatus status = Locate(fieldBytes, false, place);
    if (status != MemoStatus::Text) return status;
    return place.Counted ? ReadCounted(place.Offset, place.Length, bytes, true)
                         : ReadToMarker(place.Offset, bytes);
}

MemoStatus MemoFile::Locate(std::string_view fieldBytes, bool textOnly, Place &place) {
    const std::optional<std::uint64_t> block = ParseMemoBlock(fieldBytes);
    if (!block) return MemoStatus::Bad;
    // Block 0 is the memo file's header in every kind: no memo starts there.
    if (*block == 0) return MemoStatus::Empty;
    if (FHandle < 0) return MemoStatus::Bad;

    unsigned char head[kBlockHeadSize];
    if (FKind == MemoKind::Fpt) {
        // Without a block size no block can be found.
        if (FBlockSize == 0) return MemoStatus::Bad;
        const std::uint64_t at = *block * FBlockSize;
        // A block past the end of the file, or a head cut by it, is no memo.
        if (at >= FSize || ReadAt(head, sizeof head, at) != sizeof head) return MemoStatus::Bad;
        // No memo lies in the file's 512-byte header, whatever its bytes read as.
        if (at < kFptHeaderSize) return MemoStatus::Bad;
        // A big-endian type (1 is text, 0 a picture, 2 an object) and length.
        if (textOnly && BigEndian32(head) != 1) return MemoStatus::Bad;
        place = {at + sizeof head, BigEndian32(head + 4), true};
        return MemoStatus::Text;
    }

    // dBase IV: FF FF 08 00 at the block, then a length that counts those 8 bytes.
    const std::uint64_t at4 = *block * FBlockSize;
    if (at4 < FSize) {
        const std::int64_t n = ReadAt(head, sizeof head, at4);
        if (n < 0) return MemoStatus::Bad;
        if (n == sizeof head && std::memcmp(head, kDbt4Signature, sizeof kDbt4Signature) == 0) {
            const std::uint32_t length = LittleEndian32(head + 4);
            // A length shorter than the head it counts is damaged.
            if (length < sizeof head) return MemoStatus::Bad;
            place = {at4 + sizeof head, length - sizeof head, true};
            return MemoStatus::Text;
        }
    }
    if (FMarkedOnly) return MemoStatus::Bad;
    // Any other .dbt is dBase III: 512-byte blocks, the text ending at 0x1A.
    const std::uint64_t at3 = *block * kDbt3BlockSize;
    // A block past the end of the file is no memo.
    if (at3 >= FSize) return MemoStatus::Bad;
    place = {at3, 0, false};
    return MemoStatus::Text;
}

// A text that runs past the end of the file is cut there, and after the limit.
MemoStatus MemoFile::ReadCounted(std::uint64_t offset, std::uint64_t length, std::string_view &text,
                                 bool whole) {
    const std::uint64_t inFile = FSize > offset ? FSize - offset : 0;
    const auto n =
        static_cast<std::size_t>(std::min<std::uint64_t>({length, inFile, kMemoTextLimit}));
    if (n == 0) return MemoStatus::Text;
    const std::optional<std::string_view> piece = Peek(offset, n, n);
    if (!piece) return MemoStatus::Bad;
    if (piece->empty()) return MemoStatus::Text;
    // The text ends at its first NUL.
    text = whole ? *piece : piece->substr(0, strnlen(piece->data(), piece->size()));
    return MemoStatus::Text;
}

// The text up to the first 0x1A or NUL, the end of the file or the limit, so
// that a missing marker costs no more than the limit. It is looked for in the
// window as it is; only a text cut by the window's end has the window read
// again from its start, with room for the limit.
MemoStatus MemoFile::ReadToMarker(std::uint64_t offset, std::string_view &text) {
    const auto most = static_cast<std::size_t>(
        std::min<std::uint64_t>(kMemoTextLimit, FSize > offset ? FSize - offset : 0));
    for (std::size_t least = std::min(most, kLeastReadAhead);; least = most) {
        const std::optional<std::string_view> piece = Peek(offset, most, least);
        if (!piece) return MemoStatus::Bad;
        if (piece->empty()) return MemoStatus::Text;
        const auto *marker =
            static_cast<const char *>(std::memchr(piece->data(), kMemoEnd, piece->size()));
        const std::size_t scanned =
            marker ? static_cast<std::size_t>(marker - piece->data()) : piece->size();
        const std::size_t beforeNul = strnlen(piece->data(), scanned);
        // Done at the marker, a NUL, the limit, or the end of a file cut short since it was opened.
        if (marker || beforeNul < scanned || piece->size() == most || least == most) {
            text = piece->substr(0, beforeNul);
            return MemoStatus::Text;
        }
    }
}
