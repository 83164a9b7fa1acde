#include "text/CodePage.h"

#include "text/Cp1251.h"
#include "text/Lib1.h"

#include <gtest/gtest.h>

#include <iterator>
#include <locale.h>
#include <string>
#include <vector>
#include <wctype.h>

namespace {

constexpr CodePage kSingleBytePages[] = {
    CodePage::DosCyrillic, CodePage::Dos866,  CodePage::Dos437,  CodePage::Dos850, CodePage::Dos852,
    CodePage::Win1251,     CodePage::Win1250, CodePage::Win1252, CodePage::Koi8U,
};

// The pages that give every character one byte of its own.
constexpr CodePage kConverterPages[] = {
    CodePage::Dos866,  CodePage::Dos437,  CodePage::Dos850,  CodePage::Dos852,
    CodePage::Win1251, CodePage::Win1250, CodePage::Win1252, CodePage::Koi8U,
};

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

char32_t UnicodeCapital(char32_t c) {
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc));
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    EXPECT_TRUE(EncodeInPage(CodePage::Utf8, s, out));
    return out;
}

TEST(CodePageNames, NamesFamiliesAndPartners) {
    struct Case {
        CodePage Page;
        const char *Name;
        bool Dos;
        CodePage Partner;
        CodePage Cells;
    };
    const Case cases[] = {
        {CodePage::DosCyrillic, "1125", true, CodePage::Win1251, CodePage::Win1251},
        {CodePage::Dos866, "866", true, CodePage::Win1251, CodePage::Dos866},
        {CodePage::Dos437, "437", true, CodePage::Win1252, CodePage::Dos437},
        {CodePage::Dos850, "850", true, CodePage::Win1252, CodePage::Dos850},
        {CodePage::Dos852, "852", true, CodePage::Win1250, CodePage::Dos852},
        {CodePage::Win1251, "1251", false, CodePage::Win1251, CodePage::Win1251},
        {CodePage::Win1250, "1250", false, CodePage::Win1250, CodePage::Win1250},
        {CodePage::Win1252, "1252", false, CodePage::Win1252, CodePage::Win1252},
        {CodePage::Koi8U, "KOI8-U", false, CodePage::Koi8U, CodePage::Koi8U},
        {CodePage::Utf8, "UTF-8", false, CodePage::Utf8, CodePage::Utf8},
        {CodePage::Dos855, "855", true, CodePage::Win1251, CodePage::Dos855},
        {CodePage::Koi8R, "KOI8-R", false, CodePage::Koi8R, CodePage::Koi8R},
        {CodePage::Iso8859_5, "ISO-8859-5", false, CodePage::Iso8859_5, CodePage::Iso8859_5},
        {CodePage::Dos860, "860", true, CodePage::Win1252, CodePage::Dos860},
        {CodePage::Dos861, "861", true, CodePage::Win1252, CodePage::Dos861},
        {CodePage::Dos863, "863", true, CodePage::Win1252, CodePage::Dos863},
        {CodePage::Dos865, "865", true, CodePage::Win1252, CodePage::Dos865},
        {CodePage::Iso8859_1, "ISO-8859-1", false, CodePage::Iso8859_1, CodePage::Iso8859_1},
        {CodePage::Iso8859_15, "ISO-8859-15", false, CodePage::Iso8859_15, CodePage::Iso8859_15},
        {CodePage::Mazovia, "Mazovia", true, CodePage::Win1250, CodePage::Mazovia},
        {CodePage::Kamenicky, "Kamenick\u00FD", true, CodePage::Win1250, CodePage::Kamenicky},
        {CodePage::Iso8859_2, "ISO-8859-2", false, CodePage::Iso8859_2, CodePage::Iso8859_2},
        {CodePage::Dos775, "775", true, CodePage::Win1257, CodePage::Dos775},
        {CodePage::Win1257, "1257", false, CodePage::Win1257, CodePage::Win1257},
        {CodePage::Dos737, "737", true, CodePage::Win1253, CodePage::Dos737},
        {CodePage::Dos869, "869", true, CodePage::Win1253, CodePage::Dos869},
        {CodePage::Win1253, "1253", false, CodePage::Win1253, CodePage::Win1253},
        {CodePage::Iso8859_7, "ISO-8859-7", false, CodePage::Iso8859_7, CodePage::Iso8859_7},
        {CodePage::Dos857, "857", true, CodePage::Win1254, CodePage::Dos857},
        {CodePage::Win1254, "1254", false, CodePage::Win1254, CodePage::Win1254},
        {CodePage::Dos862, "862", true, CodePage::Win1255, CodePage::Dos862},
        {CodePage::Win1255, "1255", false, CodePage::Win1255, CodePage::Win1255},
        {CodePage::Dos864, "864", true, CodePage::Win1256, CodePage::Dos864},
        {CodePage::Win1256, "1256", false, CodePage::Win1256, CodePage::Win1256},
        {CodePage::Win874, "874", false, CodePage::Win874, CodePage::Win874},
        {CodePage::Win1258, "1258", false, CodePage::Win1258, CodePage::Win1258},
        {CodePage::ShiftJis, "Shift-JIS", false, CodePage::ShiftJis, CodePage::Utf8},
        {CodePage::EucJp, "EUC-JP", false, CodePage::EucJp, CodePage::Utf8},
        {CodePage::Gbk, "GBK", false, CodePage::Gbk, CodePage::Utf8},
        {CodePage::Big5, "Big5", false, CodePage::Big5, CodePage::Utf8},
        {CodePage::Win949, "949", false, CodePage::Win949, CodePage::Utf8},
    };
    static_assert(std::size(cases) == kCodePageCount);
    for (const Case &c : cases) {
        EXPECT_STREQ(CodePageName(c.Page), c.Name);
        EXPECT_EQ(IsDosPage(c.Page), c.Dos) << c.Name;
        EXPECT_EQ(WindowsPartner(c.Page), c.Partner) << c.Name;
        EXPECT_EQ(CellPage(c.Page), c.Cells) << c.Name;
    }
}

