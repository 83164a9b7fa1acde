// The East Asian pages (Shift-JIS, EUC-JP, GBK/GB18030, Big5, 949) decoded to
// UTF-8 as the table is read, so that the cells of such a table hold UTF-8 and
// every path that keeps UTF-8 characters whole serves them too. The tables
// come from the C library's converters once, at the first use of a page, so
// that a cell costs a table look-up a character.
#pragma once

#include "text/CodePage.h"

#include <cstddef>
#include <string>
#include <string_view>

// The pages kept as UTF-8 in the cells after decoding: the East Asian ones.
bool DecodedToUtf8(CodePage page);

// The most bytes of UTF-8 that n bytes of such a page decode to.
constexpr std::size_t DecodedRoom(std::size_t n) {
    return 3 * n;
}

class MultiByteDecoder {
  public:
    // Writes the text of the bytes as UTF-8 at out, which has room for
    // DecodedRoom(n) bytes, and returns the bytes written. A byte that starts
    // no character of the page, and a character cut at the end, read as
    // U+FFFD; never as other letters.
    std::size_t Decode(std::string_view in, char *out) const;
    void Append(std::string_view in, std::string &out) const;

    struct Tables;
    explicit MultiByteDecoder(const Tables &tables) : FTables(tables) {}

  private:
    const Tables &FTables;
};

// The decoder of a page DecodedToUtf8 names; nullptr for any other.
const MultiByteDecoder *DecoderOf(CodePage page);
