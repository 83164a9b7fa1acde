// Byte-string conversions for table text: the DOS Cyrillic (OEM) page to
// Windows-1251, and the Windows-1251 upper-casing used for comparisons.
// Strings are 8-bit byte strings of any content; no conversion here changes
// a length, so a row can be converted where it lies.
#pragma once

#include <array>
#include <cstdint>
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
