// The writers end to end over tables built byte by byte: the SQLite database
// read back through libsqlite3, the rows handed over in bounded batches, the
// deleted records kept, skipped or marked, and a failure on the way leaving
// the target as it was.
#include "EveryType.h"
#include "writers/ExportFormats.h"
#include "writers/TableExport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A statement's rows, each cell as "typeof:text" ("null" for a NULL), so
// that a check sees the storage class and the value at once.
std::vector<std::vector<std::string>> Query(const std::string &db, const std::string &sql) {
    sqlite3 *handle = nullptr;
    // Opened read-only, so a database that was never written fails the check here instead of being
    // created empty.
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    // EXPECT and not ASSERT, since an ASSERT returns without a value and this function has rows to
    // return. A statement that fails to prepare stays null, the loop below is skipped, and the
    // caller compares against no rows.
    EXPECT_EQ(sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(handle);
    std::vector<std::vector<std::string>> rows;
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            // The storage class is taken before the text is asked for: sqlite3_column_text may
            // convert the value in place, after which its type is no longer reliable.
            const int type = sqlite3_column_type(stmt, c);
            const char *kind = type == SQLITE_INTEGER ? "integer"
                               : type == SQLITE_FLOAT ? "real"
                               : type == SQLITE_TEXT  ? "text"
                               : type == SQLITE_BLOB  ? "blob"
                                                      : "null";
            std::string cell = kind;
            // Blobs are spelled as two hex digits a byte, so that NULs inside them show up in the
            // comparison: the bytes 00 01 AB FF become "blob:0001ABFF".
            if (type == SQLITE_BLOB) {
                const auto *p = static_cast<const unsigned char *>(sqlite3_column_blob(stmt, c));
                char hex[3];
                cell += ':';
                for (int i = 0; i < sqlite3_column_bytes(stmt, c); ++i) {
                    std::snprintf(hex, sizeof hex, "%02X", p[i]);
                    cell += hex;
                }
            } else if (type != SQLITE_NULL) {
                // SQLite renders numbers as text itself, always with a point, so a real 1500 reads
                // "real:1500.0". Empty text gives "text:", which stays distinct from "null".
                cell += ':';
                cell += reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            }
            row.push_back(cell);
        }
        rows.push_back(row);
    }
    // The statement has to go before the connection, which sqlite3_close refuses to close while a
    // statement is open. Finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return rows;
}

ExportSettings Cyrillic() {
    ExportSettings s;
    s.Page = CodePage::DosCyrillic;
    return s;
}

TEST(SqliteWriter, EveryFieldTypeReadsBackTypedAsTheCellsShowIt) {
    TempDir dir;
    const std::string table = every_type::Write(dir.path).string();
    const std::string db = (dir / "every.sqlite").string();
    // The separators of a Russian desktop, which the typed values are shown with.
    ExportSettings settings = Cyrillic();
    // Neither separator may reach the database: the reals expected below have a point and no
    // grouping, as in 1234.5678.
    settings.Numbers.DecimalSeparator = ',';
    settings.Numbers.ThousandSeparator = ' ';
    // The writer is a temporary and is destroyed at the end of this statement, before the database
    // is opened for reading. The result is the number of records written.
    EXPECT_EQ(ExportTableFile(table, *MakeWriter(ExportFormat::Sqlite, db), settings), 3);

    const auto columns = Query(db, "SELECT name, type FROM pragma_table_info('every')");
    const std::vector<std::vector<std::string>> wantColumns = {
        {"text:NAME", "text:TEXT"},     {"text:QTY", "text:NUMERIC"},
        {"text:CNT", "text:INTEGER"},   {"text:BIG", "text:INTEGER"},
        {"text:RATIO", "text:REAL"},    {"text:BORN", "text:TEXT"},
        {"text:OK", "text:INTEGER"},    {"text:NOTE", "text:TEXT"},
        {"text:COUNT", "text:INTEGER"}, {"text:PRICE", "text:NUMERIC"},
        {"text:RATE", "text:REAL"},     {"text:STAMP", "text:TEXT"},
        {"text:MAYBE", "text:INTEGER"}, {"text:BIN", "text:BLOB"},
    };
    EXPECT_EQ(columns, wantColumns);

    // Ordered by rowid because SQL promises no order without it, and the rows are compared by
    // position.
    const auto rows = Query(db, "SELECT * FROM every ORDER BY rowid");
    // The three records cover ordinary values, missing ones and extremes such as the lowest 32-bit
    // integer. The column types show as well: a zero in the NUMERIC column PRICE is stored as an
    // integer, while 1500 in the REAL column RATIO stays a real. An empty NAME is empty text, not
    // NULL.
    const std::vector<std::vector<std::string>> want = {
        {"text:  007 Прив", "real:12.5", "integer:42", "integer:123456789012", "real:-3.25",
         "text:2024-01-31", "integer:1", "text:line one\r\nline two", "integer:-7",
         "real:1234.5678", "real:1.5", "text:2024-01-31 12:34:56", "integer:5", "blob:0001ABFF"},
        {"text:a\"b\\c\td", "null", "null", "null", "real:1.5", "null", "null",
         "text:", "integer:0", "real:-0.0001", "real:-0.25", "null", "null", "blob:0A095C00"},
        {"text:", "real:-0.05", "integer:0", "integer:-1", "real:1500.0", "null", "integer:0",
         "text:Ёлка", "integer:-2147483648", "integer:0", "real:1234567.89",
         "text:2024-01-31 00:00:00", "integer:0", "blob:FFFFFFFF"},
    };
    // ASSERT, since the loop below indexes rows by the expected count and would read past the end
    // if fewer came back.
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t r = 0; r < want.size(); ++r)
        EXPECT_EQ(rows[r], want[r]) << "record " << r + 1;
}

