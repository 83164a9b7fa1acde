// The alphabet order of cell text for sorting rows: a first-level weight that
// ignores letter case and accents, and a second-level one that puts a plain
// letter before its accented forms. Both are taken from a character's capital.
#pragma once

#include "text/CodePage.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The classes of the first level, in their order.
enum class CharClass : std::uint8_t {
    ControlOrBlank,
    Symbol, // punctuation and symbols, by code point
    Digit,
    Latin,    // A to Z with their accented forms, then Thorn
    Greek,    // the Greek alphabet
    Cyrillic, // the merged Ukrainian and Russian alphabet with the Serbian letters
    Other,    // by code point
};

struct CharWeight {
    // The class in bits 21 to 23, the place within it below (a code point
    // where the class is ordered by them).
    std::uint32_t Primary;
    // 1 for a plain character, more for the accented forms of a letter.
    std::uint8_t Secondary;
};

// The weights of a character, taken from its capital (UpperChar). Letters of
// Latin-1 and Latin Extended-A weigh as their base letter at the first level.
CharWeight WeightOf(char32_t c);

// Cell text without its trailing blanks, which do not count in the order.
std::string_view WithoutTrailingBlanks(std::string_view s);

// The order of two texts of the page (UTF-8: malformed bytes read as U+FFFD):
// by first-level weights, a text that begins another before it; when those
// are all equal, by second-level weights. Negative, zero or positive.
int CompareText(CodePage page, std::string_view a, std::string_view b);

// The sort key bytes of texts of a page, compared bytewise (unsigned) as
// the texts are by CompareText. Level 0: the first-level weights, a text's
// end reading as zeros; level 1: the second-level ones, a byte a character.
// The common letters and signs take a byte each; any other character six.
class TextKeys {
  public:
    // A place in texts that hold the same bytes before it, hence the same
    // characters and key bytes: the offsets of the byte, the character and
    // the level-0 key byte there.
    struct Cursor {
        std::uint32_t Raw = 0, Chars = 0, Key = 0;
    };

    explicit TextKeys(CodePage page);

    // n key bytes (1 to 8) of the level from key byte `at` on, the first in
    // the highest byte used. s starts at `from` as the texts it is one of.
    std::uint64_t Chunk(std::string_view s, int level, const Cursor &from, std::uint32_t at,
                        int n) const;
    // Appends the key bytes of the level from key byte `at` on, at most `limit`.
    void Append(std::string_view s, int level, const Cursor &from, std::uint32_t at,
                std::size_t limit, std::string &out) const;
    // Appends, at most `limit` bytes of, the first level's key bytes from `at`
    // on, a zero, and the second level's from the cursor on: a key that orders
    // texts by both levels. Both are read at once, scratch holding the second.
    void AppendBoth(std::string_view s, const Cursor &from, std::uint32_t at, std::size_t limit,
                    std::string &out, std::string &scratch) const;
    // The cursor moved over the characters of s that lie wholly within its
    // first `shared` bytes, which the other texts hold too.
    Cursor Advance(std::string_view s, Cursor c, std::size_t shared) const;

  private:
    template <class F> void ForEachFrom(std::string_view s, std::size_t pos, F f) const;

    const std::uint32_t *FCodes; // a single-byte page's bytes
    const std::uint32_t *FBmp;   // UTF-8
};
