// The output formats by name, and a writer of each.
#pragma once

#include "writers/ExportRows.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

enum class ExportFormat : std::uint8_t { Csv, Xlsx, Sqlite, PgScript, Json };

// By a file name's extension in any letter case: .csv, .xlsx, .sqlite,
// .sqlite3, .db, .sql, .json; none for any other.
std::optional<ExportFormat> FormatOfName(std::string_view path);
// By its name as typed: csv, xlsx, sqlite, sql (or pgsql), json.
std::optional<ExportFormat> FormatNamed(std::string_view name);

// A writer of the format whose output goes to target, whole or not at all.
std::unique_ptr<RowWriter> MakeWriter(ExportFormat format, const std::string &target);