TEST(CodePageTable, KnownCharactersOfEachPage) {
    struct Case {
        CodePage Page;
        int Byte;
        char16_t Char;
    };
    const Case cases[] = {
        {CodePage::Dos866, 0x80, u'А'},
        {CodePage::Dos866, 0xEF, u'я'},
        {CodePage::Dos866, 0xF2, u'Є'},
        {CodePage::Dos866, 0xF5, u'ї'},
        {CodePage::Dos866, 0xFC, u'№'},
        {CodePage::Dos866, 0xB0, u'░'},
        // The reader's own DOS Cyrillic: Ukrainian letters where 1125 has them,
        // box drawing as the plain lines Windows-1251 can show.
        {CodePage::DosCyrillic, 0xAF, u'п'},
        {CodePage::DosCyrillic, 0xF5, u'є'},
        {CodePage::DosCyrillic, 0xF3, u'ґ'},
        {CodePage::DosCyrillic, 0xF9, u'ї'},
        {CodePage::DosCyrillic, 0xB3, u'|'},
        {CodePage::DosCyrillic, 0xC4, u'—'},
        {CodePage::Dos437, 0x82, u'é'},
        {CodePage::Dos437, 0x9B, u'¢'},
        {CodePage::Dos437, 0xE1, u'ß'},
        {CodePage::Dos437, 0xE4, u'Σ'},
        {CodePage::Dos437, 0xC9, u'╔'},
        {CodePage::Dos850, 0x8A, u'è'},
        {CodePage::Dos850, 0x9D, u'Ø'},
        {CodePage::Dos850, 0xB5, u'Á'},
        {CodePage::Dos850, 0xD5, u'ı'},
        {CodePage::Dos852, 0xA5, u'ą'},
        {CodePage::Dos852, 0xA4, u'Ą'},
        {CodePage::Dos852, 0x86, u'ć'},
        {CodePage::Dos852, 0x9F, u'č'},
        {CodePage::Dos852, 0xE5, u'ň'},
        {CodePage::Win1251, 0xC0, u'А'},
        {CodePage::Win1251, 0xFF, u'я'},
        {CodePage::Win1251, 0xB2, u'І'},
        {CodePage::Win1251, 0x88, u'€'},
        {CodePage::Win1251, 0xB9, u'№'},
        {CodePage::Win1250, 0xB9, u'ą'},
        {CodePage::Win1250, 0xA5, u'Ą'},
        {CodePage::Win1250, 0x8A, u'Š'},
        {CodePage::Win1250, 0xE8, u'č'},
        {CodePage::Win1250, 0xF8, u'ř'},
        {CodePage::Win1252, 0xE8, u'è'},
        {CodePage::Win1252, 0x80, u'€'},
        {CodePage::Win1252, 0x9F, u'Ÿ'},
        {CodePage::Win1252, 0xDF, u'ß'},
        {CodePage::Koi8U, 0xA4, u'є'},
        {CodePage::Koi8U, 0xB4, u'Є'},
        {CodePage::Koi8U, 0xA6, u'і'},
        {CodePage::Koi8U, 0xAD, u'ґ'},
        {CodePage::Koi8U, 0xC0, u'ю'},
        {CodePage::Koi8U, 0xFF, u'Ъ'},
    };
    for (const Case &c : cases)
        EXPECT_EQ(static_cast<int>(PageTable(c.Page)[c.Byte]), static_cast<int>(c.Char))
            << CodePageName(c.Page) << " byte " << c.Byte;
}

