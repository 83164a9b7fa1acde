// The rows of a CSV file of the rows shown, in the order shown: the field
// names first, then each row's cells as they show, numbers and dates in the
// one form a program reads whatever the user's locale.
#pragma once

#include "model/JobProgress.h"
#include "model/OpenTable.h"
#include "table/ExactDoubles.h"
#include "writers/CsvText.h"

#include <functional>
#include <string_view>
#include <vector>

// How each column goes to the file, and which of them are doubles to be read
// again whole from the table (whatever decimals their fields show).
struct CsvColumns {
    std::vector<CsvForm> Forms;
    std::vector<int> DoubleFields; // the columns ExactDoubles reads
    std::vector<int> DoubleAt;     // per column, its place in DoubleFields, else -1
};
CsvColumns CsvColumnsOf(const OpenTable &table);
// How one column's cells go to the file: as the sort reads the column.
CsvForm CsvFormOf(const TableColumn &column);
// Whether the column's cells are doubles the grid rounds to the field's decimals.
bool RoundedDoubles(const TableColumn &column);
// The name of the deletion marks' column: what a program reading the file
// looks for, unless a field (given as the header's cells) has taken it.
std::string_view MarkColumnName(const std::vector<std::string_view> &names);
inline constexpr std::string_view kCsvDeletedMark = "*";

struct CsvRowsOptions {
    bool Bom = false;          // a byte order mark first
    bool DeletedMarks = false; // a first column of "*" for deleted records
};

// Row 0 (the field names) and the shown record rows, written a block of about
// a megabyte at a time; false when stopped. `doubles` holds the DoubleFields'
// texts read whole, or is null.
bool WriteCsvRows(const OpenTable &table, const CsvColumns &columns, const ExactDoubles *doubles,
                  CsvRowsOptions options, const std::function<void(std::string_view)> &write,
                  JobProgress &progress);
