// Byte-string conversions for table text: the DOS Cyrillic (OEM) page to
// Windows-1251, and the Windows-1251 upper-casing used for comparisons.
// Strings are 8-bit byte strings of any content; no operation changes a length.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// One byte of Windows-1251 text to its capital letter (unchanged if none).
void UpCaseWinChar(char &c);
void UpperWinInPlace(std::string &s);
std::string UpperWin(std::string_view s);

// One OEM byte (0x80 and above) to its Windows-1251 byte.
void OemCharToWin(char &c);
void OemToWinInPlace(std::string &s);
std::string OemToWin(std::string_view s);

// The 256-entry mappings behind the functions above, for loops that must not
// build a string per call (the search, the cell fill).
const std::array<std::uint8_t, 256> &UpperWinTable();
const std::array<std::uint8_t, 256> &OemToWinTable();

// Converts s into the s.size() bytes at out (which may be s itself), with the
// widest instructions the processor has.
void OemToWinTo(std::string_view s, char *out);
// The same on any processor.
void OemToWinToPortable(std::string_view s, char *out);

// Number text of 8-byte values. NumberDigits: digits after the decimal
// separator (0 to 7); NumberPrecision: most significant digits a text carries.
extern std::int32_t NumberDigits;
extern std::int32_t NumberPrecision;
// Single characters (Windows-1251 bytes) from the user's numeric locale.
extern char DecimalSeparator;
extern char ThousandSeparator;
// Takes both separators from the C library's current LC_NUMERIC locale.
void LoadSeparatorsFromLocale();

// The invalid-operation error NumberToText raises for a NaN.
struct EInvalidOp : std::runtime_error {
    EInvalidOp() : std::runtime_error("Invalid floating point operation") {}
};

// Empty below 1e-8 in magnitude, "INF" for infinities, otherwise fixed point
// with grouped thousands (scientific from 1e16 on).
std::string NumberToText(double x);

// The number held in raw little-endian bytes as cell text: unsigned for 1
// and 2 bytes, signed for 4, NumberToText for 8 (which may raise EInvalidOp);
// empty for any other size. raw holds at least size bytes.
void RawNumberText(const std::uint8_t *raw, std::int32_t size, std::string &out);
