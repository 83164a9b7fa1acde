#include "text/PageFacts.h"

#include <algorithm>

namespace {

using P = CodePage;
using S = Script;
using C = Converter;
constexpr Switch Dos = Switch::Dos, Win = Switch::Windows, None = Switch::None;

// The rows of the list, group by group. Language bytes are the language
// driver IDs of the published dBase, FoxPro and shapefile tables (the
// Macintosh pages, 0x04 and 0x96 to 0x98, are none of ours); 0x57 is
// "ANSI", the writer's Windows page, whatever it was, and reads as 1252.
// The .cpg spellings are those of Windows, the GIS programs and the C
// library.
// One row a line or two, as a table is read (clang-format would give each
// field a line of its own).
// clang-format off
constexpr PageFacts kFacts[] = {
    {P::DosCyrillic, "1125", C::ReaderOem, "CP1125", false, S::Cyrillic, Dos, P::Win1251,
     {}, "1125", "", "", "", "DOS OEM"},
    {P::Dos866, "866", C::Iconv, "CP866", false, S::Cyrillic, Dos, P::Win1251,
     {0x26, 0x65}, "866", "", "", "CYRR", ""},
    {P::Dos855, "855", C::Iconv, "CP855", false, S::Cyrillic, Dos, P::Win1251,
     {}, "855", "", "", "", ""},
    {P::Koi8U, "KOI8-U", C::Iconv, "KOI8-U", false, S::Cyrillic, None, P::Koi8U,
     {}, "21866", "KOI8U KOI8RU", "", "", ""},
    {P::Koi8R, "KOI8-R", C::Iconv, "KOI8-R", false, S::Cyrillic, None, P::Koi8R,
     {}, "20866", "KOI8R KOI8", "", "", ""},
    {P::Win1251, "1251", C::Iconv, "CP1251", false, S::Cyrillic, Win, P::DosCyrillic,
     {0xC9}, "1251", "", "", "ANCYRR", ""},
    {P::Iso8859_5, "ISO-8859-5", C::Iconv, "ISO-8859-5", false, S::Cyrillic, None, P::Iso8859_5,
     {}, "28595", "CYRILLIC", "5", "", "8859-5"},

    {P::Dos437, "437", C::Iconv, "CP437", false, S::WesternLatin, Dos, P::Win1252,
     {0x01, 0x09, 0x0B, 0x0D, 0x0F, 0x11, 0x15, 0x18, 0x19, 0x1B}, "437", "OEM", "",
     "INTL SPANISH SWEDFIN", ""},
    {P::Dos850, "850", C::Iconv, "CP850", false, S::WesternLatin, Dos, P::Win1252,
     {0x02, 0x0A, 0x0E, 0x10, 0x12, 0x14, 0x16, 0x1A, 0x1D, 0x25, 0x37}, "850", "", "",
     "INTL850 ASCII ORAWE850", ""},
    {P::Dos860, "860", C::Iconv, "CP860", false, S::WesternLatin, Dos, P::Win1252,
     {0x24}, "860", "", "", "", ""},
    {P::Dos861, "861", C::Iconv, "CP861", false, S::WesternLatin, Dos, P::Win1252,
     {0x67}, "861", "", "", "ICELAND", ""},
    {P::Dos863, "863", C::Iconv, "CP863", false, S::WesternLatin, Dos, P::Win1252,
     {0x1C, 0x6C}, "863", "", "", "", ""},
    {P::Dos865, "865", C::Iconv, "CP865", false, S::WesternLatin, Dos, P::Win1252,
     {0x08, 0x17, 0x66}, "865", "", "", "NORDAN NORDAN40", ""},
    {P::Win1252, "1252", C::Iconv, "CP1252", false, S::WesternLatin, Win, P::Dos850,
     {0x03, 0x57, 0x58, 0x59}, "1252", "ANSI", "",
     "DBWINUS0 DBWINWE0 DBWINES0 ANSIINTL ANSII850 ANSISPAN ANSISWFN ANSIDUT ANSINOR4 ANSIFIN "
     "ANSIFRAN ANSIGER ANSIITAL ANSIENG", ""},
    {P::Iso8859_1, "ISO-8859-1", C::Iconv, "ISO-8859-1", false, S::WesternLatin, None, P::Iso8859_1,
     {}, "28591", "LATIN1", "1", "", "Latin1 8859-1"},
    {P::Iso8859_15, "ISO-8859-15", C::Iconv, "ISO-8859-15", false, S::WesternLatin, None,
     P::Iso8859_15, {}, "28605", "LATIN9", "15", "", "Latin9 8859-15"},

    {P::Dos852, "852", C::Iconv, "CP852", false, S::CentralLatin, Dos, P::Win1250,
     {0x1F, 0x22, 0x23, 0x40, 0x64, 0x87}, "852", "", "", "CZECH HUN852DC POLISH SLOVENE", ""},
    {P::Mazovia, "Mazovia", C::Mazovia, nullptr, false, S::CentralLatin, Dos, P::Win1250,
     {0x69}, "620", "MAZOVIA", "", "POLMAZ", "620 Mazowia"},
    {P::Kamenicky, "Kamenick\u00FD", C::Kamenicky, nullptr, false, S::CentralLatin, Dos, P::Win1250,
     {0x68}, "895", "KAMENICKY", "", "CSKAMEN", "895 Kamenicky KEYBCS2"},
    {P::Win1250, "1250", C::Iconv, "CP1250", false, S::CentralLatin, Win, P::Dos852,
     {0xC8}, "1250", "", "", "ANCZECH ANHUNDC ANPOLISH ANSISLOV", ""},
    {P::Iso8859_2, "ISO-8859-2", C::Iconv, "ISO-8859-2", false, S::CentralLatin, None, P::Iso8859_2,
     {}, "28592", "LATIN2", "2", "", "Latin2 8859-2"},

    {P::Dos775, "775", C::Iconv, "CP775", false, S::Baltic, Dos, P::Win1257,
     {}, "775", "", "", "", ""},
    {P::Win1257, "1257", C::Iconv, "CP1257", false, S::Baltic, Win, P::Dos775,
     {0xCC}, "1257", "", "", "ANBALTIC", ""},

    {P::Dos737, "737", C::Iconv, "CP737", false, S::Greek, Dos, P::Win1253,
     {0x6A, 0x86}, "737", "", "", "GREEK", ""},
    {P::Dos869, "869", C::Iconv, "CP869", false, S::Greek, Dos, P::Win1253,
     {}, "869", "", "", "", ""},
    {P::Win1253, "1253", C::Iconv, "CP1253", false, S::Greek, Win, P::Dos737,
     {0xCB}, "1253", "", "", "ANGREEK1", ""},
    {P::Iso8859_7, "ISO-8859-7", C::Iconv, "ISO-8859-7", false, S::Greek, None, P::Iso8859_7,
     {}, "28597", "GREEK", "7", "", "8859-7"},

    {P::Dos857, "857", C::Iconv, "CP857", false, S::Turkish, Dos, P::Win1254,
     {0x6B, 0x88}, "857", "", "", "TURK", ""},
    {P::Win1254, "1254", C::Iconv, "CP1254", false, S::Turkish, Win, P::Dos857,
     {0xCA}, "1254", "LATIN5", "9", "ANTURK", ""},

    {P::Dos862, "862", C::Iconv, "CP862", false, S::Hebrew, Dos, P::Win1255,
     {}, "862", "", "", "", ""},
    {P::Win1255, "1255", C::Iconv, "CP1255", false, S::Hebrew, Win, P::Dos862,
     {0x7D}, "1255", "", "", "ANHEBREW", ""},

    {P::Dos864, "864", C::Iconv, "CP864", false, S::Arabic, Dos, P::Win1256,
     {}, "864", "", "", "", ""},
    {P::Win1256, "1256", C::Iconv, "CP1256", false, S::Arabic, Win, P::Dos864,
     {0x7E}, "1256", "", "", "ANARABIC", ""},

    {P::Win874, "874", C::Iconv, "CP874", false, S::Thai, None, P::Win874,
     {0x50, 0x7C}, "874", "TIS620", "11", "ANTHAI", ""},

    {P::Win1258, "1258", C::Iconv, "CP1258", false, S::Vietnamese, None, P::Win1258,
     {}, "1258", "", "", "", ""},

    {P::ShiftJis, "Shift-JIS", C::Iconv, "CP932", true, S::Japanese, None, P::ShiftJis,
     {0x13, 0x7B}, "932", "SHIFTJIS SJIS MSKANJI", "", "SJIS", "932 SJIS Shift_JIS"},
    {P::EucJp, "EUC-JP", C::Iconv, "EUC-JP", true, S::Japanese, None, P::EucJp,
     {}, "20932 51932", "EUCJP", "", "", ""},

    {P::Gbk, "GBK", C::Iconv, "GB18030", true, S::Chinese, None, P::Gbk,
     {0x4D, 0x7A}, "936 54936 51936", "GBK GB2312 GB18030 EUCCN", "", "GB2312",
     "936 GB18030 GB2312"},
    {P::Big5, "Big5", C::Iconv, "BIG5", true, S::Chinese, None, P::Big5,
     {0x4F, 0x78}, "950", "BIG5 BIG5HKSCS", "", "BIG5", "950"},

    {P::Win949, "949", C::Iconv, "CP949", true, S::Korean, None, P::Win949,
     {0x4E, 0x79}, "949 51949", "EUCKR UHC", "", "KSC", "EUC-KR UHC"},

    {P::Utf8, "UTF-8", C::Iconv, "UTF-8", true, S::Unicode, None, P::Utf8,
     {}, "65001", "UTF8", "", "", "65001 Unicode"},
};
// clang-format on
static_assert(std::size(kFacts) == kCodePageCount);

// Each page's row, by the page's number.
constexpr std::array<std::uint8_t, kCodePageCount> RowsByPage() {
    std::array<std::uint8_t, kCodePageCount> rows{};
    std::array<bool, kCodePageCount> seen{};
    for (std::size_t i = 0; i < std::size(kFacts); ++i) {
        const auto page = static_cast<std::size_t>(kFacts[i].Page);
        if (page >= rows.size() || seen[page]) throw "each page has exactly one row";
        seen[page] = true;
        rows[page] = static_cast<std::uint8_t>(i);
    }
    return rows;
}
constexpr auto kRows = RowsByPage();

template <class Column> std::optional<CodePage> PageNamedIn(Column column, std::string_view key) {
    if (key.empty()) return std::nullopt;
    for (const PageFacts &f : kFacts) {
        bool found = false;
        ForEachWord(f.*column, [&](std::string_view word) { found = found || word == key; });
        if (found) return f.Page;
    }
    return std::nullopt;
}

} // namespace

std::span<const PageFacts> AllPageFacts() {
    return kFacts;
}

const PageFacts &FactsOf(CodePage page) {
    const auto i = static_cast<std::size_t>(page);
    return kFacts[kRows[i < kRows.size() ? i : static_cast<std::size_t>(CodePage::Win1251)]];
}

std::optional<CodePage> PageOfCpgNumber(std::string_view key) {
    return PageNamedIn(&PageFacts::CpgNumbers, key);
}

std::optional<CodePage> PageOfCpgName(std::string_view key) {
    return PageNamedIn(&PageFacts::CpgNames, key);
}

std::optional<CodePage> PageOfIsoPart(std::string_view key) {
    return PageNamedIn(&PageFacts::IsoParts, key);
}

std::optional<CodePage> PageOfDriver(std::string_view key) {
    return PageNamedIn(&PageFacts::Drivers, key);
}

std::optional<CodePage> PageOfLanguageByte(std::uint8_t b) {
    if (b == 0) return std::nullopt;
    for (const PageFacts &f : kFacts)
        if (std::find(f.LanguageBytes.begin(), f.LanguageBytes.end(), b) != f.LanguageBytes.end())
            return f.Page;
    return std::nullopt;
}
