// Which code page a table opens in: the .cpg beside it, the evidence of its
// text, the header's language byte or driver name, and the DOS Cyrillic
// default. Sample texts are written here as UTF-8 and encoded by the C
// library's converters, so no expected byte is typed by hand.
#include "table/TableFacts.h"
#include "table/TablePage.h"
#include "tests/support/DbfBuilder.h"
#include "text/PageChoice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

const char *Name(PageReason reason) {
    switch (reason) {
    case PageReason::CpgFile:
        return "cpg";
    case PageReason::Utf8Text:
        return "utf8 text";
    case PageReason::WordsInText:
        return "words";
    case PageReason::LettersInText:
        return "letters";
    case PageReason::Detector:
        return "detector";
    case PageReason::LatinText:
        return "latin text";
    case PageReason::Header:
        return "header";
    case PageReason::Default:
        return "default";
    }
    return "?";
}

std::string Shown(std::optional<CodePage> page) {
    return page ? CodePageName(*page) : "none";
}

// UTF-8 text in a page of the C library's converters ("CP1125" is the DOS
// Cyrillic page with the Ukrainian letters at F2-F9).
std::string Encode(std::string_view utf8, const char *page) {
    const iconv_t cd = ::iconv_open(page, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) {
        ADD_FAILURE() << "no converter to " << page;
        return {};
    }
    std::string in(utf8);
    std::string out(in.size() * 4 + 16, '\0');
    char *ip = in.data();
    char *op = out.data();
    std::size_t il = in.size(), ol = out.size();
    const std::size_t r = ::iconv(cd, &ip, &il, &op, &ol);
    ::iconv_close(cd);
    if (r == static_cast<std::size_t>(-1))
        ADD_FAILURE() << "cannot encode in " << page << ": " << utf8;
    out.resize(out.size() - ol);
    return out;
}

const char *const kUkrainian =
    "Київ Житомир Львів Одеса Чернігів Полтава Вінниця Рівне Тернопіль Ужгород вулиця Шевченка "
    "будинок квартира прізвище ім'я по батькові Ґудзик їжак Євгенія";
const char *const kRussian = "Москва Новосибирск Екатеринбург Королёв улица Ленина дом квартира "
                             "фамилия имя отчество Смирнов Кузнецов Попов";
const char *const kWestern =
    "Müller Straße Größe François Zürich Köln café crème brûlée naïve façade Ålesund";
const char *const kPolish = "Łódź Kraków Gdańsk Wrocław Poznań Zażółć gęślą jaźń";

std::string Dos(std::string_view utf8) {
    return Encode(utf8, "CP1125");
}
std::string Win(std::string_view utf8) {
    return Encode(utf8, "CP1251");
}

// count copies of a word, a blank after each.
std::string Times(const std::string &word, int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += word + " ";
    return s;
}

struct Case {
    const char *what;
    std::string sample;
    std::uint8_t byte = 0;
    std::optional<std::string> cpg;
    std::string driver;
    CodePage page;
    PageReason reason;
};

void Check(const std::vector<Case> &cases) {
    for (const Case &c : cases) {
        PageChoiceInput in;
        if (c.cpg) in.Cpg = *c.cpg;
        in.LanguageByte = c.byte;
        in.DriverName = c.driver;
        in.Sample = c.sample;
        const PageChoice got = ChoosePage(in);
        EXPECT_TRUE(got.Page == c.page && got.Reason == c.reason)
            << c.what << ": got " << CodePageName(got.Page) << " by " << Name(got.Reason)
            << ", expected " << CodePageName(c.page) << " by " << Name(c.reason);
    }
}

