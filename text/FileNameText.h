// A readable form of a file path whose bytes need not be UTF-8. Tables from
// DOS programs often keep names in the DOS Cyrillic page, or in Windows-1251
// or KOI8-U after a trip through other systems.
#pragma once

#include <string>
#include <string_view>

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view bytes);

// The path as UTF-8 text: each component that is UTF-8 as it is, each other
// one decoded from whichever of the DOS Cyrillic page, Windows-1251 and
// KOI8-U its words weigh the most in (text/CyrillicWords.h; the DOS page
// when no word reads in any).
std::string ReadableFileName(std::string_view bytes);
