// The East Asian pages read as UTF-8: whole characters, and every broken one
// as U+FFFD, never as another letter.
#include "text/CodePage.h"
#include "text/MultiByte.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <string>
#include <vector>

namespace {

std::string Decoded(CodePage page, const std::string &bytes) {
    const MultiByteDecoder *decoder = DecoderOf(page);
    EXPECT_NE(decoder, nullptr) << CodePageName(page);
    std::string out;
    if (decoder) decoder->Append(bytes, out);
    return out;
}

TEST(MultiBytePages, KnownCharactersReadAsTheirLetters) {
    struct Case {
        CodePage page;
        const char *bytes;
        const char *utf8;
    } cases[] = {
        {CodePage::ShiftJis, "\x93\x8C\x8B\x9E", "東京"},
        {CodePage::ShiftJis, "\xB6\xC0\xB6\xC5", "ｶﾀｶﾅ"}, // half-width, one byte each
        {CodePage::ShiftJis, "\x87\x40", "①"},            // the Windows page's extension
        {CodePage::EucJp, "\xC5\xEC\xB5\xFE", "東京"},
        {CodePage::EucJp, "\x8E\xB6", "ｶ"},
        {CodePage::EucJp, "\x8F\xB0\xA1", "丂"}, // three bytes
        {CodePage::Gbk, "\xB1\xB1\xBE\xA9", "北京"},
        {CodePage::Gbk, "\x81\x40", "丂"},                 // GBK beyond GB2312
        {CodePage::Gbk, "\x81\x30\x84\x36", "¥"},          // four bytes, in the BMP
        {CodePage::Gbk, "\x90\x30\x81\x30", "\U00010000"}, // four bytes, past it
        {CodePage::Gbk, "\x95\x32\x82\x36", "\U00020000"},
        {CodePage::Big5, "\xA5\x78\xA5\x5F", "台北"},
        {CodePage::Win949, "\xBC\xAD\xBF\xEF", "서울"},
        {CodePage::Win949, "\x8C\x63", "똠"}, // the Unified Hangul Code's addition
        {CodePage::Gbk, "abc 123", "abc 123"},
        {CodePage::ShiftJis, "NAME\x93\x8C plain ASCII runs on", "NAME東 plain ASCII runs on"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Decoded(c.page, c.bytes), c.utf8) << CodePageName(c.page) << " " << c.utf8;
}

// The bytes as the C library's converter reads them into UTF-8, when it
// reads them all; false otherwise.
bool ConverterReads(const char *name, const std::string &bytes, std::string &utf8) {
    const iconv_t cd = iconv_open("UTF-8", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = bytes;
    std::string out(4 * bytes.size() + 16, '\0');
    char *inPtr = in.data();
    std::size_t inLeft = in.size();
    char *outPtr = out.data();
    std::size_t outLeft = out.size();
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                    inLeft == 0 &&
                    iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    utf8.assign(out.data(), static_cast<std::size_t>(outPtr - out.data()));
    return ok;
}

std::size_t CharacterCount(const std::string &utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(MultiBytePages, EveryTwoByteCharacterReadsAsTheConverterReadsIt) {
    struct Page {
        CodePage page;
        const char *converter;
    } pages[] = {{CodePage::ShiftJis, "CP932"},
                 {CodePage::EucJp, "EUC-JP"},
                 {CodePage::Gbk, "GB18030"},
                 {CodePage::Big5, "BIG5"},
                 {CodePage::Win949, "CP949"}};
    for (const Page &pg : pages) {
        // Every pair alone, then all the whole ones in one text with runs of
        // ASCII of every length between them, as a table's fields hold them.
        std::string text, expected, utf8;
        int whole = 0;
        for (int lead = 0x80; lead < 0x100; ++lead)
            for (int trail = 0; trail < 0x100; ++trail) {
                const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
                if (!ConverterReads(pg.converter, pair, utf8) || CharacterCount(utf8) != 1)
                    continue;
                EXPECT_EQ(Decoded(pg.page, pair), utf8)
                    << CodePageName(pg.page) << " " << std::hex << lead << " " << trail;
                const std::string ascii = std::string("abc de 12345 fghij").substr(0, whole % 19);
                text += pair + ascii;
                expected += utf8 + ascii;
                ++whole;
            }
        EXPECT_GT(whole, 5000) << CodePageName(pg.page);
        EXPECT_EQ(Decoded(pg.page, text), expected) << CodePageName(pg.page);
    }
}

TEST(MultiBytePages, BrokenCharactersReadAsReplacements) {
    const std::string bad = "\xEF\xBF\xBD";
    struct Case {
        const char *what;
        CodePage page;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"a character cut at the end", CodePage::Gbk, "ab\xB1", "ab" + bad},
        {"cut in Shift-JIS", CodePage::ShiftJis, "\x93\x8C\x8B", "東" + bad},
        {"cut in Big5", CodePage::Big5, "\xA5\x78\xA5", "台" + bad},
        {"cut in 949", CodePage::Win949, "\xBC", bad},
        {"EUC-JP's three bytes cut", CodePage::EucJp, "\x8F\xB0", bad},
        {"four bytes cut after three", CodePage::Gbk, "\x81\x30\x84", bad + "0" + bad},
        {"four bytes cut after two", CodePage::Gbk, "\x81\x30", bad + "0"},
        {"an ASCII second byte reads as itself", CodePage::ShiftJis, "\x81 x", bad + " x"},
        {"a byte no character starts", CodePage::Gbk,
         "\xFF"
         "a",
         bad + "a"},
        {"Big5 has no 0xFF", CodePage::Big5, "\xFF", bad},
        {"four bytes past U+10FFFF", CodePage::Gbk, "\xE3\x32\x9A\x36", bad + "2" + bad + "6"},
        {"a NUL stays", CodePage::Gbk, std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Decoded(c.page, c.bytes), c.utf8) << c.what;
}

TEST(MultiBytePages, DecodedTextStaysWithinItsRoom) {
    // The worst case of every page: bytes that each become three.
    for (const CodePage page :
         {CodePage::ShiftJis, CodePage::EucJp, CodePage::Gbk, CodePage::Big5, CodePage::Win949}) {
        std::string bytes;
        for (int b = 0x80; b < 0x100; ++b) {
            bytes += static_cast<char>(b);
            bytes += static_cast<char>(b);
        }
        for (int b = 0xA1; b < 0xE0; ++b)
            bytes += static_cast<char>(b);
        std::string out(DecodedRoom(bytes.size()) + 8, '\x55');
        const std::size_t n = DecoderOf(page)->Decode(bytes, out.data());
        EXPECT_LE(n, DecodedRoom(bytes.size())) << CodePageName(page);
        EXPECT_EQ(out.substr(DecodedRoom(bytes.size())), std::string(8, '\x55'));
        // Whatever the bytes, the text is well-formed UTF-8.
        std::u16string text;
        AppendPageText(CodePage::Utf8, out.substr(0, n), text);
        std::string again;
        EXPECT_TRUE(EncodeInPage(CodePage::Utf8, text, again));
        EXPECT_EQ(again, out.substr(0, n)) << CodePageName(page);
    }
}

TEST(MultiBytePages, CellsHoldUtf8AndTheTextGoesBackIntoThePage) {
    for (const CodePage page :
         {CodePage::ShiftJis, CodePage::EucJp, CodePage::Gbk, CodePage::Big5, CodePage::Win949}) {
        EXPECT_TRUE(IsMultiBytePage(page));
        EXPECT_TRUE(DecodedToUtf8(page));
        EXPECT_EQ(CellPage(page), CodePage::Utf8);
    }
    for (const CodePage page : {CodePage::Utf8, CodePage::Win1253, CodePage::DosCyrillic})
        EXPECT_EQ(DecoderOf(page), nullptr);
    std::string bytes;
    ASSERT_TRUE(EncodeInPage(CodePage::Gbk, u"北京", bytes));
    EXPECT_EQ(bytes, "\xB1\xB1\xBE\xA9");
    std::u16string text;
    AppendPageText(CodePage::Gbk, bytes + "\xB1", text);
    EXPECT_EQ(text, u"北京\uFFFD");
    EXPECT_FALSE(EncodeInPage(CodePage::Big5, u"Ж\u0A00", bytes));
}

} // namespace
