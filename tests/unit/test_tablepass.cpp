// The pass over a table with typed values and number views: the cells
// formatted ahead by a second reader must be exactly the ones the pass
// formats itself, however the table ends, wherever the pass stops, and when
// the reader ahead fails.
#include "table/TablePass.h"
#include "table/ValuesAhead.h"
#include "table/dbf1.h"
#include "tests/support/DbfBuilder.h"
#include "text/Lib1.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A Visual FoxPro table of n records: a name, an integer, a double of two
// decimals, a currency, a date-time, a nullable integer, a memo's binary
// block number, a double as dBase 7 stores it and a varbinary, with the
// hidden NULL and length flags (MAYBE's NULL bit 0, BIN's length bit 1).
DbfBuilder TypedTable(int n) {
    DbfBuilder b;
    b.version = 0x30;
    b.Add("NAME", 10).Add("COUNT", 4, 'I').Add("RATE", 8, 'B').Add("PRICE", 8, 'Y');
    b.Add("STAMP", 8, 'T').Add("MAYBE", 4, 'I', 0x02).Add("BLOCK", 4, 'M').Add("SEVEN", 8, 'O');
    b.Add("BIN", 4, 'Q').Add("_NullFlags", 1, '0');
    for (int i = 0; i < n; ++i) {
        std::string name = "name" + std::to_string(i);
        name.resize(10, ' ');
        std::string r = (i % 11 == 3 ? "*" : " ") + name;
        r += RawBytes<std::int32_t>(i % 2 ? -i * 7919 : i * 1009);
        r += RawBytes<double>(i * 0.37 - 1234.5);
        r += RawBytes<std::int64_t>(std::int64_t{i} * 123457 - 900000000);
        r += RawBytes<std::int32_t>(i % 13 ? 2451545 + i % 5000 : 0);
        r += RawBytes<std::int32_t>(i * 7919 % 86400000);
        r += RawBytes<std::int32_t>(i);
        r += RawBytes<std::uint32_t>(i % 4 ? static_cast<std::uint32_t>(i) * 3 : 0);
        std::uint64_t seven = std::bit_cast<std::uint64_t>(i * 0.001 - 7.5);
        seven = seven >> 63 ? ~seven : seven | std::uint64_t{1} << 63;
        for (int k = 7; k >= 0; --k)
            r += static_cast<char>(seven >> (8 * k) & 0xFF);
        // A varbinary of control bytes, of two bytes (its last byte the length) or four.
        r += std::string{static_cast<char>(i & 0xFF), '\0', '\n', i % 3 ? '\x1B' : '\x02'};
        // MAYBE is NULL; BIN is shorter than its field.
        r += static_cast<char>((i % 7 == 0 ? 1 : 0) | (i % 3 == 0 ? 2 : 0));
        b.records.push_back(r);
    }
    return b;
}

// The table written with RATE's decimal count (its descriptor's byte 17).
void WriteTyped(const DbfBuilder &b, const std::filesystem::path &path) {
    std::string bytes = b.Bytes();
    bytes[32 + 2 * 32 + 17] = 2;
    WriteFileBytes(path, bytes);
}

PassOptions TypedOptions() {
    PassOptions o;
    o.Columns = {
        {ColumnView::Text, 10, ValueKind::Text},      {ColumnView::Value, 4, ValueKind::Int32},
        {ColumnView::Value, 8, ValueKind::Double},    {ColumnView::Value, 8, ValueKind::Currency},
        {ColumnView::Value, 8, ValueKind::DateTime},  {ColumnView::Value, 4, ValueKind::Int32},
        {ColumnView::Value, 4, ValueKind::MemoBlock}, {ColumnView::Value, 8, ValueKind::DoubleFlip},
        {ColumnView::Value, 4, ValueKind::Varbinary}};
    o.Nulls = true;
    return o;
}

// Every Put as a line of text, the row's marks after its last run: "*" or
// nothing for the deletion mark, then (for a table that can hold NULLs) a
// '1' at each NULL column's index; refuses rows from StopAt on.
struct Collect : PassSink {
    std::vector<std::string> Lines;
    std::int32_t StopAt = INT32_MAX;
    std::int32_t PauseEvery = 0; // a millisecond's pause every so many rows
    bool Nulls = false;          // the pass marks NULLs