TEST(CodePageTable, AsciiIsAsciiAndUndefinedBytesReadAsTheirNumber) {
    for (CodePage page : kSingleBytePages)
        for (int b = 0; b < 0x80; ++b)
            EXPECT_EQ(static_cast<int>(PageTable(page)[b]), b) << CodePageName(page);
    const std::pair<CodePage, std::vector<int>> undefined[] = {
        {CodePage::Win1251, {0x98}},
        {CodePage::Win1250, {0x81, 0x83, 0x88, 0x90, 0x98}},
        {CodePage::Win1252, {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
    };
    for (const auto &[page, bytes] : undefined)
        for (int b : bytes)
            EXPECT_EQ(static_cast<int>(PageTable(page)[b]), b) << CodePageName(page);
}

// The converter's Windows-1251 and the reader's own table are separate
// sources; the painter uses one and the search the other.
TEST(CodePageTable, Windows1251AgreesWithTheReadersTable) {
    EXPECT_EQ(PageTable(CodePage::Win1251), Cp1251ToUnicodeTable());
    EXPECT_EQ(PageTable(CodePage::Utf8), Cp1251ToUnicodeTable());
}

TEST(CodePageTable, DosCyrillicReadsAsItsCellsInWindows1251) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::u16string direct, viaCells;
    AppendPageText(CodePage::DosCyrillic, all, direct);
    AppendPageText(CellPage(CodePage::DosCyrillic), OemToWin(all), viaCells);
    EXPECT_EQ(direct, viaCells);
}

TEST(CodePageEncode, EveryByteComesBackFromItsCharacter) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (CodePage page : kConverterPages) {
        std::u16string text;
        AppendPageText(page, all, text);
        std::string back;
        ASSERT_TRUE(EncodeInPage(page, text, back)) << CodePageName(page);
        EXPECT_EQ(back, all) << CodePageName(page);
    }
    // In the DOS Cyrillic page the box bytes turned into lines, and those the
    // conversion leaves to read as the Windows letter of their number, share
    // their character with another byte; any of them will do if it reads the same.
    const auto &dos = PageTable(CodePage::DosCyrillic);
    for (int b = 0; b < 256; ++b) {
        std::string back;
        ASSERT_TRUE(EncodeInPage(CodePage::DosCyrillic, std::u16string(1, dos[b]), back)) << b;
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(dos[static_cast<unsigned char>(back[0])], dos[b]) << b;
        if (b < 0x80) {
            EXPECT_EQ(back[0], static_cast<char>(b));
        }
    }
}

