// What the program knows of each code page, one row a page: its name, how
// its bytes become characters, its script, the DOS and Windows pair the
// switches move between, the header's language bytes and the .cpg and
// driver spellings that name it, and the names a person types to find it in
// the list. Everything that needs such a fact reads it here.
#pragma once

#include "text/CodePage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The scripts, in the order the code-page list shows them as its groups.
enum class Script : std::uint8_t {
    Cyrillic,
    WesternLatin,
    CentralLatin,
    Baltic,
    Greek,
    Turkish,
    Hebrew,
    Arabic,
    Thai,
    Vietnamese,
    Japanese,
    Chinese,
    Korean,
    Unicode,
};
inline constexpr int kScriptCount = 14;

// How a page's bytes become characters.
enum class Converter : std::uint8_t {
    Iconv,     // the C library's converter of that name
    ReaderOem, // the reader's own conversion to Windows-1251; the converter of
               // that name still says which bytes the page defines
    Mazovia,   // a table of our own (text/OwnPages.h)
    Kamenicky,
};

// Which of the two switches a page belongs to; None for a page without a
// DOS and Windows pair.
enum class Switch : std::uint8_t { Dos, Windows, None };

struct PageFacts {
    CodePage Page;
    const char *Name; // in lists and notes: "1125", "866", "KOI8-U", "Mazovia"...
    Converter Convert;
    const char *Iconv; // the C library's converter name; nullptr for none
    bool MultiByte;    // characters of more than one byte
    Script Writes;
    Switch Side;
    // A DOS page: the Windows page of its script. A Windows page: the DOS
    // page "DOS" goes to when no DOS page of the pair was in use. Any other
    // page: itself.
    CodePage Pair;
    // Header byte 29 values that declare the page; 0 ends the list.
    std::array<std::uint8_t, 12> LanguageBytes;
    // Words of each kind, separated by blanks. A .cpg or a driver name is
    // compared in capitals without blanks, hyphens and underscores, and so
    // are its words here.
    std::string_view CpgNumbers; // bare or behind a family: "1251", "CP1251", "ANSI 1251"
    std::string_view CpgNames;   // "KOI8U", "LATIN2", "SHIFTJIS"
    std::string_view IsoParts;   // the n of "ISO-8859-n" when it names the page
    std::string_view Drivers;    // dBase 7 language driver names
    std::string_view TypedNames; // further names the list finds it by
};

// Every page, in the order of the list: script by script, each script's DOS
// pages first.
std::span<const PageFacts> AllPageFacts();
const PageFacts &FactsOf(CodePage page);

// The page a .cpg word, number, ISO part or driver name names, if one of
// ours; the argument is a key (capitals, no blanks, hyphens or underscores).
std::optional<CodePage> PageOfCpgNumber(std::string_view key);
std::optional<CodePage> PageOfCpgName(std::string_view key);
std::optional<CodePage> PageOfIsoPart(std::string_view key);
std::optional<CodePage> PageOfDriver(std::string_view key);
// The page a header's language byte declares; 0x57 ("ANSI") reads as 1252.
std::optional<CodePage> PageOfLanguageByte(std::uint8_t b);

// Calls f with each blank-separated word of a list of words.
template <class F> void ForEachWord(std::string_view words, F f) {
    while (!words.empty()) {
        const std::size_t blank = words.find(' ');
        if (blank != 0) f(words.substr(0, blank));
        if (blank == std::string_view::npos) break;
        words.remove_prefix(blank + 1);
    }
}
