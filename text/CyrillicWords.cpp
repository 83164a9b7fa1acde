#include "text/CyrillicWords.h"

#include "text/Lib1.h"

namespace {

enum Letter : std::uint8_t { NotLetter, Capital, Small };

// What each byte is in a reading, from the page's characters.
struct ReadingTable {
    std::array<Letter, 256> Case{};
    std::array<bool, 256> IsLetter{};
    std::array<bool, 256> Vowel{};
    std::array<bool, 256> Common{};
};

constexpr std::u16string_view kCapitals = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁЄІЇҐЎ";
constexpr std::u16string_view kSmalls = u"абвгдежзийклмнопрстуфхцчшщъыьэюяёєіїґў";
constexpr std::u16string_view kVowels = u"АЕИОУЫЭЮЯЁЄІЇаеиоуыэюяёєії";
constexpr std::u16string_view kCommon = u"оеаинтсрвлкмдпуяызбгчОЕАИНТСРВЛКМДПУЯЫЗБГЧіІ";

ReadingTable Classify(CyrillicReading reading) {
    ReadingTable t;
    const std::array<char16_t, 256> &chars = PageTable(PageOfReading(reading));
    for (int b = 0x80; b < 0x100; ++b) {
        // The reader's DOS conversion passes the bytes it has no letter for
        // through, to read as the Windows characters of the same number:
        // they are no DOS letters.
        if (reading == DosReading && OemToWinTable()[b] == b) continue;
        const char16_t c = chars[b];
        const bool capital = kCapitals.find(c) != std::u16string_view::npos;
        if (!capital && kSmalls.find(c) == std::u16string_view::npos) continue;
        t.Case[b] = capital ? Capital : Small;
        t.IsLetter[b] = true;
        t.Vowel[b] = kVowels.find(c) != std::u16string_view::npos;
        t.Common[b] = kCommon.find(c) != std::u16string_view::npos;
    }
    return t;
}

const std::array<ReadingTable, kReadings> &Tables() {
    static const std::array<ReadingTable, kReadings> tables{
        Classify(WinReading), Classify(DosReading), Classify(KoiReading)};
    return tables;
}

// Letters only, in a case pattern words have: all small, all capitals, or a
// capital and then small letters.
bool ReadsAsWord(std::string_view word, const std::array<Letter, 256> &letters) {
    const Letter first = letters[static_cast<unsigned char>(word[0])];
    if (first == NotLetter) return false;
    Letter rest = NotLetter;
    for (std::size_t i = 1; i < word.size(); ++i) {
        const Letter l = letters[static_cast<unsigned char>(word[i])];
        if (l == NotLetter || (rest != NotLetter && l != rest)) return false;
        rest = l;
    }
    return first == Capital || rest == Small;
}

} // namespace

CodePage PageOfReading(CyrillicReading reading) {
    switch (reading) {
    case DosReading:
        return CodePage::DosCyrillic;
    case KoiReading:
        return CodePage::Koi8U;
    default:
        return CodePage::Win1251;
    }
}

const std::array<bool, 256> &CyrillicLetters(CyrillicReading reading) {
    return Tables()[reading].IsLetter;
}

// Words of one case read in 1251 and in KOI8 alike, one page's capitals
// being the other's small letters; their vowels tell the pages apart: two
// letters in five of Russian and Ukrainian text, about one in four in the
// other page's reading.
CyrillicWords CountCyrillicWords(std::string_view s, bool weigh) {
    const std::array<ReadingTable, kReadings> &tables = Tables();
    CyrillicWords count;
    std::size_t i = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x80)
            ++i;
        const std::string_view word = s.substr(start, i - start);
        if (word.size() < 2) continue;
        // A run against a Latin letter is part of a Latin word with accents
        // ("gemäß", "penedès"), never a Cyrillic one.
        if ((start > 0 && IsLatinLetter(static_cast<unsigned char>(s[start - 1]))) ||
            (i < s.size() && IsLatinLetter(static_cast<unsigned char>(s[i]))))
            continue;
        ++count.All;
        std::array<bool, kReadings> reads{};
        int readings = 0;
        for (int r = 0; r < kReadings; ++r) {
            reads[r] = ReadsAsWord(word, tables[r].Case);
            count.Reads[r] += reads[r];
            readings += reads[r];
            if (reads[r] && weigh)
                for (const char c : word)
                    count.Weight[r] += tables[r].Common[static_cast<unsigned char>(c)] ? 3 : 1;
        }
        for (int r = 0; r < kReadings; ++r)
            if (reads[r] && readings == 1) {
                ++count.Only[r];
                if (word.size() >= kShortWordLetters) count.LongOnly[r] = true;
            }
        if (reads[WinReading] && reads[KoiReading])
            for (const char c : word) {
                const auto b = static_cast<unsigned char>(c);
                ++count.BothLetters;
                count.WinVowels += tables[WinReading].Vowel[b];
                count.KoiVowels += tables[KoiReading].Vowel[b];
                count.C0ToDF += b >= 0xC0 && b <= 0xDF;
                count.NotGreek += b == 0xD2 || (b >= 0xDA && b <= 0xDF);
            }
    }
    return count;
}

CyrillicReading HeaviestReading(const CyrillicWords &words) {
    CyrillicReading best = DosReading;
    for (const CyrillicReading r : {WinReading, KoiReading})
        if (words.Weight[r] > words.Weight[best]) best = r;
    return best;
}