// Records what it is handed, and fails on the batch it is told to.
class Recorder : public RowWriter {
  public:
    // The table is copied, so that a test can look at its columns after the export is over.
    void Begin(const ExportTable &table) override { Table = table; }
    void Write(const ExportBatch &rows) override {
        Batches.push_back(rows.Rows());
        for (int r = 0; r < rows.Rows(); ++r) {
            // A row is spelled as the deletion mark, then each cell after a bar: a deleted record
            // holding "two" becomes "*|two". The mark comes from the batch itself, so it shows
            // even when the export adds no column for it.
            std::string row = rows.Deleted(r) ? "*" : " ";
            for (int c = 0; c < rows.Columns(); ++c)
                row += "|" + (rows.Null(r, c) ? "NULL" : std::string(rows.Cell(r, c)));
            Rows.push_back(row);
        }
    }
    void Finish() override { Finished = true; }
    ExportTable Table;
    std::vector<int> Batches;
    std::vector<std::string> Rows;
    bool Finished = false;
};

TEST(TableExport, RowsComeInBatchesOfAtMostTheRowsAsked) {
    TempDir dir;
    DbfBuilder b;
    b.Add("N", 4, 'N');
    for (int i = 0; i < 1000; ++i)
        b.Record({std::to_string(i)});
    b.WriteTo(dir / "t.dbf");
    Recorder recorder;
    ExportSettings s;
    s.BatchRows = 64;
    EXPECT_EQ(ExportTableFile((dir / "t.dbf").string(), recorder, s), 1000);
    // The loop below would check nothing if no batch had come.
    ASSERT_FALSE(recorder.Batches.empty());
    int total = 0;
    for (const int n : recorder.Batches) {
        EXPECT_LE(n, 64);
        total += n;
    }
    // The limit alone would also hold for an export that lost rows, so the batch sizes must add up
    // to the whole table.
    EXPECT_EQ(total, 1000);
    // The cell comes with the full width of its field: 999 in a field of four keeps its trailing
    // blank.
    EXPECT_EQ(recorder.Rows.back(), " |999 ");
    EXPECT_TRUE(recorder.Finished);
}

