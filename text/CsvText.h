// Cells as fields of a CSV file (RFC 4180): UTF-8 text, a field holding a
// comma, a quote or a line break in double quotes with its quotes doubled,
// every other field as it is.
#pragma once

#include "text/CodePage.h"

#include <array>
#include <string>
#include <string_view>

// The cell without the blanks at its end: the table pads its fields with
// them, and the grid keeps the padding.
std::string_view CutTrailingBlanks(std::string_view cell);

// Writes cells of one code page as CSV fields. Made once for a file: it lays
// out the page's characters as UTF-8 first, so that a cell costs a table
// look-up a byte.
class CsvFields {
  public:
    explicit CsvFields(CodePage page);
    // Appends the cell, its bytes read in the page and its trailing blanks
    // cut, as one field. Malformed UTF-8 reads as U+FFFD, as the grid shows it.
    void Append(std::string_view cell, std::string &out) const;

    // Ends a row begun at rowStart in out with CR LF. A row of one empty
    // field would read as a blank line, which readers skip: it is written "".
    static void EndRow(std::string &out, std::size_t rowStart);

  private:
    void AppendText(std::string_view cell, std::string &out) const;

    CodePage FPage;
    // Each byte of a single-byte page as UTF-8, its length in the last byte.
    std::array<std::array<char, 4>, 256> FUtf8{};
    // The bytes whose character makes a field go in quotes.
    std::array<bool, 256> FSpecial{};
};