TEST(PageChoice, EachRuleDecidesInItsTurn) {
    const std::string dosUa = Dos(kUkrainian);
    const std::string winUa = Win(kUkrainian);
    const std::string ru866 = Encode(kRussian, "CP866");
    Check({
        {"DOS Cyrillic text under the ANSI byte",
         dosUa,
         0x57,
         {},
         {},
         CodePage::DosCyrillic,
         PageReason::WordsInText},
        {"DOS Cyrillic text, no byte",
         dosUa,
         0,
         {},
         {},
         CodePage::DosCyrillic,
         PageReason::WordsInText},
        {"a few DOS Cyrillic words, no byte",
         Dos("Київ Львів"),
         0,
         {},
         {},
         CodePage::DosCyrillic,
         PageReason::WordsInText},
        // One word of four letters is enough where nothing else speaks; П
        // (0x8F) is no byte of 1252.
        {"one Russian DOS word under the ANSI byte",
         Encode("Привет", "CP866"),
         0x57,
         {},
         {},
         CodePage::Dos866,
         PageReason::WordsInText},
        {"one KOI8-U word, no byte",
         Encode("Україна", "KOI8-U"),
         0,
         {},
         {},
         CodePage::Koi8U,
         PageReason::WordsInText},
        {"KOI8-R text, no byte",
         Encode(kRussian, "KOI8-R"),
         0,
         {},
         {},
         CodePage::Koi8R,
         PageReason::WordsInText},
        // Capitals of 1251 are small letters of KOI8 and the reverse: the
        // words read in both, and their vowels tell them apart.
        {"1251 capitals, no byte",
         Encode("МОСКВА НОВОСИБИРСК ЕКАТЕРИНБУРГ УЛИЦА ЛЕНИНА ДОМ КВАРТИРА СМИРНОВ", "CP1251"),
         0,
         {},
         {},
         CodePage::Win1251,
         PageReason::WordsInText},
        {"KOI8 capitals, no byte",
         Encode("МОСКВА НОВОСИБИРСК ЕКАТЕРИНБУРГ УЛИЦА ЛЕНИНА ДОМ КВАРТИРА СМИРНОВ", "KOI8-R"),
         0,
         {},
         {},
         CodePage::Koi8R,
         PageReason::WordsInText},
        // Greek capitals read as words of both as well, but are Greek.
        {"Greek 1253 capitals, no byte",
         Encode("ΠΕΡΙΦΕΡΕΙΑ ΑΝΑΤΟΛΙΚΗΣ ΜΑΚΕΔΟΝΙΑΣ ΘΡΑΚΗΣ ΚΕΝΤΡΙΚΗΣ ΜΑΚΕΔΟΝΙΑΣ ΔΥΤΙΚΗΣ ΕΛΛΑΔΑΣ",
                "CP1253"),
         0,
         {},
         {},
         CodePage::Iso8859_7,
         PageReason::Detector},
        {"850 German under the 1252 byte",
         Encode("Müller Straße Größe Bäcker", "CP850"),
         0x03,
         {},
         {},
         CodePage::Dos850,
         PageReason::LettersInText},
        // A stray byte 1252 lacks does not make French 850, whose accents
        // would read as capitals there.
        {"1252 French with a stray 0x81",
         Encode(Times("François café crème élève façade", 4), "CP1252") + "\x81",
         0x03,
         {},
         {},
         CodePage::Win1252,
         PageReason::Header},
        {"850 Catalan, no byte",
         Encode(Times("penedès químic victòria aiguamúrcia", 3), "CP850"),
         0,
         {},
         {},
         CodePage::Dos850,
         PageReason::LettersInText},
        {"1252 text, no byte",
         Encode(Times("Müller Straße Größe Zürich Köln Bäcker Füße Grüße", 3), "CP1252"),
         0,
         {},
         {},
         CodePage::Win1252,
         PageReason::Detector},
        {"Czech 1250, no byte",
         Encode("Jihočeský kraj Jindřichův Hradec Děčín Plzeň Ústí nad Labem Šumperk", "CP1250"),
         0,
         {},
         {},
         CodePage::Win1250,
         PageReason::Detector},
        // These letters stand at the same places in ISO-8859-7 and 1253.
        {"Greek 1253, no byte",
         Encode("Ελλάδα Αθήνα Θεσσαλονίκη Πάτρα Ηράκλειο Λάρισα Βόλος", "CP1253"),
         0,
         {},
         {},
         CodePage::Iso8859_7,
         PageReason::Detector},
        {"Thai, no byte",
         Encode("กรุงเทพมหานคร เชียงใหม่ ภูเก็ต รองเท้า", "CP874"),
         0,
         {},
         {},
         CodePage::Win874,
         PageReason::Detector},
        {"Big5, no byte",
         Encode("中華民國 臺北市 高雄市 網路 資料 測試", "BIG5"),
         0,
         {},
         {},
         CodePage::Big5,
         PageReason::Detector},
        {"GBK, no byte",
         Encode("中华人民共和国 北京市 上海市 广州市 深圳市", "GB18030"),
         0,
         {},
         {},
         CodePage::Gbk,
         PageReason::Detector},
        // Greek capitals in 737 read as Cyrillic capitals in the DOS page,
        // but without its Е.
        {"Greek 737 capitals, no byte",
         Encode(Times("ΔΟΛΛΑΡΙΟ ΑΜΕΡΙΚΗΣ ΛΑΡΙΣΑ ΘΡΑΚΗΣ ΚΟΡΙΝΘΟΣ", 2), "CP737"),
         0,
         {},
         {},
         CodePage::Dos737,
         PageReason::LettersInText},
        {"Greek 737, no byte",
         Encode("Ελλάδα Αθήνα Θεσσαλονίκη Πάτρα Ηράκλειο", "CP737"),
         0,
         {},
         {},
         CodePage::Dos737,
         PageReason::LettersInText},
        {"Russian DOS capitals, no byte",
         Encode(Times("МОСКВА НОВОСИБИРСК ЕКАТЕРИНБУРГ УЛИЦА ЛЕНИНА", 2), "CP866"),
         0,
         {},
         {},
         CodePage::DosCyrillic,
         PageReason::WordsInText},
        {"Greek 737 under its byte",
         Encode("Ελλάδα Αθήνα", "CP737"),
         0x6A,
         {},
         {},
         CodePage::Dos737,
         PageReason::Header},
        {"Polish under the Mazovia byte", "x", 0x69, {}, {}, CodePage::Mazovia, PageReason::Header},
        {"UTF-8 text", kUkrainian, 0, {}, {}, CodePage::Utf8, PageReason::Utf8Text},
        {"UTF-8 text under the 866 byte",
         kUkrainian,
         0x65,
         {},
         {},
         CodePage::Utf8,
         PageReason::Utf8Text},
        {"UTF-8 text with its .cpg",
         kUkrainian,
         0,
         "UTF-8\r\n",
         {},
         CodePage::Utf8,
         PageReason::CpgFile},
        {"1251 text, no byte", winUa, 0, {}, {}, CodePage::Win1251, PageReason::WordsInText},
        {"1251 text under the 1251 byte",
         winUa,
         0xC9,
         {},
         {},
         CodePage::Win1251,
         PageReason::Header},
        {"1252 text under its byte",
         Encode(kWestern, "CP1252"),
         0x03,
         {},
         {},
         CodePage::Win1252,
         PageReason::Header},
        {"1252 text under the ANSI byte",
         Encode(kWestern, "CP1252"),
         0x57,
         {},
         {},
         CodePage::Win1252,
         PageReason::Header},
        {"850 text under its byte",
         Encode(kWestern, "CP850"),
         0x02,
         {},
         {},
         CodePage::Dos850,
         PageReason::Header},
        {"German words with accents in 850, none of them Cyrillic",
         Encode(Times("gemäß Grüße Größe Straße Müller Bäcker Füße", 20), "CP850"),
         0x02,
         {},
         {},
         CodePage::Dos850,
         PageReason::Header},
        {"852 text under its byte",
         Encode(kPolish, "CP852"),
         0x64,
         {},
         {},
         CodePage::Dos852,
         PageReason::Header},
        {"Russian 866 text under the 866 byte",
         ru866,
         0x65,
         {},
         {},
         CodePage::Dos866,
         PageReason::Header},
        {"Ukrainian DOS text under the 866 byte",
         dosUa,
         0x65,
         {},
         {},
         CodePage::DosCyrillic,
         PageReason::Header},
        {"DOS Cyrillic text under the 1250 byte",
         dosUa,
         0xC8,
         {},
         {},
         CodePage::DosCyrillic,
         PageReason::WordsInText},
        {"a .cpg over DOS text and the 866 byte",
         dosUa,
         0x65,
         "1251",
         {},
         CodePage::Win1251,
         PageReason::CpgFile},
        {"a .cpg over UTF-8 text", kUkrainian, 0, "866", {}, CodePage::Dos866, PageReason::CpgFile},
        {"a .cpg of no page", winUa, 0, "<html>", {}, CodePage::Win1251, PageReason::WordsInText},
        {"latin2 .cpg", "", 0, " latin2\r\n", {}, CodePage::Iso8859_2, PageReason::CpgFile},
        {"an empty .cpg", "", 0x02, "", {}, CodePage::Dos850, PageReason::Header},
        {"866 driver name", ru866, 0, {}, "DB866RU0", CodePage::Dos866, PageReason::Header},
        {"driver name before the byte",
         "",
         0xC9,
         {},
         "DBWINUS0",
         CodePage::Win1252,
         PageReason::Header},
        {"an unknown driver name leaves the byte",
         "",
         0xC9,
         {},
         "XYZZY",
         CodePage::Win1251,
         PageReason::Header},
        {"a Macintosh byte", "", 0x96, {}, {}, CodePage::DosCyrillic, PageReason::Default},
        {"nothing at all", "", 0, {}, {}, CodePage::DosCyrillic, PageReason::Default},
        {"ASCII only",
         "IVANENKO PETRO 12.05.1970",
         0,
         {},
         {},
         CodePage::DosCyrillic,
         PageReason::Default},
    });
}

