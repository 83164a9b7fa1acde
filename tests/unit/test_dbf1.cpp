/*
 * Pins down how Tdbf reads a dBase table: what it takes from the header, which records it hands
 * out, and what state it leaves at the end or after a failure. A test typically writes a file into
 * a TempDir with DbfBuilder, sets FFileName, calls OpenShared and steps with Next until it returns
 * false. FError then tells a proper end from a broken one; it, FRecNo and Position are read before
 * Close, which resets the reader. For errors a real file will not produce, a table of replacement
 * system calls goes to the constructor. The settings of those tables are static and outlive a
 * test, so they are set before each use.
 */
#include "table/dbf1.h"
#include "tests/support/DbfBuilder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one whole pass over a table gave. firstFields and deleted grow together, one entry per
// record, so the same index means the same record in both.
struct Pass {
    std::vector<std::string> firstFields; // field 0 of each record handed out
    std::vector<bool> deleted;
    bool errorAtEnd = false;
    std::int32_t recNoAtEnd = 0;
    std::int64_t positionAtEnd = 0;
};

// Runs a complete pass from open to close. The result of OpenShared is dropped, so a table that
// fails to open shows up as an empty Pass, with whatever FError holds after the one failing Next.
Pass ReadAll(const std::filesystem::path &p) {
    Tdbf r;
    r.FFileName = p.string();
    r.OpenShared();
    Pass out;
    while (r.Next()) {
        out.firstFields.push_back(r.FieldText(0));
        out.deleted.push_back(r.Deleted());
    }
    // The end state has to be copied before Close, which puts FRecNo back to -1.
    out.errorAtEnd = r.FError;
    out.recNoAtEnd = r.FRecNo;
    out.positionAtEnd = r.Position();
    r.Close();
    return out;
}

// The table shape shared by many tests: a record is 7 bytes, one flag byte plus 4 plus 2, and the
// header is 97 bytes, made of 32 fixed bytes, two descriptors of 32 and the terminator. Changing a
// size here shifts the numbers those tests rely on.
DbfBuilder TwoFields() {
    DbfBuilder b;
    b.Add("NAME", 4).Add("CODE", 2);
    return b;
}

TEST(Tdbf, CreateGivesTheHeaderOfAnEmptyTable) {
    Tdbf r;
    // A handle of 0 stands for "nothing open" and a record number of -1 for "no table", which
    // differs from 0, the place before the first record of an open one.
    EXPECT_EQ(r.FHandle, 0);
    EXPECT_EQ(r.FFieldCount, 0);
    EXPECT_EQ(r.FRecNo, -1);
    EXPECT_FALSE(r.FError);
    EXPECT_EQ(r.FHeader.Version, 3);
    // A table without fields still has 32 fixed bytes and the terminator, hence 33, and a record
    // that is nothing but its flag byte, hence 1.
    EXPECT_EQ(r.FHeader.HeaderSize, 33);
    EXPECT_EQ(r.FHeader.RecordSize, 1);
    EXPECT_EQ(r.FHeader.RecordCount, 0);
}

TEST(Tdbf, TerminatorByteDoesNotChangeFieldsOrRecords) {
    TempDir dir;
    // Without the terminator the header is one byte shorter, 96 instead of 97. The field count
    // must come out as 2 both times, and the first record must be found at the shifted place.
    for (bool term : {true, false}) {
        DbfBuilder b = TwoFields();
        b.terminator = term;
        b.Record({"ab", "1"}).Record({"cd", "2"});
        b.WriteTo(dir / "t.dbf");
        Tdbf r;
        r.FFileName = (dir / "t.dbf").string();
        ASSERT_TRUE(r.OpenShared()) << "terminator " << term;
        EXPECT_EQ(r.FFieldCount, 2);
        // Opening already leaves the reader at the first record, before any call of Next.
        EXPECT_EQ(r.Position(), b.HeaderSize());
        ASSERT_TRUE(r.Next());
        EXPECT_EQ(r.FieldText(0), "ab  ");
        EXPECT_EQ(r.FieldText(1), "1 ");
        ASSERT_TRUE(r.Next());
        EXPECT_EQ(r.FieldText(0), "cd  ");
        EXPECT_FALSE(r.Next());
        EXPECT_FALSE(r.FError);
        r.Close();
    }
}

