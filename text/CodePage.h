// The code pages a table's text may be written in: how their bytes read as
// characters, how a search text becomes their bytes, and their capitals for
// a search without regard to letter case. The single-byte tables come from
// the C library's converters at the first use, except the DOS Cyrillic page
// with Ukrainian letters, which the reader converts to Windows-1251 itself,
// and Mazovia and Kamenický, which have tables of their own; the East Asian
// pages are decoded to UTF-8 as they are read (text/MultiByte.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class CodePage : std::uint8_t {
    DosCyrillic, // DOS Cyrillic with Ukrainian letters (1125 placement), the default
    Dos866,
    Dos437,
    Dos850,
    Dos852,
    Win1251,
    Win1250,
    Win1252,
    Koi8U,
    Utf8,
    // The pages of the world's other scripts, after the first ten, whose
    // numbers tests and lists already use.
    Dos855,
    Koi8R,
    Iso8859_5,
    Dos860,
    Dos861,
    Dos863,
    Dos865,
    Iso8859_1,
    Iso8859_15,
    Mazovia,   // Polish DOS page (620), a table of its own
    Kamenicky, // Czech and Slovak DOS page (895), a table of its own
    Iso8859_2,
    Dos775,
    Win1257,
    Dos737,
    Dos869,
    Win1253,
    Iso8859_7,
    Dos857,
    Win1254,
    Dos862,
    Win1255,
    Dos864,
    Win1256,
    Win874,
    Win1258,
    ShiftJis,
    EucJp,
    Gbk, // read as GB18030, of which GBK and GB2312 are parts
    Big5,
    Win949, // EUC-KR with the Unified Hangul Code's additions
};
inline constexpr int kCodePageCount = 41;

// What the page's row in text/PageFacts.cpp says of it. Pages whose
// characters take more than one byte: UTF-8 and the East Asian pages.
bool IsMultiBytePage(CodePage page);

// Its name in lists and notes: "1125", "866", "KOI8-U", "Mazovia"...
const char *CodePageName(CodePage page);
// The pages of the "DOS" switch.
bool IsDosPage(CodePage page);
// The Windows page of its script a DOS page pairs with; any other page
// itself.
CodePage WindowsPartner(CodePage page);

// The page cells hold their text in while the table is shown in `page`: the
// DOS Cyrillic page is converted to Windows-1251 as it is read, the East
// Asian pages are decoded to UTF-8, every other page is kept as the table's
// bytes.
CodePage CellPage(CodePage page);

// Each byte of a single-byte page as a UTF-16 unit (UTF-8: the Windows-1251
// table, never used for it). Bytes the page leaves undefined read as the
// C1 control or Latin-1 character of the same number.
const std::array<char16_t, 256> &PageTable(CodePage page);
// Each byte of a single-byte page to its capital letter in the same page
// (itself when it has none there). UTF-8: the identity.
const std::array<std::uint8_t, 256> &PageUpper(CodePage page);

// Appends bytes of the page as UTF-16; malformed UTF-8 reads as U+FFFD, a
// byte at a time, and so does a broken character of the East Asian pages.
void AppendPageText(CodePage page, std::string_view bytes, std::u16string &out);
// The page's bytes for UTF-16 text; false (out unspecified) when a character
// has no place in the page. In 1255 and 1258 a letter the page has only as a
// letter and a mark is written so.
bool EncodeInPage(CodePage page, std::u16string_view text, std::string &out);

// The length of the well-formed UTF-8 character at p (n bytes there), with
// its code point in cp; 0 when the byte at p starts none (overlong forms,
// surrogates and code points past U+10FFFF included).
std::size_t Utf8CharAt(const unsigned char *p, std::size_t n, char32_t &cp);

// Appends a character (not a surrogate) as UTF-8.
void AppendUtf8(char32_t c, std::string &out);

// A character's capital by Unicode's simple mappings (itself if none).
char32_t UpperChar(char32_t c);

// UTF-8 text with every character replaced by its capital by Unicode's
// simple mappings (malformed bytes kept as they are).
void UpperUtf8(std::string_view text, std::string &out);