// Clear evidence takes five words of one page only, ten times the other's.
TEST(PageChoice, WordsDecideOnlyOnClearEvidence) {
    const std::string win = Win("Київ");
    const std::string dos = Dos("Київ");
    Check({
        {"4 to 0", Times(win, 4), 0x03, {}, {}, CodePage::Win1252, PageReason::Header},
        {"5 to 0", Times(win, 5), 0x03, {}, {}, CodePage::Win1251, PageReason::WordsInText},
        {"10 to 1", Times(win, 10) + dos, 0, {}, {}, CodePage::Win1251, PageReason::WordsInText},
        {"9 to 1", Times(win, 9) + dos, 0x03, {}, {}, CodePage::Win1252, PageReason::Header},
        {"0 to 5", Times(dos, 5), 0x03, {}, {}, CodePage::DosCyrillic, PageReason::WordsInText},
        {"0 to 4", Times(dos, 4), 0x03, {}, {}, CodePage::Win1252, PageReason::Header},
        {"1 to 10",
         win + " " + Times(dos, 10),
         0x03,
         {},
         {},
         CodePage::DosCyrillic,
         PageReason::WordsInText},
        {"1 to 9", win + " " + Times(dos, 9), 0x03, {}, {}, CodePage::Win1252, PageReason::Header},
        // One byte is no word, nor is a capital after a small letter.
        {"single letters",
         Times(Win("Ж"), 20),
         0x03,
         {},
         {},
         CodePage::Win1252,
         PageReason::Header},
        // A small letter and a capital in 1251 are a capital and a small
        // letter in KOI8.
        {"small then capital",
         Times(Win("вЖ"), 20),
         0,
         {},
         {},
         CodePage::Koi8R,
         PageReason::WordsInText},
        {"all capitals",
         Times(Win("КИЇВ"), 5),
         0,
         {},
         {},
         CodePage::Win1251,
         PageReason::WordsInText},
        {"DOS capitals",
         Times(Dos("КИЇВ"), 5),
         0x03,
         {},
         {},
         CodePage::DosCyrillic,
         PageReason::WordsInText},
        // Two thirds of all the words must read in the page.
        {"5 of 8 read",
         Times(win, 5) + Times(Win("«»"), 3),
         0x03,
         {},
         {},
         CodePage::Win1252,
         PageReason::Header},
        {"5 of 7 read",
         Times(win, 5) + Times(Win("«»"), 2),
         0,
         {},
         {},
         CodePage::Win1251,
         PageReason::WordsInText},
        {"DOS: 5 of 8 read",
         Times(dos, 5) + Times(Win("«»"), 3),
         0x03,
         {},
         {},
         CodePage::Win1252,
         PageReason::Header},
        {"DOS: 5 of 7 read",
         Times(dos, 5) + Times(Win("«»"), 2),
         0x03,
         {},
         {},
         CodePage::DosCyrillic,
         PageReason::WordsInText},
        // Words that read in both pages weigh for neither.
        {"words of both pages",
         Times(Win("дома"), 20),
         0x03,
         {},
         {},
         CodePage::Win1252,
         PageReason::Header},
    });
}

TEST(PageChoice, Utf8NeedsTwoWellFormedCharacters) {
    const std::string word = "Київ";
    Check({
        {"one character", "caf\xC3\xA9", 0xC9, {}, {}, CodePage::Win1251, PageReason::Header},
        {"two characters",
         "caf\xC3\xA9 na\xC3\xAFve",
         0xC9,
         {},
         {},
         CodePage::Utf8,
         PageReason::Utf8Text},
        {"an overlong slash",
         word + " \xC0\xAF",
         0xC9,
         {},
         {},
         CodePage::Win1251,
         PageReason::Header},
        {"an overlong three-byte form",
         word + " \xE0\x80\xAF",
         0xC9,
         {},
         {},
         CodePage::Win1251,
         PageReason::Header},
        {"a surrogate",
         word + " \xED\xA0\x80",
         0xC9,
         {},
         {},
         CodePage::Win1251,
         PageReason::Header},
        {"past U+10FFFF",
         word + " \xF4\x90\x80\x80",
         0xC9,
         {},
         {},
         CodePage::Win1251,
         PageReason::Header},
        {"cut at the end", word + " \xD0", 0xC9, {}, {}, CodePage::Utf8, PageReason::Utf8Text},
        {"a four-byte character cut after three",
         word + " \xF0\x9F\x98",
         0xC9,
         {},
         {},
         CodePage::Utf8,
         PageReason::Utf8Text},
        {"a surrogate cut at the end",
         word + " \xED\xA0",
         0xC9,
         {},
         {},
         CodePage::Win1251,
         PageReason::Header},
        {"an overlong form cut at the end",
         word + " \xE0\x80",
         0xC9,
         {},
         {},
         CodePage::Win1251,
         PageReason::Header},
        {"a stray continuation byte",
         word + " \x80",
         0xC9,
         {},
         {},
         CodePage::Win1251,
         PageReason::Header},
        {"a four-byte character",
         word + " \xF0\x9F\x98\x80",
         0xC9,
         {},
         {},
         CodePage::Utf8,
         PageReason::Utf8Text},
    });
}