TEST(Tdbf, EndOfTableRules) {
    // The count does not limit the pass: with 3 records and a count of 2, all 3 come out. It does
    // decide when a marker may end the table. With 2 records and a count of 5, the marker stands
    // where a counted record should be, so it is taken for a record cut short and the pass ends in
    // error. Once the count is reached the marker is a proper end, while running out of bytes
    // without one is an error.
    struct Case {
        const char *what;
        int present;      // whole records in the file
        int count;        // RecordCount in the header
        bool marker;      // 0x1A after the records
        std::string tail; // bytes after that
        int handedOut;
        bool errorAtEnd;
    } cases[] = {
        {"count, records and marker agree", 3, 3, true, "", 3, false},
        {"no marker", 3, 3, false, "", 3, true},
        {"count below the records", 3, 2, true, "", 3, false},
        {"count above the records", 2, 5, true, "", 2, true},
        {"short last record", 2, 3, false, " ab", 2, true},
        {"empty table", 0, 0, true, "", 0, false},
        {"empty table without marker", 0, 0, false, "", 0, true},
        {"negative count", 2, -5, true, "", 2, false},
    };
    TempDir dir;
    for (const auto &c : cases) {
        DbfBuilder b = TwoFields();
        for (int i = 0; i < c.present; ++i)
            b.Record({"r" + std::to_string(i + 1), "x"});
        // Count, marker and tail are set after the records, so each can contradict what the file
        // really holds.
        b.recordCount = c.count;
        b.endMarker = c.marker;
        b.tail = c.tail;
        b.WriteTo(dir / "t.dbf");
        const Pass p = ReadAll(dir / "t.dbf");
        // This has to stop the test on a mismatch, because the loop below indexes firstFields up
        // to handedOut.
        ASSERT_EQ(static_cast<int>(p.firstFields.size()), c.handedOut) << c.what;
        for (int i = 0; i < c.handedOut; ++i)
            EXPECT_EQ(p.firstFields[i], "r" + std::to_string(i + 1) + "  ") << c.what;
        EXPECT_EQ(p.errorAtEnd, c.errorAtEnd) << c.what;
    }
}

TEST(Tdbf, AtTheMarkerTheFileIsLeftAtTheMarker) {
    TempDir dir;
    DbfBuilder b = TwoFields();
    b.Record({"a"}).Record({"b"}).Record({"c"});
    b.WriteTo(dir / "t.dbf");
    const Pass p = ReadAll(dir / "t.dbf");
    // The marker is looked at but not passed: after three records the position is 97 + 3 * 7 =
    // 118, the offset of the marker itself, where a further record would go.
    EXPECT_EQ(p.recNoAtEnd, 3);
    EXPECT_EQ(p.positionAtEnd, b.HeaderSize() + 3 * b.RecordSize());

    // Past its count the reader is put back at the counted end.
    b.recordCount = 1;
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    r.OpenShared();
    int n = 0;
    while (r.Next())
        ++n;
    // All three records are handed out although the count says 1. Only the call that fails moves
    // the reader back, to record 1 and offset 97 + 7 = 104.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(r.FRecNo, 1);
    EXPECT_EQ(r.Position(), b.HeaderSize() + b.RecordSize());
    r.Close();
}

TEST(Tdbf, DeletedIsAnyFlagButBlankOrNul) {
    const struct {
        char flag;
        bool deleted;
    } cases[] = {
        {' ', false},
        // Written by programs that zero a record before they fill it.
        {'\0', false},
        {'*', true},
        {'x', true},
        {'\x01', true},
        {'\x1F', true},
        {'\x21', true},
        {'\xFF', true},
        // A whole record inside the count that starts with 0x1A is an ordinary (deleted) record.
        {'\x1A', true},
    };
    TempDir dir;
    DbfBuilder b = TwoFields();
    std::vector<bool> expected;
    for (const auto &c : cases) {
        // The flag also serves as the text of the first field, with 'n' in place of NUL.
        b.Record({std::string(1, c.flag == '\0' ? 'n' : c.flag)}, c.flag);
        expected.push_back(c.deleted);
    }
    // An ordinary record after the one flagged 0x1A shows that the pass went on beyond it. With
    // the nine cases above, ten records must come out.
    b.Record({"f"}, ' ');
    expected.push_back(false);
    b.WriteTo(dir / "t.dbf");
    const Pass p = ReadAll(dir / "t.dbf");
    EXPECT_EQ(p.deleted, expected);
    EXPECT_EQ(p.firstFields.size(), expected.size());
    EXPECT_FALSE(p.errorAtEnd);
}

TEST(Tdbf, FieldTextStopsAtNulAndKeepsBlanks) {
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 4).Add("B", 4).Add("C", 4);
    // The length of 13 is given because the bytes contain NULs, at which a plain literal would
    // end. It splits into the flag, "AB" with two NULs, four blanks, and a field that begins with
    // a NUL but has text behind it.
    b.records.push_back(std::string(" AB\0\0    \0AB\0", 13));
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(r.FieldText(0), "AB");
    EXPECT_EQ(r.FieldText(1), "    ");
    // The third field reads as empty since its first byte is a NUL. The index 3 below lies past
    // the last field and gives empty text too, not an error.
    EXPECT_EQ(r.FieldText(2), "");
    EXPECT_EQ(r.FieldText(3), "");
    char raw[4];
    // GetFieldData copies the raw bytes and does not stop at a NUL, so what FieldText hides is
    // still to be had here.
    ASSERT_EQ(r.GetFieldData(2, raw), 4u);
    EXPECT_EQ(std::string(raw, 4), std::string("\0AB\0", 4));
    r.Close();
}

