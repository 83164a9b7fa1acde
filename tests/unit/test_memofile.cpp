#include "table/Interrupted.h"
#include "table/MemoFile.h"
#include "tests/support/DbfBuilder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

std::string Le16(std::uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string Le32(std::uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(static_cast<std::uint16_t>(v >> 16));
}
std::string Be16(std::uint16_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}
std::string Be32(std::uint32_t v) {
    return Be16(static_cast<std::uint16_t>(v >> 16)) + Be16(v & 0xFFFF);
}

// A 10-byte field: the number right-aligned behind blanks, as dBase writes it.
std::string Ptr10(std::uint64_t block) {
    const std::string digits = std::to_string(block);
    return std::string(10 - digits.size(), ' ') + digits;
}
std::string Ptr4(std::uint32_t block) {
    return Le32(block);
}
const std::string kBlank10(10, ' ');

// Memo files built byte by byte: a 512-byte header, then blocks placed where
// their numbers say, the gaps filled with zeros.
struct MemoBuilder {
    std::string bytes = std::string(512, '\0');
    std::uint32_t blockSize = 512;

    static MemoBuilder Fpt(std::uint16_t size) {
        MemoBuilder b;
        b.bytes.replace(6, 2, Be16(size));
        b.blockSize = size;
        return b;
    }
    static MemoBuilder Dbt3() {
        MemoBuilder b;
        b.bytes.replace(0, 4, Le32(1));
        return b;
    }
    // stored: the block size written at bytes 20-21 (0 stands for 512).
    static MemoBuilder Dbt4(std::uint16_t stored) {
        MemoBuilder b;
        b.bytes.replace(20, 2, Le16(stored));
        b.blockSize = stored ? stored : 512;
        return b;
    }
    MemoBuilder &At(std::uint64_t block, const std::string &raw) {
        const std::size_t at = block * blockSize;
        if (bytes.size() < at + raw.size()) bytes.resize(at + raw.size(), '\0');
        bytes.replace(at, raw.size(), raw);
        return *this;
    }
    MemoBuilder &Size(std::size_t n) {
        bytes.resize(n, '\0');
        return *this;
    }
};

// A block's head and text; the stored length is the text's unless given.
std::string FptBlock(std::uint32_t type, const std::string &text, std::int64_t length = -1) {
    return Be32(type) + Be32(static_cast<std::uint32_t>(length < 0 ? text.size() : length)) + text;
}
std::string Dbt4Block(const std::string &text, std::int64_t length = -1) {
    return std::string("\xFF\xFF\x08\x00", 4) +
           Le32(static_cast<std::uint32_t>(length < 0 ? text.size() + 8 : length)) + text;
}
std::string Dbt3Block(const std::string &text) {
    return text + "\x1A\x1A";
}

void WriteFile(const std::filesystem::path &p, const std::string &bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Text with no NUL and no 0x1A in it, each byte telling its position apart.
std::string Letters(std::size_t n) {
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + i % 26);
    return s;
}

const char *Name(MemoStatus s) {
    return s == MemoStatus::Empty ? "Empty" : s == MemoStatus::Text ? "Text" : "Bad";
}

TEST(MemoBlock, FieldBytesGiveTheBlockNumber) {
    const std::string nul10(10, '\0');
    struct Case {
        std::string field;
        std::optional<std::uint64_t> block;
    } cases[] = {
        {"         1", 1},
        {"1         ", 1},
        {"   12     ", 12},
        {"0000000012", 12},
        {"9999999999", 9999999999ull},
        {kBlank10, 0},
        {nul10, 0},
        {std::string("\0\0 \0  42\0 ", 10), 42},
        {"         0", 0},
        {"1 2       ", std::nullopt},
        {"        -1", std::nullopt},
        {"        +1", std::nullopt},
        {"      12a ", std::nullopt},
        {"\t        7", std::nullopt},
        {std::string("   1\0002    ", 10), std::nullopt},
        // The 4-byte field is binary, little-endian.
        {Le32(1), 1},
        {Le32(0x01020304), 0x01020304},
        {Le32(0xFFFFFFFF), 0xFFFFFFFFull},
        {std::string(4, '\0'), 0},
        {"   1", 0x31202020},
        // Any other size is no block number.
        {"", std::nullopt},
        {"1", std::nullopt},
        {"    12", std::nullopt},
        {"         12", std::nullopt},
        {"        1", std::nullopt},
        {std::string(8, '\0'), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseMemoBlock(c.field), c.block) << '"' << c.field << '"';
}

struct ReadCase {
    const char *what;
    std::string file;
    std::string field;
    MemoStatus status;
    std::string text;
};

// Opens the one memo file of a fresh folder (t.fpt or t.dbt) and reads one field from it.
void CheckReads(bool fpt, const std::vector<ReadCase> &cases) {
    for (const auto &c : cases) {
        TempDir dir;
        WriteFile(dir / (fpt ? "t.fpt" : "t.dbt"), c.file);
        MemoFile memo;
        ASSERT_TRUE(memo.Open((dir / "t.dbf").string(), fpt ? 0xF5 : 0x83)) << c.what;
        EXPECT_EQ(memo.Kind(), fpt ? MemoKind::Fpt : MemoKind::Dbt) << c.what;
        // The text handed in holds what a previous cell left.
        std::string text = "left over";
        EXPECT_STREQ(Name(memo.Read(c.field, text)), Name(c.status)) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

using enum MemoStatus;

TEST(MemoFile, FptBlocks) {
    // 64-byte blocks, the one memo at block 8, right behind the 512-byte header.
    auto at8 = [](const std::string &block) { return MemoBuilder::Fpt(64).At(8, block).bytes; };
    const std::string one = at8(FptBlock(1, "x"));
    const std::vector<ReadCase> cases = {
        {"text", at8(FptBlock(1, "Hello, memo")), Ptr10(8), Text, "Hello, memo"},
        {"4-byte pointer", at8(FptBlock(1, "four")), Ptr4(8), Text, "four"},
        {"block size 512", MemoBuilder::Fpt(512).At(3, FptBlock(1, "third")).bytes, Ptr10(3), Text,
         "third"},
        {"the length ends the text, not the block", at8(FptBlock(1, "abc") + "XYZ"), Ptr10(8), Text,
         "abc"},
        {"0x1A is text in a counted memo", at8(FptBlock(1, "a\032b")), Ptr10(8), Text, "a\032b"},
        {"empty text", at8(FptBlock(1, "") + "more"), Ptr10(8), Text, ""},
        {"picture", at8(FptBlock(0, "GIF89a")), Ptr10(8), Bad, ""},
        {"object", at8(FptBlock(2, "OLE")), Ptr10(8), Bad, ""},
        {"type 1 in the low byte only", at8(FptBlock(0x101, "x")), Ptr10(8), Bad, ""},
        {"length past the end of the file", at8(FptBlock(1, "cut here", 5000)), Ptr10(8), Text,
         "cut here"},
        {"length 0xFFFFFFFF", at8(FptBlock(1, "huge", 0xFFFFFFFF)), Ptr10(8), Text, "huge"},
        {"NUL inside", at8(FptBlock(1, std::string("ab\0cd", 5))), Ptr10(8), Text, "ab"},
        {"block past the end", one, Ptr10(100), Bad, ""},
        {"block right at the end", MemoBuilder::Fpt(64).Size(576).bytes, Ptr10(9), Bad, ""},
        // No memo lies in the 512-byte header, whatever its bytes say.
        {"text block in the header", MemoBuilder::Fpt(64).At(2, FptBlock(1, "header")).bytes,
         Ptr10(2), Bad, ""},
        {"the header's last block", MemoBuilder::Fpt(64).At(7, FptBlock(1, "h")).bytes, Ptr4(7),
         Bad, ""},
        {"block size 16, block 31", MemoBuilder::Fpt(16).At(31, FptBlock(1, "h")).bytes, Ptr10(31),
         Bad, ""},
        {"block size 16, block 32", MemoBuilder::Fpt(16).At(32, FptBlock(1, "first")).bytes,
         Ptr10(32), Text, "first"},
        {"block size 1024, block 1", MemoBuilder::Fpt(1024).At(1, FptBlock(1, "one")).bytes,
         Ptr10(1), Text, "one"},
        {"block head cut by the end", one.substr(0, 516), Ptr10(8), Bad, ""},
        {"block size 0: no block can be found", MemoBuilder::Fpt(0).bytes + FptBlock(1, "at 512"),
         Ptr10(1), Bad, ""},
        {"file shorter than the block size field", std::string("\0\0\0\x10\0", 5), Ptr10(1), Bad,
         ""},
        {"blank pointer", one, kBlank10, Empty, ""},
        {"4-byte zero", one, Ptr4(0), Empty, ""},
        {"digits that are no number", one, "   8x     ", Bad, ""},
        {"field of 8 bytes", one, "       8", Bad, ""},
    };
    CheckReads(true, cases);
}

TEST(MemoFile, DbaseIvBlocks) {
    auto at1 = [](const std::string &block) { return MemoBuilder::Dbt4(512).At(1, block).bytes; };
    const std::vector<ReadCase> cases = {
        {"text", at1(Dbt4Block("Hello, IV")), Ptr10(1), Text, "Hello, IV"},
        {"block size 0 is 512", MemoBuilder::Dbt4(0).At(2, Dbt4Block("second")).bytes, Ptr10(2),
         Text, "second"},
        {"block size 1024, with other text where 512-byte blocks would put it",
         MemoBuilder::Dbt4(1024).Size(1024).bytes + Dbt3Block("wrong") + std::string(1017, '\0') +
             Dbt4Block("right"),
         Ptr10(2), Text, "right"},
        {"block size 64", MemoBuilder::Dbt4(64).At(9, Dbt4Block("small")).bytes, Ptr4(9), Text,
         "small"},
        {"the length counts the 8 head bytes", at1(Dbt4Block("abc") + "XYZ"), Ptr10(1), Text,
         "abc"},
        {"0x1A is text in a counted memo", at1(Dbt4Block("a\032\032b")), Ptr10(1), Text,
         "a\032\032b"},
        {"length 8: empty text", at1(Dbt4Block("", 8)), Ptr10(1), Text, ""},
        {"length below 8", at1(Dbt4Block("abc", 7)), Ptr10(1), Bad, ""},
        {"length past the end of the file", at1(Dbt4Block("cut here", 70000)), Ptr10(1), Text,
         "cut here"},
        {"NUL inside", at1(Dbt4Block(std::string("ab\0cd", 5))), Ptr10(1), Text, "ab"},
        {"block past the end", at1(Dbt4Block("x")), Ptr10(7), Bad, ""},
    };
    CheckReads(false, cases);
}

// A dBase IV or 7 table's memos each lie behind the mark at their block: a
// pointer to a block without one points into another memo, and reading it
// as dBase III would show that memo's tail. A dBase III table's memo file
// may be of either kind.
TEST(MemoFile, DbaseIvTablesReadOnlyTheirMarkedBlocks) {
    // Block 1 holds a memo running on over block 2; block 3 holds another.
    const std::string file = MemoBuilder::Dbt4(512)
                                 .At(1, Dbt4Block(std::string(600, 'a') + "TAIL"))
                                 .At(3, Dbt4Block("third"))
                                 .bytes;
    const std::string tail = std::string(600 - 504, 'a') + "TAIL";
    const struct {
        std::uint8_t version;
        std::string field;
        MemoStatus status;
        std::string text;
    } cases[] = {
        {0x8B, Ptr10(1), Text, std::string(600, 'a') + "TAIL"},
        {0x8B, Ptr10(3), Text, "third"},
        {0x8B, Ptr10(2), Bad, ""},
        {0xCB, Ptr4(2), Bad, ""},
        {0x8E, Ptr10(2), Bad, ""},
        {0x7B, Ptr10(2), Bad, ""},
        {0x8C, Ptr10(2), Bad, ""}, // dBase 7
        {0x8C, Ptr10(3), Text, "third"},
        {0x83, Ptr10(2), Text, tail},
        {0x03, Ptr10(3), Text, "third"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " at " + c.field);
        TempDir dir;
        WriteFile(dir / "t.dbt", file);
        MemoFile memo;
        ASSERT_TRUE(memo.Open((dir / "t.dbf").string(), c.version));
        std::string text;
        EXPECT_STREQ(Name(memo.Read(c.field, text)), Name(c.status));
        EXPECT_EQ(text, c.text);
    }
}

TEST(MemoFile, DbaseIiiBlocks) {
    auto at1 = [](const std::string &block) { return MemoBuilder::Dbt3().At(1, block).bytes; };
    const std::string big = Letters(200000);
    const std::string one = at1(Dbt3Block("x"));
    const std::vector<ReadCase> cases = {
        {"text up to 0x1A", at1(Dbt3Block("Line one\r\nLine two") + "next"), Ptr10(1), Text,
         "Line one\r\nLine two"},
        {"second block", MemoBuilder::Dbt3().At(1, Dbt3Block("first")).At(2, "second\032").bytes,
         Ptr10(2), Text, "second"},
        {"4-byte pointer", MemoBuilder::Dbt3().At(3, Dbt3Block("three")).bytes, Ptr4(3), Text,
         "three"},
        {"no 0x1A: up to the end of the file", at1("to the end"), Ptr10(1), Text, "to the end"},
        {"text over several blocks", at1(Dbt3Block(big)), Ptr10(1), Text, big},
        {"0x1A first: empty text", at1(Dbt3Block("")), Ptr10(1), Text, ""},
        {"NUL before the 0x1A", at1(Dbt3Block(std::string("ab\0cd", 5))), Ptr10(1), Text, "ab"},
        {"NUL far in", at1(big.substr(0, 5000) + '\0' + big.substr(5000, 9000)), Ptr10(1), Text,
         big.substr(0, 5000)},
        {"block past the end", one, Ptr10(9), Bad, ""},
        {"block right at the end", MemoBuilder::Dbt3().Size(1024).bytes, Ptr10(2), Bad, ""},
        {"header bytes 20-21 set, no FF FF 08 00 at the block",
         MemoBuilder::Dbt3().At(0, std::string(20, '\x01') + Le16(1024)).At(2, "512s\032").bytes,
         Ptr10(2), Text, "512s"},
        {"no FF FF 08 00 at the block: 512-byte blocks",
         MemoBuilder::Dbt4(1024).At(1, Dbt3Block("III")).At(2, "no head here").bytes, Ptr10(2),
         Text, "III"},
        {"blank pointer", one, kBlank10, Empty, ""},
        {"zero digits", one, "0000000000", Empty, ""},
    };
    CheckReads(false, cases);
}

// Counts and fails the reader's calls on purpose.
struct Seam {
    static inline off_t failFrom = -1; // preads at or past this offset fail
    static inline int failErrno = EIO;
    static inline int failures = 0;              // how many of them
    static inline std::size_t failLarger = 0;    // only those asking more bytes than this
    static inline std::size_t most = SIZE_MAX;   // bytes a pread delivers at most
    static inline std::set<std::string> refused; // names whose open is refused
    static inline bool statFails = false;
    static inline bool listFails = false;
    static inline int opens = 0;
    static inline int closes = 0;
    static inline std::uint64_t asked = 0; // bytes asked of pread
    static inline int reads = 0;           // preads made

    static void Reset() {
        failFrom = -1;
        failErrno = EIO;
        failures = 0;
        failLarger = 0;
        most = SIZE_MAX;
        refused.clear();
        statFails = listFails = false;
        opens = closes = 0;
        asked = 0;
        reads = 0;
    }
    static int Open(const char *path, int flags) {
        if (refused.count(std::filesystem::path(path).filename().string())) {
            errno = EACCES;
            return -1;
        }
        const int fd = PosixMemoFileOps().file.open(path, flags);
        if (fd >= 0) ++opens;
        return fd;
    }
    static ssize_t Pread(int fd, void *buf, std::size_t n, off_t at) {
        asked += n;
        ++reads;
        if (failFrom >= 0 && at >= failFrom && n > failLarger && failures > 0) {
            --failures;
            errno = failErrno;
            return -1;
        }
        return ::pread(fd, buf, std::min(n, most), at);
    }
    static int Close(int fd) {
        ++closes;
        return ::close(fd);
    }
    static int Fstat(int fd, struct stat *st) {
        if (statFails) {
            errno = EIO;
            return -1;
        }
        return ::fstat(fd, st);
    }
    static bool List(const char *folder, std::vector<std::string> &names) {
        if (listFails) return false;
        return PosixMemoFileOps().list(folder, names);
    }
    static const MemoFileOps &Ops() {
        static const MemoFileOps ops{{Open, Pread, Close}, Fstat, List};
        return ops;
    }
};

TEST(MemoFile, TextIsCutAfterOneMebibyteAndNoMoreIsRead) {
    const std::size_t limit = kMemoTextLimit;
    const std::string longer = Letters(3 * limit);
    struct Case {
        const char *what;
        bool fpt;
        std::string file;
        std::size_t size;
    } cases[] = {
        {"fpt length above the limit", true,
         MemoBuilder::Fpt(64).At(8, FptBlock(1, longer, 2 * limit)).bytes, limit},
        {"fpt text of the limit", true,
         MemoBuilder::Fpt(64).At(8, FptBlock(1, longer.substr(0, limit))).bytes, limit},
        {"fpt text one byte over", true,
         MemoBuilder::Fpt(64).At(8, FptBlock(1, longer.substr(0, limit + 1))).bytes, limit},
        {"dBase IV length 0xFFFFFFFF", false,
         MemoBuilder::Dbt4(512).At(1, Dbt4Block(longer, 0xFFFFFFFF)).bytes, limit},
        {"dBase III without 0x1A", false, MemoBuilder::Dbt3().At(1, longer + longer).bytes, limit},
        {"dBase III, 0x1A right after the limit", false,
         MemoBuilder::Dbt3().At(1, Dbt3Block(longer.substr(0, limit))).bytes, limit},
        {"dBase III, 0x1A right before the limit", false,
         MemoBuilder::Dbt3().At(1, Dbt3Block(longer.substr(0, limit - 1))).bytes, limit - 1},
    };
    for (const auto &c : cases) {
        TempDir dir;
        WriteFile(dir / (c.fpt ? "t.fpt" : "t.dbt"), c.file);
        Seam::Reset();
        MemoFile memo(Seam::Ops());
        ASSERT_TRUE(memo.Open((dir / "t.dbf").string(), 0x03)) << c.what;
        Seam::asked = 0;
        std::string text;
        ASSERT_EQ(memo.Read(c.fpt ? Ptr10(8) : Ptr10(1), text), MemoStatus::Text) << c.what;
        EXPECT_EQ(text.size(), c.size) << c.what;
        EXPECT_TRUE(text == longer.substr(0, c.size)) << c.what;
        // The block's head and the text with at most one read ahead beside
        // them, never the rest of a file of three times the limit.
        EXPECT_LE(Seam::asked, 2 * limit + 16) << c.what;
    }
}

// Each memo file holds one text, its own name; the table's folder holds them.
struct LookupCase {
    const char *what;
    std::string table;
    std::uint8_t version;
    std::vector<std::string> files;
    std::string found; // "" when none is
    std::vector<std::string> folders = {};
};

void WriteNamedMemo(const std::filesystem::path &p) {
    const std::string name = p.filename().string();
    std::string ext = p.extension().string();
    for (char &c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The .dbt's block carries dBase IV's mark, which tables of every version read.
    WriteFile(p, ext == ".fpt" ? MemoBuilder::Fpt(512).At(1, FptBlock(1, name)).bytes
                               : MemoBuilder::Dbt4(512).At(1, Dbt4Block(name)).bytes);
}

void CheckLookups(const std::vector<LookupCase> &cases) {
    for (const auto &c : cases) {
        TempDir dir;
        for (const auto &f : c.files)
            WriteNamedMemo(dir / f);
        for (const auto &f : c.folders)
            std::filesystem::create_directory(dir / f);
        MemoFile memo;
        const bool opened = memo.Open((dir / c.table).string(), c.version);
        EXPECT_EQ(opened, !c.found.empty()) << c.what;
        std::string text;
        const MemoStatus st = memo.Read(Ptr10(1), text);
        EXPECT_STREQ(Name(st), Name(c.found.empty() ? MemoStatus::Bad : MemoStatus::Text))
            << c.what;
        EXPECT_EQ(text, c.found) << c.what;
        EXPECT_EQ(memo.Path(), c.found.empty() ? "" : (dir / c.found).string()) << c.what;
    }
}

TEST(MemoFile, TheLengthOfAnObjectOrPictureIsWhatTheFileHoldsOfIt) {
    const std::string ole = std::string("\xD0\xCF\x11\xE0\0\x1A\r\n", 8) + Letters(92);
    const struct {
        const char *what;
        bool fpt;
        std::string file, field;
        MemoStatus status;
        std::uint64_t length;
    } cases[] = {
        {"an object", true, MemoBuilder::Fpt(64).At(8, FptBlock(2, ole)).bytes, Ptr4(8), Text, 100},
        {"a picture", true, MemoBuilder::Fpt(64).At(8, FptBlock(0, "\x89")).bytes, Ptr4(8), Text,
         1},
        {"text, counted all the same", true, MemoBuilder::Fpt(64).At(8, FptBlock(1, "abc")).bytes,
         Ptr4(8), Text, 3},
        {"a length past the end of the file", true,
         MemoBuilder::Fpt(64).At(8, FptBlock(2, "OLE", 5000)).bytes, Ptr4(8), Text, 3},
        {"no object", true, MemoBuilder::Fpt(64).At(8, FptBlock(2, "OLE")).bytes, Ptr4(0), Empty,
         0},
        {"a block inside the header", true, MemoBuilder::Fpt(64).At(8, FptBlock(2, "OLE")).bytes,
         Ptr4(3), Bad, 0},
        {"a block past the end", true, MemoBuilder::Fpt(64).At(8, FptBlock(2, "OLE")).bytes,
         Ptr4(90), Bad, 0},
        {"dBase IV", false, MemoBuilder::Dbt4(512).At(1, Dbt4Block(ole)).bytes, Ptr10(1), Text,
         100},
        {"dBase III, up to the end mark", false, MemoBuilder::Dbt3().At(1, Dbt3Block("pic")).bytes,
         Ptr10(1), Text, 3},
    };
    for (const auto &c : cases) {
        TempDir dir;
        WriteFile(dir / (c.fpt ? "t.fpt" : "t.dbt"), c.file);
        MemoFile memo;
        ASSERT_TRUE(memo.Open((dir / "t.dbf").string(), c.fpt ? 0x30 : 0x83)) << c.what;
        std::uint64_t length = 77;
        EXPECT_STREQ(Name(memo.ReadLength(c.field, length)), Name(c.status)) << c.what;
        EXPECT_EQ(length, c.length) << c.what;
    }
    // Without a memo file every object is Bad, as every text is.
    MemoFile none;
    std::uint64_t length = 77;
    EXPECT_EQ(none.ReadLength(Ptr4(8), length), Bad);
    EXPECT_EQ(none.ReadLength(Ptr4(0), length), Empty);
}

TEST(MemoFile, TheNameLookedForIsTheMakersKind) {
    EXPECT_EQ(MemoFileName("/data/Sales.DBF", 0x30), "Sales.FPT"); // spelled as the table
    EXPECT_EQ(MemoFileName("/data/sales.dbf", 0xF5), "sales.fpt");
    EXPECT_EQ(MemoFileName("sales.dbf", 0x83), "sales.dbt");
    EXPECT_EQ(MemoFileName("sales.dbf", 0x8B), "sales.dbt");
}

TEST(MemoFile, FoxProTablesLookForFptFirstAndOthersForDbt) {
    const std::vector<std::string> both = {"t.dbt", "t.fpt"};
    CheckLookups({
        {"dBase III", "t.dbf", 0x03, both, "t.dbt"},
        {"dBase III with memo", "t.dbf", 0x83, both, "t.dbt"},
        {"dBase IV with memo", "t.dbf", 0x8B, both, "t.dbt"},
        {"unknown version", "t.dbf", 0x00, both, "t.dbt"},
        {"FoxPro 2", "t.dbf", 0xF5, both, "t.fpt"},
        {"Visual FoxPro", "t.dbf", 0x30, both, "t.fpt"},
        {"Visual FoxPro, autoincrement", "t.dbf", 0x31, both, "t.fpt"},
        {"Visual FoxPro, varchar", "t.dbf", 0x32, both, "t.fpt"},
        {"dBase falls back to fpt", "t.dbf", 0x83, {"t.fpt"}, "t.fpt"},
        {"FoxPro falls back to dbt", "t.dbf", 0xF5, {"t.dbt"}, "t.dbt"},
        {"nothing beside the table", "t.dbf", 0xF5, {"u.fpt", "t.txt"}, ""},
    });
}

TEST(MemoFile, MemoFileNamesMatchInAnyLetterCase) {
    CheckLookups({
        {"upper-case table, lower-case memo", "T.DBF", 0x83, {"t.dbt"}, "t.dbt"},
        {"lower-case table, upper-case memo", "t.dbf", 0x83, {"T.DBT"}, "T.DBT"},
        {"mixed case", "t.dbf", 0x83, {"T.Dbt"}, "T.Dbt"},
        {"stem in another case", "Sales.DBF", 0x83, {"SALES.dbt"}, "SALES.dbt"},
        {"fpt in another case", "Sales.dbf", 0xF5, {"sALES.fPT"}, "sALES.fPT"},
        {"the order holds across letter cases", "t.dbf", 0xF5, {"T.DBT", "T.FPT"}, "T.FPT"},
        {"spelled like the table first (upper)", "T.DBF", 0x83, {"t.dbt", "T.DBT"}, "T.DBT"},
        {"spelled like the table first (lower)", "t.dbf", 0x83, {"t.dbt", "T.DBT"}, "t.dbt"},
        {"name bytes in a DOS code page",
         "\x8f\xe0\xae\xa4.dbf",
         0x83,
         {"\x8f\xe0\xae\xa4.DBT"},
         "\x8f\xe0\xae\xa4.DBT"},
        {"only the last extension is replaced", "a.b.dbf", 0x83, {"a.dbt", "A.B.DBT"}, "A.B.DBT"},
        {"a table without extension", "t", 0x83, {"t.dbt"}, "t.dbt"},
        {"names that only look alike",
         "t.dbf",
         0x83,
         {"tt.dbt", "t.dbtx", "t.dbf.dbt", "t_dbt", "t.dbt ", " t.dbt"},
         ""},
        {"a folder of the name is passed over", "t.dbf", 0x83, {"t.fpt"}, "t.fpt", {"t.dbt"}},
        {"a folder in another case too", "t.dbf", 0x83, {"T.FPT"}, "T.FPT", {"T.DBT", "t.dbt"}},
    });
}

TEST(MemoFile, AFifoOfTheNameIsPassedOverWithoutWaiting) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "t.dbt").c_str(), 0600), 0);
    WriteNamedMemo(dir / "t.fpt");
    MemoFile memo;
    ASSERT_TRUE(memo.Open((dir / "t.dbf").string(), 0x03));
    std::string text;
    EXPECT_EQ(memo.Read(Ptr10(1), text), MemoStatus::Text);
    EXPECT_EQ(text, "t.fpt");
}

TEST(MemoFile, ATableNamedWithoutFolderIsLookedForInTheWorkingFolder) {
    TempDir dir;
    WriteNamedMemo(dir / "T.DBT");
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    MemoFile memo;
    const bool opened = memo.Open("t.dbf", 0x03);
    std::string text;
    const MemoStatus st = memo.Read(Ptr10(1), text);
    std::filesystem::current_path(was);
    EXPECT_TRUE(opened);
    EXPECT_EQ(st, MemoStatus::Text);
    EXPECT_EQ(text, "T.DBT");
}

TEST(MemoFile, WithoutAMemoFileEachPointerIsBadAndEachBlankEmpty) {
    TempDir dir;
    MemoFile memo;
    const std::pair<std::string, MemoStatus> cells[] = {
        {kBlank10, MemoStatus::Empty},     {std::string(10, '\0'), MemoStatus::Empty},
        {"0000000000", MemoStatus::Empty}, {Ptr4(0), MemoStatus::Empty},
        {Ptr10(1), MemoStatus::Bad},       {Ptr4(1), MemoStatus::Bad},
        {"   1x     ", MemoStatus::Bad},   {"abc", MemoStatus::Bad},
    };
    // Before any Open, and after one that finds nothing.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            EXPECT_FALSE(memo.Open((dir / "t.dbf").string(), 0x83));
        }
        EXPECT_FALSE(memo.IsOpen());
        EXPECT_EQ(memo.Kind(), MemoKind::None);
        for (const auto &[field, status] : cells) {
            std::string text = "left over";
            EXPECT_STREQ(Name(memo.Read(field, text)), Name(status)) << pass << " " << field;
            EXPECT_EQ(text, "");
        }
    }
}