// "ANSI" says the Windows page without its number: Cyrillic words make it
// 1251. "OEM" likewise for the DOS pages.
TEST(PageChoice, AnsiAndOemTakeTheCyrillicPageFromTheWords) {
    const std::string win = Win("Київ");
    const std::string dos = Dos("Київ");
    Check({
        {"ANSI byte, two 1251 words",
         Times(win, 2),
         0x57,
         {},
         {},
         CodePage::Win1251,
         PageReason::Header},
        {"ANSI byte, one 1251 word", win, 0x57, {}, {}, CodePage::Win1252, PageReason::Header},
        {"ANSI byte, 2 to 2",
         Times(win, 2) + Times(dos, 2),
         0x57,
         {},
         {},
         CodePage::Win1252,
         PageReason::Header},
        {"1252 byte, two 1251 words",
         Times(win, 2),
         0x03,
         {},
         {},
         CodePage::Win1252,
         PageReason::Header},
        {"ANSI .cpg, 1251 words",
         Times(win, 2),
         0,
         "ANSI",
         {},
         CodePage::Win1251,
         PageReason::CpgFile},
        {"ANSI .cpg, Latin text",
         Encode(kWestern, "CP1252"),
         0,
         "ANSI",
         {},
         CodePage::Win1252,
         PageReason::CpgFile},
        {"OEM .cpg, DOS words",
         Times(dos, 2),
         0,
         "OEM",
         {},
         CodePage::DosCyrillic,
         PageReason::CpgFile},
        {"OEM .cpg, Latin text",
         Encode(kWestern, "CP437"),
         0,
         "OEM",
         {},
         CodePage::Dos437,
         PageReason::CpgFile},
    });
}

// 866 and the DOS Cyrillic page differ in F2-F9; a byte F6-F9 beside a
// letter is a Ukrainian і or ї, which 866 has not.
TEST(PageChoice, Declared866BecomesDosCyrillicOnlyForUkrainianLetters) {
    Check({
        {"ё stays 866",
         Encode("Королёв Алёна", "CP866"),
         0x65,
         {},
         {},
         CodePage::Dos866,
         PageReason::Header},
        {"degrees after a number",
         Encode("мороз 25° вечер", "CP866"),
         0x65,
         {},
         {},
         CodePage::Dos866,
         PageReason::Header},
        {"і inside a word", Dos("він"), 0x65, {}, {}, CodePage::DosCyrillic, PageReason::Header},
        {"ї first", Dos("їжак"), 0x65, {}, {}, CodePage::DosCyrillic, PageReason::Header},
        {"І last", Dos("ДІ"), 0x26, {}, {}, CodePage::DosCyrillic, PageReason::Header},
        {"by the driver name",
         Dos("Київ"),
         0,
         {},
         "db866ru0",
         CodePage::DosCyrillic,
         PageReason::Header},
        // ґ and є (F3, F5) are letters in 866 as well: no sign of the other page.
        {"ґ and є", Dos("ґанок євро"), 0x65, {}, {}, CodePage::Dos866, PageReason::Header},
    });
}

// Latin words holding a byte or two that no page reads as a letter are no
// Cyrillic letters inside Latin words: the Western Windows page, unless a
// header or a Cyrillic word speaks.
TEST(PageChoice, LatinWordsWithStrayBytesReadInTheWesternWindowsPage) {
    const std::string stray = "Raspberry Cr\x8Ame, you don't have to do\x85 it";
    Check({
        {"stray bytes in Latin words", stray, 0, {}, {}, CodePage::Win1252, PageReason::LatinText},
        {"a header says otherwise", stray, 0x02, {}, {}, CodePage::Dos850, PageReason::Header},
        {"a DOS Cyrillic word among them",
         stray + " " + Dos("Житомир"),
         0,
         {},
         {},
         CodePage::DosCyrillic,
         PageReason::WordsInText},
        {"bytes between blanks",
         "Price \x9C 5, rate \xF8 2 and more words here",
         0,
         {},
         {},
         CodePage::DosCyrillic,
         PageReason::Default},
        {"ASCII alone", "Raspberry Creme", 0, {}, {}, CodePage::DosCyrillic, PageReason::Default},
    });
}

// What the header named stays beside the page chosen, with what made the
// choice another page of its kind, so that the reason can say both.
TEST(PageChoice, TheDeclaredPageAndWhatRefinedItAreKept) {
    using R = PageChoice::Refinement;
    const struct {
        const char *what;
        std::string sample;
        std::uint8_t byte;
        const char *driver;
        std::optional<CodePage> declared;
        R refined;
        CodePage page;
    } cases[] = {
        {"866, Ukrainian letters", Dos("Київ"), 0x26, "", CodePage::Dos866, R::UkrainianLetters,
         CodePage::DosCyrillic},
        {"866, Russian letters", Encode("Королёв", "CP866"), 0x26, "", CodePage::Dos866, R::None,
         CodePage::Dos866},
        {"ANSI, Cyrillic words", Times(Win("Київ"), 2), 0x57, "", CodePage::Win1252,
         R::CyrillicWords, CodePage::Win1251},
        {"ANSI, Latin text", Encode(kWestern, "CP1252"), 0x57, "", CodePage::Win1252, R::None,
         CodePage::Win1252},
        {"a driver, Ukrainian letters", Dos("Київ"), 0, "DB866UA0", CodePage::Dos866,
         R::UkrainianLetters, CodePage::DosCyrillic},
        {"overruled by the words", Times(Dos("Київ Одеса Львів"), 3), 0x03, "", CodePage::Win1252,
         R::None, CodePage::DosCyrillic},
        {"a byte of no page", "plain", 0x04, "", std::nullopt, R::None, CodePage::DosCyrillic},
        {"nothing", "plain", 0, "", std::nullopt, R::None, CodePage::DosCyrillic},
    };
    for (const auto &c : cases) {
        PageChoiceInput in;
        in.LanguageByte = c.byte;
        in.DriverName = c.driver;
        in.Sample = c.sample;
        const PageChoice got = ChoosePage(in);
        EXPECT_EQ(Shown(got.Declared), Shown(c.declared)) << c.what;
        EXPECT_EQ(got.Refined, c.refined) << c.what;
        EXPECT_EQ(got.Page, c.page) << c.what;
        EXPECT_EQ(got.LanguageByte, c.byte) << c.what;
    }
}

