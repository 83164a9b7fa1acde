// How the cells write numbers: the number view's decimals, the most
// significant digits a text carries, and the separators as single bytes of
// the cells' code page. Every number text is made under one given to it.
#pragma once

#include <cstdint>

struct NumberFormat {
    std::int32_t NumberDigits = 2;     // digits after the decimal separator (0 to 7)
    std::int32_t NumberPrecision = 16; // most significant digits a text carries
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
};
