// The text of numbers held in fields: 8-byte floating point under a number
// format's decimals and separators, and the raw little-endian integers of 1-,
// 2- and 4-byte fields.
#pragma once

#include "text/NumberFormat.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// The invalid-operation error NumberToText raises for a NaN.
struct EInvalidOp : std::runtime_error {
    EInvalidOp() : std::runtime_error("Invalid floating point operation") {}
};

// Empty below 1e-8 in magnitude, "INF" for infinities, otherwise fixed point
// with the format's grouped thousands and NumberDigits decimals (scientific
// from 1e16 on).
std::string NumberToText(double x, const NumberFormat &format);
// A finite magnitude above zero as 0.d1d2...d18 times 10^e, exactly rounded
// to 18 significant digits: the digits printf's "%.17e" writes.
void SignificantDigits(double mag, char (&digits)[18], int &e);
// The same text written at out, which has room for kNumberRoom bytes (the
// decimals beyond kMostPlaces are not written); the end of what was written.
constexpr int kMostPlaces = 20;
constexpr std::size_t kNumberRoom = 64;
char *NumberChars(double x, const NumberFormat &format, char *out);
// A finite x in fixed point with that many decimals (at most kMostPlaces
// written), grouped as NumberChars groups, never blank: zero with two
// decimals is "0.00". Past NumberPrecision digits, the same exponent form.
// The format's NumberDigits plays no part.
char *FixedChars(double x, int decimals, const NumberFormat &format, char *out);

// The number held in raw little-endian bytes as cell text: unsigned for 1
// and 2 bytes, signed for 4, NumberToText for 8 (which may raise EInvalidOp);
// empty for any other size. raw holds at least size bytes.
void RawNumberText(const std::uint8_t *raw, std::int32_t size, const NumberFormat &format,
                   std::string &out);
// The same text written at out, with room for kNumberRoom bytes.
char *RawNumberChars(const std::uint8_t *raw, std::int32_t size, const NumberFormat &format,
                     char *out);
