// The number text's separators and decimals set for a test, and given back
// as they were when it ends.
#pragma once

#include "text/NumberText.h"

#include <cstdint>

struct NumberSeparators {
    const char Decimal = DecimalSeparator, Thousand = ThousandSeparator;
    const std::int32_t Digits = NumberDigits;
    NumberSeparators(char decimal, char thousand, std::int32_t digits) {
        DecimalSeparator = decimal;
        ThousandSeparator = thousand;
        NumberDigits = digits;
    }
    ~NumberSeparators() {
        DecimalSeparator = Decimal;
        ThousandSeparator = Thousand;
        NumberDigits = Digits;
    }
    NumberSeparators(const NumberSeparators &) = delete;
    NumberSeparators &operator=(const NumberSeparators &) = delete;
};
