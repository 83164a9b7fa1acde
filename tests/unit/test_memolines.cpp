#include "text/Lib1.h"
#include "text/MemoLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

namespace {

// The fold on the widest instructions the processor has, and on any processor.
std::string Folded(const std::string &in, bool oem, bool portable) {
    std::string out(in.size(), '\0');
    out.resize(portable ? FoldMemoLinesToPortable(in, out.data(), oem)
                        : FoldMemoLinesTo(in, out.data(), oem));
    return out;
}

TEST(FoldMemoLines, LineBreaksBecomeOneMarkAndTabsABlank) {
    // \266 is the byte 0xB6, the mark.
    const std::string x63(63, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a\r\nb", "a\266b"},
        {"a\rb", "a\266b"},
        {"a\nb", "a\266b"},
        {"a\n\rb", "a\266\266b"},
        {"a\r\r\nb", "a\266\266b"},
        {"a\r\n\nb", "a\266\266b"},
        {"a\r\n\r\nb", "a\266\266b"},
        {"\r\n", "\266"},
        {"\r", "\266"},
        {"\n", "\266"},
        {"end\r", "end\266"},
        {"a\tb\t\t", "a b  "},
        {"\tone\r\ntwo\rthree\nfour\n\r\tfive\r", " one\266two\266three\266four\266\266 five\266"},
        // Bytes that only look like breaks in other code pages stay.
        {"\x8D\x0A\xB6\x0B\x0C", "\x8D\266\266\x0B\x0C"},
        {std::string("a\0\r\nb", 5), std::string("a\0\266b", 4)},
        // A CR LF split across the 64-byte steps of the wide fold, and one ending a step.
        {x63 + "\r\ny", x63 + "\266y"},
        {x63 + "\r" + x63 + "\r\n", x63 + "\266" + x63 + "\266"},
        {x63 + "\r\r\n", x63 + "\266\266"},
    };
    for (const auto &[in, out] : cases) {
        for (const bool portable : {false, true}) {
            EXPECT_EQ(Folded(in, false, portable), out) << '"' << in << "\" portable " << portable;
            // Converted on the way as converted before: no OEM byte becomes a break.
            EXPECT_EQ(Folded(in, true, portable), Folded(OemToWin(in), false, portable))
                << '"' << in << "\" portable " << portable;
        }
        std::string s = in;
        FoldMemoLines(s);
        EXPECT_EQ(s, out);
    }
}

// The fold looks for breaks eight or 64 bytes at a time, and converts on the
// way: texts of every length with breaks at every place, beside bytes one bit
// away from them and OEM letters, fold as converting first and then walking
// byte by byte does.
TEST(FoldMemoLines, APageWithoutTheUsualMarkGetsItsOwn) {
    // Long enough for the wide steps, which write only the usual mark.
    const std::string in = std::string(70, 'x') + "\r\n\xB6\ty\n";
    const std::string expected = std::string(70, 'x') + "|\xB6 y|";
    std::string out(in.size(), '\0');
    out.resize(FoldMemoLinesTo(in, out.data(), false, '|'));
    EXPECT_EQ(out, expected) << "a byte 0xB6 of the text itself stays";
}

TEST(FoldMemoLines, LongTextsFoldAsByteByByte) {
    auto byteByByte = [](const std::string &in, bool oem) {
        const std::string text = oem ? OemToWin(in) : in;
        std::string out;
        for (std::size_t r = 0; r < text.size(); ++r) {
            if (text[r] == '\r' && r + 1 < text.size() && text[r + 1] == '\n') continue;
            out += text[r] == '\r' || text[r] == '\n' ? '\xB6' : text[r] == '\t' ? ' ' : text[r];
        }
        return out;
    };
    const char alphabet[] = {'a',    'b',    '\r', '\n',   '\t',   '\x89', '\x8A', '\x8D', '\x0C',
                             '\x0E', '\x0B', '\0', '\xB6', '\xAE', '\xE0', '\xF2', '\xFF', '\x80'};
    std::mt19937 rng(1125);
    for (int trial = 0; trial < 20000; ++trial) {
        std::string in(rng() % 300, 'x');
        // Mostly plain, so that whole steps pass too.
        for (char &c : in)
            c = rng() % 4 ? 'x' : alphabet[rng() % sizeof alphabet];
        for (const bool oem : {false, true})
            for (const bool portable : {false, true})
                ASSERT_EQ(Folded(in, oem, portable), byteByByte(in, oem))
                    << "trial " << trial << " oem " << oem << " portable " << portable;
    }
}

} // namespace
