// A table file exported through a writer without a window: the table read in
// one pass, its cells as the viewer makes them (the page it would choose,
// typed values, memo text, NULLs), handed over a batch at a time, so that no
// more than a batch of its cells is ever held.
#pragma once

#include "text/CodePage.h"
#include "writers/ExportRows.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class DeletedRows : std::uint8_t {
    Keep, // as the window shows them
    Skip,
    Mark, // kept, with a logical column of the marks first
};

struct ExportSettings {
    std::optional<CodePage> Page; // none: the page the viewer would choose
    DeletedRows Deleted = DeletedRows::Keep;
    NumberFormat Numbers; // how typed values are written before they are read as numbers
    int BatchRows = 4096;
    // The records to write by number from 1, in this order (an index's);
    // none: every record in file order. Numbers past the file's records are left out.
    const std::vector<std::uint32_t> *Order = nullptr;
    // Threads that convert batches beside the pass, for a writer that can
    // convert apart from writing: -1 as the machine's cores allow, 0 none.
    int Threads = -1;
    // A long table in file order is read in chunks of this many records (at
    // least, whole batches), a few side by side; 0: as suits the machine.
    int ChunkRecords = 0;
    // Told the rows written so far after each batch; false stops the export,
    // which then throws ExportStopped without finishing the writer.
    std::function<bool(std::int64_t rows)> Progress;
};

class ExportStopped : public ExportError {
  public:
    ExportStopped() : ExportError("the export was stopped") {}
};

// The target table's name for the table file at path: its base name
// without its extension, as UTF-8.
std::string ExportTableName(const std::string &path);

// Reads the table at path (bytes) and writes it, Begin to Finish. Throws
// ExportError when the file is no table that can be read, and what the
// writer throws; the rows written.
std::int64_t ExportTableFile(const std::string &path, RowWriter &writer,
                             const ExportSettings &settings = {});