TEST(CodePageEncode, WordsBecomeThePagesBytes) {
    struct Case {
        CodePage Page;
        std::u16string Text;
        std::string Bytes;
    };
    const Case cases[] = {
        {CodePage::Win1252, u"Café", Bytes({'C', 'a', 'f', 0xE9})},
        {CodePage::Dos437, u"Café", Bytes({'C', 'a', 'f', 0x82})},
        {CodePage::Dos866, u"Київ", Bytes({0x8A, 0xA8, 0xF5, 0xA2})},
        {CodePage::DosCyrillic, u"Київ", Bytes({0x8A, 0xA8, 0xF9, 0xA2})},
        // The DOS letters, not the box bytes that read as the same Windows letters.
        {CodePage::DosCyrillic, u"Ірина ЖЯ ы ё №",
         Bytes({0xF6, 0xE0, 0xA8, 0xAD, 0xA0, ' ', 0x86, 0x9F, ' ', 0xEB, ' ', 0xF1, ' ', 0xFC})},
        {CodePage::Win1251, u"Київ", Bytes({0xCA, 0xE8, 0xBF, 0xE2})},
        {CodePage::Koi8U, u"Київ", Bytes({0xEB, 0xC9, 0xA7, 0xD7})},
        {CodePage::Dos852, u"Łódź", Bytes({0x9D, 0xA2, 'd', 0xAB})},
        {CodePage::Win1250, u"Łódź", Bytes({0xA3, 0xF3, 'd', 0x9F})},
        {CodePage::Win1250, u"", ""},
    };
    for (const Case &c : cases) {
        std::string out = "stale";
        ASSERT_TRUE(EncodeInPage(c.Page, c.Text, out)) << CodePageName(c.Page);
        EXPECT_EQ(out, c.Bytes) << CodePageName(c.Page);
    }
}

TEST(CodePageEncode, CharactersAPageLacksAreRefused) {
    const std::pair<CodePage, std::u16string> cases[] = {
        {CodePage::Dos437, u"abcя"},   {CodePage::Dos866, u"é"},
        {CodePage::Dos850, u"ą"},      {CodePage::Dos852, u"€"},
        {CodePage::Win1251, u"ą"},     {CodePage::Win1250, u"è"},
        {CodePage::Win1252, u"Ł"},     {CodePage::Koi8U, u"ў"},
        {CodePage::DosCyrillic, u"€"}, {CodePage::Win1252, u"a\U0001F4C4"},
        {CodePage::Dos866, u"\xFFFD"},
    };
    for (const auto &[page, text] : cases) {
        std::string out;
        EXPECT_FALSE(EncodeInPage(page, text, out)) << CodePageName(page);
    }
}

