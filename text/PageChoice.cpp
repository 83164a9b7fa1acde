#include "text/PageChoice.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace {

// Clear evidence of the words: this many words good in one page only, and
// this many times as many as the other page has.
constexpr int kClearWords = 5;
constexpr int kClearRatio = 10;
// The weaker evidence that settles a declaration of "the Windows page" or
// "the DOS page" without a number: a few words, twice the other side's.
constexpr int kHintWords = 2;
constexpr int kHintRatio = 2;

constexpr std::uint8_t kAnsiByte = 0x57;

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The .cpg text as a name to look up: its first line without a UTF-8 byte
// order mark, in capitals, without blanks, hyphens and underscores, so that
// "cp 1251", "CP-1251" and "CP1251" are one name.
std::string CpgKey(std::string_view text) {
    if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string key;
    bool begun = false;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\0';
        if ((c == '\r' || c == '\n') && begun) break;
        if (blank || c == '\r' || c == '\n' || c == '-' || c == '_') continue;
        begun = true;
        key += UpperAscii(c);
    }
    return key;
}

std::optional<CodePage> PageOfNumber(std::string_view n) {
    static constexpr std::pair<std::string_view, CodePage> kNumbers[] = {
        {"1251", CodePage::Win1251}, {"1250", CodePage::Win1250},     {"1252", CodePage::Win1252},
        {"866", CodePage::Dos866},   {"437", CodePage::Dos437},       {"850", CodePage::Dos850},
        {"852", CodePage::Dos852},   {"1125", CodePage::DosCyrillic}, {"65001", CodePage::Utf8},
        {"20866", CodePage::Koi8U},  {"21866", CodePage::Koi8U},      {"88591", CodePage::Win1252},
    };
    for (const auto &[number, page] : kNumbers)
        if (n == number) return page;
    return std::nullopt;
}

std::optional<CodePage> PageOfCpgKey(std::string_view key) {
    static constexpr std::pair<std::string_view, CodePage> kNames[] = {
        {"UTF8", CodePage::Utf8},      {"KOI8U", CodePage::Koi8U},  {"KOI8R", CodePage::Koi8U},
        {"KOI8RU", CodePage::Koi8U},   {"KOI8", CodePage::Koi8U},   {"ISO88591", CodePage::Win1252},
        {"LATIN1", CodePage::Win1252}, {"ANSI", CodePage::Win1252}, {"OEM", CodePage::Dos437},
    };
    for (const auto &[name, page] : kNames)
        if (key == name) return page;
    // A number, bare or behind the family it belongs to: "ANSI 1251", "CP866", "IBM866".
    static constexpr std::string_view kPrefixes[] = {"WINDOWS", "WIN", "ANSI", "CP",
                                                     "OEM",     "IBM", "DOS"};
    for (const std::string_view prefix : kPrefixes)
        if (StartsWith(key, prefix) && key.size() > prefix.size())
            return PageOfNumber(key.substr(prefix.size()));
    return PageOfNumber(key);
}

// The letters of Windows-1251 and of the DOS Cyrillic page (1125
// placement), as capitals and small letters.
enum Letter : std::uint8_t { NotLetter, Capital, Small };

constexpr std::array<Letter, 256> WinLetters() {
    std::array<Letter, 256> t{};
    for (int b = 0xC0; b <= 0xDF; ++b)
        t[b] = Capital;
    for (int b = 0xE0; b <= 0xFF; ++b)
        t[b] = Small;
    // Ё Є І Ї Ґ Ў and their small letters.
    for (const int b : {0xA8, 0xAA, 0xB2, 0xAF, 0xA5, 0xA1})
        t[b] = Capital;
    for (const int b : {0xB8, 0xBA, 0xB3, 0xBF, 0xB4, 0xA2})
        t[b] = Small;
    return t;
}

constexpr std::array<Letter, 256> DosLetters() {
    std::array<Letter, 256> t{};
    for (int b = 0x80; b <= 0x9F; ++b)
        t[b] = Capital;
    for (int b = 0xA0; b <= 0xAF; ++b)
        t[b] = Small;
    for (int b = 0xE0; b <= 0xEF; ++b)
        t[b] = Small;
    // Ё ё Ґ ґ Є є І і Ї ї: capitals at the even bytes.
    for (int b = 0xF0; b <= 0xF9; ++b)
        t[b] = b % 2 == 0 ? Capital : Small;
    return t;
}

constexpr std::array<Letter, 256> kWin = WinLetters();
constexpr std::array<Letter, 256> kDos = DosLetters();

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

