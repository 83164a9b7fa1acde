// Reader of the memo file kept beside a table: the text its memo fields point at.
#pragma once

#include "table/dbf1.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// The calls the memo reader makes, so that tests and the fuzzer can serve or
// refuse them: the table reader's three, the file's size and type, and the
// names in a folder (false when it cannot be listed).
struct MemoFileOps {
    DbfFileOps file;
    int (*fstat)(int fd, struct stat *st);
    bool (*list)(const char *folder, std::vector<std::string> &names);
};
const MemoFileOps &PosixMemoFileOps();

// What a memo cell shows: nothing, the text, or "???".
enum class MemoStatus { Empty, Text, Bad };

// The kind of memo file found, which decides how a block is read.
enum class MemoKind { None, Dbt, Fpt };

// Texts longer than this are cut; a damaged length cannot ask for more.
inline constexpr std::size_t kMemoTextLimit = std::size_t{1} << 20;

// The block number in a memo field's raw bytes (not cut at a NUL): 10 bytes of
// decimal digits with blanks or NULs around them, or 4 bytes little-endian.
// 0 means no memo; nullopt means the bytes are no block number.
std::optional<std::uint64_t> ParseMemoBlock(std::string_view field);

// The name of the memo file that the table's maker gives it, beside the
// table (FoxPro's .fpt, dBase's .dbt, spelled like the table's name).
std::string MemoFileName(const std::string &tablePath, std::uint8_t tableVersion);

class MemoFile {
  public:
    explicit MemoFile(const MemoFileOps &ops = PosixMemoFileOps());
    ~MemoFile();
    MemoFile(const MemoFile &) = delete;
    MemoFile &operator=(const MemoFile &) = delete;

    // Finds the memo file of the table at tablePath (bytes, any encoding) and
    // reads its header; false when there is none that can be read, and then
    // every memo with a block number reads as Bad. Closes a file opened before.
    bool Open(const std::string &tablePath, std::uint8_t tableVersion);
    void Close();

    // The memo a field's raw bytes point at, as stored: cut at its first NUL
    // and after kMemoTextLimit bytes. text is empty unless the status is Text.
    MemoStatus Read(std::string_view fieldBytes, std::string &text);
    // The same without a copy: text views the file as read ahead, and stays
    // valid until the next call.
    MemoStatus ReadView(std::string_view fieldBytes, std::string_view &text);
    // The length in bytes of the memo a field points at, of any kind (an
    // object, a picture), as far as the file holds it; Text when found.
    MemoStatus ReadLength(std::string_view fieldBytes, std::uint64_t &length);
    // The bytes of the memo a field points at, of any kind, as the file
    // holds them: not cut at a NUL, cut after kMemoTextLimit bytes. bytes
    // views the file as read ahead, valid until the next call.
    MemoStatus ReadBytes(std::string_view fieldBytes, std::string_view &bytes);

    bool IsOpen() const { return FHandle >= 0; }
    MemoKind Kind() const { return FKind; }
    // The memo file opened, as the folder listing spells it.
    const std::string &Path() const { return FPath; }

  private:
    bool TryOpen(const std::string &path, MemoKind kind);
    bool ReadHeader();
    // Reads up to count bytes at offset, fewer at the end of the file; -1 on an error.
    std::int64_t ReadAt(void *dest, std::size_t count, std::uint64_t offset);
    std::int64_t ReadFile(void *dest, std::size_t count, std::uint64_t offset);
    // The window read again from `from`, holding at least `least` bytes if the file has them.
    bool Refill(std::uint64_t from, std::size_t least);
    bool InWindow(std::uint64_t offset) const;
    // Up to count bytes at offset, as they lie in the window, which is read
    // again from offset unless it holds `least` of them; fewer at the end of
    // the file, nothing on a read error.
    std::optional<std::string_view> Peek(std::uint64_t offset, std::size_t count,
                                         std::size_t least);
    // Where a memo begins, and its length unless it runs to the end marker.
    struct Place {
        std::uint64_t Offset = 0;
        std::uint64_t Length = 0;
        bool Counted = false;
    };
    // Finds the memo a field points at: Text with its place, or Empty or Bad;
    // textOnly refuses the .fpt blocks that are not text.
    MemoStatus Locate(std::string_view fieldBytes, bool textOnly, Place &place);
    // The text ends at its first NUL unless whole is asked for.
    MemoStatus ReadCounted(std::uint64_t offset, std::uint64_t length, std::string_view &text,
                           bool whole = false);
    MemoStatus ReadToMarker(std::uint64_t offset, std::string_view &text);
    // While a pass reads on through the file, a helper thread reads the next
    // window meanwhile; it is taken when what is asked lies in it.
    struct Ahead;
    void StartAhead();
    bool TakeAhead(std::uint64_t from, std::size_t least);
    void StopAhead();

    const MemoFileOps &FOps;
    int FHandle = -1;
    MemoKind FKind = MemoKind::None;
    std::string FPath;
    std::uint64_t FSize = 0;      // the file's size when opened
    std::uint32_t FBlockSize = 0; // of the .fpt, or of a dBase IV .dbt
    bool FMarkedOnly = false;     // the table's maker marks every memo's block
    // The part of the file read ahead (from FWindowStart on in FWindow), and
    // how much the next read ahead takes.
    std::vector<char> FWindow;
    std::size_t FWindowStart = 0;
    std::uint64_t FWindowAt = 0;
    std::size_t FWindowLength = 0;
    std::size_t FReadAhead = 0;
    std::unique_ptr<Ahead> FAhead;
};
