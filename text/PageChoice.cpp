#include "text/PageChoice.h"

#include "text/CyrillicWords.h"
#include "text/PageDetector.h"
#include "text/PageFacts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iconv.h>
#include <locale.h>
#include <mutex>
#include <string>
#include <utility>
#include <wctype.h>

namespace {

// Clear evidence of the words: this many words good in one page only, and
// this many times as many as any other page has.
constexpr int kClearWords = 5;
constexpr int kClearRatio = 10;
// The weaker evidence that settles a declaration of "the Windows page" or
// "the DOS page" without a number: a few words, twice the other side's.
constexpr int kHintWords = 2;
constexpr int kHintRatio = 2;
// The detector reads this much of the text beyond ASCII at most: more does
// not change its answer, and it keeps the load quick.
constexpr std::size_t kDetectorLimit = 8 * 1024;
// Less detector text than this is no text to ask the detector about: on a
// few bytes it names a page for noise as readily as for words.
constexpr std::size_t kDetectorLeast = 16;

// Letters that make text Greek in 737: where the Cyrillic words spoke, and
// where nothing did.
constexpr int kGreekOverCyrillic = 60;
constexpr int kGreekLetters = 20;

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The .cpg's first line without a UTF-8 byte order mark and blanks around it.
std::string_view CpgLine(std::string_view text) {
    if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\0' || c == '\r' || c == '\n';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string_view::npos) text = text.substr(0, end);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The .cpg text as a name to look up: its first line in capitals, without
// blanks, hyphens and underscores, so that "cp 1251", "CP-1251" and
// "CP1251" are one name.
std::string CpgKey(std::string_view text) {
    std::string key;
    for (const char c : CpgLine(text))
        if (c != ' ' && c != '\t' && c != '\0' && c != '-' && c != '_') key += UpperAscii(c);
    return key;
}

std::optional<CodePage> PageOfCpgKey(std::string_view key) {
    if (const std::optional<CodePage> page = PageOfCpgName(key)) return page;
    // ISO-8859-n, ISO8859n, 8859-n and ESRI's 8859n ("88591").
    for (const std::string_view prefix : {"ISO8859", "8859"})
        if (StartsWith(key, prefix) && key.size() > prefix.size())
            return PageOfIsoPart(key.substr(prefix.size()));
    // A number, bare or behind the family it belongs to: "ANSI 1251", "CP866", "IBM866".
    static constexpr std::string_view kPrefixes[] = {"WINDOWS", "WIN", "ANSI", "CP", "MS",
                                                     "OEM",     "IBM", "DOS",  "X"};
    for (const std::string_view prefix : kPrefixes)
        if (StartsWith(key, prefix) && key.size() > prefix.size())
            return PageOfCpgNumber(key.substr(prefix.size()));
    return PageOfCpgNumber(key);
}

// The page, 1251 or KOI8, whose reading of the words both read has the
// vowels of text: at least a third, and a tenth of all more than the other
// reading. Greek capitals of 1253 read as such words too, and their vowels
// as KOI8's; but Greek capitals are never D2 or DA-DF, where 1251 has
// Т Ъ Ы Ь Э Ю Я and KOI8 р з ш э щ ч ъ, one letter in eight.
constexpr int kVowelLetters = 20;

std::optional<CyrillicReading> VowelSide(const CyrillicWords &w) {
    if (w.BothLetters < kVowelLetters) return std::nullopt;
    if (w.C0ToDF >= kVowelLetters && 100 * w.NotGreek < w.C0ToDF) return std::nullopt;
    const int win = 100 * w.WinVowels / w.BothLetters;
    const int koi = 100 * w.KoiVowels / w.BothLetters;
    if (win >= 33 && win <= 60 && koi + 10 <= win) return WinReading;
    if (koi >= 33 && koi <= 60 && win + 10 <= koi) return KoiReading;
    return std::nullopt;
}

// One page's words outweigh the others': enough of them, that many times
// any other's, and two thirds of all the words read in the page. Noise
// reads as words of two pages alike, but as words in none far more often:
// without the last test a few hundred random bytes now and then come out as
// ten words to one.
bool Outweighs(const CyrillicWords &w, CyrillicReading side, int least, int ratio) {
    for (int other = 0; other < kReadings; ++other)
        if (other != side && w.Only[side] < ratio * w.Only[other]) return false;
    return w.Only[side] >= least && 3 * w.Reads[side] >= 2 * w.All;
}

// Short text: a long word reads in one page only, no word in another page
// only, and every word reads in the page.
std::optional<CyrillicReading> ShortTextSide(const CyrillicWords &w) {
    std::optional<CyrillicReading> found;
    for (int side = 0; side < kReadings; ++side) {
        if (w.Only[side] == 0) continue;
        if (found || !w.LongOnly[side] || w.Reads[side] != w.All) return std::nullopt;
        found = static_cast<CyrillicReading>(side);
    }
    return found;
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF) with at least two characters beyond ASCII. A character cut
// short at a field's end is well-formed: writers cut text at the field's
// width in bytes.
bool IsUtf8Text(std::string_view bytes, const std::vector<std::size_t> &fieldEnds) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    int sequences = 0;
    char32_t c;
    auto end = fieldEnds.begin();
    for (std::size_t i = 0; i < bytes.size();) {
        while (end != fieldEnds.end() && *end <= i)
            ++end;
        const std::size_t fieldEnd = end != fieldEnds.end() ? *end : bytes.size();
        const std::size_t len = Utf8CharAt(p + i, fieldEnd - i, c);
        if (len == 0) {
            // The start of a character whose bytes the field's end cut off:
            // a lead byte and continuation bytes up to the end, fewer than
            // the lead byte asks for.
            const unsigned char lead = p[i];
            const std::size_t want = lead >= 0xF0 && lead <= 0xF4   ? 4
                                     : lead >= 0xE0 && lead <= 0xEF ? 3
                                     : lead >= 0xC2 && lead <= 0xDF ? 2
                                                                    : 0;
            std::size_t k = i + 1;
            while (k < fieldEnd && (p[k] & 0xC0) == 0x80)
                ++k;
            if (want == 0 || k != fieldEnd || k - i >= want) return false;
            // The second byte's range where the lead byte narrows it: no
            // overlong form, surrogate or code point past U+10FFFF.
            if (k > i + 1) {
                const unsigned char second = p[i + 1];
                if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
                    (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
                    return false;
            }
            i = k;
            continue;
        }
        sequences += len > 1;
        i += len;
    }
    return sequences >= 2;
}

// The Ukrainian letters І і Ї ї sit at F6-F9 in the DOS Cyrillic page, where
// 866 has Ў ў ° ∙: such a byte beside a letter is a Ukrainian letter.
bool HoldsUkrainianDosLetters(std::string_view s) {
    const std::array<bool, 256> &dos = CyrillicLetters(DosReading);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0xF6 || b > 0xF9) continue;
        const bool before = i > 0 && dos[static_cast<unsigned char>(s[i - 1])];
        const bool after = i + 1 < s.size() && dos[static_cast<unsigned char>(s[i + 1])];
        if (before || after) return true;
    }
    return false;
}

