// The rows as an SQLite database of one table named after the file: columns
// typed INTEGER, REAL, NUMERIC, TEXT or BLOB, dates in ISO form, NULLs as
// NULL, all of it in one transaction through one prepared statement.
#pragma once

#include "writers/ExportRows.h"
#include "writers/SafeOutput.h"
#include "writers/TypedCells.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqliteWriter : public RowWriter {
  public:
    explicit SqliteWriter(const std::string &target);
    ~SqliteWriter() override;
    void Begin(const ExportTable &table) override;
    void Write(const ExportBatch &rows) override;
    void Finish() override;
    std::unique_ptr<BatchConverter> NewConverter() const override;
    void WriteConverted(std::string &bytes) override;

  private:
    void Run(const std::string &sql);
    [[noreturn]] void Fail();
    void Close();

    std::string FTarget;
    std::unique_ptr<SafeOutput> FFile; // the database is written at its passing name
    ExportTable FTable;
    std::vector<ValueClass> FClasses;
    std::unique_ptr<BatchConverter> FRows; // for the batches handed to Write
    std::string FConverted;
    sqlite3 *FDb = nullptr;
    sqlite3_stmt *FInsert = nullptr;
    std::vector<std::string> FDates; // each column's ISO text of the row
};

// The column's type: INTEGER, REAL, NUMERIC, TEXT or BLOB.
const char *SqliteType(const ExportColumn &column);