TEST(Tdbf, ARecordCutShortLiesOverTheOneBefore) {
    // Records are read where they lie in the reader's block; one cut short by
    // the end of the file still shows its bytes over those of the record
    // before, as a read into a single record buffer leaves them.
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 4).Add("B", 4);
    b.Record({"AAAA", "BBBB"});
    b.recordCount = 2;
    b.endMarker = false;
    // Three bytes of a nine-byte record: the flag and "CC". They replace the start of "AAAA",
    // giving "CCAA", while "BBBB" stays as the record before left it. The count of 2 makes this an
    // expected record, so Next fails with an error.
    b.tail = " CC";
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(r.FieldText(0), "AAAA");
    EXPECT_FALSE(r.Next());
    EXPECT_TRUE(r.FError);
    EXPECT_EQ(r.FieldText(0), "CCAA");
    EXPECT_EQ(r.FieldText(1), "BBBB");
    r.Close();
}

TEST(Tdbf, LongFieldsStopAtTheirFirstNulWherever) {
    // Long fields are scanned eight bytes at a time: a NUL on either side of
    // a block's edge, or none, must cut exactly there.
    TempDir dir;
    DbfBuilder b;
    b.Add("LONG", 200).Add("NEXT", 3);
    // Positions at the start, around multiples of 8 and 64, and on the last byte of the field; -1
    // stands for no NUL, where all 200 bytes must be given.
    const int at[] = {0, 1, 7, 8, 9, 63, 64, 65, 127, 128, 199, -1};
    for (int p : at) {
        std::string field(200, 'x');
        if (p >= 0) field[p] = '\0';
        // The second NUL catches a scan that finds some NUL in a block but not the first one. For
        // 199 there is no room for it within the field.
        if (p >= 0 && p + 2 < 200) field[p + 2] = '\0'; // a later NUL changes nothing
        b.records.push_back(" " + field + "abc");
    }
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    for (int p : at) {
        ASSERT_TRUE(r.Next());
        EXPECT_EQ(r.FieldView(0).size(), p >= 0 ? static_cast<std::size_t>(p) : 200u)
            << "NUL at " << p;
        EXPECT_EQ(r.FieldText(1), "abc") << "the next field does not start inside the cut";
    }
    r.Close();
}

TEST(Tdbf, FieldByNameTrimsAndUpperCasesTheQueryOnly) {
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 3).Add("note", 3).Add("NOTE", 3).Add("NAME", 3).Add(" CODE", 3);
    b.Record({"n1", "lo", "UP", "n2", "c"});
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    ASSERT_TRUE(r.Next());
    // The query loses blanks and control characters at both ends and is then upper-cased. Stored
    // names are trimmed but keep their case, so "note" becomes "NOTE" and finds the third field,
    // never the second. A name that is not there, or an empty one, gives empty text.
    struct Case {
        const char *query, *expected;
    } cases[] = {
        {"NAME", "n1 "},       {" name ", "n1 "}, // first of two equal names
        {"note", "UP "},                          // the lower-case stored name is never found
        {"CODE", "c  "},                          // stored names are trimmed too
        {"\tcode\x01", "c  "}, {"MISSING", ""},   {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(r.FieldByName(c.query), c.expected) << c.query;
    r.Close();
}

TEST(Tdbf, GetFieldDefGivesOffsetsAndZerosOutsideTheFields) {
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 10).Add("BB", 1).Add("CCC", 8, 'N');
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    TDbfField d;
    // An offset is the sum of the sizes before it and leaves out the record's flag byte: 0, then
    // 10, then 10 + 1 = 11.
    const int offsets[] = {0, 10, 11};
    for (int i = 0; i < 3; ++i) {
        r.GetFieldDef(i, d);
        EXPECT_EQ(d.Offset, offsets[i]);
        EXPECT_EQ(d.Size, b.fields[i].size);
        EXPECT_EQ(TrimmedName(d.Name), b.fields[i].name);
    }
    r.GetFieldDef(2, d);
    EXPECT_EQ(d.FieldType, 'N');
    for (int index : {3, 100, -1}) {
        // Filling the descriptor with a value other than zero proves that GetFieldDef writes all
        // 32 bytes for an index outside the fields, rather than leaving the caller's old content.
        std::memset(&d, 0x55, sizeof d);
        r.GetFieldDef(index, d);
        const auto *bytes = reinterpret_cast<const unsigned char *>(&d);
        EXPECT_EQ(std::count(bytes, bytes + 32, 0), 32) << index;
    }
    r.Close();
}

