// Decimal digits written two at a time from a table: the number cells write
// millions of them in a pass, where a digit at a time shows.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[2 * i] = static_cast<char>('0' + i / 10);
        t[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

inline constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i)
        t[i] = t[i - 1] * 10;
    return t;
}();

// How many decimal digits v has (1 for 0): a guess from its bit width
// (log10 2 is about 1233 / 4096), then one comparison.
inline int DigitCount(std::uint64_t v) {
    const int guess = std::bit_width(v | 1) * 1233 >> 12;
    return guess + ((v | 1) >= kPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// Exactly `width` digits of v (the lowest ones, zeros in front) at out.
inline char *FixedDigits(std::uint64_t v, int width, char *out) {
    char *p = out + width;
    for (; p - out >= 2; v /= 100) {
        p -= 2;
        std::memcpy(p, &kDigitPairs[static_cast<std::size_t>(v % 100) * 2], 2);
    }
    if (p > out) *--p = static_cast<char>('0' + v % 10);
    return out + width;
}

// The digits of v at out; the end of them.
inline char *UnsignedChars(std::uint64_t v, char *out) {
    return FixedDigits(v, DigitCount(v), out);
}

// The digits of v at out with a separator between groups of three.
inline char *GroupedChars(std::uint64_t v, char separator, char *out) {
    const int digits = DigitCount(v);
    char *const end = out + digits + (digits - 1) / 3;
    char *p = end;
    for (; v >= 1000; v /= 1000) {
        p -= 3;
        FixedDigits(v % 1000, 3, p);
        *--p = separator;
    }
    FixedDigits(v, static_cast<int>(p - out), out);
    return end;
}