    bool Put(std::int32_t r, int first, const RecordRow &row) override {
        if (r >= StopAt) return false;
        std::string line = std::to_string(r) + "@" + std::to_string(first);
        std::uint32_t from = 0;
        for (int k = 0; k < row.Count(); ++k) {
            line += '|';
            line += row.Text().substr(from, row.Ends()[k] - from);
            from = row.Ends()[k];
        }
        Lines.push_back(line);
        return true;
    }
    void Step(std::int32_t r, const RowMarks &marks) override {
        if (Lines.empty() || Lines.back().rfind(std::to_string(r) + "@", 0) != 0)
            Lines.push_back(std::to_string(r) + "@");
        std::string &line = Lines.back();
        line += marks.Deleted ? "|*" : "|";
        if (Nulls) {
            std::string flags;
            for (std::size_t c = 0; c < 64 * marks.Nulls.size(); ++c)
                if (marks.Nulls[c / 64] >> (c % 64) & 1) {
                    flags.resize(c + 1, '0');
                    flags[c] = '1';
                }
            line += "|" + flags;
        }
        if (PauseEvery && r % PauseEvery == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

struct PassRun {
    std::vector<std::string> Lines;
    PassResult Result;
};

// slice: the records a step of the pass takes, as the window streams a
// table in (0: the whole pass at once).
PassRun Pass(const std::filesystem::path &table, const PassOptions &o, bool ahead,
             std::int32_t stopAt = INT32_MAX, const DbfFileOps &ops = PosixFileOps(),
             std::int32_t pauseEvery = 0, std::int32_t slice = 0) {
    const std::int64_t saved = ValuesAhead::MinRecords;
    ValuesAhead::MinRecords = ahead ? 0 : INT64_MAX;
    Tdbf dbf(ops);
    dbf.FFileName = table.string();
    dbf.OpenShared();
    Collect sink;
    sink.StopAt = stopAt;
    sink.PauseEvery = pauseEvery;
    sink.Nulls = o.Nulls;
    PassRun run;
    if (slice == 0) {
        run.Result = RunTablePass(dbf, o, sink);
    } else {
        TablePass pass(dbf, o, sink);
        while (pass.Run(slice))
            EXPECT_FALSE(pass.Done());
        EXPECT_TRUE(pass.Done());
        EXPECT_FALSE(pass.Run(slice)); // over is over
        run.Result = pass.Result();
    }
    run.Lines = std::move(sink.Lines);
    ValuesAhead::MinRecords = saved;
    return run;
}

void ExpectSame(const PassRun &ahead, const PassRun &alone) {
    EXPECT_EQ(ahead.Result.Rows, alone.Result.Rows);
    EXPECT_EQ(ahead.Result.Stopped, alone.Result.Stopped);
    ASSERT_EQ(ahead.Lines.size(), alone.Lines.size());
    for (std::size_t i = 0; i < ahead.Lines.size(); ++i)
        ASSERT_EQ(ahead.Lines[i], alone.Lines[i]) << "line " << i;
}

TEST(TablePass, CellsFormattedAheadAreTheCellsFormattedInThePass) {
    // Enough records for the batches to go round their ring several times.
    const int n = 30011;
    struct Case {
        const char *what;
        std::int32_t claimed; // the header's count; -1: the records there are
        std::string tail;     // bytes after the end marker
        bool endMarker;
        bool numberViews; // COUNT and RATE shown as numbers, NAME skipped
        std::int32_t stopAt;
        int marked = -1; // a record whose first byte is the end mark
    };
    const Case cases[] = {
        {"every record", -1, "", true, false, INT32_MAX},
        {"a header claiming more, a short record last", n + 500, "abc", false, false, INT32_MAX},
        {"a header claiming fewer", n - 4000, "", true, false, INT32_MAX},
        {"number views and a skipped column", -1, "", true, true, INT32_MAX},
        {"the sink refusing a row mid-table", -1, "", true, false, 17000},
        {"the sink refusing the first row", -1, "", true, true, 1},
        // From the header's count on, a record starting with the end mark
        // ends the table; before it, it is a record like any other.
        {"an end mark at the header's count", 20000, "", true, false, INT32_MAX, 19999},
        {"an end mark just before it", 20000, "", true, false, INT32_MAX, 19998},
        {"an end mark past it", 20000, "", true, false, INT32_MAX, 25000},
    };
    TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DbfBuilder b = TypedTable(n);
        b.recordCount = c.claimed;
        b.endMarker = c.endMarker;
        b.tail = c.tail;
        if (c.marked >= 0) b.records[static_cast<std::size_t>(c.marked)][0] = '\x1A';
        WriteTyped(b, dir / "t.dbf");
        PassOptions o = TypedOptions();
        if (c.numberViews) {
            o.Columns[0].View = ColumnView::Skip;
            o.Columns[1].View = o.Columns[2].View = ColumnView::Number;
        }
        const PassRun alone = Pass(dir / "t.dbf", o, false, c.stopAt);
        const PassRun ahead = Pass(dir / "t.dbf", o, true, c.stopAt);
        ExpectSame(ahead, alone);
        // Taken in steps, as the window streams it: the same rows, cells and marks.
        for (const std::int32_t slice : {1, 37, 4096}) {
            SCOPED_TRACE(slice);
            ExpectSame(Pass(dir / "t.dbf", o, false, c.stopAt, PosixFileOps(), 0, slice), alone);
            ExpectSame(Pass(dir / "t.dbf", o, true, c.stopAt, PosixFileOps(), 0, slice), alone);
        }
    }
}

TEST(TablePass, ShowsTheTypedValuesAndTheNulls) {
    TempDir dir;
    WriteTyped(TypedTable(30000), dir / "t.dbf");
    const PassRun run = Pass(dir / "t.dbf", TypedOptions(), true);
    ASSERT_EQ(run.Result.Rows, 30000);
    ASSERT_EQ(run.Lines.size(), 30000u);
    // Record 2 (i = 1): the odd integer, the double, the currency, the
    // date-time, the block number, the shortest double, the varbinary's four
    // bytes; MAYBE is not NULL, so no NULL marks.
    EXPECT_EQ(run.Lines[1], "2@0|name1     |-7919|-1,234.13|-89,987.6543|02.01.2000 00:00:08|1|3|"
                            "-7.499|01000A1B||");
    // Record 29401 (i = 29400): NULL in MAYBE (index 5), its mark at the end;
    // block 0 is no memo; two bytes of the varbinary.
    EXPECT_EQ(run.Lines[29400], "29401@0|name29400 |29664600|9,643.50|272,963.5800|18.01.2012 "
                                "16:40:19|||21.900000000000002|D800||000001");
}

// What the reads of every thread but the pass's own do: fail past the first
// records, or wait 40 ms on the first read.
enum class OtherReads { FailPastStart, LateAtFirst };

const DbfFileOps &OtherThreadOps(OtherReads how) {
    static std::thread::id passThread;
    static OtherReads mode;
    static bool first;
    static const DbfFileOps ops{
        PosixFileOps().open,
        [](int fd, void *buf, std::size_t count, off_t offset) -> ssize_t {
            if (std::this_thread::get_id() != passThread) {
                if (mode == OtherReads::FailPastStart && offset > 600000) {
                    errno = EIO;
                    return -1;
                }
                if (mode == OtherReads::LateAtFirst && std::exchange(first, false))
                    std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
            return ::pread(fd, buf, count, offset);
        },
        PosixFileOps().close};
    passThread = std::this_thread::get_id();
    mode = how;
    first = true;
    return ops;
}

// The reader's first read is late, and the pass slow throughout: the pass
// formats the first batches itself, and the reader formats the later ones.
TEST(TablePass, WhenTheReaderAheadIsLateThePassTakesBatchesItself) {
    TempDir dir;
    WriteTyped(TypedTable(30000), dir / "t.dbf");
    const PassRun alone = Pass(dir / "t.dbf", TypedOptions(), false);
    const PassRun ahead = Pass(dir / "t.dbf", TypedOptions(), true, INT32_MAX,
                               OtherThreadOps(OtherReads::LateAtFirst), 250);
    ExpectSame(ahead, alone);
}

// The reader's reads fail past the first records: it gives up there, and the
// pass reads and formats the rest itself.
TEST(TablePass, WhenTheReaderAheadFailsThePassReadsOnItself) {
    TempDir dir;
    WriteTyped(TypedTable(30000), dir / "t.dbf");
    const PassRun alone = Pass(dir / "t.dbf", TypedOptions(), false);
    const PassRun ahead = Pass(dir / "t.dbf", TypedOptions(), true, INT32_MAX,
                               OtherThreadOps(OtherReads::FailPastStart));
    ExpectSame(ahead, alone);
}

TEST(TablePass, ASecondReaderReadsAlongsideAndTheFirstTakesItsRecords) {
    TempDir dir;
    WriteTyped(TypedTable(5), dir / "t.dbf");
    Tdbf closed;
    EXPECT_EQ(closed.Alongside(), nullptr);

    Tdbf dbf;
    dbf.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(dbf.OpenShared());
    ASSERT_TRUE(dbf.Next());
    ASSERT_TRUE(dbf.Next());
    {
        const auto twin = dbf.Alongside();
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->FFieldCount, 9); // the NULL flags field left the list there too
        EXPECT_EQ(twin->FieldText(0), "name1     ");
        for (const char *name : {"name2     ", "name3     ", "name4     "}) {
            ASSERT_TRUE(twin->Next());
            EXPECT_EQ(twin->FieldText(0), name);
        }
        EXPECT_FALSE(twin->Next());
    }
    // The second reader is gone; the first reads on through the same descriptor.
    ASSERT_TRUE(dbf.Next());
    EXPECT_EQ(dbf.FieldText(0), "name2     ");
    EXPECT_FALSE(dbf.IsNull(5));

    // A record read alongside becomes the current one, and the position
    // moves past it; kept, it no longer depends on the memory it came in.
    std::string record(dbf.RecordBytes(), dbf.RecordBytes() + dbf.FHeader.RecordSize);
    record.replace(1, 10, "borrowed  ");
    dbf.UseRecord(reinterpret_cast<const std::uint8_t *>(record.data()));
    EXPECT_EQ(dbf.FieldText(0), "borrowed  ");
    dbf.KeepRecord();
    record.assign(record.size(), 'x');
    EXPECT_EQ(dbf.FieldText(0), "borrowed  ");
    ASSERT_TRUE(dbf.Next());
    EXPECT_EQ(dbf.FieldText(0), "name4     "); // name3 was the record used
    EXPECT_FALSE(dbf.Next());
}

} // namespace

namespace {

// A table in an East Asian page reaches the cells as UTF-8, whole
// characters, a character cut by its field as U+FFFD; a memo's text too,
// its line breaks folded after the decoding.
TEST(TablePass, AnEastAsianPageIsDecodedToUtf8AsItIsRead) {
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 5).Add("CODE", 3);
    b.Record({"\xB1\xB1\xBE\xA9\xCA", "abc"});    // 北京 and the first byte of 市
    b.Record({"\xA3\xC1\xA3\xC2 ", "\xB1\xB1 "}); // ＡＢ, 北
    b.WriteTo(dir / "t.dbf");
    PassOptions o;
    o.Oem = false;
    o.Decoder = DecoderOf(CodePage::Gbk);
    o.Columns = {{ColumnView::Decoded, 5, ValueKind::Text},
                 {ColumnView::Decoded, 3, ValueKind::Text}};
    // Decoded by the pass itself and by the second reader ahead of it.
    for (const bool ahead : {false, true}) {
        const PassRun run = Pass(dir / "t.dbf", o, ahead);
        EXPECT_EQ(run.Lines, (std::vector<std::string>{"1@0|北京\uFFFD|abc|", "2@0|ＡＢ |北 |"}))
            << ahead;
    }