TEST(MemoFile, OnePassReadsManyMemosInAnyOrder) {
    TempDir dir;
    WriteFile(dir / "t.dbt", MemoBuilder::Dbt3()
                                 .At(1, Dbt3Block(Letters(700)))
                                 .At(3, Dbt3Block("three"))
                                 .At(4, Dbt3Block(""))
                                 .At(5, "last, no marker")
                                 .bytes);
    MemoFile memo;
    ASSERT_TRUE(memo.Open((dir / "t.dbf").string(), 0x83));
    const std::pair<std::string, std::string> reads[] = {
        {Ptr10(3), "three"},           {Ptr10(1), Letters(700)}, {Ptr4(4), ""},
        {Ptr10(5), "last, no marker"}, {Ptr4(3), "three"},       {Ptr10(1), Letters(700)},
    };
    std::string text;
    for (const auto &[field, want] : reads) {
        EXPECT_EQ(memo.Read(field, text), MemoStatus::Text) << field;
        EXPECT_EQ(text, want) << field;
    }
}

// A pass reads the memos in record order, which is their order in the file:
// it costs a few large reads, not one or two per memo. Read in any other
// order, every memo is still the one a fresh reader finds.
TEST(MemoFile, MemosInFileOrderCostFewReadsAndAnyOrderTheSameTexts) {
    struct Kind {
        const char *what, *name;
        MemoBuilder file;
        std::uint64_t first, step;
        std::string (*block)(const std::string &);
    } kinds[] = {
        {"dBase III", "t.dbt", MemoBuilder::Dbt3(), 1, 1,
         [](const std::string &t) { return Dbt3Block(t); }},
        {"dBase IV", "t.dbt", MemoBuilder::Dbt4(64), 8, 4,
         [](const std::string &t) { return Dbt4Block(t); }},
        {"fpt", "t.fpt", MemoBuilder::Fpt(64), 8, 4,
         [](const std::string &t) { return FptBlock(1, t); }},
    };
    constexpr int kMemos = 3000;
    for (auto &k : kinds) {
        std::vector<std::string> texts;
        for (int i = 0; i < kMemos; ++i) {
            texts.push_back(std::to_string(i) + " " +
                            Letters(static_cast<std::size_t>(100 + i % 90)));
            k.file.At(k.first + k.step * static_cast<std::uint64_t>(i), k.block(texts.back()));
        }
        TempDir dir;
        WriteFile(dir / k.name, k.file.bytes);
        const std::string table = (dir / "t.dbf").string();
        Seam::Reset();
        MemoFile memo(Seam::Ops());
        ASSERT_TRUE(memo.Open(table, 0x03)) << k.what;
        std::string text;
        for (int i = 0; i < kMemos; ++i) {
            ASSERT_EQ(memo.Read(Ptr10(k.first + k.step * static_cast<std::uint64_t>(i)), text),
                      MemoStatus::Text);
            ASSERT_EQ(text, texts[static_cast<std::size_t>(i)]) << k.what << ", memo " << i;
        }
        memo.Close(); // no read is still on its way when they are counted
        EXPECT_LT(Seam::reads, 30) << k.what << ": " << k.file.bytes.size() << " bytes";
        ASSERT_TRUE(memo.Open(table, 0x03)) << k.what;

        // Backwards, and jumping about: each as a reader opened for it alone reads it.
        std::vector<int> order;
        for (int i = kMemos - 1; i >= 0; i -= 7)
            order.push_back(i);
        for (int i = 0; i < kMemos; i += 13)
            order.push_back((i * 7919) % kMemos);
        for (int i : order) {
            const std::string field = Ptr10(k.first + k.step * static_cast<std::uint64_t>(i));
            MemoFile fresh;
            ASSERT_TRUE(fresh.Open(table, 0x03));
            std::string want;
            ASSERT_EQ(fresh.Read(field, want), MemoStatus::Text);
            ASSERT_EQ(memo.Read(field, text), MemoStatus::Text);
            ASSERT_EQ(text, want) << k.what << ", memo " << i;
            ASSERT_EQ(text, texts[static_cast<std::size_t>(i)]) << k.what << ", memo " << i;
        }
    }
}