// With no .cpg and no language byte, noise must never leave the DOS page.
TEST(PageChoice, RandomBytesStayDosCyrillic) {
    int words = 0;
    for (const std::uint32_t seed : {1u, 2u, 20240611u}) {
        std::mt19937 rng(seed);
        for (int n = 0; n < 2000; ++n) {
            const std::size_t size = 1 + rng() % 4000;
            // Uniform bytes, or bytes above ASCII broken into words by
            // blanks, one in 3, 6 or 12.
            const unsigned blankEvery = n % 4 == 0 ? 0 : 3u << (n % 4 - 1);
            std::string s(size, '\0');
            for (char &c : s) {
                const unsigned v = rng();
                if (blankEvery == 0)
                    c = static_cast<char>(v & 0xFF);
                else
                    c = static_cast<char>(v % blankEvery == 0 ? 0x20 : 0x80 | (v >> 8 & 0x7F));
            }
            PageChoiceInput in;
            in.Sample = s;
            const PageChoice got = ChoosePage(in);
            ASSERT_EQ(got.Page, CodePage::DosCyrillic)
                << "seed " << seed << ", sample " << n << " of " << size
                << " bytes: " << CodePageName(got.Page) << " by " << Name(got.Reason);
            words += got.Reason == PageReason::WordsInText;
        }
    }
    // Noise reads as words of both pages alike: it is never clear evidence.
    EXPECT_EQ(words, 0);
}

// The DOS Cyrillic tables the viewer was made for declare nothing; their
// frames, shading and signs are no other page's letters.
TEST(PageChoice, DosFramesAndSignsStayInTheDosPage) {
    for (const char *text : {"┌────────┬──────┐ │ 12.5 │ 13 │ ├────────┼──────┤ └────────┴──────┘",
                             "═══════ ║ ╔══╗ ╚══╝ ░░░▒▒▓▓ ■■■", "№ 12 ∙ 15 √3 °C ■ ¤"}) {
        PageChoiceInput in;
        const std::string sample = Encode(Times(text, 6), "CP866");
        in.Sample = sample;
        const PageChoice got = ChoosePage(in);
        EXPECT_EQ(got.Page, CodePage::DosCyrillic) << text << ": " << Name(got.Reason);
        EXPECT_EQ(got.Reason, PageReason::Default) << text;
    }
}

TEST(PageChoiceCpg, SpellingsOfOurPages) {
    const std::pair<const char *, std::optional<CodePage>> cases[] = {
        {"UTF-8", CodePage::Utf8},
        {"utf8", CodePage::Utf8},
        {" 65001 \r\n", CodePage::Utf8},
        {"\xEF\xBB\xBFUTF-8", CodePage::Utf8},
        {"1251", CodePage::Win1251},
        {"ANSI 1251", CodePage::Win1251},
        {"cp1251", CodePage::Win1251},
        {"Windows-1251", CodePage::Win1251},
        {"WIN1251\n", CodePage::Win1251},
        {"\t1250\r\n", CodePage::Win1250},
        {"CP1250", CodePage::Win1250},
        {"1252", CodePage::Win1252},
        {"ANSI", CodePage::Win1252},
        {"ISO-8859-1", CodePage::Iso8859_1},
        {"88591", CodePage::Iso8859_1},
        {"latin1", CodePage::Iso8859_1},
        {"LATIN2", CodePage::Iso8859_2},
        {"8859-2", CodePage::Iso8859_2},
        {"iso8859-7", CodePage::Iso8859_7},
        {"ISO-8859-15", CodePage::Iso8859_15},
        {"ISO-8859-9", CodePage::Win1254},
        {"1253", CodePage::Win1253},
        {"windows-1257", CodePage::Win1257},
        {"936", CodePage::Gbk},
        {"GBK", CodePage::Gbk},
        {"GB2312", CodePage::Gbk},
        {"gb18030", CodePage::Gbk},
        {"Big5", CodePage::Big5},
        {"950", CodePage::Big5},
        {"Shift_JIS", CodePage::ShiftJis},
        {"932", CodePage::ShiftJis},
        {"EUC-KR", CodePage::Win949},
        {"EUC-JP", CodePage::EucJp},
        {"874", CodePage::Win874},
        {"OEM 737", CodePage::Dos737},
        {"866", CodePage::Dos866},
        {"CP866", CodePage::Dos866},
        {"OEM 866", CodePage::Dos866},
        {"IBM866", CodePage::Dos866},
        {"437", CodePage::Dos437},
        {"cp437", CodePage::Dos437},
        {"OEM", CodePage::Dos437},
        {"850", CodePage::Dos850},
        {"852", CodePage::Dos852},
        {"1125", CodePage::DosCyrillic},
        {"CP1125", CodePage::DosCyrillic},
        {"KOI8-U", CodePage::Koi8U},
        {"koi8u", CodePage::Koi8U},
        {"KOI8-R", CodePage::Koi8R},
        {"koi8r", CodePage::Koi8R},
        {"20866", CodePage::Koi8R},
        {"21866", CodePage::Koi8U},
        // Only the first line counts.
        {"1251\r\n866\r\n", CodePage::Win1251},
        {"", std::nullopt},
        {" \r\n", std::nullopt},
        {"<!DOCTYPE html><html>", std::nullopt},
        {"ISO-8859-3", std::nullopt},
        {"1253 1251", std::nullopt},
        {"CP", std::nullopt},
        {"UTF-16", std::nullopt},
        {"12510", std::nullopt},
        {"ANSI 1251 extra", std::nullopt},
    };
    for (const auto &[text, page] : cases)
        EXPECT_EQ(Shown(PageOfCpg(text)), Shown(page)) << '"' << text << '"';
}