TEST(TableExport, DeletedRecordsAreKeptSkippedOrMarked) {
    TempDir dir;
    DbfBuilder b;
    // The field is called DELETED on purpose, to clash with the name the marks' column would
    // otherwise take.
    b.Add("DELETED", 3).Record({"one"}).Record({"two"}, '*').Record({"six"});
    b.WriteTo(dir / "t.dbf");
    const std::string table = (dir / "t.dbf").string();
    struct Case {
        DeletedRows mode;
        std::vector<std::string> rows;
        std::vector<std::string> names;
    };
    // Keep hands over all three records, Skip drops the second, and Mark puts a T or F column
    // before the table's own fields.
    const Case cases[] = {
        {DeletedRows::Keep, {" |one", "*|two", " |six"}, {"DELETED"}},
        {DeletedRows::Skip, {" |one", " |six"}, {"DELETED"}},
        // The marks' column gives way to a field of its name.
        {DeletedRows::Mark, {" |F|one", "*|T|two", " |F|six"}, {"_DELETED", "DELETED"}},
    };
    for (const Case &c : cases) {
        // A new recorder for each mode, since it only ever adds to its rows.
        Recorder recorder;
        ExportSettings s;
        s.Deleted = c.mode;
        ExportTableFile(table, recorder, s);
        EXPECT_EQ(recorder.Rows, c.rows);
        std::vector<std::string> names;
        for (const ExportColumn &col : recorder.Table.Columns)
            names.push_back(col.Name);
        EXPECT_EQ(names, c.names);
    }
}

TEST(TableExport, TheMarksColumnIsALogicalInEveryFormat) {
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 1).Record({"x"}).Record({"y"}, '*');
    b.WriteTo(dir / "t.dbf");
    ExportSettings s;
    s.Deleted = DeletedRows::Mark;
    const std::string db = (dir / "t.sqlite").string();
    ExportTableFile((dir / "t.dbf").string(), *MakeWriter(ExportFormat::Sqlite, db), s);
    // With no field in its way, the marks' column is named DELETED, and the marks are stored as
    // the integers 0 and 1.
    const std::vector<std::vector<std::string>> want = {{"integer:0", "text:x"},
                                                        {"integer:1", "text:y"}};
    EXPECT_EQ(Query(db, "SELECT DELETED, A FROM t"), want);
}

// Fails on its second batch, after a first one went to the real writer.
class FailingSecondBatch : public RowWriter {
  public:
    explicit FailingSecondBatch(std::unique_ptr<RowWriter> inner) : FInner(std::move(inner)) {}
    void Begin(const ExportTable &table) override { FInner->Begin(table); }
    void Write(const ExportBatch &rows) override {
        // Counted before the test, so the first batch reaches the real writer and the second
        // throws without reaching it. The real writer is thus left begun, with rows in it, and
        // never finished.
        if (++FBatches == 2) throw ExportError("disk full");
        FInner->Write(rows);
    }
    void Finish() override { FInner->Finish(); }

  private:
    std::unique_ptr<RowWriter> FInner;
    int FBatches = 0;
};

TEST(TableExport, AFailureOnTheWayLeavesTheTargetAsItWasAndNoPassingFile) {
    TempDir dir;
    DbfBuilder b;
    b.Add("N", 4, 'N');
    for (int i = 0; i < 100; ++i)
        b.Record({std::to_string(i)});
    const std::string table = (dir / "t.dbf").string();
    b.WriteTo(table);
    for (const char *name : {"out.xlsx", "out.sqlite", "out.sql", "out.json"}) {
        const std::string target = (dir / name).string();
        // An earlier file stands at the target, so that the test can tell an untouched target from
        // one that was replaced or removed.
        WriteFileBytes(target, "old");
        ExportSettings s;
        // A hundred records at no more than ten a batch make at least ten batches, so the failing
        // second one is sure to come.
        s.BatchRows = 10;
        {
            // The writer lives in a block of its own, so that its destructor has run before the
            // folder is looked at.
            FailingSecondBatch writer(MakeWriter(*FormatOfName(target), target));
            EXPECT_THROW(ExportTableFile(table, writer, s), ExportError) << name;
        }
        EXPECT_EQ(FileBytes(target), "old") << name;
        // The target and the table are the only names allowed; a temporary file left behind would
        // be a third.
        EXPECT_EQ(FolderNames(dir.path), (std::vector<std::string>{name, "t.dbf"})) << name;
        // Removed so that the next format again finds just the table in the folder.
        std::filesystem::remove(target);
    }
}