TEST(CodePageEncode, Utf8CombinesSurrogatesAndRefusesLoneOnes) {
    const std::pair<std::u16string, std::string> good[] = {
        {u"", ""},
        {u"a", "a"},
        {u"é", "\xc3\xa9"},
        {u"€", "\xe2\x82\xac"},
        {u"\xFFFF", "\xef\xbf\xbf"},
        {u"\U0001F4C4", "\xf0\x9f\x93\x84"},
        {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        {u"Я\U00010000z", "\xd0\xaf\xf0\x90\x80\x80z"},
    };
    for (const auto &[text, bytes] : good) {
        std::string out = "stale";
        ASSERT_TRUE(EncodeInPage(CodePage::Utf8, text, out)) << bytes;
        EXPECT_EQ(out, bytes);
        std::u16string back;
        AppendPageText(CodePage::Utf8, out, back);
        EXPECT_EQ(back, text) << bytes;
    }
    const std::u16string bad[] = {
        std::u16string(1, char16_t(0xD83D)),                // high at the end
        std::u16string{char16_t(0xD83D), u'a'},             // high before a letter
        std::u16string{u'a', char16_t(0xDCC4)},             // low alone
        std::u16string{char16_t(0xDCC4), char16_t(0xD83D)}, // the pair backwards
        std::u16string{char16_t(0xD83D), char16_t(0xD83D)}, // two highs
        std::u16string{char16_t(0xDCC4), char16_t(0xDCC4)}, // two lows
    };
    for (const auto &text : bad) {
        std::string out;
        EXPECT_FALSE(EncodeInPage(CodePage::Utf8, text, out)) << text.size();
    }
}

TEST(CodePageDecode, Utf8MalformedBytesReadOneReplacementEach) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"\xd0\xaf", u"Я"},
        {"a\xe2\x82\xac"
         "b",
         u"a€b"},
        {"\xf0\x9f\x93\x84", u"\U0001F4C4"},
        {"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
        {"\xc0\x80", u"\xFFFD\xFFFD"},                     // overlong NUL
        {"\xc1\xbf", u"\xFFFD\xFFFD"},                     // overlong DEL
        {"\xe0\x80\xaf", u"\xFFFD\xFFFD\xFFFD"},           // overlong slash
        {"\xf0\x8f\xbf\xbf", u"\xFFFD\xFFFD\xFFFD\xFFFD"}, // overlong U+FFFF
        {"\xed\xa0\x80", u"\xFFFD\xFFFD\xFFFD"},           // a surrogate
        {"\xf4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"}, // past U+10FFFF
        {"\xf8\x88\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"\xd0", u"\xFFFD"},           // cut short
        {"\xe2\x82", u"\xFFFD\xFFFD"}, // cut short
        {"\xd0"
         "A",
         u"\xFFFD"
         "A"},                         // no continuation
        {"\x80\xbf", u"\xFFFD\xFFFD"}, // continuations alone
        {"\xd0\xaf\xff\xd0\xaf", u"Я\xFFFDЯ"},
        {"\xef\xbf\xbd", u"\xFFFD"}, // the replacement itself
    };
    for (const auto &[bytes, text] : cases) {
        std::u16string out = u"<";
        AppendPageText(CodePage::Utf8, bytes, out);
        EXPECT_EQ(out, u"<" + text) << bytes;
    }
}

TEST(CodePageDecode, SingleBytePagesAppendTheirCharacters) {
    std::u16string out = u"<";
    AppendPageText(CodePage::Dos866, Bytes({0x8A, 0xA8, 0xF5, 0xA2}), out);
    AppendPageText(CodePage::Win1252, Bytes({' ', 0xE8, 0x80}), out);
    AppendPageText(CodePage::Koi8U, Bytes({0xA4}), out);
    EXPECT_EQ(out, u"<Київ è€є");
}