TEST(PageChoiceHeader, LanguageBytesOfOurPages) {
    const std::pair<std::uint8_t, std::optional<CodePage>> cases[] = {
        {0x01, CodePage::Dos437},
        {0x1B, CodePage::Dos437},
        {0x02, CodePage::Dos850},
        {0x37, CodePage::Dos850},
        {0x64, CodePage::Dos852},
        {0x87, CodePage::Dos852},
        {0x1F, CodePage::Dos852},
        {0x65, CodePage::Dos866},
        {0x26, CodePage::Dos866},
        {0x03, CodePage::Win1252},
        {0x57, CodePage::Win1252},
        {0x58, CodePage::Win1252},
        {0x59, CodePage::Win1252},
        {0xC8, CodePage::Win1250},
        {0xC9, CodePage::Win1251},
        {0x08, CodePage::Dos865},
        {0x66, CodePage::Dos865},
        {0x67, CodePage::Dos861},
        {0x24, CodePage::Dos860},
        {0x1C, CodePage::Dos863},
        {0x68, CodePage::Kamenicky},
        {0x69, CodePage::Mazovia},
        {0x6A, CodePage::Dos737},
        {0x86, CodePage::Dos737},
        {0x6B, CodePage::Dos857},
        {0x13, CodePage::ShiftJis},
        {0x7B, CodePage::ShiftJis},
        {0x4D, CodePage::Gbk},
        {0x7A, CodePage::Gbk},
        {0x4E, CodePage::Win949},
        {0x4F, CodePage::Big5},
        {0x50, CodePage::Win874},
        {0x7D, CodePage::Win1255},
        {0x7E, CodePage::Win1256},
        {0xCA, CodePage::Win1254},
        {0xCB, CodePage::Win1253},
        {0xCC, CodePage::Win1257},
        // No page, or the Macintosh pages, which are none of ours.
        {0x00, std::nullopt},
        {0x04, std::nullopt},
        {0x96, std::nullopt},
        {0x98, std::nullopt},
        {0xFF, std::nullopt},
    };
    for (const auto &[b, page] : cases)
        EXPECT_EQ(Shown(PageOfLanguageByte(b)), Shown(page)) << "byte " << int{b};
}

// The structure window's name of each language byte: ours by our name, the
// others by their number; every byte the choice knows has one.
TEST(PageChoiceHeader, EveryLanguageByteHasItsPagesName) {
    const std::pair<std::uint8_t, const char *> cases[] = {
        {0x65, "866"},
        {0x69, "Mazovia (620)"},
        {0x68, "Kamenick\u00FD (895)"},
        {0x7A, "GBK (936)"},
        {0x13, "Shift-JIS (932)"},
        {0x57, "1252"},
        {0x96, "Mac 10007"},
        {0x00, ""},
        {0xFF, ""},
    };
    for (const auto &[b, name] : cases)
        EXPECT_EQ(CodePageName(b), name) << "byte " << int{b};
    for (int b = 0; b < 256; ++b) {
        const std::optional<CodePage> page = PageOfLanguageByte(static_cast<std::uint8_t>(b));
        if (!page) continue;
        EXPECT_EQ(CodePageName(static_cast<std::uint8_t>(b)).rfind(CodePageName(*page), 0), 0u)
            << "byte " << b;
    }
}

TEST(PageChoiceHeader, DriverNamesOfOurPages) {
    const std::pair<const char *, std::optional<CodePage>> cases[] = {
        {"DB866RU0", CodePage::Dos866},
        {"db866ru0", CodePage::Dos866},
        {"DB437US0", CodePage::Dos437},
        {"DB437DE0", CodePage::Dos437},
        {"DB850DE0", CodePage::Dos850},
        {"DB850UK0", CodePage::Dos850},
        {"DB852PO0", CodePage::Dos852},
        {"db852cz0", CodePage::Dos852},
        {"DBWINUS0", CodePage::Win1252},
        {"DBWINWE0", CodePage::Win1252},
        {"DBWINES0", CodePage::Win1252},
        {"ancyrr", CodePage::Win1251},
        {"cyrr", CodePage::Dos866},
        {"anpolish", CodePage::Win1250},
        {"BLLT1DE0", CodePage::Win1252},
        {"CP1251", CodePage::Win1251},
        {"", std::nullopt},
        {"DB437GR0", CodePage::Dos737},
        {"DB865DA0", CodePage::Dos865},
        {"DB860PT0", CodePage::Dos860},
        {"DB852CZ0", CodePage::Dos852},
        {"DB867CZ0", CodePage::Kamenicky},
        {"angreek1", CodePage::Win1253},
        {"DB999XX0", std::nullopt},
        {"DB8", std::nullopt},
        {"XYZZY", std::nullopt},
    };
    for (const auto &[name, page] : cases)
        EXPECT_EQ(Shown(PageOfDriverName(name)), Shown(page)) << name;
}