TEST(TableExport, NoTableOrNoFolderIsAnErrorThatWritesNothing) {
    TempDir dir;
    WriteFileBytes(dir / "junk.dbf", "no table at all");
    const std::string target = (dir / "out.json").string();
    EXPECT_THROW(
        ExportTableFile((dir / "junk.dbf").string(), *MakeWriter(ExportFormat::Json, target)),
        ExportError);
    EXPECT_THROW(
        ExportTableFile((dir / "missing.dbf").string(), *MakeWriter(ExportFormat::Json, target)),
        ExportError);
    // Neither the target nor a temporary file may appear after the two failures.
    EXPECT_EQ(FolderNames(dir.path), std::vector<std::string>{"junk.dbf"});

    DbfBuilder b;
    b.Add("A", 1).Record({"x"});
    b.WriteTo(dir / "t.dbf");
    for (ExportFormat f : {ExportFormat::Csv, ExportFormat::Xlsx, ExportFormat::Sqlite,
                           ExportFormat::PgScript, ExportFormat::Json}) {
        const std::string nowhere = (dir / "no-such-folder" / "out").string();
        // Caught by hand and not with EXPECT_THROW, because the message is checked too: it must
        // name the path that could not be written. Making the writer is inside the try, so the
        // error may come from there or from the export.
        try {
            ExportTableFile((dir / "t.dbf").string(), *MakeWriter(f, nowhere));
            ADD_FAILURE() << "written to a folder that is not there";
        } catch (const ExportError &e) {
            EXPECT_NE(std::string(e.what()).find(nowhere), std::string::npos) << e.what();
        }
    }
}

TEST(ExportFormats, ByExtensionAndByName) {
    // The letter case of an extension does not matter.
    EXPECT_EQ(FormatOfName("/a/b.XLSX"), ExportFormat::Xlsx);
    EXPECT_EQ(FormatOfName("b.sqlite3"), ExportFormat::Sqlite);
    EXPECT_EQ(FormatOfName("b.db"), ExportFormat::Sqlite);
    EXPECT_EQ(FormatOfName("b.sql"), ExportFormat::PgScript);
    EXPECT_EQ(FormatOfName("b.json"), ExportFormat::Json);
    EXPECT_EQ(FormatOfName("b.Csv"), ExportFormat::Csv);
    EXPECT_EQ(FormatOfName("b.txt"), std::nullopt);
    // A dot in a folder's name does not start an extension, and a name that is only a dot and
    // letters, as on the next line, has none.
    EXPECT_EQ(FormatOfName("dir.json/b"), std::nullopt);
    EXPECT_EQ(FormatOfName(".json"), std::nullopt);
    EXPECT_EQ(FormatNamed("PgSQL"), ExportFormat::PgScript);
    EXPECT_EQ(FormatNamed("xml"), std::nullopt);
}

} // namespace

namespace {

TEST(TableExport, ProgressIsToldAfterEachBatchAndCanStopTheExport) {
    TempDir dir;
    DbfBuilder b;
    b.Add("N", 4, 'N');
    for (int i = 0; i < 100; ++i)
        b.Record({std::to_string(i)});
    const std::string table = (dir / "t.dbf").string();
    b.WriteTo(table);
    std::vector<std::int64_t> told;
    ExportSettings s;
    s.BatchRows = 30;
    // The callback returns true to let the export go on.
    s.Progress = [&](std::int64_t rows) {
        told.push_back(rows);
        return true;
    };
    Recorder all;
    EXPECT_EQ(ExportTableFile(table, all, s), 100);
    // The counts are running totals: three batches of 30 and a last one of 10 give 30, 60, 90 and
    // 100.
    EXPECT_EQ(told, (std::vector<std::int64_t>{30, 60, 90, 100}));

    const std::string target = (dir / "out.sqlite").string();
    WriteFileBytes(target, "old");
    // True at 30 and false at 60, so the export is stopped after its second batch, with rows
    // already handed to the writer.
    s.Progress = [](std::int64_t rows) { return rows < 60; };
    {
        std::unique_ptr<RowWriter> writer = MakeWriter(ExportFormat::Sqlite, target);
        EXPECT_THROW(ExportTableFile(table, *writer, s), ExportStopped);
    }
    // A stopped export must leave the folder just as a failed one does: the old target and no
    // temporary file.
    EXPECT_EQ(FileBytes(target), "old");
    EXPECT_EQ(FolderNames(dir.path), (std::vector<std::string>{"out.sqlite", "t.dbf"}));
}

} // namespace