// KOI8-U's own letters (є і ї ґ and their capitals) beside a letter.
bool HoldsUkrainianKoiLetters(std::string_view s) {
    const std::array<bool, 256> &koi = CyrillicLetters(KoiReading);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xEF) != 0xA4 && (b & 0xEE) != 0xA6 && (b & 0xEF) != 0xAD) continue;
        const bool before = i > 0 && koi[static_cast<unsigned char>(s[i - 1])];
        const bool after = i + 1 < s.size() && koi[static_cast<unsigned char>(s[i + 1])];
        if (before || after) return true;
    }
    return false;
}

// Greek in DOS 737 reads as Cyrillic capitals in the DOS Cyrillic page, but
// never holds its Е (0x85, 0xA5 in small letters), which is one letter in
// twenty of Russian and Ukrainian text: at least this many letters and not
// one Е in a hundred, and the bytes all Greek letters in 737.
// Accents within Latin words are no Greek.
bool LooksGreekDos(std::string_view s, int leastLetters) {
    const std::array<bool, 256> &dos = CyrillicLetters(DosReading);
    int letters = 0, e = 0, inLatin = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        letters += dos[b];
        e += b == 0x85 || b == 0xA5;
        if (b >= 0x80)
            inLatin += (i > 0 && IsLatinLetter(static_cast<unsigned char>(s[i - 1]))) ||
                       (i + 1 < s.size() && IsLatinLetter(static_cast<unsigned char>(s[i + 1])));
    }
    return letters >= leastLetters && 100 * e < letters && 10 * inLatin < letters &&
           ReadsAsLetters(CodePage::Dos737, s) >= 90;
}

