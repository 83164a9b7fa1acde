// How Cyrillic text reads in the three pages it is most often written in:
// the DOS Cyrillic page, Windows-1251 and KOI8. Text in one of them reads
// as words (letters of one case, or a capital and then small letters) in
// that page, and mostly as noise in the others; the page choice and the
// reading of file names both go by these counts.
#pragma once

#include "text/CodePage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

enum CyrillicReading : std::uint8_t { WinReading, DosReading, KoiReading, kReadings };

// The page of each reading: 1251, the DOS Cyrillic page, KOI8-U.
CodePage PageOfReading(CyrillicReading reading);

// Each byte: whether it is a Cyrillic letter of Russian, Ukrainian or
// Belarusian in the reading.
const std::array<bool, 256> &CyrillicLetters(CyrillicReading reading);

inline bool IsLatinLetter(unsigned char c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

// Words that make one reading's case for short text: this many letters.
inline constexpr std::size_t kShortWordLetters = 4;

struct CyrillicWords {
    // Words: runs of two or more bytes above ASCII, not inside a Latin word.
    int All = 0;
    // Those that read as words in each reading, in it only, and whether one
    // read in it only has kShortWordLetters or more.
    std::array<int, kReadings> Reads{};
    std::array<int, kReadings> Only{};
    std::array<bool, kReadings> LongOnly{};
    // The letters of the words read in each reading, the common ones
    // (о е а и н т с р в л к м д п у я ы з б г ч і) counted three times;
    // counted only when asked for.
    std::array<int, kReadings> Weight{};
    // Of the words that read in 1251 and KOI8 alike: their letters, the
    // vowels of each reading, the letters at C0-DF, and those at D2 and
    // DA-DF.
    int BothLetters = 0;
    int WinVowels = 0;
    int KoiVowels = 0;
    int C0ToDF = 0;
    int NotGreek = 0;
};

CyrillicWords CountCyrillicWords(std::string_view s, bool weigh = false);

// The reading whose words weigh the most (counted with weigh), the DOS page first on a tie and
// when no word reads in any.
CyrillicReading HeaviestReading(const CyrillicWords &words);