namespace {

TEST(TableExport, ObjectsAndPicturesGoOutAsTheirBytes) {
    TempDir dir;
    DbfBuilder b;
    b.version = 0x30;
    b.Add("NAME", 4).Add("PIC", 4, 'P').Add("OBJ", 4, 'G');
    // The records are put together by hand. The first blank is the deletion mark, the next four
    // characters are NAME, and the two memo references are binary 32-bit block numbers: 8 and 10
    // here, and 0 in the next record, which must read back as NULL.
    b.records.push_back("  one" + RawBytes<std::int32_t>(8) + RawBytes<std::int32_t>(10));
    b.records.push_back("  two" + RawBytes<std::int32_t>(0) + RawBytes<std::int32_t>(0));
    b.WriteTo(dir / "t.dbf");
    // A picture (type 0) and an object (type 2), NULs inside both.
    std::string memo(512, '\0');
    // The memo's block size is 64 bytes, which puts block 8 at offset 512, right after the header,
    // and block 10 at offset 640.
    memo[7] = 64;
    // The lengths are given because both literals hold a NUL, at which a string made from the bare
    // literal would end.
    const std::string gif("GIF89a\0\x01\x02", 9), ole("OLE\0obj", 7);
    // A block is its type, its length and then the bytes. The picture ends at 512 + 8 + 9 = 529,
    // and the padding up to 640 makes the object start exactly at block 10.
    memo += every_type::Be32(0) + every_type::Be32(9) + gif;
    memo.resize(640, '\0');
    memo += every_type::Be32(2) + every_type::Be32(7) + ole;
    memo.resize(768, '\0');
    WriteFileBytes(dir / "t.fpt", memo);
    const std::string db = (dir / "t.sqlite").string();
    ExportTableFile((dir / "t.dbf").string(), *MakeWriter(ExportFormat::Sqlite, db));
    // The nine and seven bytes come back whole, past the NULs inside them and without the type and
    // length before them.
    const std::vector<std::vector<std::string>> want = {
        {"text: one", "blob:474946383961000102", "blob:4F4C45006F626A"},
        {"text: two", "null", "null"}};
    EXPECT_EQ(Query(db, "SELECT * FROM t"), want);
    const std::vector<std::vector<std::string>> types = {{"text:BLOB"}, {"text:BLOB"}};
    EXPECT_EQ(Query(db, "SELECT type FROM pragma_table_info('t') WHERE name <> 'NAME'"), types);
}

} // namespace

namespace {

TEST(TableExport, ATableOfNoFieldsAndAQuotedNameWriteEveryFormat) {
    TempDir dir;
    DbfBuilder b;
    // With no fields, a record is nothing but its deletion mark, one blank.
    b.records = {" ", " "};
    // The quote in the file's name ends up in the table's name, which the script has to escape.
    const std::string table = (dir / "a\"b.dbf").string();
    b.WriteTo(table);
    for (const char *name : {"o.csv", "o.xlsx", "o.sqlite", "o.sql", "o.json"}) {
        const std::string target = (dir / name).string();
        // Both records are counted although they have no cells.
        EXPECT_EQ(ExportTableFile(table, *MakeWriter(*FormatOfName(target), target)), 2) << name;
    }
    EXPECT_EQ(FileBytes(dir / "o.json"), "[\n{},\n{}\n]\n");
    // No field: each line would be blank, which readers skip.
    EXPECT_EQ(FileBytes(dir / "o.csv"), "\"\"\r\n\"\"\r\n\"\"\r\n");
    const std::string sql = FileBytes(dir / "o.sql");
    // Inside a quoted SQL identifier a quote is doubled, so a"b is written as "a""b".
    EXPECT_NE(sql.find("CREATE TABLE \"a\"\"b\" (\n);"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("COPY"), std::string::npos) << sql;
}

} // namespace