void WriteBytes(const std::filesystem::path &p, const std::string &bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A table of one 254-byte text field, the language byte at offset 29.
std::string Table(const std::vector<std::string> &texts, std::uint8_t languageByte = 0) {
    DbfBuilder b;
    b.Add("NAME", 254);
    for (const std::string &t : texts)
        b.Record({t});
    std::string bytes = b.Bytes();
    bytes[29] = static_cast<char>(languageByte);
    return bytes;
}

TEST(PageChoiceTable, ReadsTheCpgInAnyLetterCase) {
    TempDir dir;
    const std::string dos = Dos(kUkrainian);
    WriteBytes(dir / "t.dbf", Table({dos}, 0x65));
    // Another stem's .cpg is not the table's.
    WriteBytes(dir / "other.cpg", "1252");
    const PageChoice before = ChooseTablePage((dir / "t.dbf").string());
    EXPECT_EQ(before.Page, CodePage::DosCyrillic);
    EXPECT_EQ(before.Reason, PageReason::Header);

    WriteBytes(dir / "T.CPG", "1251\r\n");
    const PageChoice after = ChooseTablePage((dir / "t.dbf").string());
    EXPECT_EQ(after.Page, CodePage::Win1251);
    EXPECT_EQ(after.Reason, PageReason::CpgFile);
}

TEST(PageChoiceTable, TheCpgTakesTheStemBeforeTheLastDot) {
    TempDir dir;
    WriteBytes(dir / "a.b.DBF", Table({"plain"}));
    WriteBytes(dir / "a.cpg", "1252");
    EXPECT_EQ(ChooseTablePage((dir / "a.b.DBF").string()).Reason, PageReason::Default);
    WriteBytes(dir / "a.b.Cpg", "KOI8-U");
    const PageChoice got = ChooseTablePage((dir / "a.b.DBF").string());
    EXPECT_EQ(got.Page, CodePage::Koi8U);
    EXPECT_EQ(got.Reason, PageReason::CpgFile);
}

TEST(PageChoiceTable, ReadsTheLanguageByteAndTheText) {
    TempDir dir;
    WriteBytes(dir / "t.dbf", Table({"plain"}, 0xC8));
    PageChoice got = ChooseTablePage((dir / "t.dbf").string());
    EXPECT_EQ(got.Page, CodePage::Win1250);
    EXPECT_EQ(got.Reason, PageReason::Header);

    // The words are spread over records: the sample runs across them.
    const std::string win = Win("Київ Одеса Львів");
    WriteBytes(dir / "t.dbf", Table({win, win}, 0));
    got = ChooseTablePage((dir / "t.dbf").string());
    EXPECT_EQ(got.Page, CodePage::Win1251);
    EXPECT_EQ(got.Reason, PageReason::WordsInText);
}

// A UTF-8 character cut by the field's width is well-formed at the field's
// end only.
TEST(PageChoiceTable, Utf8CutAtTheFieldsEnd) {
    TempDir dir;
    const std::string whole = "Привіт світ"; // 21 bytes
    for (const int width : {20, 21}) {
        DbfBuilder b;
        b.Add("A", width).Add("B", 5);
        b.Record({whole.substr(0, static_cast<std::size_t>(width)), "x"});
        b.WriteTo(dir / "t.dbf");
        const PageChoice got = ChooseTablePage((dir / "t.dbf").string());
        EXPECT_EQ(got.Reason, PageReason::Utf8Text) << width;
        EXPECT_EQ(got.Page, CodePage::Utf8) << width;
    }
    // The same cut inside a field is no UTF-8.
    PageChoiceInput in;
    const std::string cut = whole.substr(0, 20) + " x";
    in.Sample = cut;
    in.FieldEnds = {cut.size()};
    EXPECT_NE(ChoosePage(in).Reason, PageReason::Utf8Text);
    in.FieldEnds = {20, cut.size()};
    EXPECT_EQ(ChoosePage(in).Reason, PageReason::Utf8Text);
}

// Fields are joined by a blank: the ends of two full fields make no word.
TEST(PageChoiceTable, FieldsDoNotRunTogether) {
    TempDir dir;
    const std::string first = Win("К"), second = Win("и");
    DbfBuilder b;
    b.Add("A", static_cast<int>(first.size())).Add("B", static_cast<int>(second.size()));
    for (int i = 0; i < 10; ++i)
        b.Record({first, second});
    b.WriteTo(dir / "t.dbf");
    EXPECT_NE(ChooseTablePage((dir / "t.dbf").string()).Reason, PageReason::WordsInText);
}

TEST(PageChoiceTable, OnlyTextFieldsAreSampled) {
    TempDir dir;
    const std::string win = Win("Київ Одеса Львів Рівне Ужгород");
    DbfBuilder b;
    b.Add("NOTE", static_cast<int>(win.size()), 'M');
    b.Add("NAME", 10);
    b.Record({win, "plain"});
    b.WriteTo(dir / "t.dbf");
    EXPECT_EQ(ChooseTablePage((dir / "t.dbf").string()).Reason, PageReason::Default);
}

// A dBase III table of an ASCII name and a memo per record, with its .dbt:
// each memo at the next free block after the one before, ended by 0x1A 0x1A.
void WriteMemoTable(const std::filesystem::path &dir, const std::vector<std::string> &memos,
                    bool withMemoFile = true) {
    DbfBuilder b;
    b.version = 0x83;
    b.Add("NAME", 10).Add("NOTE", 10, 'M');
    std::string dbt(512, '\0');
    for (const std::string &memo : memos) {
        const std::size_t block = dbt.size() / 512;
        const std::string number = std::to_string(block);
        b.Record({"plain", std::string(10 - number.size(), ' ') + number});
        dbt += memo + "\x1A\x1A";
        dbt.resize((dbt.size() + 511) / 512 * 512, '\0');
    }
    const auto next = static_cast<std::uint32_t>(dbt.size() / 512);
    std::memcpy(dbt.data(), &next, 4);
    WriteBytes(dir / "t.dbf", b.Bytes());
    if (withMemoFile) WriteBytes(dir / "t.dbt", dbt);
}

// The memos' text is evidence as the fields' is, a few kilobytes of each
// and a bound on them all.
TEST(PageChoiceTable, MemoTextIsEvidence) {
    const std::string western =
        Encode("Raspberry Crème, gift wrap you don't have to do…", "CP1252");
    const std::string dos = Dos(kUkrainian), win = Win(kUkrainian);
    const std::string ascii4k(4 * 1024, 'x');
    std::vector<std::string> pastTheBound(16, ascii4k);
    pastTheBound.push_back(win);
    // Long memos are read whole: after 1 MiB of them no more are read.
    std::vector<std::string> pastTheReads(2, std::string(600 * 1024, 'x'));
    pastTheReads.push_back(win);
    const struct {
        const char *what;
        std::vector<std::string> memos;
        bool memoFile;
        CodePage page;
        PageReason reason;
    } cases[] = {
        {"Windows signs in Latin words",
         {"plain", western},
         true,
         CodePage::Win1252,
         PageReason::LatinText},
        {"DOS Cyrillic words", {dos}, true, CodePage::DosCyrillic, PageReason::WordsInText},
        {"Windows Cyrillic words", {"", win}, true, CodePage::Win1251, PageReason::WordsInText},
        {"no memo file to read", {win}, false, CodePage::DosCyrillic, PageReason::Default},
        {"words past a memo's first 4 KiB",
         {ascii4k + " " + win},
         true,
         CodePage::DosCyrillic,
         PageReason::Default},
        {"words within a memo's first 4 KiB",
         {ascii4k.substr(100) + " " + win},
         true,
         CodePage::Win1251,
         PageReason::WordsInText},
        {"words past the first 64 KiB of memos", pastTheBound, true, CodePage::DosCyrillic,
         PageReason::Default},
        {"words past 1 MiB of memos read", pastTheReads, true, CodePage::DosCyrillic,
         PageReason::Default},
        {"words after one long memo",
         {pastTheReads[0], win},
         true,
         CodePage::Win1251,
         PageReason::WordsInText},
    };
    for (const auto &c : cases) {
        TempDir dir;
        WriteMemoTable(dir.path, c.memos, c.memoFile);
        const PageChoice got = ChooseTablePage((dir / "t.dbf").string());
        EXPECT_TRUE(got.Page == c.page && got.Reason == c.reason)
            << c.what << ": got " << CodePageName(got.Page) << " by " << Name(got.Reason);
    }
}

// The text is taken from the first 256 KB of it: words further on are not read.
TEST(PageChoiceTable, TheSampleEndsAfter256KiB) {
    TempDir dir;
    const std::string words = Win("Київ Одеса Львів Рівне Ужгород Полтава");
    const std::string filler(60, 'x');
    for (const int fillers : {100, 5000}) {
        std::vector<std::string> texts(static_cast<std::size_t>(fillers), filler);
        texts.push_back(words);
        WriteBytes(dir / "t.dbf", Table(texts));
        const PageChoice got = ChooseTablePage((dir / "t.dbf").string());
        EXPECT_EQ(got.Reason, fillers == 100 ? PageReason::WordsInText : PageReason::Default)
            << fillers << " records before the words";
    }
}

// dBase 7: the language driver's name after the first 32 bytes, then 48-byte descriptors.
std::string DBase7(const char *driver, const std::string &text) {
    const int size = static_cast<int>(text.size());
    const int headerSize = 68 + 48 + 1;
    std::string h(32, '\0');
    h[0] = '\x04';
    h[4] = 1;
    h[8] = static_cast<char>(headerSize & 0xFF);
    h[9] = static_cast<char>(headerSize >> 8);
    h[10] = static_cast<char>(1 + size);
    std::string name(36, '\0');
    std::memcpy(name.data(), driver, std::strlen(driver));
    h += name;
    std::string d(48, '\0');
    std::memcpy(d.data(), "NAME", 4);
    d[32] = 'C';
    d[33] = static_cast<char>(size);
    h += d;
    h += '\x0D';
    return h + " " + text + "\x1A";
}

TEST(PageChoiceTable, DBaseSevenDriverName) {
    TempDir dir;
    WriteBytes(dir / "t.dbf", DBase7("DB866RU0", Encode("Москва улица", "CP866")));
    PageChoice got = ChooseTablePage((dir / "t.dbf").string());
    EXPECT_EQ(got.Page, CodePage::Dos866);
    EXPECT_EQ(got.Reason, PageReason::Header);

    WriteBytes(dir / "t.dbf", DBase7("DB866RU0", Dos("Київ")));
    got = ChooseTablePage((dir / "t.dbf").string());
    EXPECT_EQ(got.Page, CodePage::DosCyrillic);
    EXPECT_EQ(got.Reason, PageReason::Header);
}

// A file whose header fits no table's layout (random bytes) has no language
// byte to go by, whatever lies at offset 29.
TEST(PageChoiceTable, AHeaderOfNoLayoutDeclaresNothing) {
    TempDir dir;
    std::mt19937 rng(29);
    int declared = 0;
    for (int i = 0; i < 200; ++i) {
        std::string bytes(64 + rng() % 2000, '\0');
        for (char &c : bytes)
            c = static_cast<char>(rng());
        bytes[0] = '\x77'; // no maker's version byte
        bytes[29] = '\x03';
        std::memset(&bytes[4], 0x7F, 4); // and a record count no file this size holds
        WriteBytes(dir / "t.dbf", bytes);
        declared += ChooseTablePage((dir / "t.dbf").string()).Page != CodePage::DosCyrillic;
    }
    EXPECT_EQ(declared, 0);
    // The same byte under a table's header counts.
    WriteBytes(dir / "t.dbf", Table({"plain"}, 0x03));
    EXPECT_EQ(ChooseTablePage((dir / "t.dbf").string()).Page, CodePage::Win1252);
}

TEST(PageChoiceTable, WhatCannotBeReadGetsTheDefault) {
    TempDir dir;
    // A .cpg with nothing beside it names no table's page.
    WriteBytes(dir / "gone.cpg", "1251");
    std::filesystem::create_directory(dir / "folder.dbf");
    WriteBytes(dir / "folder.cpg", "1251");
    WriteBytes(dir / "empty.dbf", "");
    WriteBytes(dir / "empty.cpg", "1251");
    for (const char *name : {"gone.dbf", "folder.dbf", "empty.dbf"}) {
        const PageChoice got = ChooseTablePage((dir / name).string());
        EXPECT_EQ(got.Page, CodePage::DosCyrillic) << name;
        EXPECT_EQ(got.Reason, PageReason::Default) << name;
    }
}

} // namespace
