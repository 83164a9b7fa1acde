// The two DOS pages the C library has no converter for: Polish Mazovia and
// Czech and Slovak Kamenický, each 437 with its own letters in the upper half.
#pragma once

#include <array>

// Each byte of the page as a UTF-16 unit; the lower half is ASCII.
const std::array<char16_t, 256> &MazoviaTable();
const std::array<char16_t, 256> &KamenickyTable();
