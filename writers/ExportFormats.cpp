/*
 * Picks an output format from a file name or a typed name, and makes the writer for it. Both
 * look-ups fold the text with Lower and compare it whole, giving none for anything unlisted, so a
 * caller has to test the result before passing a format to MakeWriter. The writer made still needs
 * its own Begin.
 */
#include "writers/ExportFormats.h"

#include "writers/CsvWriter.h"
#include "writers/JsonWriter.h"
#include "writers/PgScriptWriter.h"
#include "writers/SqliteWriter.h"
#include "writers/XlsxWriter.h"

#include <algorithm>
#include <string>

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return out;
}
} // namespace

std::optional<ExportFormat> FormatOfName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // Looking for the dot after the last slash keeps a folder's dot out of it: "a.csv/rows" has no
    // extension. A dot at the start of the name does not count either, so ".csv" gives none, while
    // "rows.old.CSV" goes by its last part and is Csv.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string ext = Lower(name.substr(dot + 1));
    if (ext == "csv") return ExportFormat::Csv;
    if (ext == "xlsx") return ExportFormat::Xlsx;
    if (ext == "sqlite" || ext == "sqlite3" || ext == "db") return ExportFormat::Sqlite;
    if (ext == "sql") return ExportFormat::PgScript;
    if (ext == "json") return ExportFormat::Json;
    return std::nullopt;
}

std::optional<ExportFormat> FormatNamed(std::string_view name) {
    const std::string n = Lower(name);
    if (n == "csv") return ExportFormat::Csv;
    if (n == "xlsx") return ExportFormat::Xlsx;
    if (n == "sqlite") return ExportFormat::Sqlite;
    if (n == "sql" || n == "pgsql") return ExportFormat::PgScript;
    if (n == "json") return ExportFormat::Json;
    return std::nullopt;
}

std::unique_ptr<RowWriter> MakeWriter(ExportFormat format, const std::string &target) {
    switch (format) {
    case ExportFormat::Csv:
        return std::make_unique<CsvWriter>(target);
    case ExportFormat::Xlsx:
        return std::make_unique<XlsxWriter>(target);
    case ExportFormat::Sqlite:
        return std::make_unique<SqliteWriter>(target);
    case ExportFormat::PgScript:
        return std::make_unique<PgScriptWriter>(target);
    case ExportFormat::Json:
        return std::make_unique<JsonWriter>(target);
    }
    // Reached just by a value outside the enumerators.
    return nullptr;
}