// A long pass in file order has the next window read while it works on one:
// memos that begin in one window and end in the next, short reads, and reads
// ahead that fail (made again, and then failing or not) change no text.
TEST(MemoFile, ReadsAheadOfALongPassChangeNoText) {
    struct Kind {
        const char *what, *name;
        MemoBuilder file;
        std::uint64_t step;
        std::string (*block)(const std::string &);
    } kinds[] = {
        {"dBase III", "t.dbt", MemoBuilder::Dbt3(), 1,
         [](const std::string &t) { return Dbt3Block(t); }},
        {"fpt", "t.fpt", MemoBuilder::Fpt(64), 6,
         [](const std::string &t) { return FptBlock(1, t); }},
    };
    constexpr int kMemos = 24000; // about 12 MB of dBase III blocks, 9 MB of fpt ones
    for (auto &k : kinds) {
        std::vector<std::string> texts;
        for (int i = 0; i < kMemos; ++i) {
            texts.push_back(std::to_string(i) + " " +
                            Letters(static_cast<std::size_t>(150 + i % 160)));
            // From the second step on: the first of the fpt's lies in its header.
            k.file.At(k.step * static_cast<std::uint64_t>(i + 2), k.block(texts.back()));
        }
        TempDir dir;
        WriteFile(dir / k.name, k.file.bytes);
        const struct {
            const char *what;
            std::size_t most;
            int failures;
        } runs[] = {{"whole reads", SIZE_MAX, 0},
                    {"short reads", 100000, 0},
                    {"a read fails once", SIZE_MAX, 1},
                    {"a read fails twice", SIZE_MAX, 2}};
        for (const auto &run : runs) {
            Seam::Reset();
            Seam::most = run.most;
            MemoFile memo(Seam::Ops());
            ASSERT_TRUE(memo.Open((dir / "t.dbf").string(), 0x03));
            Seam::failFrom = static_cast<off_t>(k.file.bytes.size() / 2);
            Seam::failures = run.failures;
            std::string text;
            int bad = 0;
            for (int i = 0; i < kMemos; ++i) {
                const MemoStatus st =
                    memo.Read(Ptr10(k.step * static_cast<std::uint64_t>(i + 2)), text);
                if (st == MemoStatus::Bad) {
                    ++bad;
                    continue;
                }
                ASSERT_EQ(st, MemoStatus::Text) << k.what << ", " << run.what << ", memo " << i;
                ASSERT_EQ(text, texts[static_cast<std::size_t>(i)])
                    << k.what << ", " << run.what << ", memo " << i;
            }
            memo.Close();
            EXPECT_EQ(Seam::failures, 0)
                << k.what << ", " << run.what << ": the failing reads were made";
            // A failed read ahead is made again when it is needed: one
            // failure costs no memo, and a second no more than one.
            EXPECT_LE(bad, run.failures == 2 ? 1 : 0) << k.what << ", " << run.what;
        }
    }
}

