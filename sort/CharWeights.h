// The alphabet order of cell text for sorting rows: a first-level weight that
// ignores letter case and accents, and a second-level one that puts a plain
// letter before its accented forms. Both are taken from a character's capital.
#pragma once

#include "text/CodePage.h"

#include <cstdint>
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

// The F with a hook, a letter of 437, 850 and 1252 that weighs as F.
constexpr char32_t kFHook = 0x192;

// The weights of a character, taken from its capital (UpperChar). Letters of
// Latin-1 and Latin Extended-A weigh as their base letter at the first level.
CharWeight WeightOf(char32_t c);

// Cell text without its trailing blanks, which do not count in the order.
std::string_view WithoutTrailingBlanks(std::string_view s);

// The order of two texts of the page (UTF-8: malformed bytes read as U+FFFD):
// by first-level weights, a text that begins another before it; when those
// are all equal, by second-level weights. Negative, zero or positive.
int CompareText(CodePage page, std::string_view a, std::string_view b);