TEST(Tdbf, OffsetsWrapAt16Bits) {
    TempDir dir;
    DbfBuilder b;
    for (int i = 0; i < 259; ++i)
        b.Add("F" + std::to_string(i), 255);
    // The record size is set by hand, since 259 fields of 255 bytes add up to 66045 and the test
    // needs fields that lie outside the record.
    b.recordSize = 1000; // the sizes add up far beyond any record
    std::string rec(1000, ' ');
    for (int i = 0; i < 1000; ++i)
        rec[i] = static_cast<char>('a' + i % 26);
    b.records.push_back(rec);
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    TDbfField d;
    r.GetFieldDef(257, d);
    // 257 * 255 = 65535 is the last offset that fits in 16 bits. The next field would start at
    // 65790 and wraps to 254.
    EXPECT_EQ(d.Offset, 65535);
    r.GetFieldDef(258, d);
    EXPECT_EQ(d.Offset, 258 * 255 - 65536);
    ASSERT_TRUE(r.Next());
    // The wrapped field lies inside the record again and reads from there.
    EXPECT_EQ(r.FieldText(258), rec.substr(1 + 254, 255));
    // Fields that lie past the record give only the bytes inside it: none here.
    EXPECT_EQ(r.FieldText(257), "");
    // Field 3 has offset 765 and so starts at byte 766 of the record, counting the flag. Only 234
    // of its 255 bytes lie inside the 1000, and both the text and the raw copy stop there.
    EXPECT_EQ(r.FieldText(3), rec.substr(1 + 765, 1000 - 766));
    unsigned char buf[255];
    EXPECT_EQ(r.GetFieldData(3, buf), static_cast<std::size_t>(1000 - 766));
    EXPECT_EQ(r.GetFieldData(257, buf), 0u);
    r.Close();
}

TEST(Tdbf, HeaderLongerThanTheDescriptorAreaStillFindsTheRecords) {
    TempDir dir;
    DbfBuilder b = TwoFields();
    // That makes 116 bytes. The 20 bytes behind the two descriptors are too few for a third, so
    // the field count stays 2, and the records are found by the header size, not by where the
    // descriptors end.
    b.headerSize = 32 * 3 + 20; // terminator plus 19 more bytes of other data
    b.Record({"ab", "1"});
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    EXPECT_TRUE(r.OpenShared());
    EXPECT_EQ(r.FFieldCount, 2);
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(r.FieldText(0), "ab  ");
    r.Close();
}

// A 32-byte header has no descriptor area at all: no fields, and the records
// follow at once. Reading its empty remainder must not touch any buffer.
TEST(Tdbf, HeaderOfExactly32BytesHasNoFieldsButRecords) {
    TempDir dir;
    DbfBuilder b;
    b.terminator = false;
    b.recordSize = 3;
    // Raw records of three bytes, flag included. With no fields to read, the flag alone tells them
    // apart: the first is live, the second deleted.
    b.records = {" ab", "*cd"};
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    EXPECT_TRUE(r.OpenShared());
    EXPECT_EQ(r.FFieldCount, 0);
    ASSERT_TRUE(r.Next());
    EXPECT_FALSE(r.Deleted());
    ASSERT_TRUE(r.Next());
    EXPECT_TRUE(r.Deleted());
    EXPECT_FALSE(r.Next());
    EXPECT_EQ(r.FieldText(0), "");
    r.Close();
}

TEST(Tdbf, DescriptorsCutShortFailTheOpen) {
    TempDir dir;
    DbfBuilder b = TwoFields();
    // Fifty bytes hold the 32 fixed ones and 18 of the 64 that the descriptors need. The field
    // count still comes out as 2, because it follows from the header size and not from the
    // descriptors that could be read.
    std::string bytes = b.Bytes().substr(0, 50);
    std::ofstream(dir / "t.dbf", std::ios::binary) << bytes;
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    EXPECT_FALSE(r.OpenShared());
    EXPECT_TRUE(r.FError);
    EXPECT_EQ(r.FFieldCount, 2);
    EXPECT_FALSE(r.Next());
    r.Close();
}