// Words (runs of two or more bytes above ASCII, not inside a Latin word): how many there are, how
// many read as Cyrillic words in each page, and how many in one page only.
struct WordCount {
    int All = 0;
    int Win = 0;
    int Dos = 0;
    int WinOnly = 0;
    int DosOnly = 0;
};

WordCount CountWords(std::string_view s) {
    WordCount count;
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
        auto latin = [](unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
        if ((start > 0 && latin(static_cast<unsigned char>(s[start - 1]))) ||
            (i < s.size() && latin(static_cast<unsigned char>(s[i]))))
            continue;
        const bool win = ReadsAsWord(word, kWin);
        const bool dos = ReadsAsWord(word, kDos);
        ++count.All;
        count.Win += win;
        count.Dos += dos;
        if (win && !dos) ++count.WinOnly;
        if (dos && !win) ++count.DosOnly;
    }
    return count;
}

// One page's words outweigh the other's: enough of them, that many times
// the other's, and two thirds of all the words read in the page. Noise
// reads as words of both pages alike, but as words in neither far more
// often: without the last test a few hundred random bytes now and then
// come out as ten words to one.
bool WinOutweighs(const WordCount &w, int least, int ratio) {
    return w.WinOnly >= least && w.WinOnly >= ratio * w.DosOnly && 3 * w.Win >= 2 * w.All;
}
bool DosOutweighs(const WordCount &w, int least, int ratio) {
    return w.DosOnly >= least && w.DosOnly >= ratio * w.WinOnly && 3 * w.Dos >= 2 * w.All;
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF)
// with at least two characters beyond ASCII.
bool IsUtf8Text(std::string_view bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    int sequences = 0;
    char32_t c;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = Utf8CharAt(p + i, bytes.size() - i, c);
        if (len == 0) return false;
        sequences += len > 1;
        i += len;
    }
    return sequences >= 2;
}

// The Ukrainian letters І і Ї ї sit at F6-F9 in the DOS Cyrillic page, where
// 866 has Ў ў ° ∙: such a byte beside a letter is a Ukrainian letter.
bool HoldsUkrainianDosLetters(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0xF6 || b > 0xF9) continue;
        const bool before = i > 0 && kDos[static_cast<unsigned char>(s[i - 1])] != NotLetter;
        const bool after =
            i + 1 < s.size() && kDos[static_cast<unsigned char>(s[i + 1])] != NotLetter;
        if (before || after) return true;
    }
    return false;
}

bool Agrees(CodePage evidence, CodePage declared) {
    if (evidence == CodePage::DosCyrillic)
        return declared == CodePage::DosCyrillic || declared == CodePage::Dos866;
    return evidence == declared;
}

} // namespace

std::optional<CodePage> PageOfCpg(std::string_view text) {
    return PageOfCpgKey(CpgKey(text));
}

std::optional<CodePage> PageOfLanguageByte(std::uint8_t b) {
    // The language driver IDs of the published dBase/FoxPro table whose code
    // page is one of ours; the others (865, 737, the Asian pages...) are not.
    static constexpr std::pair<std::uint8_t, CodePage> kBytes[] = {
        {0x01, CodePage::Dos437},       {0x09, CodePage::Dos437},  {0x0B, CodePage::Dos437},
        {0x0D, CodePage::Dos437},       {0x0F, CodePage::Dos437},  {0x11, CodePage::Dos437},
        {0x15, CodePage::Dos437},       {0x18, CodePage::Dos437},  {0x19, CodePage::Dos437},
        {0x1B, CodePage::Dos437},       {0x02, CodePage::Dos850},  {0x0A, CodePage::Dos850},
        {0x0E, CodePage::Dos850},       {0x10, CodePage::Dos850},  {0x12, CodePage::Dos850},
        {0x14, CodePage::Dos850},       {0x16, CodePage::Dos850},  {0x1A, CodePage::Dos850},
        {0x1D, CodePage::Dos850},       {0x25, CodePage::Dos850},  {0x37, CodePage::Dos850},
        {0x1F, CodePage::Dos852},       {0x22, CodePage::Dos852},  {0x23, CodePage::Dos852},
        {0x40, CodePage::Dos852},       {0x64, CodePage::Dos852},  {0x87, CodePage::Dos852},
        {0x26, CodePage::Dos866},       {0x65, CodePage::Dos866},  {0x03, CodePage::Win1252},
        {kAnsiByte, CodePage::Win1252}, {0x58, CodePage::Win1252}, {0x59, CodePage::Win1252},
        {0xC8, CodePage::Win1250},      {0xC9, CodePage::Win1251},
    };
    for (const auto &[id, page] : kBytes)
        if (b == id) return page;
    return std::nullopt;
}