TEST(MemoFile, AFreshOpenSeesTheMemoFileAsItIsNow) {
    TempDir dir;
    const std::string table = (dir / "t.dbf").string();
    MemoFile memo;
    std::string text;
    auto readOne = [&] { return std::make_pair(memo.Read(Ptr10(2), text), text); };
    using R = std::pair<MemoStatus, std::string>;

    WriteFile(dir / "t.dbt", MemoBuilder::Dbt3().At(2, Dbt3Block("old")).bytes);
    ASSERT_TRUE(memo.Open(table, 0x03));
    EXPECT_EQ(readOne(), R(MemoStatus::Text, "old"));

    // Rewritten as dBase IV with larger blocks; opened again without a Close.
    WriteFile(dir / "t.dbt", MemoBuilder::Dbt4(1024).At(2, Dbt4Block("new and longer")).bytes);
    ASSERT_TRUE(memo.Open(table, 0x03));
    EXPECT_EQ(readOne(), R(MemoStatus::Text, "new and longer"));

    // Cut short: the block is gone.
    WriteFile(dir / "t.dbt", MemoBuilder::Dbt3().bytes);
    memo.Close();
    ASSERT_TRUE(memo.Open(table, 0x03));
    EXPECT_EQ(readOne(), R(MemoStatus::Bad, ""));

    // Replaced by an .fpt of another letter case.
    std::filesystem::remove(dir / "t.dbt");
    WriteFile(dir / "T.FPT", MemoBuilder::Fpt(512).At(2, FptBlock(1, "fox")).bytes);
    ASSERT_TRUE(memo.Open(table, 0x03));
    EXPECT_EQ(memo.Kind(), MemoKind::Fpt);
    EXPECT_EQ(readOne(), R(MemoStatus::Text, "fox"));

    std::filesystem::remove(dir / "T.FPT");
    EXPECT_FALSE(memo.Open(table, 0x03));
    EXPECT_EQ(readOne(), R(MemoStatus::Bad, ""));
}