TEST(CodePageUpper, LettersOfEachPageGetTheirCapitals) {
    struct Case {
        CodePage Page;
        int Small, Capital;
    };
    const Case cases[] = {
        {CodePage::Win1252, 0xE9, 0xC9}, // é É
        {CodePage::Win1252, 0xFF, 0x9F}, // ÿ Ÿ
        {CodePage::Win1252, 0x9A, 0x8A}, // š Š
        {CodePage::Win1252, 0xDF, 0xDF}, // ß has no capital of its own
        {CodePage::Win1252, 0xB5, 0xB5}, // µ: its capital is Greek
        {CodePage::Dos866, 0xEF, 0x9F},  // я Я
        {CodePage::Dos866, 0xA0, 0x80},  // а А
        {CodePage::Dos866, 0xF5, 0xF4},  // ї Ї
        {CodePage::Dos866, 0xF7, 0xF6},  // ў Ў
        {CodePage::Dos852, 0xA5, 0xA4},  // ą Ą
        {CodePage::Dos852, 0x9F, 0xAC},  // č Č
        {CodePage::Dos852, 0x88, 0x9D},  // ł Ł
        {CodePage::Dos437, 0x82, 0x90},  // é É
        {CodePage::Dos437, 0x87, 0x80},  // ç Ç
        {CodePage::Dos437, 0xE5, 0xE4},  // σ Σ
        {CodePage::Dos437, 0xA0, 0xA0},  // á: no Á in the page
        {CodePage::Dos850, 0xA0, 0xB5},  // á Á
        {CodePage::Dos850, 0x8A, 0xD4},  // è È
        {CodePage::Dos850, 0x98, 0x98},  // ÿ: no Ÿ in the page
        {CodePage::Win1250, 0xB9, 0xA5}, // ą Ą
        {CodePage::Win1250, 0xF8, 0xD8}, // ř Ř
        {CodePage::Koi8U, 0xA4, 0xB4},   // є Є
        {CodePage::Koi8U, 0xAD, 0xBD},   // ґ Ґ
        {CodePage::Koi8U, 0xC1, 0xE1},   // а А
        {CodePage::Win1251, 0xFF, 0xDF}, // я Я
        {CodePage::Win1251, 0xB4, 0xA5}, // ґ Ґ
    };
    for (const Case &c : cases)
        EXPECT_EQ(PageUpper(c.Page)[c.Small], c.Capital)
            << CodePageName(c.Page) << " byte " << c.Small;
    for (CodePage page : kSingleBytePages)
        for (int b = 0; b < 0x80; ++b)
            EXPECT_EQ(PageUpper(page)[b], b >= 'a' && b <= 'z' ? b - 0x20 : b)
                << CodePageName(page) << " byte " << b;
}

// Whatever a page's capitals, each must read as the Unicode capital of its
// letter, and a capital is its own capital.
TEST(CodePageUpper, CapitalsReadAsTheUnicodeCapitals) {
    for (CodePage page : kConverterPages) {
        const auto &chars = PageTable(page);
        const auto &up = PageUpper(page);
        for (int b = 0; b < 256; ++b) {
            EXPECT_EQ(up[up[b]], up[b]) << CodePageName(page) << " byte " << b;
            if (up[b] != b) {
                EXPECT_EQ(UnicodeCapital(chars[b]), chars[up[b]])
                    << CodePageName(page) << " byte " << b;
            }
        }
    }
}

TEST(CodePageUpper, WindowsCyrillicMatchesTheSearchsCapitals) {
    EXPECT_EQ(PageUpper(CodePage::Win1251), UpperWinTable());
    EXPECT_EQ(PageUpper(CodePage::DosCyrillic), UpperWinTable());
    const auto &utf8 = PageUpper(CodePage::Utf8);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(utf8[b], b);
}

TEST(CodePageUpperUtf8, CapitalsOfEveryScript) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a-z `{@[ 09", "A-Z `{@[ 09"},
        {"київ, ґанок, їжак", "КИЇВ, ҐАНОК, ЇЖАК"},
        {"съешь ещё", "СЪЕШЬ ЕЩЁ"},
        {"café crème", "CAFÉ CRÈME"},
        {"żółć łódź", "ŻÓŁĆ ŁÓDŹ"},
        {"αβγ ωσς", "ΑΒΓ ΩΣΣ"},
        {"straße", "STRAßE"},         // ß has no single capital
        {"\u01C6", "\u01C4"},         // dž DŽ, not the title case Dž
        {"\u0131", "I"},              // dotless ı, two bytes to one
        {"\u0250", "\u2C6F"},         // ɐ Ɐ, two bytes to three
        {"\U00010428", "\U00010400"}, // Deseret, beyond the BMP
        {"\U0001F4C4", "\U0001F4C4"},
    };
    for (const auto &[text, upper] : cases) {
        std::string out = "stale";
        UpperUtf8(text, out);
        EXPECT_EQ(out, upper) << text;
    }
}