// The page the Cyrillic words of a side say. DOS text is the DOS Cyrillic
// page when nothing is declared (the page the viewer's own tables are in)
// or its Ukrainian letters show; 866 when a header declared another page.
CodePage PageOfSide(CyrillicReading side, std::string_view s, bool declared) {
    switch (side) {
    case WinReading:
        return CodePage::Win1251;
    case DosReading:
        return !declared || HoldsUkrainianDosLetters(s) ? CodePage::DosCyrillic : CodePage::Dos866;
    default:
        return HoldsUkrainianKoiLetters(s) ? CodePage::Koi8U : CodePage::Koi8R;
    }
}

bool Agrees(CodePage evidence, CodePage declared) {
    auto dos = [](CodePage p) { return p == CodePage::DosCyrillic || p == CodePage::Dos866; };
    auto koi = [](CodePage p) { return p == CodePage::Koi8U || p == CodePage::Koi8R; };
    if (dos(evidence)) return dos(declared);
    if (koi(evidence)) return koi(declared);
    return evidence == declared;
}

// The bytes a single-byte page leaves undefined, by its converter; none for
// the pages with a table of their own and the multi-byte ones.
using ByteSet = std::array<bool, 256>;

ByteSet UndefinedBytesOf(CodePage page) {
    ByteSet undefined{};
    const PageFacts &facts = FactsOf(page);
    if (facts.MultiByte || facts.Iconv == nullptr) return undefined;
    const iconv_t cd = iconv_open("UTF-32LE", facts.Iconv);
    if (cd == reinterpret_cast<iconv_t>(-1)) return undefined;
    for (int b = 0x80; b < 0x100; ++b) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char in = static_cast<char>(b);
        char *inPtr = &in;
        std::size_t inLeft = 1;
        char out[16];
        char *outPtr = out;
        std::size_t outLeft = sizeof out;
        const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Pages with combining marks hold a base letter back until the
        // next one: flush it.
        if (r != static_cast<std::size_t>(-1)) iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        undefined[b] = r == static_cast<std::size_t>(-1) || outLeft == sizeof out;
        // Control codes are in no writer's text either.
        if (!undefined[b] && outLeft == sizeof out - 4) {
            const auto c = static_cast<unsigned char>(out[0]) |
                           static_cast<unsigned>(static_cast<unsigned char>(out[1])) << 8;
            undefined[b] = c >= 0x80 && c <= 0x9F;
        }
    }
    iconv_close(cd);
    return undefined;
}

const ByteSet &UndefinedBytes(CodePage page) {
    static std::array<ByteSet, kCodePageCount> sets;
    static std::array<std::once_flag, kCodePageCount> once;
    const auto i = static_cast<std::size_t>(page);
    std::call_once(once[i], [&] { sets[i] = UndefinedBytesOf(page); });
    return sets[i];
}

// The first byte of the sample the page leaves undefined, if any.
std::optional<std::uint8_t> UndefinedByteIn(CodePage page, std::string_view s) {
    const ByteSet &undefined = UndefinedBytes(page);
    for (const char c : s)
        if (undefined[static_cast<unsigned char>(c)]) return static_cast<std::uint8_t>(c);
    return std::nullopt;
}

