// Windows-1251 bytes to Unicode: the one table that the painter and the
// clipboard use to turn cell text into characters.
#pragma once

#include <array>
#include <string>
#include <string_view>

const std::array<char16_t, 256> &Cp1251ToUnicodeTable();

// Appends the UTF-16 form of a Windows-1251 byte string to out.
void AppendCp1251AsUtf16(std::string_view s, std::u16string &out);
