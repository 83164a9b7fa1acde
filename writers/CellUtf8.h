// Cells of one code page as UTF-8, the text every output format takes. Made
// once for an output: a single-byte page's characters are laid out as UTF-8
// first, so that a cell costs a table look-up a byte.
#pragma once

#include "text/CodePage.h"

#include <array>
#include <string>
#include <string_view>

class CellUtf8 {
  public:
    explicit CellUtf8(CodePage page);
    // Appends the cell's text; malformed UTF-8 reads as U+FFFD, as the grid shows it.
    void Append(std::string_view cell, std::string &out) const;
    std::string Text(std::string_view cell) const {
        std::string out;
        Append(cell, out);
        return out;
    }

  private:
    bool FUtf8Page;
    bool FAsciiAsIs = false; // bytes below 0x80 are their own UTF-8
    // Each byte as UTF-8, its length in the last byte.
    std::array<std::array<char, 4>, 256> FBytes{};
};