locale_t UnicodeLocale() {
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

// Whether the byte at i reads as a letter in the page (whose table is
// chars): a letter, and not a capital between two small Latin letters, which
// is a sign in disguise (Š for è).
bool LetterAt(const std::array<char16_t, 256> &chars, std::string_view s, std::size_t i,
              locale_t loc) {
    const auto c = static_cast<wint_t>(chars[static_cast<unsigned char>(s[i])]);
    if (iswalpha_l(c, loc) == 0) return false;
    auto small = [&](std::size_t k) { return k < s.size() && s[k] >= 'a' && s[k] <= 'z'; };
    return !(i > 0 && small(i - 1) && small(i + 1) && iswupper_l(c, loc) != 0);
}

// How well the bytes beside Latin letters read as letters in a page: one up
// for each that is a letter of the word's case, one down for a sign. A page
// that lacks one of the sample's bytes has no score, or (lenient) counts it
// as a sign.
std::optional<int> LatinLetterScore(CodePage page, std::string_view s, bool lenient = false) {
    const locale_t loc = UnicodeLocale();
    if (loc == static_cast<locale_t>(nullptr) || IsMultiBytePage(page)) return std::nullopt;
    if (!lenient && UndefinedByteIn(page, s)) return std::nullopt;
    const ByteSet &undefined = UndefinedBytes(page);
    const std::array<char16_t, 256> &chars = PageTable(page);
    int score = 0;
    std::size_t beside = 0, beyond = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) < 0x80) continue;
        ++beyond;
        const bool latinBefore = i > 0 && IsLatinLetter(static_cast<unsigned char>(s[i - 1]));
        const bool latinAfter =
            i + 1 < s.size() && IsLatinLetter(static_cast<unsigned char>(s[i + 1]));
        if (!latinBefore && !latinAfter) continue;
        ++beside;
        score +=
            !undefined[static_cast<unsigned char>(s[i])] && LetterAt(chars, s, i, loc) ? 1 : -1;
    }
    // Text of another script with a Latin word or two among it is not read
    // by its Latin words.
    if (3 * beside < 2 * beyond) return std::nullopt;
    return score;
}

// The share, 0 to 100, of the bytes beyond ASCII that read as letters in a
// single-byte page; bytes it leaves undefined read as none.
int LetterShare(CodePage page, std::string_view s) {
    const locale_t loc = UnicodeLocale();
    if (loc == static_cast<locale_t>(nullptr) || IsMultiBytePage(page)) return 0;
    const std::array<char16_t, 256> &chars = PageTable(page);
    const ByteSet &undefined = UndefinedBytes(page);
    std::size_t beyond = 0, letters = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) continue;
        ++beyond;
        letters += !undefined[b] && LetterAt(chars, s, i, loc);
    }
    return beyond == 0 ? 0 : static_cast<int>(100 * letters / beyond);
}

// The single-byte pages of Latin letters, the DOS ones in the order a tie
// goes to them: the international DOS page first.
constexpr CodePage kLatinDos[] = {CodePage::Dos850,  CodePage::Dos437,   CodePage::Dos852,
                                  CodePage::Dos865,  CodePage::Dos860,   CodePage::Dos863,
                                  CodePage::Dos861,  CodePage::Dos857,   CodePage::Dos775,
                                  CodePage::Mazovia, CodePage::Kamenicky};
constexpr CodePage kLatinWin[] = {CodePage::Win1252,   CodePage::Win1250,   CodePage::Win1254,
                                  CodePage::Win1257,   CodePage::Iso8859_1, CodePage::Iso8859_2,
                                  CodePage::Iso8859_15};

