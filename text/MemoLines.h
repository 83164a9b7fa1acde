// A memo's text laid on one line for a cell: CR LF, a lone CR and a lone LF
// each become the byte 0xB6 ("¶" in Windows-1251; a page without it there
// gives another mark), a TAB a blank. A copied block then keeps a line a
// record and a tab between cells.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

void FoldMemoLines(std::string &text);
// The same from text into out, which has room for text's size, converted
// from OEM on the way when oem is set; gives the folded length. Uses the
// widest instructions the processor has.
std::size_t FoldMemoLinesTo(std::string_view text, char *out, bool oem = false, char mark = '\xB6');
// The same on any processor.
std::size_t FoldMemoLinesToPortable(std::string_view text, char *out, bool oem = false,
                                    char mark = '\xB6');
