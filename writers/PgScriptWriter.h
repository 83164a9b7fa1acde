// The rows as a script for psql -f: a CREATE TABLE of exact types, then the
// rows by COPY ... FROM stdin in COPY's text form, in one transaction.
#pragma once

#include "writers/ExportRows.h"
#include "writers/SafeOutput.h"
#include "writers/TypedCells.h"

#include <memory>
#include <string>

class PgScriptWriter : public RowWriter {
  public:
    explicit PgScriptWriter(const std::string &target);
    void Begin(const ExportTable &table) override;
    void Write(const ExportBatch &rows) override;
    void Finish() override;
    std::unique_ptr<BatchConverter> NewConverter() const override;
    void WriteConverted(std::string &bytes) override;

  private:
    std::string FTarget;
    std::unique_ptr<SafeOutput> FFile;
    ExportTable FTable;
    std::unique_ptr<BatchConverter> FRows; // for the batches handed to Write
    std::string FOut;
    bool FCopying = false; // a COPY is open (a table of no columns has none)
};

// An identifier in double quotes, its own quotes doubled.
std::string QuotedName(std::string_view name);
// The column's type in the script: NUMERIC(p,s), INTEGER, BIGINT, DATE,
// TIMESTAMP, BOOLEAN, VARCHAR(n), TEXT, BYTEA or DOUBLE PRECISION.
std::string PgType(const ExportColumn &column);
// Appends text as a field of COPY's text form: backslashes, tabs and line
// breaks escaped.
void AppendCopyText(std::string_view utf8, std::string &out);