// A DOS page whose letters read the Latin words where every Windows page
// of Latin letters reads signs or lacks a byte. With a refuted declaration,
// only the pages of its script count.
std::optional<CodePage> LatinDosPage(std::string_view s, std::optional<CodePage> refuted) {
    // Latin text is mostly ASCII letters; noise is not.
    std::size_t latin = 0, shown = 0;
    for (const char c : s) {
        latin += IsLatinLetter(static_cast<unsigned char>(c));
        shown += static_cast<unsigned char>(c) > 0x20;
    }
    if (2 * latin < shown) return std::nullopt;
    auto counts = [&](CodePage p) {
        return !refuted || WindowsPartner(p) == WindowsPartner(*refuted);
    };
    int bestWin = 0;
    for (const CodePage p : kLatinWin)
        if (counts(p))
            if (const std::optional<int> score = LatinLetterScore(p, s, true))
                bestWin = std::max(bestWin, *score);
    // Four letters more than any Windows page reads, so that a few random
    // bytes beside letters are no evidence.
    std::optional<CodePage> best;
    int bestScore = std::max(bestWin, 1) + 3;
    for (const CodePage p : kLatinDos)
        if (counts(p))
            if (const std::optional<int> score = LatinLetterScore(p, s);
                score && *score >= bestScore) {
                if (best && *score == bestScore) continue;
                best = p;
                bestScore = *score;
            }
    return best;
}

// Latin text whose few bytes beyond ASCII all lie within or against its
// words ("Cr\x8Ame", "do\x85"): no page's letters read them, but they are
// no Cyrillic letters inside Latin words either.
bool LatinWithBytesInWords(std::string_view s, const CyrillicWords &words) {
    std::size_t latin = 0, shown = 0, beyond = 0, beside = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        latin += IsLatinLetter(b);
        shown += b > 0x20;
        if (b < 0x80) continue;
        ++beyond;
        beside += (i > 0 && IsLatinLetter(static_cast<unsigned char>(s[i - 1]))) ||
                  (i + 1 < s.size() && IsLatinLetter(static_cast<unsigned char>(s[i + 1])));
    }
    return beyond > 0 && words.All == 0 && 2 * latin >= shown && 3 * beside >= 2 * beyond;
}

// Frames and shading drawn in a DOS page: lines are one byte again and
// again, where text seldom doubles a letter. Such bytes read as letters in
// many a Windows page, but the detector is not to be asked about them.
bool LooksLikeFrames(std::string_view s) {
    std::size_t beyond = 0, repeats = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) < 0x80) continue;
        ++beyond;
        repeats += i > 0 && s[i] == s[i - 1];
    }
    return 10 * repeats >= 3 * beyond;
}

// The detector's page, or the Windows page that holds its letters where the
// sample has bytes the ISO page leaves to control codes; none when neither
// reads every byte.
std::optional<CodePage> DetectedInSample(CodePage page, std::string_view s) {
    if (IsMultiBytePage(page) || !UndefinedByteIn(page, s)) return page;
    static constexpr std::pair<CodePage, CodePage> kSiblings[] = {
        {CodePage::Iso8859_1, CodePage::Win1252}, {CodePage::Iso8859_15, CodePage::Win1252},
        {CodePage::Iso8859_2, CodePage::Win1250}, {CodePage::Iso8859_7, CodePage::Win1253},
        {CodePage::Iso8859_5, CodePage::Win1251},
    };
    for (const auto &[iso, win] : kSiblings)
        if (iso == page && !UndefinedByteIn(win, s)) return win;
    return std::nullopt;
}

// The page of the refuted page's script whose letters read the most of the
// text's bytes beyond ASCII: more than half of them, and a tenth more than
// the refuted page reads; ties go to the first in the DOS pages' order.
std::optional<CodePage> SiblingThatReads(CodePage refuted, std::string_view s) {
    std::optional<CodePage> best;
    int bestShare = std::max(50, LetterShare(refuted, s) + 10);
    auto consider = [&](CodePage p) {
        if (p == refuted || WindowsPartner(p) != WindowsPartner(refuted) || UndefinedByteIn(p, s))
            return;
        const int share = LetterShare(p, s);
        if (share > bestShare) {
            best = p;
            bestShare = share;
        }
    };
    for (const CodePage p : kLatinDos)
        consider(p);
    for (int i = 0; i < kCodePageCount; ++i)
        consider(static_cast<CodePage>(i));
    return best;
}