TEST(Tdbf, RefusedHeaders) {
    struct Case {
        const char *what;
        int headerSize, recordSize;
    } cases[] = {{"header below 32 bytes", 16, 7}, {"header of 0", 0, 7}, {"record size 0", 97, 0}};
    TempDir dir;
    for (const auto &c : cases) {
        DbfBuilder b = TwoFields();
        b.Record({"ab", "1"});
        b.headerSize = c.headerSize;
        b.recordSize = c.recordSize;
        std::string bytes = b.Bytes();
        // Padding to 200 bytes makes sure the open is refused for the sizes in the header and not
        // because the file is too short.
        bytes.resize(200, '\x1A');
        std::ofstream(dir / "t.dbf", std::ios::binary | std::ios::trunc) << bytes;
        Tdbf r;
        r.FFileName = (dir / "t.dbf").string();
        EXPECT_FALSE(r.OpenShared()) << c.what;
        EXPECT_TRUE(r.FError) << c.what;
        EXPECT_EQ(r.FFieldCount, 0) << c.what;
        EXPECT_FALSE(r.Next()) << c.what;
        EXPECT_FALSE(r.Deleted()) << c.what;
        EXPECT_EQ(r.FieldText(0), "") << c.what;
        r.Close();
    }
}

TEST(Tdbf, NothingToOpenLeavesTheReaderAsCreated) {
    TempDir dir;
    std::filesystem::create_directory(dir / "adir");
    // A plain blocking open of a FIFO for reading waits until a writer comes, and none ever does
    // here. OpenShared has to return all the same, or the test hangs.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::string paths[] = {(dir / "missing.dbf").string(),
                                 (dir / "adir").string(),
                                 (dir / "fifo").string(),
                                 "/dev/zero",
                                 "/dev/null",
                                 ""};
    for (const auto &path : paths) {
        Tdbf r;
        r.FFileName = path;
        EXPECT_FALSE(r.OpenShared()) << path;
        EXPECT_EQ(r.FHandle, 0) << path;
        EXPECT_EQ(r.FRecNo, -1) << path;
        EXPECT_EQ(r.FFieldCount, 0) << path;
        EXPECT_EQ(r.FHeader.RecordCount, 0) << path;
        // Next on a reader with nothing open returns false and sets FError, so a caller that
        // ignored the result of OpenShared still sees an error at the end of its loop.
        EXPECT_FALSE(r.Next()) << path;
        EXPECT_TRUE(r.FError) << path;
        r.Close();
    }
}

TEST(Tdbf, OpenSharedOpensReadOnly) {
    TempDir dir;
    DbfBuilder b = TwoFields();
    b.Record({"ab"});
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    ASSERT_GT(r.FHandle, 0);
    // The access mode is a value within the flags, not a single bit, so it is masked out with
    // O_ACCMODE before the comparison.
    const int flags = ::fcntl(r.FHandle, F_GETFL);
    EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
    r.Close();
    EXPECT_EQ(r.FHandle, 0);
    EXPECT_EQ(r.FRecNo, -1);
    EXPECT_EQ(r.FFieldCount, 2); // the header image outlives the close
    // Close takes the field descriptors away although FFieldCount stays at 2, so the count alone
    // does not say that Fields() may be used.
    EXPECT_EQ(r.Fields(), nullptr);
}

// Reads fail on purpose: the first `failures` reads at or past the records.
struct FailingReads {
    // Failures still to come. Each failing read uses one up, and at 0 reads go through to the
    // system again.
    static inline int failures = 0;
    // Counts the reads at or past `from`, the failing ones and those that succeed, so a single
    // failure followed by success makes 2.
    static inline int calls = 0;
    // Reads that start below this offset go through and are not counted, which lets a test spare
    // the header and fail only the records, or spare the fixed 32 bytes and fail the descriptors.
    static inline off_t from = 0;
    static inline int error = EIO;
    static ssize_t Pread(int fd, void *buf, std::size_t n, off_t at) {
        if (at >= from) {
            ++calls;
            if (failures > 0) {
                --failures;
                errno = error;
                return -1;
            }
        }
        return ::pread(fd, buf, n, at);
    }
    // Only the read is replaced, so the file is really opened and closed. The table is a local
    // static, which keeps the returned reference valid for as long as a reader may use it.
    static const DbfFileOps &Ops() {
        static const DbfFileOps ops{PosixFileOps().open, Pread, PosixFileOps().close};
        return ops;
    }
};

TEST(Tdbf, ReadErrorsAreRepeatedAThousandTimes) {
    TempDir dir;
    DbfBuilder b = TwoFields();
    b.Record({"ab"}).Record({"cd"});
    b.WriteTo(dir / "t.dbf");
    // A read is tried once and repeated up to 1000 times, 1001 calls in all. With 1000 failures
    // the last try succeeds; with 1001 there is none left, and with 5000 the reader gives up at
    // the same point.
    struct Case {
        int failures;
        bool firstNext;
        int calls;
    } cases[] = {{1, true, 2}, {1000, true, 1001}, {1001, false, 1001}, {5000, false, 1001}};
    for (const auto &c : cases) {
        Tdbf r(FailingReads::Ops());
        r.FFileName = (dir / "t.dbf").string();
        FailingReads::from = b.HeaderSize();
        // Failures left over from an earlier case would still be pending here; 5000 of them, for
        // example, leave 3999 unused. They are switched on only after the open, and the calls are
        // counted from there.
        FailingReads::failures = 0;
        ASSERT_TRUE(r.OpenShared());
        FailingReads::failures = c.failures;
        FailingReads::calls = 0;
        EXPECT_EQ(r.Next(), c.firstNext) << c.failures;
        EXPECT_EQ(FailingReads::calls, c.calls) << c.failures;
        EXPECT_EQ(r.FError, !c.firstNext);
        if (!c.firstNext) {
            EXPECT_EQ(r.FRecNo, 0) << "put back at the record that failed";
            EXPECT_EQ(r.Position(), b.HeaderSize());
        } else {
            EXPECT_EQ(r.FieldText(0), "ab  ");
        }
        r.Close();
    }
}

