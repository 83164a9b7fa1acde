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
