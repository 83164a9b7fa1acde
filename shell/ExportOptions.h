// The command line of an export without a window:
//   dbfview --export OUT [--format FMT] [--page NAME] [--order TAG]
//           [--deleted keep|skip|mark] [--] TABLE
// in any order of its options, each also as --option=VALUE.
#pragma once

#include "writers/ExportFormats.h"
#include "writers/TableExport.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

struct ExportRequest {
    std::string Out;   // "-": standard output
    std::string Table; // bytes
    ExportFormat Format = ExportFormat::Csv;
    std::optional<CodePage> Page;     // none: the page the window would choose
    std::optional<std::string> Order; // a tag of the table's indexes
    DeletedRows Deleted = DeletedRows::Keep;
};

// Whether the arguments (0 is the program) ask for an export: --export
// among the options, unless the first argument names a file, which is a
// table to show as it always was.
bool ExportAsked(const std::vector<std::string> &args);

// The request, or the usage error's line without the usage.
struct ExportParse {
    std::optional<ExportRequest> Request;
    QString Error;
};
ExportParse ParseExportOptions(const std::vector<std::string> &args);

// The lines of --help about the export.
QString ExportUsageLines();