    // Enough records for the second reader to decode batches ahead (the
    // sink pauses now and then to let it), fields whose text fills them and
    // bytes that each become three, the most a field can grow by.
    const std::string bad(254, '\xFF');
    const std::string cut = std::string(189, ' ') + std::string(64, '\xB1') + "\xBE";
    DbfBuilder many;
    many.Add("NAME", 5).Add("WIDE", 254).Add("CODE", 3);
    for (int r = 0; r < 30011; ++r)
        many.Record({r % 2 ? "\xB1\xB1\xBE\xA9" : "\xA3\xC1 x", r % 3 ? bad : cut,
                     std::to_string(r % 1000)});
    many.WriteTo(dir / "many.dbf");
    o.Columns = {{ColumnView::Decoded, 5, ValueKind::Text},
                 {ColumnView::Decoded, 254, ValueKind::Text},
                 {ColumnView::Decoded, 3, ValueKind::Text}};
    const PassRun alone = Pass(dir / "many.dbf", o, false);
    const PassRun ahead = Pass(dir / "many.dbf", o, true, INT32_MAX, PosixFileOps(), 250);
    ExpectSame(ahead, alone);
    std::string replacements, cutText = std::string(189, ' ');
    for (int k = 0; k < 254; ++k)
        replacements += "\uFFFD";
    for (int k = 0; k < 32; ++k)
        cutText += "北";
    ASSERT_EQ(ahead.Lines.size(), 30011u);
    EXPECT_EQ(ahead.Lines[30010], "30011@0|Ａ x |" + replacements + "|10 |");
    EXPECT_EQ(ahead.Lines[30009], "30010@0|北京 |" + cutText + "\uFFFD|9  |");

