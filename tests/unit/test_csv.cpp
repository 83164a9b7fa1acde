// Cells as CSV fields, and the file that is written beside its target and
// renamed over it only when whole.
#include "writers/CsvText.h"
#include "writers/SafeFile.h"

#include "tests/support/DbfBuilder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Field(CodePage page, std::string_view cell) {
    std::string out;
    CsvFields(page).Append(cell, out);
    return out;
}

TEST(CsvField, QuotesOnlyWhatWouldSplitAndCutsTrailingBlanks) {
    struct Case {
        const char *What;
        CodePage Page;
        std::string Cell;
        std::string Expected;
    };
    const Case cases[] = {
        {"plain", CodePage::Win1251, "abc", "abc"},
        {"empty", CodePage::Win1251, "", ""},
        {"only blanks", CodePage::Win1251, "     ", ""},
        {"trailing blanks cut", CodePage::Win1251, "abc   ", "abc"},
        {"leading and inner blanks kept", CodePage::Win1251, "  a b  ", "  a b"},
        {"a tab is no separator", CodePage::Win1251, "a\tb", "a\tb"},
        {"semicolon", CodePage::Win1251, "a;b", "a;b"},
        {"comma", CodePage::Win1251, "a,b", "\"a,b\""},
        {"comma before blanks", CodePage::Win1251, "a,   ", "\"a,\""},
        {"quotes doubled", CodePage::Win1251, "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a quote alone", CodePage::Win1251, "\"", "\"\"\"\""},
        {"CR", CodePage::Win1251, "a\rb", "\"a\rb\""},
        {"LF", CodePage::Win1251, "a\nb", "\"a\nb\""},
        {"CR LF, blanks after it cut", CodePage::Win1251, "a\r\n  ", "\"a\r\n\""},
        // "Иванов, И." in Windows-1251.
        {"1251 with a comma", CodePage::Win1251, "\xC8\xE2\xE0\xED\xEE\xE2, \xC8.",
         "\"Иванов, И.\""},
        {"1251 letters", CodePage::Win1251, "\xC0\xE1\xE2\xA8\xB8  ", "АбвЁё"},
        {"866 letters", CodePage::Dos866, "\x80\xA0\xE0\xF0 ", "АарЁ"},
        {"437 accents and lines", CodePage::Dos437, "\x82\xB3\xC4", "é│─"},
        {"850", CodePage::Dos850, "\x9B\xD0", "øð"},
        {"852", CodePage::Dos852, "\xA5\xE3", "ąŃ"},
        {"1250", CodePage::Win1250, "\x8A\xB9", "Šą"},
        {"1252 euro", CodePage::Win1252, "\x80 5", "€ 5"},
        {"KOI8-U", CodePage::Koi8U, "\xE1\xA4", "Ає"},
        {"UTF-8 kept", CodePage::Utf8, "Привет  ", "Привет"},
        {"UTF-8 with a quote", CodePage::Utf8, "«Рога» \"и\"", "\"«Рога» \"\"и\"\"\""},
        {"UTF-8 malformed byte", CodePage::Utf8,
         "a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"UTF-8 cut character", CodePage::Utf8, "a\xD0", "a\xEF\xBF\xBD"},
        {"UTF-8 four bytes", CodePage::Utf8, "\xF0\x9F\x98\x80,", "\"\xF0\x9F\x98\x80,\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Field(c.Page, c.Cell), c.Expected) << c.What;
}

TEST(CsvField, AppendsAfterWhatIsThere) {
    const CsvFields fields(CodePage::Win1251);
    std::string out = "x,";
    fields.Append("a\"b", out);
    out += ',';
    fields.Append("c  ", out);
    EXPECT_EQ(out, "x,\"a\"\"b\",c");
}

// Every byte of every single-byte page reads in the file as the grid shows it.
TEST(CsvField, EachByteOfEachPageReadsAsTheGridShowsIt) {
    for (int p = 0; p < kCodePageCount; ++p) {
        const auto page = static_cast<CodePage>(p);
        // Cells hold UTF-8 for the multi-byte pages: no byte of theirs is a cell.
        if (IsMultiBytePage(page)) continue;
        const CsvFields fields(page);
        for (int b = 1; b < 256; ++b) {
            if (b == ' ') continue;
            const std::string cell(1, static_cast<char>(b));
            std::u16string shown;
            AppendPageText(page, cell, shown);
            std::string text;
            ASSERT_TRUE(EncodeInPage(CodePage::Utf8, shown, text));
            const bool quoted = text == "," || text == "\"" || text == "\r" || text == "\n";
            if (text == "\"") text = "\"\"";
            std::string out;
            fields.Append(cell, out);
            EXPECT_EQ(out, quoted ? "\"" + text + "\"" : text) << CodePageName(page) << " " << b;
        }
    }
}

TEST(CsvRow, EndsInCrLfAndALoneEmptyFieldIsQuoted) {
    struct Case {
        std::string Before, Row, Expected;
    };
    const Case cases[] = {
        {"", "a,b", "a,b\r\n"},
        {"", "", "\"\"\r\n"},
        {"x\r\n", "", "x\r\n\"\"\r\n"},
        {"x\r\n", ",", "x\r\n,\r\n"},
    };
    for (const Case &c : cases) {
        std::string out = c.Before + c.Row;
        CsvFields::EndRow(out, c.Before.size());
        EXPECT_EQ(out, c.Expected) << c.Row;
    }
}

// --- numbers and dates in the one form a program reads ----------------------

std::string Machine(CsvForm form, std::string_view cell, CsvSeparators separators) {
    std::string scratch = "left over";
    return std::string(MachineCell(form, cell, separators, scratch));
}

TEST(CsvMachine, NumbersLoseTheUsersSeparatorsAndTheirBlanks) {
    // Ukrainian (a no-break space of Windows-1251 between groups), English, a blank between
    // groups as UTF-8 writes it, and a full stop between groups.
    const CsvSeparators uk{',', '\xA0'}, en{'.', ','}, blank{',', ' '}, dots{',', '.'};
    struct Case {
        CsvSeparators Separators;
        const char *Cell, *Expected;
    };
    const Case cases[] = {
        {uk, "1,2000", "1.2000"},
        {uk,
         "1\xA0"
         "234\xA0"
         "567,50",
         "1234567.50"},
        {uk,
         "-1\xA0"
         "234,5000",
         "-1234.5000"},
        {uk, "  -3  ", "-3"},
        {uk, "0,00", "0.00"},
        {uk, "12.1235", "12.1235"}, // written by hand with a full stop: read as such
        {uk, "1,2345E20", "1.2345E20"},
        {uk, "-5E16", "-5E16"},
        {uk, "1,5e-300", "1.5e-300"},
        {en, "1,234.50", "1234.50"},
        {en, "-9,223,372,036,854,775,808", "-9223372036854775808"},
        {en, "999", "999"},
        {blank, "12 345,6", "12345.6"},
        {dots, "1.234,5", "1234.5"},
        {dots, "1.5", "1.5"}, // no group of three: the full stop read as the decimal point
        // Neither a number with the separators nor with a full stop: as it is, blanks cut.
        {uk, "???", "???"},
        {uk, " INF ", "INF"},
        {uk, "", ""},
        {uk, "     ", ""},
        {en, "1,5", "1,5"},         // a group of one digit
        {en, "12,3456", "12,3456"}, // a group of four
        {en, "1,234,", "1,234,"},
        {uk, "1,", "1,"},
        {uk, ",5", ",5"},
        {uk, "-", "-"},
        {uk, "--1", "--1"},
        {uk, "1E", "1E"},
        {uk, "1 2", "1 2"},
        {uk, "0x1F", "0x1F"},
        {uk, "12a", "12a"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Machine(CsvForm::Number, c.Cell, c.Separators), c.Expected) << c.Cell;
}

TEST(CsvMachine, StoredNumbersAndTextKeepTheirCharacters) {
    const CsvSeparators uk{',', '\xA0'};
    struct Case {
        CsvForm Form;
        const char *Cell, *Expected;
    };
    const Case cases[] = {
        {CsvForm::StoredNumber, "      18", "18"},
        {CsvForm::StoredNumber, "  -12.1235 ", "-12.1235"},
        {CsvForm::StoredNumber, "        ", ""},
        {CsvForm::StoredNumber, "********", "********"},
        {CsvForm::StoredNumber, "1,5", "1,5"}, // the field's text, not the user's number
        {CsvForm::Text, "  1,5  ", "  1,5  "},
        {CsvForm::Text, "20240229", "20240229"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Machine(c.Form, c.Cell, uk), c.Expected) << c.Cell;
}

TEST(CsvMachine, DatesAndDateTimesInIsoFormOnlyWhenTheyAreDates) {
    struct Case {
        const char *Cell, *Expected;
    };
    const Case cases[] = {
        {"20240229", "2024-02-29"},
        {"19991231", "1999-12-31"},
        {"00010101", "0001-01-01"},
        {"29.02.2024", "2024-02-29"},
        {"01.01.0001 00:00:00", "0001-01-01 00:00:00"},
        {"31.12.9999 23:59:59", "9999-12-31 23:59:59"},
        {"05.06.2021 07:08", "2021-06-05 07:08"},
        // Empty dates as D fields hold them.
        {"", ""},
        {"        ", ""},
        {"00000000", ""},
        {"0000", ""},
        // No day of the calendar, or no date at all: the text kept, blanks cut.
        {"20230229", "20230229"},
        {"20241301", "20241301"},
        {"20240100", "20240100"},
        {"00000101", "00000101"},
        {" 2024 1 ", "2024 1"},
        {"2024-02-29", "2024-02-29"},
        {"1.2.2024", "1.2.2024"},
        {"29.02.2024 7:08:09", "29.02.2024 7:08:09"},
        {"29.02.2024 07:08:09.5", "29.02.2024 07:08:09.5"},
        {"abcdefgh", "abcdefgh"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Machine(CsvForm::Date, c.Cell, CsvSeparators{}), c.Expected) << c.Cell;
}

// --- the file written beside its target ------------------------------------

// Which call fails, with which errno; a write may first take `budget` bytes
// and then fail, as a disk that fills up does.
struct Faults {
    enum Call { None, Open, Write, Sync, Close, Rename } Fails = None;
    int Error = 0;
    std::size_t Budget = 0;
};
Faults gFaults;

int FaultyOpen(const char *path, int flags, mode_t mode) {
    if (gFaults.Fails == Faults::Open) {
        errno = gFaults.Error;
        return -1;
    }
    return ::open(path, flags, mode);
}

ssize_t FaultyWrite(int fd, const void *buf, std::size_t count) {
    if (gFaults.Fails == Faults::Write) {
        if (gFaults.Budget == 0) {
            errno = gFaults.Error;
            return -1;
        }
        count = std::min(count, gFaults.Budget);
        gFaults.Budget -= count;
    }
    return ::write(fd, buf, count);
}

int FaultySync(int fd) {
    if (gFaults.Fails == Faults::Sync) {
        errno = gFaults.Error;
        return -1;
    }
    return ::fsync(fd);
}

int FaultyClose(int fd) {
    const int r = ::close(fd);
    if (gFaults.Fails != Faults::Close) return r;
    errno = gFaults.Error;
    return -1;
}

int FaultyRename(const char *from, const char *to) {
    if (gFaults.Fails == Faults::Rename) {
        errno = gFaults.Error;
        return -1;
    }
    return ::rename(from, to);
}

const SafeFileOps kFaultyOps{FaultyOpen, FaultyWrite, FaultySync, FaultyClose, FaultyRename};

// Bytes that tell each position apart, longer than a few buffers.
std::string Pattern(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

// Writes `data` in pieces of the sizes given in turn, then commits.
void WriteInPieces(SafeFile &file, std::string_view data,
                   std::initializer_list<std::size_t> sizes) {
    auto size = sizes.begin();
    while (!data.empty()) {
        const std::size_t n = std::min(*size, data.size());
        file.Write(data.substr(0, n));
        data.remove_prefix(n);
        if (++size == sizes.end()) size = sizes.begin();
    }
}

TEST(SafeFile, WritesTheWholeFileUnderTheTargetsNameAndNothingElse) {
    const std::string data = Pattern(3 * SafeFile::kBufferSize + 12345);
    // Small pieces, a piece of exactly the buffer and one larger than it.
    for (const bool existing : {false, true}) {
        TempDir dir;
        const fs::path target = dir / "out.csv";
        if (existing) WriteFileBytes(target, "old text");
        SafeFile file(target.string());
        EXPECT_EQ(fs::path(file.TempPath()).parent_path(), dir.path);
        WriteInPieces(file, data, {1, 1000, SafeFile::kBufferSize, 2 * SafeFile::kBufferSize + 3});
        file.Commit();
        EXPECT_EQ(FileBytes(target), data) << existing;
        EXPECT_EQ(FolderNames(dir.path), std::vector<std::string>{"out.csv"}) << existing;
    }
}

TEST(SafeFile, NewFileHasTheModeTheUmaskGives) {
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        TempDir dir;
        const mode_t before = ::umask(mask);
        {
            SafeFile file((dir / "out.csv").string());
            file.Write("x");
            file.Commit();
        }
        ::umask(before);
        struct stat st;
        ASSERT_EQ(::stat((dir / "out.csv").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

TEST(SafeFile, ALinkKeepsPointingAtTheFileItReplaces) {
    TempDir dir;
    fs::create_directory(dir / "real");
    WriteFileBytes(dir / "real" / "data.csv", "old");
    fs::create_symlink(dir / "real" / "data.csv", dir / "link.csv");
    SafeFile file((dir / "link.csv").string());
    file.Write("new");
    file.Commit();
    EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
    EXPECT_EQ(FileBytes(dir / "real" / "data.csv"), "new");
    EXPECT_EQ(FolderNames(dir / "real"), std::vector<std::string>{"data.csv"});
}

TEST(SafeFile, ALongNameStillGetsItsPassingFile) {
    TempDir dir;
    std::string name(251, 'n'); // with ".csv", the longest a name may be
    name += ".csv";
    SafeFile file((dir / name).string());
    file.Write("x");
    file.Commit();
    EXPECT_EQ(FolderNames(dir.path), std::vector<std::string>{name});
}

TEST(SafeFile, AFailureLeavesTheTargetAsItWasAndNoPassingFile) {
    struct Case {
        const char *What;
        Faults Fault;
    };
    const Case cases[] = {
        {"no room for the file", {Faults::Open, ENOSPC, 0}},
        {"no permission in the folder", {Faults::Open, EACCES, 0}},
        {"the disk full at once", {Faults::Write, ENOSPC, 0}},
        {"the disk full on the way", {Faults::Write, ENOSPC, SafeFile::kBufferSize + 100}},
        {"an input/output error", {Faults::Write, EIO, 10}},
        // Given up on after a bounded number of tries, not tried for ever.
        {"a write interrupted without end", {Faults::Write, EINTR, 10}},
        {"the disk full as it is written out", {Faults::Sync, ENOSPC, 0}},
        {"a late error at the close", {Faults::Close, EDQUOT, 0}},
        {"the rename refused", {Faults::Rename, EACCES, 0}},
    };
    const std::string data = Pattern(2 * SafeFile::kBufferSize + 77);
    for (const Case &c : cases) {
        for (const bool existing : {false, true}) {
            TempDir dir;
            const fs::path target = dir / "out.csv";
            if (existing) WriteFileBytes(target, "old text");
            gFaults = c.Fault;
            int error = 0;
            std::string words;
            try {
                SafeFile file(target.string(), kFaultyOps);
                WriteInPieces(file, data, {4096});
                file.Commit();
            } catch (const SafeFileError &e) {
                error = e.Error();
                words = e.what();
            }
            gFaults = {};
            EXPECT_EQ(error, c.Fault.Error) << c.What;
            EXPECT_EQ(words, std::strerror(c.Fault.Error)) << c.What;
            EXPECT_EQ(FolderNames(dir.path),
                      existing ? std::vector<std::string>{"out.csv"} : std::vector<std::string>{})
                << c.What << ", existing " << existing;
            if (existing) {
                EXPECT_EQ(FileBytes(target), "old text") << c.What;
            }
        }
    }
}

TEST(SafeFile, AbortOrNoCommitRemovesThePassingFile) {
    for (const bool abort : {true, false}) {
        TempDir dir;
        WriteFileBytes(dir / "out.csv", "old text");
        {
            SafeFile file((dir / "out.csv").string());
            file.Write(Pattern(SafeFile::kBufferSize + 1)); // part of it on disk already
            EXPECT_TRUE(fs::exists(file.TempPath()));
            if (abort) file.Abort();
        }
        EXPECT_EQ(FolderNames(dir.path), std::vector<std::string>{"out.csv"}) << abort;
        EXPECT_EQ(FileBytes(dir / "out.csv"), "old text") << abort;
    }
}

TEST(SafeFile, AMissingFolderIsAnErrorWithItsReason) {
    TempDir dir;
    int error = 0;
    try {
        SafeFile file((dir / "gone" / "out.csv").string());
    } catch (const SafeFileError &e) {
        error = e.Error();
    }
    EXPECT_EQ(error, ENOENT);
    EXPECT_TRUE(FolderNames(dir.path).empty());
}

TEST(SafeFile, SameFileByDeviceAndInode) {
    TempDir dir;
    WriteFileBytes(dir / "t.dbf", "table");
    WriteFileBytes(dir / "u.dbf", "table"); // the same bytes, another file
    fs::create_symlink(dir / "t.dbf", dir / "link.dbf");
    fs::create_hard_link(dir / "t.dbf", dir / "hard.dbf");
    fs::create_directory(dir / "sub");
    const std::string table = (dir / "t.dbf").string();
    struct Case {
        std::string Other;
        bool Same;
    };
    const Case cases[] = {
        {table, true},
        {(dir / "link.dbf").string(), true},
        {(dir / "hard.dbf").string(), true},
        {(dir / "sub" / ".." / "t.dbf").string(), true},
        {(dir / "u.dbf").string(), false},
        {(dir / "missing.dbf").string(), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SameFile(c.Other, table), c.Same) << c.Other;
        EXPECT_EQ(SameFile(table, c.Other), c.Same) << c.Other;
    }
}

TEST(SafeFile, PathTakenCountsADanglingLink) {
    TempDir dir;
    WriteFileBytes(dir / "file", "x");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    EXPECT_TRUE(PathTaken((dir / "file").string()));
    EXPECT_TRUE(PathTaken((dir / "dangling").string()));
    EXPECT_TRUE(PathTaken(dir.path.string()));
    EXPECT_FALSE(PathTaken((dir / "nowhere").string()));
}

} // namespace
