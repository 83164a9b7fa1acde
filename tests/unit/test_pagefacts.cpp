/*
 * Holds the table of code page facts against itself, against the converters of the C library and
 * against the lookups that answer from it. The tests walk the rows of AllPageFacts(), so a new row
 * is mostly covered without new code, and a failure names its page through NameOf. Row order
 * matters as well as content: rows of one script have to stand together. Later tests carry letters
 * to bytes and back, follow the pairing of DOS and Windows pages, and look for spellings or
 * language bytes claimed twice. The last one counts the letters in the Cyrillic tables.
 */
#include "text/PageFacts.h"

#include "text/CyrillicWords.h"
#include "text/MultiByte.h"
#include "text/PageChoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iconv.h>
#include <locale.h>
#include <map>
#include <set>
#include <string>
#include <wctype.h>

namespace {

std::string NameOf(CodePage page) {
    return CodePageName(page);
}

TEST(PageFacts, EveryPageHasOneRowAndEachScriptOneRunOfRows) {
    std::set<CodePage> pages;
    std::set<Script> ended;
    // Empty before the first row, so that row counts as a change of script without ending one.
    std::optional<Script> current;
    for (const PageFacts &f : AllPageFacts()) {
        EXPECT_TRUE(pages.insert(f.Page).second) << NameOf(f.Page) << " has two rows";
        // Compares addresses: FactsOf has to hand out the row of the table itself, and a copy with
        // equal contents fails.
        EXPECT_EQ(&FactsOf(f.Page), &f) << NameOf(f.Page);
        if (f.Writes != current) {
            // With rows of scripts A, A, B, A, the step to B ends A, and the last row then fails
            // because A comes back.
            if (current) ended.insert(*current);
            EXPECT_FALSE(ended.count(f.Writes)) << NameOf(f.Page) << " is away from its script";
            current = f.Writes;
        }
    }
    // Duplicates are caught above, so a different size here means a page without a row or a count
    // that was not kept up.
    EXPECT_EQ(pages.size(), static_cast<std::size_t>(kCodePageCount));
    // The loop ends a script only when another follows, so the script of the last rows is missing
    // from the set and is added as one.
    EXPECT_EQ(ended.size() + 1, static_cast<std::size_t>(kScriptCount));
}

// A converter name the C library does not know would leave the page's
// upper half as Latin-1 without a word.
TEST(PageFacts, EveryConverterNameIsOneTheCLibraryOpens) {
    for (const PageFacts &f : AllPageFacts()) {
        if (f.Iconv == nullptr) {
            // A row without a converter name has to be one of the two pages converted by other
            // means; any other such row fails.
            EXPECT_TRUE(f.Convert == Converter::Mazovia || f.Convert == Converter::Kamenicky)
                << NameOf(f.Page);
            continue;
        }
        const iconv_t cd = iconv_open("UTF-32LE", f.Iconv);
        // iconv_open signals failure by the value -1, not by null, and a failed descriptor must
        // not reach iconv_close.
        EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << NameOf(f.Page) << ": " << f.Iconv;
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
        // Multi-byte pages are the ones decoded to UTF-8 first, except UTF-8 itself, which needs
        // no such step.
        EXPECT_EQ(f.MultiByte && f.Page != CodePage::Utf8, DecodedToUtf8(f.Page)) << NameOf(f.Page);
    }
}

// Every letter of a single-byte page is written back to a byte that reads
// as that letter; the multi-byte pages carry a word of their script there
// and back.
TEST(PageFacts, EveryPageReadsItsLettersBackFromTheirBytes) {
    // Letters are classified by a locale of their own, whatever the process has set. In the plain
    // "C" locale iswalpha_l may know no letters beyond ASCII, and the loop over the upper halves
    // would then skip them and check nothing.
    const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    ASSERT_NE(loc, static_cast<locale_t>(nullptr));
    const std::map<Script, std::u16string> words = {
        {Script::Japanese, u"日本語のテキスト"},
        {Script::Chinese, u"中文文字"},
        {Script::Korean, u"한국어 글자"},
        {Script::Unicode, u"Ж中ß€"},
    };
    for (const PageFacts &f : AllPageFacts()) {
        if (f.MultiByte) {
            // at() throws for a script without an entry, so a multi-byte page of a new script
            // needs a word in the map above.
            std::u16string word = words.at(f.Writes);
            // Big5 is tried with a traditional character, 國, which the word for the other Chinese
            // pages lacks.
            if (f.Page == CodePage::Big5) word = u"中國文字";
            std::string bytes;
            ASSERT_TRUE(EncodeInPage(f.Page, word, bytes)) << NameOf(f.Page);
            std::string utf8;
            // A page without a decoder has its bytes taken as UTF-8 already; both ways then meet
            // in the same reading to UTF-16.
            if (const MultiByteDecoder *decoder = DecoderOf(f.Page))
                decoder->Append(bytes, utf8);
            else
                utf8 = bytes;
            std::u16string back;
            AppendPageText(CodePage::Utf8, utf8, back);
            EXPECT_EQ(back, word) << NameOf(f.Page);
            continue;
        }
        const std::array<char16_t, 256> &chars = PageTable(f.Page);
        // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop
        // would not end.
        for (int b = 0x80; b < 0x100; ++b) {
            const char16_t c = chars[b];
            // Signs, box drawing and unused bytes are passed over; the round trip is asked of
            // letters alone.
            if (iswalpha_l(c, loc) == 0) continue;
            std::string bytes;
            ASSERT_TRUE(EncodeInPage(f.Page, {&c, 1}, bytes)) << NameOf(f.Page) << " byte " << b;
            std::u16string back;
            AppendPageText(f.Page, bytes, back);
            // The character is compared and not the byte, so a page that holds one letter at two
            // bytes may write either of them.
            EXPECT_EQ(back, std::u16string(1, c)) << NameOf(f.Page) << " byte " << b;
        }
    }
    freelocale(loc);
}

TEST(PageFacts, DosAndWindowsPagesPairWithinTheirScriptAndBack) {
    for (const PageFacts &f : AllPageFacts()) {
        const PageFacts &pair = FactsOf(f.Pair);
        switch (f.Side) {
        case Switch::Dos:
            EXPECT_EQ(pair.Side, Switch::Windows) << NameOf(f.Page);
            EXPECT_EQ(pair.Writes, f.Writes) << NameOf(f.Page);
            EXPECT_EQ(WindowsPartner(f.Page), f.Pair) << NameOf(f.Page);
            break;
        case Switch::Windows:
            EXPECT_EQ(pair.Side, Switch::Dos) << NameOf(f.Page);
            // Asked of Windows rows only: several DOS pages may share one Windows page, but the
            // DOS page a Windows row names has to point back to it.
            EXPECT_EQ(pair.Pair, f.Page) << NameOf(f.Page) << ": its DOS page pairs elsewhere";
            break;
        case Switch::None:
            EXPECT_EQ(f.Pair, f.Page) << NameOf(f.Page);
            break;
        }
    }
    // A Windows page is one that some DOS page pairs with.
    for (const PageFacts &f : AllPageFacts()) {
        // Works in both directions: a row marked Windows that no DOS row names fails, and so does
        // a row that a DOS row names without its being marked Windows.
        bool paired = false;
        for (const PageFacts &dos : AllPageFacts())
            paired = paired || (dos.Side == Switch::Dos && dos.Pair == f.Page);
        EXPECT_EQ(paired, f.Side == Switch::Windows) << NameOf(f.Page);
    }
}

// Each way of naming a page: its words as the row has them, and what the
// lookups make of a word.
struct Kind {
    // Words is a pointer to a member, so one loop can read a different column of the row for each
    // kind. A null Lookup limits the check to duplicates.
    const char *What;
    std::string_view PageFacts::*Words;
    std::optional<CodePage> (*Lookup)(std::string_view);
};

// Rows keep only the part number, so the prefix is put back before the lookup: "5" is asked for as
// "ISO-8859-5".
std::optional<CodePage> PageOfIsoName(std::string_view part) {
    return PageOfCpg("ISO-8859-" + std::string(part));
}

const Kind kKinds[] = {
    {".cpg number", &PageFacts::CpgNumbers, PageOfCpg},
    {".cpg name", &PageFacts::CpgNames, PageOfCpg},
    {"ISO-8859 part", &PageFacts::IsoParts, PageOfIsoName},
    {"driver", &PageFacts::Drivers, PageOfDriverName},
    {"typed name", &PageFacts::TypedNames, nullptr},
};

TEST(PageFacts, NoTwoPagesClaimOneSpellingAndEachFindsItsPage) {
    for (const Kind &kind : kKinds) {
        // Starts afresh for each kind: one spelling may serve two kinds, but not two rows, or one
        // row twice, within a kind.
        std::map<std::string, CodePage> owners;
        for (const PageFacts &f : AllPageFacts())
            ForEachWord(f.*kind.Words, [&](std::string_view word) {
                const std::string w(word);
                // emplace keeps the entry already there, so on a clash at->second is the first
                // claimant and f.Page the second.
                const auto [at, fresh] = owners.emplace(w, f.Page);
                EXPECT_TRUE(fresh) << kind.What << " " << w << ": " << NameOf(at->second) << " and "
                                   << NameOf(f.Page);
                // Leaves the lambda for this word only; the next word of the row still follows.
                if (kind.Lookup == nullptr) return;
                // Looked up as a key: capitals, no blanks, hyphens or underscores.
                EXPECT_EQ(w.find_first_of("abcdefghijklmnopqrstuvwxyz -_"), std::string::npos)
                    << kind.What << " " << w << " can never match";
                EXPECT_EQ(kind.Lookup(w), f.Page) << kind.What << " " << w;
            });
    }
}

TEST(PageFacts, NoTwoPagesClaimOneLanguageByte) {
    std::map<int, CodePage> owners;
    for (const PageFacts &f : AllPageFacts())
        for (const std::uint8_t b : f.LanguageBytes) {
            // A zero ends the row's list, so 0 cannot be claimed by a row and falls to the loop
            // below.
            if (b == 0) break;
            const auto [at, fresh] = owners.emplace(b, f.Page);
            EXPECT_TRUE(fresh) << "byte " << int{b} << ": " << NameOf(at->second) << " and "
                               << NameOf(f.Page);
            EXPECT_EQ(PageOfLanguageByte(b), f.Page) << "byte " << int{b};
        }
    // The bytes nobody claims declare nothing, 0 above all.
    for (int b = 0; b < 256; ++b)
        if (!owners.count(b)) {
            EXPECT_FALSE(PageOfLanguageByte(static_cast<std::uint8_t>(b))) << b;
        }
}

// The Cyrillic readings come from the pages' converters: Russian's 33
// letters in both cases, with Ґ Є І Ї in all three and Ў in 1251 only; the
// bytes the reader's DOS conversion passes through are no DOS letters.
TEST(PageFacts, CyrillicReadingsHoldTheLettersOfTheirPages) {
    // Two cases of 33 letters make 66, and the four further letters add 8, giving 74; Ў and ў
    // bring 1251 to 76.
    const std::pair<CyrillicReading, int> cases[] = {
        {WinReading, 76}, {DosReading, 74}, {KoiReading, 74}};
    for (const auto &[reading, expected] : cases) {
        const std::array<bool, 256> &table = CyrillicLetters(reading);
        const int letters = static_cast<int>(std::count(table.begin(), table.end(), true));
        EXPECT_EQ(letters, expected) << NameOf(PageOfReading(reading));
    }
    // The count alone would miss a table that lost a letter and gained one of these bytes.
    for (const int b : {0xB2, 0xB8, 0xBA, 0xC6, 0xD8, 0xFA, 0xFF})
        EXPECT_FALSE(CyrillicLetters(DosReading)[b]) << b;
}

} // namespace