std::optional<CodePage> PageOfDriverName(std::string_view name) {
    std::string key;
    for (const char c : name)
        if (c != ' ' && c != '\0') key += UpperAscii(c);
    if (key.empty()) return std::nullopt;
    // dBase's own drivers carry their DOS page in the name; its "437" Greek
    // and Thai drivers hold other scripts in those bytes.
    if (key == "DB437GR0" || key == "DB437TH0") return std::nullopt;
    static constexpr std::pair<std::string_view, CodePage> kFamilies[] = {
        {"DB437", CodePage::Dos437},   {"DB850", CodePage::Dos850},  {"DB852", CodePage::Dos852},
        {"DB866", CodePage::Dos866},   {"BLLT1", CodePage::Win1252}, {"SYDC437", CodePage::Dos437},
        {"SYDC850", CodePage::Dos850},
    };
    for (const auto &[prefix, page] : kFamilies)
        if (StartsWith(key, prefix)) return page;
    // Drivers of other table formats that a dBase table may carry.
    static constexpr std::pair<std::string_view, CodePage> kDrivers[] = {
        {"DBWINUS0", CodePage::Win1252}, {"DBWINWE0", CodePage::Win1252},
        {"DBWINES0", CodePage::Win1252}, {"ANSIINTL", CodePage::Win1252},
        {"ANSII850", CodePage::Win1252}, {"ANSISPAN", CodePage::Win1252},
        {"ANSISWFN", CodePage::Win1252}, {"ANCYRR", CodePage::Win1251},
        {"ANCZECH", CodePage::Win1250},  {"ANHUNDC", CodePage::Win1250},
        {"ANPOLISH", CodePage::Win1250}, {"ANSISLOV", CodePage::Win1250},
        {"CYRR", CodePage::Dos866},      {"INTL", CodePage::Dos437},
        {"SPANISH", CodePage::Dos437},   {"SWEDFIN", CodePage::Dos437},
        {"INTL850", CodePage::Dos850},   {"ASCII", CodePage::Dos850},
        {"ORAWE850", CodePage::Dos850},  {"CZECH", CodePage::Dos852},
        {"HUN852DC", CodePage::Dos852},  {"POLISH", CodePage::Dos852},
        {"SLOVENE", CodePage::Dos852},
    };
    for (const auto &[driver, page] : kDrivers)
        if (key == driver) return page;
    // Other writers name the Windows page by its number.
    for (const std::string_view number : {"1250", "1251", "1252"})
        if (key.find(number) != std::string::npos) return PageOfNumber(number);
    return std::nullopt;
}

PageChoice ChoosePage(const PageChoiceInput &in) {
    const WordCount words = CountWords(in.Sample);
    const bool winHint = WinOutweighs(words, kHintWords, kHintRatio);
    const bool dosHint = DosOutweighs(words, kHintWords, kHintRatio);

    if (in.Cpg) {
        const std::string key = CpgKey(*in.Cpg);
        if (const std::optional<CodePage> page = PageOfCpgKey(key)) {
            // "ANSI" and "OEM" name the writer's system pages: Cyrillic ones
            // where the text reads as Cyrillic words.
            if (key == "ANSI" && winHint) return {CodePage::Win1251, PageReason::CpgFile};
            if (key == "OEM" && dosHint) return {CodePage::DosCyrillic, PageReason::CpgFile};
            return {*page, PageReason::CpgFile};
        }
    }

    if (IsUtf8Text(in.Sample)) return {CodePage::Utf8, PageReason::Utf8Text};

    std::optional<CodePage> declared = PageOfDriverName(in.DriverName);
    const bool byByte = !declared;
    if (byByte) declared = PageOfLanguageByte(in.LanguageByte);

    std::optional<CodePage> evidence;
    if (WinOutweighs(words, kClearWords, kClearRatio))
        evidence = CodePage::Win1251;
    else if (DosOutweighs(words, kClearWords, kClearRatio))
        evidence = CodePage::DosCyrillic;
    // The text overrules a header that says otherwise; one that agrees says
    // more precisely which DOS page it is.
    if (evidence && !(declared && Agrees(*evidence, *declared)))
        return {*evidence, PageReason::WordsInText};

    if (declared) {
        CodePage page = *declared;
        // Tools write "ANSI" whatever the Windows page was.
        if (byByte && in.LanguageByte == kAnsiByte && winHint) page = CodePage::Win1251;
        if (page == CodePage::Dos866 && HoldsUkrainianDosLetters(in.Sample))
            page = CodePage::DosCyrillic;
        return {page, PageReason::Header};
    }
    return {};
}