TEST(CodePageUpperUtf8, MalformedBytesStayAsTheyAre) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\xff"
         "b",
         "A\xff"
         "B"},
        {"\xc0\x80x", "\xc0\x80X"},
        {"\xed\xa0\x80z", "\xed\xa0\x80Z"},
        {"\xf4\x90\x80\x80я", "\xf4\x90\x80\x80Я"},
        {"я\xd1", "Я\xd1"},
        {"\xd1я", "\xd1Я"},
        {"\x80\xbf\xe2\x82", "\x80\xbf\xe2\x82"},
    };
    for (const auto &[text, upper] : cases) {
        std::string out;
        UpperUtf8(text, out);
        EXPECT_EQ(out, upper) << text;
    }
}

TEST(CodePageUpperUtf8, TextThatGrowsIsWrittenWhole) {
    std::string text, upper;
    for (int i = 0; i < 1000; ++i) {
        text += "\u0250";
        upper += "\u2C6F";
    }
    std::string out;
    UpperUtf8(text, out);
    EXPECT_EQ(out, upper);
}

// A search in a UTF-8 table and in a single-byte one must agree on what a
// letter's capital is.
TEST(CodePageUpperUtf8, AgreesWithEachPagesCapitals) {
    for (CodePage page : kConverterPages) {
        const auto &chars = PageTable(page);
        const auto &up = PageUpper(page);
        for (int b = 0x80; b < 256; ++b) {
            if (up[b] == b) continue;
            std::string upper;
            UpperUtf8(ToUtf8(std::u16string(1, chars[b])), upper);
            EXPECT_EQ(upper, ToUtf8(std::u16string(1, chars[up[b]])))
                << CodePageName(page) << " byte " << b;
        }
    }
}

} // namespace

namespace {

// The single-byte pages after the first ten: a few letters each that a
// reader of the language would check, the case that folds them for the
// search, and the pages whose converters combine letters with marks.
TEST(OtherScriptPages, KnownLettersAndTheirCapitals) {
    struct Case {
        CodePage page;
        int byte;
        char16_t ch;
        int capital; // the byte of its capital in the page, or -1: none there
    } cases[] = {
        {CodePage::Dos855, 0xA0, u'\u0430', 0xA1},    // а
        {CodePage::Koi8R, 0xC1, u'\u0430', 0xE1},     // а
        {CodePage::Koi8R, 0xA3, u'\u0451', 0xB3},     // ё
        {CodePage::Iso8859_5, 0xD0, u'\u0430', 0xB0}, // а
        {CodePage::Dos860, 0x84, u'\u00E3', 0x8E},    // ã
        {CodePage::Dos861, 0x8C, u'\u00F0', 0x8B},    // ð
        {CodePage::Dos863, 0x87, u'\u00E7', 0x80},    // ç
        {CodePage::Dos865, 0x9B, u'\u00F8', 0x9D},    // ø
        {CodePage::Iso8859_15, 0xA4, u'\u20AC', -1},  // €
        {CodePage::Iso8859_2, 0xB1, u'\u0105', 0xA1}, // ą
        {CodePage::Mazovia, 0x86, u'\u0105', 0x8F},   // ą
        {CodePage::Mazovia, 0x92, u'\u0142', 0x9C},   // ł
        {CodePage::Mazovia, 0x9E, u'\u015B', 0x98},   // ś
        {CodePage::Mazovia, 0xA7, u'\u017C', 0xA1},   // ż
        {CodePage::Mazovia, 0x8D, u'\u0107', 0x95},   // ć
        {CodePage::Mazovia, 0xC4, u'\u2500', -1},     // ─ as in 437
        {CodePage::Kamenicky, 0x87, u'\u010D', 0x80}, // č
        {CodePage::Kamenicky, 0xA9, u'\u0159', 0x9E}, // ř
        {CodePage::Kamenicky, 0x96, u'\u016F', 0xA6}, // ů
        {CodePage::Kamenicky, 0x91, u'\u017E', 0x92}, // ž
        {CodePage::Kamenicky, 0xCD, u'\u2550', -1},   // ═ as in 437
        {CodePage::Dos775, 0xD0, u'\u0105', 0xB5},    // ą
        {CodePage::Win1257, 0xE0, u'\u0105', 0xC0},   // ą
        {CodePage::Dos737, 0x98, u'\u03B1', 0x80},    // α
        {CodePage::Dos869, 0xD6, u'\u03B1', 0xA4},    // α
        {CodePage::Win1253, 0xE1, u'\u03B1', 0xC1},   // α
        {CodePage::Win1253, 0xF2, u'\u03C2', 0xD3},   // ς, final sigma: Σ
        {CodePage::Iso8859_7, 0xE1, u'\u03B1', 0xC1}, // α
        {CodePage::Dos857, 0x8D, u'\u0131', 'I'},     // ı, whose capital is ASCII's I
        {CodePage::Win1254, 0xF0, u'\u011F', 0xD0},   // ğ
        {CodePage::Dos862, 0x80, u'\u05D0', -1},      // א
        {CodePage::Win1255, 0xE0, u'\u05D0', -1},     // א
        {CodePage::Win1255, 0xF0, u'\u05E0', -1},     // נ, held back by the converter
        {CodePage::Dos864, 0xC1, u'\uFE80', -1},      // ء
        {CodePage::Win1256, 0xC7, u'\u0627', -1},     // ا
        {CodePage::Win874, 0xA1, u'\u0E01', -1},      // ก
        {CodePage::Win1258, 0xE2, u'\u00E2', 0xC2},   // â, held back by the converter
        {CodePage::Win1258, 0xE3, u'\u0103', 0xC3},   // ă
        {CodePage::Win1258, 0xEC, u'\u0301', -1},     // the acute as a mark
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(CodePageName(c.page)) + " " + std::to_string(c.byte));
        EXPECT_EQ(PageTable(c.page)[c.byte], c.ch);
        EXPECT_EQ(PageUpper(c.page)[c.byte], c.capital < 0 ? c.byte : c.capital);
    }
}

