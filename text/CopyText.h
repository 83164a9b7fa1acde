// Cells as copied to the clipboard: Windows-1251 text to UTF-16, quoted where
// a spreadsheet would otherwise split or change the cell when pasting it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A cell holding a tab or a line break would split when pasted, and one that
// begins with a quote would lose it; such a cell goes in quotes, with its own
// quotes doubled.
bool NeedsQuotes(std::string_view cell);
// The UTF-16 units the cell takes when copied.
std::size_t CopiedLength(std::string_view cell);
// Appends the cell as copied.
void AppendCopiedCell(std::string_view cell, std::u16string &out);