// A signal that keeps interrupting a read must not hold the reader for good:
// each read is made again a bounded number of times, EINTR or not.
TEST(Tdbf, ReadsTheSystemFailsAreRepeatedABoundedNumberOfTimes) {
    TempDir dir;
    DbfBuilder b = TwoFields();
    b.Record({"ab"}).Record({"cd"});
    b.WriteTo(dir / "t.dbf");
    // More failures than the reader will ever try, so only its own limit can end the loop.
    const int kForEver = INT32_MAX;
    // An interrupted read gets 100 tries in all and other errors get 1001. So 99 interruptions are
    // survived, the hundredth is not, and the number of calls shows which limit applied.
    struct Case {
        int error, failures;
        bool firstNext;
        int calls;
    } cases[] = {
        {EINTR, 1, true, 2},
        {EINTR, 99, true, 100},
        {EINTR, 100, false, 100},
        {EINTR, kForEver, false, 100},
        {EIO, 1000, true, 1001},
        {EIO, kForEver, false, 1001},
        {ENXIO, kForEver, false, 1001},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(std::strerror(c.error)) + ", " + std::to_string(c.failures));
        Tdbf r(FailingReads::Ops());
        r.FFileName = (dir / "t.dbf").string();
        FailingReads::from = b.HeaderSize();
        FailingReads::failures = 0;
        FailingReads::error = c.error;
        ASSERT_TRUE(r.OpenShared());
        FailingReads::failures = c.failures;
        FailingReads::calls = 0;
        EXPECT_EQ(r.Next(), c.firstNext);
        EXPECT_EQ(FailingReads::calls, c.calls);
        // The system's error stays for the user to be told, a read that
        // went through clears it.
        EXPECT_EQ(r.FReadErrno, c.firstNext ? 0 : c.error);
        FailingReads::failures = 0;
        // Giving up is not final. After a failure this call reads the first record again; in the
        // cases where the first call succeeded it simply goes on to the second.
        EXPECT_EQ(r.Next(), true) << "the read is made again at the record that failed";
        EXPECT_EQ(r.FReadErrno, 0);
        r.Close();
    }
    // The error is static and shared, and other tests count on EIO without setting it themselves.
    FailingReads::error = EIO;
}

// The header's read tells the system's error as a record's does.
TEST(Tdbf, AFailedReadOfTheHeaderKeepsTheSystemsError) {
    TempDir dir;
    DbfBuilder b = TwoFields();
    b.Record({"ab"});
    b.WriteTo(dir / "t.dbf");
    // The header is read in two steps, the fixed 32 bytes at offset 0 and the descriptors at 32,
    // and a failure in either must be reported the same way.
    for (const off_t from : {off_t{0}, off_t{32}}) {
        Tdbf r(FailingReads::Ops());
        r.FFileName = (dir / "t.dbf").string();
        FailingReads::from = from;
        FailingReads::failures = INT32_MAX;
        FailingReads::error = EIO;
        EXPECT_FALSE(r.OpenShared()) << from;
        EXPECT_EQ(r.FOpenFailure, TOpenFailure::ReadError) << from;
        EXPECT_EQ(r.FReadErrno, EIO) << from;
        FailingReads::failures = 0;
        r.Close();
    }
}