std::optional<CodePage> DeclaredPage(const PageChoiceInput &in, bool &byByte) {
    std::optional<CodePage> declared = PageOfDriverName(in.DriverName);
    byByte = !declared;
    if (byByte) declared = PageOfLanguageByte(in.LanguageByte);
    return declared;
}

} // namespace

std::optional<CodePage> PageOfCpg(std::string_view text) {
    return PageOfCpgKey(CpgKey(text));
}

std::optional<CodePage> PageOfDriverName(std::string_view name) {
    std::string key;
    for (const char c : name)
        if (c != ' ' && c != '\0') key += UpperAscii(c);
    if (key.empty()) return std::nullopt;
    // dBase's own drivers carry their DOS page in the name ("DB" and three
    // digits); its "437" Greek driver holds 737's letters in those bytes.
    if (key == "DB437GR0") return CodePage::Dos737;
    // Its Czech driver numbers the Kamenický page 867.
    if (StartsWith(key, "DB867")) return CodePage::Kamenicky;
    if (key.size() >= 5 && StartsWith(key, "DB") &&
        std::all_of(key.begin() + 2, key.begin() + 5, [](char c) { return c >= '0' && c <= '9'; }))
        return PageOfCpgNumber(key.substr(2, 3));
    static constexpr std::pair<std::string_view, CodePage> kFamilies[] = {
        {"BLLT1", CodePage::Win1252},
        {"SYDC437", CodePage::Dos437},
        {"SYDC850", CodePage::Dos850},
    };
    for (const auto &[prefix, page] : kFamilies)
        if (StartsWith(key, prefix)) return page;
    // dBase's Windows drivers, and those of the other table formats that a
    // dBase table may carry.
    if (const std::optional<CodePage> page = PageOfDriver(key)) return page;
    // Other writers name the Windows page by its number.
    for (const std::string_view number :
         {"1250", "1251", "1252", "1253", "1254", "1255", "1256", "1257", "1258"})
        if (key.find(number) != std::string::npos) return PageOfCpgNumber(number);
    return std::nullopt;
}

std::string DetectorText(std::string_view s) {
    // Each blank-separated piece of text with a byte beyond ASCII in it,
    // whole: a multi-byte page's characters may end in an ASCII byte, and
    // the Latin letters around an accent are part of its word.
    std::string text;
    std::size_t i = 0;
    while (i < s.size() && text.size() < kDetectorLimit) {
        while (i < s.size() && static_cast<unsigned char>(s[i]) <= 0x20)
            ++i;
        const std::size_t start = i;
        bool beyond = false;
        while (i < s.size() && static_cast<unsigned char>(s[i]) > 0x20)
            beyond |= static_cast<unsigned char>(s[i++]) >= 0x80;
        if (!beyond) continue;
        if (!text.empty()) text += ' ';
        text.append(s.substr(start, i - start));
    }
    if (text.size() > kDetectorLimit) text.resize(kDetectorLimit);
    return text;
}

