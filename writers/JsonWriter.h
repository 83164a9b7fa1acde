// The rows as a JSON array of objects, one a record, keyed by the field
// names: numbers as numbers, dates as ISO text, logicals as booleans, NULLs
// as null; UTF-8, strings escaped as RFC 8259 asks.
#pragma once

#include "writers/ExportRows.h"
#include "writers/SafeOutput.h"
#include "writers/TypedCells.h"

#include <memory>
#include <string>
#include <vector>

class JsonWriter : public RowWriter {
  public:
    explicit JsonWriter(const std::string &target);
    void Begin(const ExportTable &table) override;
    void Write(const ExportBatch &rows) override;
    void Finish() override;
    std::unique_ptr<BatchConverter> NewConverter() const override;
    void WriteConverted(std::string &bytes) override;

  private:
    std::string FTarget;
    std::unique_ptr<SafeOutput> FFile;
    ExportTable FTable;
    std::vector<std::string> FKeys;        // each name as a JSON string and its colon
    std::unique_ptr<BatchConverter> FRows; // for the batches handed to Write
    std::string FOut;
    bool FFirst = true;
};

// Appends text as the body of a JSON string (no quotes around it).
void AppendJsonText(std::string_view utf8, std::string &out);
