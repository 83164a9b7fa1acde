// The search: the next or the previous shown row holding a text, without
// regard to letter case, and the stored rows that hold it (the filter).
#pragma once

#include "model/JobProgress.h"
#include "model/OpenTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The search text in the cells' code page, folded as the search folds the
// cells (in capitals, Greek without accents); false when a character of it
// has no place in the page, so that no cell can hold it.
bool FoldedQuery(std::u16string_view typed, CodePage page, std::string &query);

enum class SearchEnd { Found, Missed, Stopped };
struct SearchHit {
    SearchEnd End = SearchEnd::Missed;
    int Row = -1, Col = -1; // the shown row and the column of a hit
};

// The hit nearest the shown row `current` in the direction given, for a
// folded query: the rows after it and then, wrapping, those before it (the
// other way round backwards), and the current row last. Without wrap, only
// the rows from the current one to the end (or the start, backwards), the
// current row left out. Under a sort the `inOrder` rows nearest the current
// one are read in the order shown, the rest in the order they are stored.
SearchHit FindRow(const OpenTable &table, const std::string &query, int current, bool backwards,
                  bool wrap, std::int64_t inOrder, JobProgress &progress);

// The stored rows 1..last that hold the typed text, in record order; false
// when stopped.
bool CollectRowsWith(const OpenTable &table, std::u16string_view typed, int last,
                     std::vector<std::uint32_t> &rows, JobProgress &progress);
