// Sorting the rows of a table by the text of one column's cells: as text in
// the alphabet of the cells' page, as numbers, or as dates.
#pragma once

#include "text/CodePage.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

enum class SortKind : std::uint8_t { Text, Number, Date };

// The separators number cells are written with (single bytes of the cells' page).
struct SortSeparators {
    char Decimal = '.';
    char Group = ' ';
};

// Sorts `rows` (row ids, given in record order) by the cell of each row that
// cellOf(row) returns (bytes in `page`; the view need only stay valid until the next call of
// cellOf). Ascending or descending; rows whose cells compare equal keep their order in `rows` in
// both directions (ties stay in record order). progress(permille) is called now and then
// when given (between phases and every few thousand rows), so that a caller can show a progress
// window; when it returns false the sort ends there and returns false, `rows` as they were given.
//
// `page` is the page the cells hold their text in (CellPage of the table's page). cellOf is
// asked for most rows two or three times, in no particular order.
//
// Text: by the page's alphabet without regard to letter case (see CharWeights.h), trailing blanks
// left out. Number: empty cells, then cells that are no number, then by value; the given
// separators are read first, and a '.' decimal point with no grouping where the text makes no
// number with them. Date: empty cells ("00000000" too), then unreadable ones, then by day and time
// ("YYYYMMDD", "DD.MM.YYYY", "DD.MM.YYYY HH:MM[:SS]"). Descending is the exact reverse, ties
// excepted.
bool SortRows(std::vector<std::uint32_t> &rows, SortKind kind, CodePage page, bool descending,
              SortSeparators separators,
              const std::function<std::string_view(std::uint32_t row)> &cellOf,
              const std::function<bool(int permille)> &progress = {});