// A pass over a file another program changes meanwhile tells so at its end.
TEST(Tdbf, ChangesWhileOpenAreSeenInTheFileAndInItsName) {
    TempDir dir;
    const std::string path = (dir / "t.dbf").string();
    DbfBuilder b = TwoFields();
    b.Record({"ab"}).Record({"cd"});
    const struct Case {
        const char *what;
        std::function<void()> change;
        bool changed;
    } cases[] = {
        {"nothing", [] {}, false},
        {"read again", [&] { ReadAll(path); }, false},
        {"a record appended",
         [&] { std::ofstream(path, std::ios::app | std::ios::binary) << " x"; }, true},
        {"cut", [&] { std::filesystem::resize_file(path, 40); }, true},
        {"written over in place, same size",
         [&] {
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             // One byte past the header skips the flag, so the two letters fall into the first
             // field of record 1 and the size of the file stays the same.
             f.seekp(b.HeaderSize() + 1);
             f << "zz";
             f.close();
             // Its time of writing set apart from the open's, as a clock that
             // ticks coarser than the two writes could leave it.
             const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
             ::utimensat(AT_FDCWD, path.c_str(), times, 0);
         },
         true},
        {"replaced by another file under the name",
         [&] {
             // The new file has the same bytes as the old one, but the reader still holds the old
             // one open. The name now leads to a different file, and that counts as a change.
             b.WriteTo(dir / "other.dbf");
             std::filesystem::rename(dir / "other.dbf", path);
         },
         true},
        {"removed", [&] { std::filesystem::remove(path); }, true},
    };
    for (const Case &c : cases) {
        // Each case starts from a file written afresh, since the one before may have cut or
        // removed it.
        b.WriteTo(path);
        // A write time far in the past is set before the open, so that a write made right
        // afterwards cannot end up with the same time. The access time is left alone.
        const timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        Tdbf r;
        r.FFileName = path;
        ASSERT_TRUE(r.OpenShared()) << c.what;
        c.change();
        EXPECT_EQ(r.ChangedSinceOpen(), c.changed) << c.what;
        r.Close();
        EXPECT_FALSE(r.ChangedSinceOpen()) << c.what << ": nothing is open to tell";
    }
}

TEST(Tdbf, RecordsAcrossReadBlocksComeOutWhole) {
    TempDir dir;
    DbfBuilder b;
    // A record is 1 + 7 + 153 = 161 bytes. That is an odd number, so records do not keep lining up
    // with blocks whose size is a power of two.
    b.Add("N", 7).Add("PAD", 153);
    const int n = 20000; // about 3 MB: several read blocks, records straddling them
    for (int i = 0; i < n; ++i)
        b.Record({std::to_string(i), std::string(153, 'a' + i % 26)}, i % 5 ? ' ' : '*');
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    int i = 0;
    for (; r.Next(); ++i) {
        // The number stored in the record is compared with the loop counter, so a record skipped,
        // repeated or joined wrongly at the edge of a block is caught at once.
        ASSERT_EQ(r.FieldView(0), (std::to_string(i) + "       ").substr(0, 7)) << i;
        ASSERT_EQ(r.FieldView(1), std::string(153, 'a' + i % 26)) << i;
        ASSERT_EQ(r.Deleted(), i % 5 == 0) << i;
    }
    EXPECT_EQ(i, n);
    EXPECT_FALSE(r.FError);
    r.Close();
}

