// The sort keys of number and date cells: 64-bit values that order as the
// numbers and the days and times their text holds.
#pragma once

#include "sort/RowSort.h"

#include <cstdint>
#include <string_view>

// The values of number and date keys for cells that hold none; all others
// lie above both, and apart from them within their first 32 bits.
constexpr std::uint64_t kEmpty = 0, kNoValue = std::uint64_t{1} << 40;

// A number cell's key: the double's bits made to order as the numbers do;
// kEmpty for an empty cell, kNoValue for one that holds no number.
std::uint64_t NumberKey(std::string_view s, SortSeparators separators);

// A date cell's key: the day (past the classes) in the top 22 bits, the
// second of the day in the 17 below: kDateBits bits, the rest zero.
constexpr int kDateBits = 39;
std::uint64_t DateKey(std::string_view s);
