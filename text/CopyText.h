// Cells as copied to the clipboard: text of the cells' code page to UTF-16, quoted where
// a spreadsheet would otherwise split or change the cell when pasting it.
#pragma once

#include "text/CodePage.h"

#include <cstddef>
#include <string>
#include <string_view>

// A cell holding a tab or a line break would split when pasted, and one that
// begins with a quote would lose it; such a cell goes in quotes, with its own
// quotes doubled.
bool NeedsQuotes(std::string_view cell);
// The UTF-16 units the cell takes when copied, at most (UTF-8 takes fewer).
std::size_t CopiedLength(std::string_view cell);
// Appends the cell, its bytes read in the page, as copied.
void AppendCopiedCell(std::string_view cell, CodePage page, std::u16string &out);