TEST(Tdbf, PositionsPastTwoGigabytesAreComputedIn64Bits) {
    TempDir dir;
    DbfBuilder b;
    b.Add("DATA", 65534);
    b.recordCount = 100000;
    b.endMarker = false;
    b.WriteTo(dir / "big.dbf");
    const std::int64_t recNo = 50000; // starts at about 3.2 GB
    // The record number is held in 64 bits so that this product is too: 49999 * 65535 = 3276684465
    // is beyond what a signed 32-bit integer can hold.
    const std::int64_t at = b.HeaderSize() + (recNo - 1) * 65535;
    {
        // A sparse file: only the one record is written.
        const int fd = ::open((dir / "big.dbf").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const std::string rec = " far away";
        ASSERT_EQ(::pwrite(fd, rec.data(), rec.size(), at), static_cast<ssize_t>(rec.size()));
        // Extends the file to the full length of the record. The bytes not written read as zeros,
        // and without them Next would find a record cut short.
        ASSERT_EQ(::ftruncate(fd, at + 65535), 0);
        ::close(fd);
    }
    Tdbf r;
    r.FFileName = (dir / "big.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    // Seek goes to the place before the record, so FRecNo is 49999 here and becomes 50000 with the
    // Next below.
    r.Seek(static_cast<std::int32_t>(recNo));
    EXPECT_EQ(r.Position(), at);
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(r.FRecNo, recNo);
    EXPECT_EQ(r.FieldText(0).substr(0, 8), "far away");
    r.Close();
}

TEST(Tdbf, SeekClampsToTheCountedRecords) {
    TempDir dir;
    DbfBuilder b = TwoFields();
    b.Record({"a"}).Record({"b"});
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    // Seek(n) leaves FRecNo at n - 1, held between 0 and the count of 2, so 3 gives 2 and stands
    // at the end of the records, and 4 gives the same. INT32_MIN is there because one less does
    // not fit in 32 bits, yet the result must still be 0.
    struct Case {
        std::int32_t seek, recNo;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {0, 0}, {-7, 0}, {INT32_MIN, 0}, {INT32_MAX, 2}};
    for (const auto &c : cases) {
        r.Seek(c.seek);
        EXPECT_EQ(r.FRecNo, c.recNo) << c.seek;
        EXPECT_EQ(r.Position(), b.HeaderSize() + c.recNo * b.RecordSize()) << c.seek;
    }
    r.Close();
}

} // namespace

// Why nothing could be read, for the window to tell the user; odd headers and
// tables cut short inside their descriptors open without a reason.
TEST(Tdbf, OpenTellsWhyATableCouldNotBeRead) {
    TempDir dir;
    std::filesystem::create_directory(dir / "adir");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    DbfBuilder good = TwoFields();
    good.Record({"ab", "1"});
    good.WriteTo(dir / "good.dbf");
    std::ofstream(dir / "short.dbf", std::ios::binary) << good.Bytes().substr(0, 20);
    std::ofstream(dir / "empty.dbf", std::ios::binary) << "";
    std::ofstream(dir / "cut.dbf", std::ios::binary) << good.Bytes().substr(0, 50);
    DbfBuilder odd = TwoFields();
    odd.headerSize = 16;
    odd.WriteTo(dir / "odd.dbf");
    // A reason is given only when the 32 fixed bytes could not be had. A path that leads through
    // an ordinary file counts as NoFile, like a missing folder. The file cut at 50 bytes and the
    // one with the odd header size have those 32 bytes and therefore report None, even though
    // other tests show such opens failing.
    struct Case {
        std::string path;
        TOpenFailure why;
        std::size_t headerBytes;
    } cases[] = {
        {(dir / "missing.dbf").string(), TOpenFailure::NoFile, 0},
        {(dir / "missing" / "t.dbf").string(), TOpenFailure::NoFile, 0},
        {(dir / "good.dbf" / "t.dbf").string(), TOpenFailure::NoFile, 0},
        {(dir / "adir").string(), TOpenFailure::Folder, 0},
        {(dir / "fifo").string(), TOpenFailure::NotAFile, 0},
        {"/dev/null", TOpenFailure::NotAFile, 0},
        {(dir / "short.dbf").string(), TOpenFailure::TooShort, 20},
        {(dir / "empty.dbf").string(), TOpenFailure::TooShort, 0},
        {(dir / "cut.dbf").string(), TOpenFailure::None, 32},
        {(dir / "odd.dbf").string(), TOpenFailure::None, 32},
        {(dir / "good.dbf").string(), TOpenFailure::None, 32},
    };
    for (const auto &c : cases) {
        Tdbf r;
        r.FFileName = c.path;
        r.OpenShared();
        EXPECT_EQ(r.FOpenFailure, c.why) << c.path;
        EXPECT_EQ(r.FHeaderBytes, c.headerBytes) << c.path;
        r.Close();
    }

    // Read errors in the header or its descriptors.
    for (off_t from : {off_t{0}, off_t{32}}) {
        Tdbf r(FailingReads::Ops());
        r.FFileName = (dir / "good.dbf").string();
        FailingReads::from = from;
        // One failure is enough to give ReadError here, whereas Next would repeat the read and get
        // over it.
        FailingReads::failures = 1;
        r.OpenShared();
        EXPECT_EQ(r.FOpenFailure, TOpenFailure::ReadError) << from;
        FailingReads::failures = 0;
        r.Close();
    }
}

// The system refuses the open itself: permissions (root is never refused a
// read, so the refusal is made here) and anything else.
struct RefusedOpens {
    // The errno that the next open will report; it has to be set before OpenShared is called.
    static inline int error = 0;
    static int Open(const char *, int) {
        errno = error;
        return -1;
    }
    static const DbfFileOps &Ops() {
        static const DbfFileOps ops{Open, PosixFileOps().pread, PosixFileOps().close};
        return ops;
    }
};

TEST(Tdbf, OpenTellsWhenTheSystemRefusesTheFile) {
    // Both permission errors lead to the same reason, and errors without a reason of their own end
    // up as CannotOpen.
    const std::pair<int, TOpenFailure> cases[] = {{EACCES, TOpenFailure::NoAccess},
                                                  {EPERM, TOpenFailure::NoAccess},
                                                  {EMFILE, TOpenFailure::CannotOpen},
                                                  {ELOOP, TOpenFailure::CannotOpen}};
    for (const auto &[error, why] : cases) {
        Tdbf r(RefusedOpens::Ops());
        RefusedOpens::error = error;
        // The file need not exist, because the replaced open fails without looking at the path.
        r.FFileName = "t.dbf";
        EXPECT_FALSE(r.OpenShared());
        EXPECT_EQ(r.FOpenFailure, why) << error;
        EXPECT_EQ(r.FFieldCount, 0);
        EXPECT_FALSE(r.Next());
    }
}
