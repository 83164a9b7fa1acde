// Which code page a table is shown in when it opens, and why: a .cpg file
// beside it, the evidence of its text, the header's language byte (or dBase
// 7's language driver name), or the default DOS Cyrillic page.
#pragma once

#include "text/CodePage.h"

#include <cstdint>
#include <optional>
#include <string_view>

enum class PageReason : std::uint8_t {
    CpgFile,     // a .cpg file beside the table names it
    Utf8Text,    // the text is well-formed UTF-8 with characters beyond ASCII
    WordsInText, // the text's Cyrillic letters read as words in it, not in the other
    Header,      // the header's language byte or driver name declares it
    Default,     // nothing said otherwise
};

struct PageChoiceInput {
    std::optional<std::string_view> Cpg; // the .cpg file's text, when there is one
    std::uint8_t LanguageByte = 0;       // offset 29 of the header
    std::string_view DriverName;         // dBase 7's language driver (offset 32), else empty
    std::string_view Sample;             // character fields of the first records, end to end
};

struct PageChoice {
    CodePage Page = CodePage::DosCyrillic;
    PageReason Reason = PageReason::Default;
};

// The page named by a .cpg file's text ("UTF-8", "1251", "ANSI 1251",
// "CP866", "866", "1252" and the like), if it names one of ours.
std::optional<CodePage> PageOfCpg(std::string_view text);
// The page a language byte declares, if one of ours; 0x57 ("ANSI") reads as
// 1252 here.
std::optional<CodePage> PageOfLanguageByte(std::uint8_t b);
// The page a dBase 7 language driver name declares ("DB866RU0", "DBWINUS0"...).
std::optional<CodePage> PageOfDriverName(std::string_view name);

PageChoice ChoosePage(const PageChoiceInput &in);
