// Cells as fields of a CSV file (RFC 4180): UTF-8 text, a field holding a
// comma, a quote or a line break in double quotes with its quotes doubled,
// every other field as it is.
#pragma once

#include "text/CodePage.h"
#include "writers/CellUtf8.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The cell without the blanks at its end: the table pads its fields with
// them, and the grid keeps the padding.
std::string_view CutTrailingBlanks(std::string_view cell);

// How a column's cells are to read in the file: a program reading it wants
// numbers and dates in one form whatever the user's locale, while the grid
// shows them as the user reads them.
enum class CsvForm : std::uint8_t {
    Text,         // as the grid shows it
    StoredNumber, // an N or F field's text as stored: without its padding
    Number,       // a typed value or number view, written with the user's separators
    Date,         // a date ("YYYYMMDD" or "DD.MM.YYYY") or date-time ("DD.MM.YYYY HH:MM:SS")
};

// The separators number cells are written with: single bytes of the cells' page.
struct CsvSeparators {
    char Decimal = '.';
    char Group = ' ';
};

// The cell as the file is to hold it, in the cells' page still. Number: "-1234.5" for
// "-1 234,5" (the separators given, else a full stop and no grouping), a text that is no number
// ("???", "INF") kept, without blanks at its ends. Date: "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS";
// blanks and zeros alone give an empty field, any other text no date keeps it, without blanks
// at its ends. Text: the cell itself. `scratch` holds the new text when there is one.
std::string_view MachineCell(CsvForm form, std::string_view cell, CsvSeparators separators,
                             std::string &scratch);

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
    CellUtf8 FUtf8;
    // The bytes whose character makes a field go in quotes.
    std::array<bool, 256> FSpecial{};
};
