// The text the copy puts on the clipboard for a block of shown cells: the
// cells of a row joined by TABs, the rows by CR LF, each cell as it shows and
// quoted where a spreadsheet would split it.
#pragma once

#include "model/OpenTable.h"

#include <cstddef>
#include <optional>
#include <string>

// Whole cells, inclusive, in shown rows.
struct CellBlock {
    int Left, Top, Right, Bottom;
};

// Past this the text would not fit a clipboard string.
constexpr std::size_t kMostCopiedChars = std::size_t(1) << 28;

// The block's text, after a line of the field names when withNames asks for
// them and the block does not begin with them; none when it would be longer
// than `most` characters.
std::optional<std::u16string> BlockText(const OpenTable &table, CellBlock block, bool withNames,
                                        std::size_t most = kMostCopiedChars);