PageChoice ChoosePage(const PageChoiceInput &in) {
    PageChoice choice;
    choice.LanguageByte = in.LanguageByte;
    auto decide = [&choice](CodePage page, PageReason reason) {
        choice.Page = page;
        choice.Reason = reason;
        return choice;
    };
    const CyrillicWords words = CountCyrillicWords(in.Sample);
    const bool winHint = Outweighs(words, WinReading, kHintWords, kHintRatio);
    const bool dosHint = Outweighs(words, DosReading, kHintWords, kHintRatio);

    bool byByte = true;
    const std::optional<CodePage> declared = DeclaredPage(in, byByte);
    if (declared && !byByte) choice.DriverName = std::string(in.DriverName);
    choice.Declared = declared;

    if (in.Cpg) {
        choice.Cpg = std::string(CpgLine(*in.Cpg));
        const std::string key = CpgKey(*in.Cpg);
        if (const std::optional<CodePage> page = PageOfCpgKey(key)) {
            // "ANSI" and "OEM" name the writer's system pages: Cyrillic ones
            // where the text reads as Cyrillic words.
            if (key == "ANSI" && winHint) return decide(CodePage::Win1251, PageReason::CpgFile);
            if (key == "OEM" && dosHint) return decide(CodePage::DosCyrillic, PageReason::CpgFile);
            return decide(*page, PageReason::CpgFile);
        }
        choice.CpgIgnored = !choice.Cpg.empty();
    }

    if (IsUtf8Text(in.Sample, in.FieldEnds)) return decide(CodePage::Utf8, PageReason::Utf8Text);

    // A byte the declared page leaves undefined says the text is in another.
    if (declared)
        if (const std::optional<std::uint8_t> b = UndefinedByteIn(*declared, in.Sample)) {
            choice.Refuted = declared;
            choice.RefutingByte = *b;
        }
    const bool standing = declared && !choice.Refuted;

    std::optional<CyrillicReading> side;
    for (const CyrillicReading s : {WinReading, DosReading, KoiReading})
        if (Outweighs(words, s, kClearWords, kClearRatio)) side = s;
    // Short text, and words that read in 1251 and KOI8 alike, count only
    // where nothing else speaks.
    if (!side && !standing) side = ShortTextSide(words);
    if (!side && !standing && 3 * words.Reads[WinReading] >= 2 * words.All &&
        3 * words.Reads[KoiReading] >= 2 * words.All)
        side = VowelSide(words);
    if (side == DosReading && !standing && LooksGreekDos(in.Sample, kGreekOverCyrillic))
        return decide(CodePage::Dos737, PageReason::LettersInText);
    // The text overrules a header that says otherwise; one that agrees says
    // more precisely which page it is.
    if (side) {
        const CodePage page = PageOfSide(*side, in.Sample, declared.has_value());
        if (!(standing && Agrees(page, *declared))) return decide(page, PageReason::WordsInText);
    }

    if (standing) {
        CodePage page = *declared;
        // Tools write "ANSI" whatever the Windows page was.
        if (byByte && in.LanguageByte == kAnsiLanguageByte && winHint) {
            page = CodePage::Win1251;
            choice.Refined = PageChoice::Refinement::CyrillicWords;
        }
        if (page == CodePage::Dos866 && HoldsUkrainianDosLetters(in.Sample)) {
            page = CodePage::DosCyrillic;
            choice.Refined = PageChoice::Refinement::UkrainianLetters;
        }
        return decide(page, PageReason::Header);
    }

    // Nothing declared, or the declaration refuted: Latin letters that read
    // only in a DOS page, then the detector.
    if (const std::optional<CodePage> page = LatinDosPage(in.Sample, choice.Refuted))
        return decide(*page, PageReason::LettersInText);
    if (choice.Refuted)
        if (const std::optional<CodePage> page = SiblingThatReads(*choice.Refuted, in.Sample))
            return decide(*page, PageReason::LettersInText);
    if (LooksGreekDos(in.Sample, kGreekLetters))
        return decide(CodePage::Dos737, PageReason::LettersInText);
    const std::string text = DetectorText(in.Sample);
    if (text.size() >= kDetectorLeast && !LooksLikeFrames(text))
        if (const std::optional<DetectedPage> found = DetectPage(text, kDetectorConfidence))
            if (const std::optional<CodePage> page = DetectedInSample(found->Page, in.Sample))
                if (!choice.Refuted || *page != *choice.Refuted) {
                    choice.Confidence = found->Confidence;
                    const bool dos = *page == CodePage::Dos866 && !declared;
                    return decide(dos ? PageOfSide(DosReading, in.Sample, false) : *page,
                                  PageReason::Detector);
                }
    // Latin words with a byte or two that no page read: the Western
    // Windows page, where such bytes are most often signs ("…").
    if (!declared && LatinWithBytesInWords(in.Sample, words))
        return decide(CodePage::Win1252, PageReason::LatinText);
    // A refuted declaration is still the best word on it.
    if (declared) return decide(*declared, PageReason::Header);
    return choice;
}
