#include "text/FileNameText.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameText, Utf8IsRecognisedStrictly) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain.dbf", true},
        {"\xd0\xbe\xd1\x82\xd1\x87\xd0\xb5\xd1\x82.dbf", true}, // отчет
        {"\xf0\x9f\x93\x84", true},                             // a four-byte character
        {"\xae\xe2\xe7\xa5\xe2.dbf", false},                    // DOS Cyrillic
        {"\xc0\x80", false},                                    // overlong NUL
        {"\xe0\x80\xaf", false},                                // overlong slash
        {"\xed\xa0\x80", false},                                // a surrogate
        {"\xf4\x90\x80\x80", false},                            // past U+10FFFF
        {"\xd0", false},                                        // cut short
        {"\xd0\x41", false},                                    // no continuation
    };
    for (const auto &[bytes, utf8] : cases)
        EXPECT_EQ(IsUtf8(bytes), utf8) << bytes;
}

TEST(FileNameText, NamesInOldCodePagesReadAsTheirWords) {
    const std::pair<std::string, std::string> cases[] = {
        // valid UTF-8 stays exactly as it is, control characters included
        {"/tmp/a b/\"q\"\n.dbf", "/tmp/a b/\"q\"\n.dbf"},
        {"/tmp/\xd0\xb4\xd0\xb0\xd0\xbd\xd1\x96/t.dbf", "/tmp/дані/t.dbf"},
        // DOS Cyrillic, small and capital letters, Ukrainian letters
        {"\xae\xe2\xe7\xa5\xe2.dbf", "отчет.dbf"},
        {"\x8e\x92\x97\x85\x92.DBF", "ОТЧЕТ.DBF"},
        {"\xf3\xe3\xa4\xa7\xec.dbf", "ґудзь.dbf"},
        {"\xe1\xe2\xa0\xad\xaa\xa8.dbf", "станки.dbf"},
        // Windows-1251
        {"\xee\xf2\xf7\xe5\xf2.dbf", "отчет.dbf"},
        {"\xc7\xe0\xf0\xef\xeb\xe0\xf2\xe0.dbf", "Зарплата.dbf"},
        // KOI8-U
        {"\xcf\xd4\xde\xc5\xd4.dbf", "отчет.dbf"},
        {"\xda\xc1\xd2\xd0\xcc\xc1\xd4\xc1.dbf", "зарплата.dbf"},
        // only the components that are not UTF-8 are decoded
        {"/home/\xd1\x8f/\xae\xe2\xe7\xa5\xe2/\xee\xf2\xf7\xe5\xf2.dbf", "/home/я/отчет/отчет.dbf"},
    };
    for (const auto &[bytes, shown] : cases)
        EXPECT_EQ(ReadableFileName(bytes), shown) << shown;
}

TEST(FileNameText, BytesThatAreNoWordsStillGiveText) {
    const std::string shown = ReadableFileName("/t/\x01\xff\x80\xb0.dbf");
    EXPECT_TRUE(IsUtf8(shown));
    EXPECT_EQ(shown.substr(0, 3), "/t/");
    EXPECT_EQ(shown.substr(shown.size() - 4), ".dbf");
}

} // namespace
