/*
 * Builds a database at the passing name of a SafeOutput, with one table filled inside one
 * transaction, and lets the file take its target name only after the connection is closed. Begin
 * must come first, since it opens the connection and prepares the insert. Batches then arrive raw
 * through Write or already converted through WriteConverted, and both ways end in the same binding
 * loop. Finish closes the sequence, while an SQLite error on the way goes through Fail, which
 * closes the connection before it reports.
 */
#include "writers/SqliteWriter.h"

#include "writers/PgScriptWriter.h"

#include <charconv>
#include <sqlite3.h>

// The default takes text, memos and both date classes, since SQLite has no date type of its own.
const char *SqliteType(const ExportColumn &column) {
    switch (ClassOf(column)) {
    case ValueClass::Integer:
    case ValueClass::Logical:
        return "INTEGER";
    case ValueClass::Float:
        return "REAL";
    case ValueClass::Decimal:
        return "NUMERIC";
    case ValueClass::Binary:
        return "BLOB";
    default:
        return "TEXT";
    }
}

SqliteWriter::SqliteWriter(const std::string &target) : FTarget(target) {}

// The body runs before the members are destroyed, so the connection is closed while FFile still
// exists.
SqliteWriter::~SqliteWriter() {
    Close();
}

// The statement goes first, because sqlite3_close refuses while one is outstanding. Both calls
// accept null, so closing twice does no harm.
void SqliteWriter::Close() {
    sqlite3_finalize(FInsert);
    FInsert = nullptr;
    sqlite3_close(FDb);
    FDb = nullptr;
}

// The message is copied before Close, as its memory belongs to the connection. FDb is null when
// SQLite could not allocate even the connection.
void SqliteWriter::Fail() {
    const std::string why = FDb ? sqlite3_errmsg(FDb) : "out of memory";
    Close();
    FFile->Fail(why);
}

void SqliteWriter::Run(const std::string &sql) {
    if (sqlite3_exec(FDb, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
}

void SqliteWriter::Begin(const ExportTable &table) {
    FFile = std::make_unique<SafeOutput>(FTarget);
    FTable = table;
    for (const ExportColumn &c : table.Columns)
        FClasses.push_back(ClassOf(c));
    FDates.assign(table.Columns.size(), {});
    // The passing file is empty, which SQLite takes for a new database. The
    // batches' threads use the connection one at a time, in turn, and so
    // need none of its locks.
    if (sqlite3_open_v2(FFile->TempPath().c_str(), &FDb,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        Fail();
    // A database that fails on the way is thrown away whole: it needs no
    // journal, and it goes to the disk once, at the commit of the file.
    Run("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE;"
        "PRAGMA page_size = 65536; PRAGMA cache_size = -16384;");
    const std::vector<std::string> names = TargetNames(table);
    const std::string name = QuotedName(table.Name.empty() ? "table" : table.Name);
    std::string create = "CREATE TABLE " + name + " (";
    std::string insert = "INSERT INTO " + name + " VALUES (";
    // An integer column A and a text column B give the definitions A INTEGER, B TEXT, with the
    // names quoted, and the values ?, ?.
    for (std::size_t c = 0; c < names.size(); ++c) {
        create.append(c > 0 ? ", " : "").append(QuotedName(names[c])).append(" ");
        create.append(SqliteType(table.Columns[c]));
        insert.append(c > 0 ? ", ?" : "?");
    }
    Run("BEGIN");
    // SQLite keeps no table without columns: such a table is left out.
    if (names.empty()) return;
    Run(create + ")");
    if (sqlite3_prepare_v2(FDb, (insert + ")").c_str(), -1, &FInsert, nullptr) != SQLITE_OK) Fail();
}

// FConverted keeps its memory from batch to batch. Convert appends to it, so it must be empty
// here, which WriteConverted sees to at its end.
void SqliteWriter::Write(const ExportBatch &rows) {
    if (!FInsert) return;
    if (!FRows) FRows = NewConverter();
    FRows->Convert(rows, FConverted);
    WriteConverted(FConverted);
}

std::unique_ptr<BatchConverter> SqliteWriter::NewConverter() const {
    // A table of no columns is left out, and its rows with it.
    return FInsert ? std::make_unique<TypedRows>(FTable) : nullptr;
}

// Cells come row by row in column order, as TypedRows laid them. Texts and blobs are bound in
// place, without a copy, so bytes must not change until the row's step is done.
void SqliteWriter::WriteConverted(std::string &bytes) {
    TypedRowsReader cells(bytes);
    for (std::uint32_t r = 0; r < cells.Rows(); ++r) {
        for (std::size_t c = 0; c < FClasses.size(); ++c) {
            const TypedCell cell = cells.Next();
            // SQLite numbers parameters from 1: column 0 binds to parameter 1.
            const int at = static_cast<int>(c) + 1;
            int rc = SQLITE_OK;
            switch (cell.What) {
            case TypedCell::Kind::Null:
                rc = sqlite3_bind_null(FInsert, at);
                break;
            case TypedCell::Kind::Number:
                // WholeNumber is read without a check, because CellReader gives an integer column
                // a number only when WholeNumber accepts it.
                if (FClasses[c] == ValueClass::Integer) {
                    rc = sqlite3_bind_int64(FInsert, at, *WholeNumber(cell.Text));
                } else if (FClasses[c] == ValueClass::Float) {
                    double v = 0;
                    std::from_chars(cell.Text.data(), cell.Text.data() + cell.Text.size(), v);
                    rc = sqlite3_bind_double(FInsert, at, v);
                } else {
                    // NUMERIC's affinity makes the text the number it reads as.
                    rc = sqlite3_bind_text(FInsert, at, cell.Text.data(),
                                           static_cast<int>(cell.Text.size()), SQLITE_STATIC);
                }
                break;
            case TypedCell::Kind::Logical:
                rc = sqlite3_bind_int(FInsert, at, cell.Truth ? 1 : 0);
                break;
            case TypedCell::Kind::Date: {
                // Each column has its own string: with a shared one, a second date in the row
                // would overwrite the first before the step reads it.
                std::string &iso = FDates[static_cast<std::size_t>(c)];
                iso.clear();
                AppendIso(cell.Time, ' ', iso);
                rc = sqlite3_bind_text(FInsert, at, iso.data(), static_cast<int>(iso.size()),
                                       SQLITE_STATIC);
                break;
            }
            // An empty text still points into bytes and is stored as an empty string; a null
            // pointer would store NULL.
            case TypedCell::Kind::Text:
                rc = sqlite3_bind_text(FInsert, at, cell.Text.data(),
                                       static_cast<int>(cell.Text.size()), SQLITE_STATIC);
                break;
            case TypedCell::Kind::Bytes:
                rc = sqlite3_bind_blob(FInsert, at, cell.Text.data(),
                                       static_cast<int>(cell.Text.size()), SQLITE_STATIC);
                break;
            }
            if (rc != SQLITE_OK) Fail();
        }
        if (sqlite3_step(FInsert) != SQLITE_DONE) Fail();
        // A reset keeps the old bindings, but the loop binds every column again for the next row.
        sqlite3_reset(FInsert);
    }
    bytes.clear();
}

void SqliteWriter::Finish() {
    Run("COMMIT");
    sqlite3_finalize(FInsert);
    FInsert = nullptr;
    // On failure FDb is still set, so Fail can read the message from it.
    if (sqlite3_close(FDb) != SQLITE_OK) Fail();
    FDb = nullptr;
    FFile->Commit();
}