TEST(OtherScriptPages, ThePolishAndCzechPagesAre437ButForTheirLetters) {
    const auto &cp437 = PageTable(CodePage::Dos437);
    struct Case {
        CodePage page;
        std::u16string letters; // where they differ from 437, in byte order
    } cases[] = {
        {CodePage::Mazovia, u"ąćĄĘęłĆŚŁśŹŻÓńŃźż"},
        {CodePage::Kamenicky, u"ČďĎŤčěĚĹÍľĺÁžŽÓůÚýŠĽÝŘťňŇŮÔšřŕŔ§"},
    };
    for (const Case &c : cases) {
        std::u16string differ;
        for (int b = 0; b < 256; ++b)
            if (PageTable(c.page)[b] != cp437[b]) differ += PageTable(c.page)[b];
        EXPECT_EQ(differ, c.letters) << CodePageName(c.page);
        // Each letter written back to its own byte.
        std::string bytes;
        ASSERT_TRUE(EncodeInPage(c.page, c.letters, bytes));
        std::u16string again;
        AppendPageText(c.page, bytes, again);
        EXPECT_EQ(again, c.letters);
    }
}

TEST(OtherScriptPages, LettersTheVietnameseAndHebrewPagesWriteWithAMark) {
    struct Case {
        CodePage page;
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {CodePage::Win1258, u"\u1EBF", "\xEA\xEC"},       // ế: ê and the acute
        {CodePage::Win1258, u"Vi\u1EC7t", "Vi\xEA\xF2t"}, // ệ: ê and the dot below
        {CodePage::Win1258, u"\u00E2", "\xE2"},           // â has a byte of its own
        {CodePage::Win1255, u"\uFB2A", "\xF9\xD1"},       // שׁ: shin and its dot
    };
    for (const Case &c : cases) {
        std::string bytes;
        EXPECT_TRUE(EncodeInPage(c.page, c.text, bytes)) << CodePageName(c.page);
        EXPECT_EQ(bytes, c.bytes) << CodePageName(c.page);
    }
    std::string bytes;
    EXPECT_FALSE(EncodeInPage(CodePage::Win1258, u"\u0416", bytes)) << "Ж is no Vietnamese";
}

} // namespace
