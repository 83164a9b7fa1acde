// Which code page a table is shown in when it opens, and why: a .cpg file
// beside it, the evidence of its text, the header's language byte (or dBase
// 7's language driver name), a charset detector's reading, or the default
// DOS Cyrillic page.
#pragma once

#include "text/CodePage.h"
#include "text/PageFacts.h" // PageOfLanguageByte

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PageReason : std::uint8_t {
    CpgFile,       // a .cpg file beside the table names it
    Utf8Text,      // the text is well-formed UTF-8 with characters beyond ASCII
    WordsInText,   // the text's Cyrillic letters read as words in it, not in the others
    LettersInText, // the text's letters beside Latin ones read as letters in it only
    Header,        // the header's language byte or driver name declares it
    Detector,      // the charset detector reads the text in it
    LatinText,     // Latin text with a few bytes beyond ASCII inside its words
    Default,       // nothing said otherwise
};

struct PageChoiceInput {
    std::optional<std::string_view> Cpg; // the .cpg file's text, when there is one
    std::uint8_t LanguageByte = 0;       // offset 29 of the header
    std::string_view DriverName;         // dBase 7's language driver (offset 32), else empty
    std::string_view Sample;             // character fields of the first records, end to end
    // Where each field's text ends in Sample (one past its last byte), in
    // order; a UTF-8 character cut there by the field's width still counts
    // as well-formed. Empty: the sample's end only.
    std::vector<std::size_t> FieldEnds;
};

struct PageChoice {
    CodePage Page = CodePage::DosCyrillic;
    PageReason Reason = PageReason::Default;
    // The .cpg's first line as written, blanks around it taken off, when a
    // .cpg was read; CpgIgnored when it named no page.
    std::string Cpg;
    bool CpgIgnored = false;
    // What the header says: the language byte, or the driver's name for
    // dBase 7, and the page it names, whatever the choice made of it.
    std::uint8_t LanguageByte = 0;
    std::string DriverName;
    std::optional<CodePage> Declared;
    // A Header choice that took another page of the declared one's kind: the
    // Ukrainian letters of DOS 1125 where 866 was declared, Cyrillic words
    // where "ANSI" was.
    enum class Refinement : std::uint8_t { None, UkrainianLetters, CyrillicWords };
    Refinement Refined = Refinement::None;
    // The page the header declared when the text refuted it (a byte the
    // page leaves undefined): WordsInText, LettersInText, Detector.
    std::optional<CodePage> Refuted;
    std::uint8_t RefutingByte = 0;
    // The detector's confidence, 0 to 100 (Detector).
    int Confidence = 0;
};

// The page named by a .cpg file's text ("UTF-8", "1251", "ANSI 1251",
// "CP866", "latin2", "ISO-8859-7", "Big5" and the like), if one of ours.
std::optional<CodePage> PageOfCpg(std::string_view text);
// The page a dBase 7 language driver name declares ("DB866RU0", "DBWINUS0"...).
std::optional<CodePage> PageOfDriverName(std::string_view name);

// The language byte of "ANSI", the writer's Windows page, whatever it was.
inline constexpr std::uint8_t kAnsiLanguageByte = 0x57;

// The detector's answers are taken from this confidence on (the share of
// the text that reads as letters in the page it names): of thousands of
// random samples of 16 bytes or more none reached it; text in its page
// reads 95 and more.
inline constexpr int kDetectorConfidence = 85;

PageChoice ChoosePage(const PageChoiceInput &in);

// The part of the sample the detector is shown: the runs of bytes beyond
// ASCII with the letters around them, at most a few kilobytes.
std::string DetectorText(std::string_view sample);