// The memos lie past the first read ahead (the header's), and the texts read
// in the second case of each kind are longer than a read ahead, so that each
// failing read is one the memo needs.
TEST(MemoFile, ReadErrorsMakeTheMemoBadAndLeaveTheNextRead) {
    TempDir dir;
    const std::string dbt4 = MemoBuilder::Dbt4(512).At(25, Dbt4Block(Letters(10000))).bytes;
    const std::string dbt3 = MemoBuilder::Dbt3().At(25, Dbt3Block(Letters(20000))).bytes;
    const std::string fpt = MemoBuilder::Fpt(64).At(200, FptBlock(1, Letters(10000))).bytes;
    struct Case {
        const char *what;
        const std::string &file;
        const char *name;
        off_t failFrom;
        std::size_t failLarger;
        std::string field;
        std::string text; // once the reads succeed again
    } cases[] = {
        {"fpt block head", fpt, "t.fpt", 12800, 0, Ptr10(200), Letters(10000)},
        {"fpt text", fpt, "t.fpt", 12808, 0, Ptr10(200), Letters(10000)},
        {"dBase IV block head", dbt4, "t.dbt", 12800, 0, Ptr10(25), Letters(10000)},
        {"dBase IV text", dbt4, "t.dbt", 12808, 0, Ptr10(25), Letters(10000)},
        {"dBase III first read", dbt3, "t.dbt", 12800, 8, Ptr10(25), Letters(20000)},
        // The first read takes 4 KiB; the text runs on, and the read of all of it fails.
        {"dBase III later read", dbt3, "t.dbt", 12800, 4096, Ptr10(25), Letters(20000)},
    };
    for (const auto &c : cases) {
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directory(dir.path);
        WriteFile(dir / c.name, c.file);
        Seam::Reset();
        MemoFile memo(Seam::Ops());
        ASSERT_TRUE(memo.Open((dir / "t.dbf").string(), 0x03)) << c.what;
        Seam::failFrom = c.failFrom;
        Seam::failLarger = c.failLarger;
        Seam::failures = 1;
        std::string text = "left over";
        EXPECT_EQ(memo.Read(c.field, text), MemoStatus::Bad) << c.what;
        EXPECT_EQ(text, "") << c.what;
        EXPECT_EQ(Seam::failures, 0) << c.what << ": the failing read was made";
        // The file stays open; the next read of the same memo works.
        Seam::failures = 0;
        EXPECT_EQ(memo.Read(c.field, text), MemoStatus::Text) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST(MemoFile, InterruptedAndPiecemealReadsStillGiveTheWholeText) {
    TempDir dir;
    const std::string long3 = Letters(5000);
    WriteFile(dir / "a.dbt", MemoBuilder::Dbt3().At(1, Dbt3Block(long3)).bytes);
    WriteFile(dir / "b.dbt", MemoBuilder::Dbt4(512).At(1, Dbt4Block(Letters(900))).bytes);
    WriteFile(dir / "c.fpt", MemoBuilder::Fpt(64).At(8, FptBlock(1, Letters(900))).bytes);
    const std::tuple<const char *, std::string, std::string> files[] = {
        {"a.dbf", Ptr10(1), long3},
        {"b.dbf", Ptr10(1), Letters(900)},
        {"c.dbf", Ptr10(8), Letters(900)}};
    for (std::size_t most : {std::size_t{1}, std::size_t{3}, std::size_t{511}}) {
        for (const auto &[table, field, want] : files) {
            Seam::Reset();
            Seam::most = most;
            // The first seven reads are interrupted.
            Seam::failFrom = 0;
            Seam::failErrno = EINTR;
            Seam::failures = 7;
            MemoFile memo(Seam::Ops());
            ASSERT_TRUE(memo.Open((dir / table).string(), 0x03)) << table;
            std::string text;
            EXPECT_EQ(memo.Read(field, text), MemoStatus::Text) << table << " " << most;
            EXPECT_TRUE(text == want) << table << " " << most << ": " << text.size();
        }
    }
}

// The memo reader gives up on an interrupted read where the table reader does.
TEST(MemoFile, AReadIsMadeAgainAsOftenAsTheTableReadersAre) {
    TempDir dir;
    WriteFile(dir / "t.dbt", MemoBuilder::Dbt3().At(1, Dbt3Block("x")).bytes);
    for (const int failures : {kInterruptRepeats - 1, kInterruptRepeats}) {
        Seam::Reset();
        MemoFile memo(Seam::Ops());
        ASSERT_TRUE(memo.Open((dir / "t.dbf").string(), 0x03));
        Seam::failFrom = 512;
        Seam::failErrno = EINTR;
        Seam::failures = failures;
        Seam::reads = 0;
        std::string text;
        const bool last = failures == kInterruptRepeats;
        EXPECT_EQ(memo.Read(Ptr10(1), text), last ? MemoStatus::Bad : MemoStatus::Text) << failures;
        // Given up on after that many tries, none more.
        if (last) {
            EXPECT_EQ(Seam::reads, kInterruptRepeats);
        }
    }
}

TEST(MemoFile, AReadInterruptedWithoutEndIsBadNotAHang) {
    TempDir dir;
    WriteFile(dir / "t.dbt", MemoBuilder::Dbt3().At(1, Dbt3Block("x")).bytes);
    Seam::Reset();
    MemoFile memo(Seam::Ops());
    ASSERT_TRUE(memo.Open((dir / "t.dbf").string(), 0x03));
    Seam::failFrom = 512;
    Seam::failErrno = EINTR;
    Seam::failures = INT_MAX;
    std::string text;
    EXPECT_EQ(memo.Read(Ptr10(1), text), MemoStatus::Bad);
    EXPECT_GT(Seam::failures, INT_MAX - 10000);
}

TEST(MemoFile, AMemoFileThatCannotBeReadFailsTheOpen) {
    TempDir dir;
    WriteNamedMemo(dir / "t.fpt");
    WriteNamedMemo(dir / "t.dbt");
    struct Case {
        const char *what;
        std::set<std::string> refused;
        bool statFails;
        bool listFails;
        int headerFailures;
        std::string found;
    } cases[] = {
        {"all calls work", {}, false, false, 0, "t.fpt"},
        {"the fpt refused: the dbt is read", {"t.fpt"}, false, false, 0, "t.dbt"},
        {"both refused", {"t.fpt", "t.dbt"}, false, false, 0, ""},
        {"no file type or size", {}, true, false, 0, ""},
        {"the folder cannot be listed: the name as spelled", {}, false, true, 0, "t.fpt"},
        {"the header read fails", {}, false, false, 1, ""},
    };
    for (const auto &c : cases) {
        Seam::Reset();
        Seam::refused = c.refused;
        Seam::statFails = c.statFails;
        Seam::listFails = c.listFails;
        Seam::failFrom = 0;
        Seam::failures = c.headerFailures;
        {
            MemoFile memo(Seam::Ops());
            EXPECT_EQ(memo.Open((dir / "t.dbf").string(), 0xF5), !c.found.empty()) << c.what;
            EXPECT_EQ(memo.IsOpen(), !c.found.empty()) << c.what;
            std::string text;
            EXPECT_STREQ(Name(memo.Read(Ptr10(1), text)),
                         Name(c.found.empty() ? MemoStatus::Bad : MemoStatus::Text))
                << c.what;
            EXPECT_EQ(text, c.found) << c.what;
            EXPECT_EQ(memo.Read(kBlank10, text), MemoStatus::Empty) << c.what;
        }
        // Every file opened is closed again, found or passed over.
        EXPECT_EQ(Seam::closes, Seam::opens) << c.what;
    }
}

TEST(MemoFile, WithoutAListingOnlyTheNameAsSpelledIsFound) {
    TempDir dir;
    WriteNamedMemo(dir / "T.DBT");
    Seam::Reset();
    Seam::listFails = true;
    MemoFile memo(Seam::Ops());
    EXPECT_FALSE(memo.Open((dir / "t.dbf").string(), 0x03));
    EXPECT_TRUE(memo.Open((dir / "T.DBF").string(), 0x03));
    EXPECT_EQ(memo.Path(), (dir / "T.DBT").string());
}

TEST(MemoFile, OpeningAgainClosesTheFileBefore) {
    TempDir dir;
    WriteNamedMemo(dir / "t.dbt");
    Seam::Reset();
    {
        MemoFile memo(Seam::Ops());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(memo.Open((dir / "t.dbf").string(), 0x03));
        EXPECT_EQ(Seam::opens, 3);
        EXPECT_EQ(Seam::closes, 2);
    }
    EXPECT_EQ(Seam::closes, 3) << "closed with the reader";
}

} // namespace