    // A memo's text decoded so, its line break kept.
    RecordRow row;
    row.AppendDecoded("\xB1\xB1\xBE\xA9\r\n\xC9\xCF\xBA\xA3\xB1", *o.Decoder);
    EXPECT_EQ(row.Text(), "北京\r\n上海\uFFFD");
}

} // namespace

// Runs of text columns are made a run at a time: each cell is its field cut at
// its first NUL and converted (or not), whatever sits between the runs (a
// field shown as stored by another path, a column skipped), taken at once or
// in steps.
TEST(TablePass, RunsOfTextColumnsAreTheirFieldsCutAndConverted) {
    DbfBuilder b;
    const int sizes[] = {5, 70, 3, 1, 8, 64, 2};
    for (int k = 0; k < 7; ++k)
        b.Add(std::string(1, static_cast<char>('A' + k)), sizes[k]);
    std::mt19937 rng(31);
    for (int i = 0; i < 700; ++i) {
        std::string r = i % 9 == 4 ? "*" : " ";
        for (const int size : sizes)
            for (int k = 0; k < size; ++k)
                r += static_cast<char>(rng() % 5 == 0 ? 0 : 1 + rng() % 255);
        b.records.push_back(r);
    }
    TempDir dir;
    b.WriteTo(dir / "t.dbf");
    for (const bool oem : {true, false}) {
        PassOptions o;
        o.Oem = oem;
        const ColumnView views[] = {ColumnView::Text, ColumnView::Text, ColumnView::Decoded,
                                    ColumnView::Text, ColumnView::Text, ColumnView::Skip,
                                    ColumnView::Text};
        for (int k = 0; k < 7; ++k)
            o.Columns.push_back({views[k], sizes[k], ValueKind::Text});
        std::vector<std::string> want;
        for (int i = 0; i < 700; ++i) {
            const std::string &r = b.records[static_cast<std::size_t>(i)];
            std::string line = std::to_string(i + 1) + "@0";
            std::size_t at = 1;
            for (int k = 0; k < 7; ++k) {
                std::string cell = r.substr(at, static_cast<std::size_t>(sizes[k]));
                cell = cell.substr(0, cell.find('\0'));
                at += static_cast<std::size_t>(sizes[k]);
                if (views[k] == ColumnView::Skip) {
                    want.push_back(line);
                    line = std::to_string(i + 1) + "@" + std::to_string(k + 1);
                    continue;
                }
                if (views[k] == ColumnView::Text && oem)
                    for (char &c : cell)
                        c = static_cast<char>(OemToWinTable()[static_cast<std::uint8_t>(c)]);
                line += "|" + cell;
            }
            want.push_back(line + (r[0] == '*' ? "|*" : "|"));
        }
        for (const std::int32_t slice : {0, 1, 97}) {
            const PassRun run = Pass(dir / "t.dbf", o, false, INT_MAX, PosixFileOps(), 0, slice);
            ASSERT_EQ(run.Result.Rows, 700);
            ASSERT_EQ(run.Lines.size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i)
                ASSERT_EQ(run.Lines[i], want[i]) << "line " << i << " oem " << oem;
        }
    }
}

// A table of text alone is made a row at once; the rows are those of the
// same table with its columns taken one run at a time.
TEST(TablePass, ATextTableIsItsFieldsWholeRowsOrRuns) {
    DbfBuilder b;
    b.Add("NAME", 12).Add("NOTE", 90).Add("X", 1);
    for (int i = 0; i < 300; ++i) {
        std::string name = "\x8F\xE0\xA8" + std::to_string(i);
        name.resize(12, i % 2 ? ' ' : '\0');
        std::string note(90, '\xE0');
        note[static_cast<std::size_t>(i % 90)] = i % 3 ? '\0' : 'x';
        b.records.push_back(" " + name + note + "y");
    }
    TempDir dir;
    b.WriteTo(dir / "t.dbf");
    PassOptions whole;
    whole.Columns = {{ColumnView::Text, 12, ValueKind::Text},
                     {ColumnView::Text, 90, ValueKind::Text},
                     {ColumnView::Text, 1, ValueKind::Text}};
    // A skipped column past the last splits nothing but keeps rows to runs.
    PassOptions runs = whole;
    runs.Columns.push_back({ColumnView::Skip, 0, ValueKind::Text});
    const PassRun a = Pass(dir / "t.dbf", whole, false);
    const PassRun c = Pass(dir / "t.dbf", runs, false);
    ExpectSame(a, c);
    EXPECT_EQ(a.Lines[6], "7@0|\xCF\xF0\xE8"
                          "6|" +
                              std::string(90, '\xF0').replace(6, 1, "x") + "|y|");
    EXPECT_EQ(a.Lines[1], "2@0|\xCF\xF0\xE8"
                          "1        |\xF0|y|");
}
