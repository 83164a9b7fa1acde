// Each table in its own code page: the page chosen at the load, the switches
// and the list that change it, and the copy and the search in the page.
#include "tests/window/FormFixture.h"

#include "text/NumberText.h"
#include "window/NumberSeparators.h"
#include "window/PageGlyphs.h"
#include "window/PageList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <iconv.h>

#include <fstream>
#include <set>
#include <string>

namespace {

// UTF-8 text in a code page, by the C library's converter: the tests' bytes
// are never typed by hand.
std::string Encoded(const char *page, const std::string &utf8) {
    iconv_t cd = iconv_open(page, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << page;
    std::string out(utf8.size() * 4, '\0');
    char *in = const_cast<char *>(utf8.data()), *to = out.data();
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &to, &outLeft), static_cast<std::size_t>(-1)) << page;
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

struct Sample {
    std::string name, city; // UTF-8
};
const std::vector<Sample> kUkrainian = {
    {"Іваненко Петро", "Київ"},     {"Шевченко Тарас", "Львів"},   {"Ґудзь Євгенія", "Харків"},
    {"Петренко Ірина", "Одеса"},    {"Бондаренко Олег", "Дніпро"}, {"Коваленко Марія", "Полтава"},
    {"Мельник Оксана", "Чернігів"}, {"Ткаченко Іван", "Житомир"},
};
const std::vector<Sample> kRussian = {
    {"Иванов Пётр", "Москва"}, {"Сидорова Анна", "Казань"}, {"Кузнецов Олег", "Самара"},
    {"Попова Елена", "Омск"},  {"Смирнов Илья", "Пермь"},   {"Васильев Юрий", "Тула"},
};
const std::vector<Sample> kGreek = {
    {"ΗΠΕΙΡΟΥ 12", "ΙΩΑΝΝΙΝΑ"},
    {"Ευβοϊκός", "Χαλκίδα"},
    {"Άρτα", "ΠΡΕΒΕΖΑ"},
};
const std::vector<Sample> kWestern = {
    {"Hélène Dupré", "Besançon"},
    {"Jürgen Müller", "Köln"},
    {"José Núñez", "Málaga"},
    {"baix penedès", "Vilafranca"},
};

std::unique_ptr<TForm1> Load(TempDir &dir, const char *page, const std::vector<Sample> &rows,
                             std::uint8_t language, const char *cpg = nullptr) {
    DbfBuilder b;
    b.language = language;
    b.Add("NAME", 40).Add("CITY", 30);
    for (const Sample &s : rows)
        b.Record({Encoded(page, s.name), Encoded(page, s.city)});
    b.WriteTo(dir / "t.dbf");
    if (cpg) std::ofstream(dir / "t.cpg") << cpg;
    return LoadForm(dir / "t.dbf");
}

// The whole table as the copy gives it, blanks at the ends of cells dropped.
QString Copied(TForm1 &f) {
    f.SelectAllClick(&f);
    f.N2Click(f.N2);
    QStringList lines = QApplication::clipboard()->text().split("\r\n");
    for (QString &line : lines) {
        QStringList cells = line.split('\t');
        for (QString &c : cells)
            c = c.trimmed();
        line = cells.join('\t');
    }
    return lines.join('\n');
}

QString Expected(const std::vector<Sample> &rows) {
    QStringList lines;
    for (const Sample &s : rows)
        lines << QString::fromStdString(s.name) + '\t' + QString::fromStdString(s.city);
    return lines.join('\n');
}

enum class Switch { Oem, Win, Neither };
Switch Switches(const TForm1 &f) {
    if (f.RadioButton1->isChecked()) return Switch::Oem;
    return f.RadioButton2->isChecked() ? Switch::Win : Switch::Neither;
}

void Choose(TForm1 &f, CodePage page) {
    f.ComboBox1->setCurrentIndex(PageListIndex(f.ComboBox1, page));
    f.ComboBox1Change(f.ComboBox1);
}

TEST(CodePages, EachTableOpensInThePageItSaysOrShows) {
    struct Case {
        const char *what;
        const char *iconvPage; // how the test writes the text
        const std::vector<Sample> &rows;
        std::uint8_t language;
        const char *cpg;
        CodePage page;
        PageReason why;
        Switch on;
    } cases[] = {
        {"1251 declared", "CP1251", kUkrainian, 0xC9, nullptr, CodePage::Win1251,
         PageReason::Header, Switch::Win},
        {"1251 by its words", "CP1251", kUkrainian, 0, nullptr, CodePage::Win1251,
         PageReason::WordsInText, Switch::Win},
        {"UTF-8 with a .cpg", "UTF-8", kUkrainian, 0, "UTF-8\r\n", CodePage::Utf8,
         PageReason::CpgFile, Switch::Neither},
        {"UTF-8 by its text", "UTF-8", kUkrainian, 0, nullptr, CodePage::Utf8, PageReason::Utf8Text,
         Switch::Neither},
        {"1252 declared", "CP1252", kWestern, 0x03, nullptr, CodePage::Win1252, PageReason::Header,
         Switch::Win},
        {"850 declared", "CP850", kWestern, 0x02, nullptr, CodePage::Dos850, PageReason::Header,
         Switch::Oem},
        {"866 declared", "CP866", kRussian, 0x65, nullptr, CodePage::Dos866, PageReason::Header,
         Switch::Oem},
        {"KOI8-U named", "KOI8-U", kUkrainian, 0, "KOI8-U", CodePage::Koi8U, PageReason::CpgFile,
         Switch::Neither},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto f = Load(dir, c.iconvPage, c.rows, c.language, c.cpg);
        EXPECT_EQ(f->Page(), c.page);
        EXPECT_EQ(f->PageWhy(), c.why);
        EXPECT_EQ(Switches(*f), c.on);
        CodePage listed;
        EXPECT_TRUE(PageAt(f->ComboBox1, f->ComboBox1->currentIndex(), listed));
        EXPECT_EQ(listed, c.page);
        EXPECT_EQ(Copied(*f), Expected(c.rows));
    }
}

// The list's tooltip names the page and the reason with what gave it: the
// .cpg's words, the header's byte, the text, the detector, or nothing.
TEST(CodePages, TheTooltipSaysWhyWithItsDetail) {
    const std::vector<Sample> greek = {
        {"Ελλάδα Αθήνα", "Θεσσαλονίκη"},
        {"Πάτρα Ηράκλειο", "Λάρισα"},
        {"Βόλος Ιωάννινα", "Καβάλα"},
        {"Χανιά Ρόδος", "Σέρρες"},
    };
    const std::vector<Sample> ascii = {{"IVANENKO", "KYIV"}};
    const std::vector<Sample> german = {{"Jürgen Müller", "Köln"}, {"Größe", "Übersee"}};
    const std::vector<Sample> polish = {{"Łódź", "Kraków"}, {"Gdańsk", "Poznań"}};
    struct Case {
        const char *what;
        const char *iconvPage;
        const std::vector<Sample> &rows;
        std::uint8_t language;
        const char *cpg;
        CodePage page;
        std::vector<QString> says; // each a part of the tooltip
    } cases[] = {
        {"a .cpg",
         "ISO-8859-2",
         polish,
         0,
         " latin2\r\n",
         CodePage::Iso8859_2,
         {"ISO-8859-2", "«latin2»", ".cpg"}},
        {"the header's byte",
         "CP1250",
         ascii,
         0x69,
         nullptr,
         CodePage::Mazovia,
         {"0x69", "Мазовия"}},
        {"UTF-8 text", "UTF-8", kUkrainian, 0, nullptr, CodePage::Utf8, {"UTF-8"}},
        {"the detector",
         "CP1253",
         greek,
         0,
         nullptr,
         CodePage::Iso8859_7,
         {"Детектор", "греческое письмо", "ISO-8859-7"}},
        {"a byte 1252 lacks",
         "CP850",
         german,
         0x03,
         nullptr,
         CodePage::Dos850,
         {"DOS 850", "Win 1252", "0x81"}},
        {"nothing", "CP1251", ascii, 0, nullptr, CodePage::DosCyrillic, {"по умолчанию"}},
        // What the header says first, with the page its byte names, then what chose another.
        {"866 declared, Ukrainian letters",
         "CP1125",
         kUkrainian,
         0x26,
         nullptr,
         CodePage::DosCyrillic,
         {"Заголовок говорит: 0x26 (DOS 866).", "Украинские буквы в тексте: DOS 1125."}},
        {"866 declared and kept",
         "CP866",
         kRussian,
         0x26,
         nullptr,
         CodePage::Dos866,
         {"Заголовок говорит: 0x26 (DOS 866)."}},
        {"ANSI declared, Cyrillic words",
         "CP1251",
         kRussian,
         0x57,
         nullptr,
         CodePage::Win1251,
         {"Заголовок говорит: 0x57 (ANSI, Win 1252).", "Win 1251."}},
        {"850 declared, DOS Cyrillic words",
         "CP1125",
         kUkrainian,
         0x02,
         nullptr,
         CodePage::DosCyrillic,
         {"Заголовок говорит: 0x02 (DOS 850).", "Слова текста читаются в DOS 1125."}},
        {"a byte of no page",
         "CP1251",
         ascii,
         0x04,
         nullptr,
         CodePage::DosCyrillic,
         {"0x04", "по умолчанию"}},
        {"a .cpg of no page",
         "CP1251",
         ascii,
         0,
         "<html><body>Not found</body></html>",
         CodePage::DosCyrillic,
         {"по умолчанию", "<html><body>Not found", "не учтён"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto f = Load(dir, c.iconvPage, c.rows, c.language, c.cpg);
        EXPECT_EQ(f->Page(), c.page);
        // The tooltip as it is shown: rendered where it is markup.
        QString tip = f->ComboBox1->toolTip();
        if (Qt::mightBeRichText(tip)) {
            QTextDocument doc;
            doc.setHtml(tip);
            tip = doc.toPlainText();
        }
        for (const QString &part : c.says)
            EXPECT_TRUE(tip.contains(part)) << tip.toStdString() << " lacks " << part.toStdString();
    }
}

// The fonts a test says are installed, by the scripts they write; the real
// ones again at its end.
struct FontsOf {
    static inline std::set<QFontDatabase::WritingSystem> Scripts;
    explicit FontsOf(std::set<QFontDatabase::WritingSystem> scripts) {
        Scripts = std::move(scripts);
        FontsCover = [](QFontDatabase::WritingSystem script, const QString &) {
            return Scripts.count(script) > 0;
        };
    }
    ~FontsOf() { FontsCover = InstalledFontsCover; }
    FontsOf(const FontsOf &) = delete;
    FontsOf &operator=(const FontsOf &) = delete;
};

TEST(CodePages, WithNoFontForItsScriptTheListSaysWhichPackageToInstall) {
    using W = QFontDatabase;
    const std::set<W::WritingSystem> none,
        every = {W::Japanese, W::SimplifiedChinese, W::TraditionalChinese, W::Korean, W::Thai};
    const QString cjk = "fonts-wqy-microhei", thai = "fonts-tlwg-loma-otf";
    struct Case {
        const std::set<W::WritingSystem> &fonts;
        CodePage page;
        QString package; // named in the tooltip, or none
    } cases[] = {
        {none, CodePage::ShiftJis, cjk}, {none, CodePage::EucJp, cjk},
        {none, CodePage::Gbk, cjk},      {none, CodePage::Big5, cjk},
        {none, CodePage::Win949, cjk},   {none, CodePage::Win874, thai},
        {none, CodePage::Win1251, {}},   {none, CodePage::Utf8, {}},
        {every, CodePage::ShiftJis, {}}, {every, CodePage::Gbk, {}},
        {every, CodePage::Big5, {}},     {every, CodePage::Win949, {}},
        {every, CodePage::Win874, {}},
    };
    TempDir dir;
    auto f = Load(dir, "CP866", kRussian, 0x65);
    for (const Case &c : cases) {
        SCOPED_TRACE(CodePageName(c.page));
        const FontsOf fonts(c.fonts);
        Choose(*f, c.page);
        const QString tip = f->ComboBox1->toolTip();
        if (c.package.isEmpty())
            EXPECT_FALSE(tip.contains("fonts-")) << tip.toStdString();
        else
            EXPECT_TRUE(tip.contains("установите пакет " + c.package)) << tip.toStdString();
    }
    // Each script by its own fonts: simplified Chinese ones leave Big5 without.
    const FontsOf simplified({W::SimplifiedChinese});
    Choose(*f, CodePage::Big5);
    EXPECT_TRUE(f->ComboBox1->toolTip().contains(cjk));
    Choose(*f, CodePage::Gbk);
    EXPECT_FALSE(f->ComboBox1->toolTip().contains(cjk));
}

TEST(CodePages, InstalledFontsCoverACharacterOnlyWhenAFontHoldsIt) {
    // The viewer's own dependency draws Latin letters; no font holds a
    // character of the last private plane.
    EXPECT_TRUE(InstalledFontsCover(QFontDatabase::Latin, "abc"));
    EXPECT_FALSE(
        InstalledFontsCover(QFontDatabase::Latin, QString("ab") + QChar(0xDBFF) + QChar(0xDFFD)));
}

TEST(CodePages, TheSwitchesMoveWithinAPairAndTheListReachesEveryPage) {
    TempDir dir;
    auto f = Load(dir, "CP866", kRussian, 0x65);
    ASSERT_EQ(f->Page(), CodePage::Dos866);
    f->RadioButton2->click();
    EXPECT_EQ(f->Page(), CodePage::Win1251);
    f->RadioButton1->click();
    EXPECT_EQ(f->Page(), CodePage::Dos866) << "back to the DOS page of the pair";
    EXPECT_EQ(Copied(*f), Expected(kRussian));

    Choose(*f, CodePage::Utf8);
    EXPECT_EQ(Switches(*f), Switch::Neither);
    Choose(*f, CodePage::Win1252);
    EXPECT_EQ(Switches(*f), Switch::Win);
    f->RadioButton1->click();
    EXPECT_EQ(f->Page(), CodePage::Dos850) << "1252's DOS partner";
    // Every page of the list once: the text read in it, as the copy gives it.
    for (int i = 0; i < kCodePageCount; ++i) {
        const auto page = static_cast<CodePage>(i);
        Choose(*f, page);
        EXPECT_EQ(f->Page(), page);
        bool paired = false;
        for (int d = 0; d < kCodePageCount; ++d)
            paired = paired || (IsDosPage(static_cast<CodePage>(d)) &&
                                WindowsPartner(static_cast<CodePage>(d)) == page);
        EXPECT_EQ(Switches(*f), IsDosPage(page) ? Switch::Oem
                                : paired        ? Switch::Win
                                                : Switch::Neither)
            << CodePageName(page);
        std::u16string expected;
        AppendPageText(page, Encoded("CP866", kRussian[0].name), expected);
        EXPECT_EQ(Copied(*f).section('\n', 0, 0).section('\t', 0, 0),
                  QString::fromStdU16String(expected).trimmed())
            << CodePageName(page);
    }
    Choose(*f, CodePage::Dos866);
    EXPECT_EQ(Copied(*f), Expected(kRussian));
}

TEST(CodePages, SearchIgnoresLetterCaseInThePageInUse) {
    struct Case {
        const char *iconvPage;
        const std::vector<Sample> &rows;
        std::uint8_t language;
        const char *cpg;
        const char *query; // UTF-8
        int row;
    } cases[] = {
        {"CP1252", kWestern, 0x03, nullptr, "BAIX PENEDÈS", 4},
        {"CP850", kWestern, 0x02, nullptr, "JÜRGEN", 2},
        {"CP866", kRussian, 0x65, nullptr, "ПЁТР", 1},
        {"UTF-8", kUkrainian, 0, "UTF-8", "ЧЕРНІГІВ", 7},
        {"CP1251", kUkrainian, 0xC9, nullptr, "ґудзь", 3},
        // Greek with or without its accents, as capitals drop them.
        {"CP1253", kGreek, 0xCB, nullptr, "Ηπείρου", 1},
        {"CP737", kGreek, 0x6A, nullptr, "ευβοικος", 2},
        {"CP869", kGreek, 0, "869", "ΑΡΤΑ", 3},
        {"ISO-8859-7", kGreek, 0, "ISO-8859-7", "πρεβέζα", 3},
        {"UTF-8", kGreek, 0, "UTF-8", "ΧΑΛΚΙΔΑ", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        TempDir dir;
        auto f = Load(dir, c.iconvPage, c.rows, c.language, c.cpg);
        f->Grid->SetRow(static_cast<int>(c.rows.size()));
        f->Edit1->setText(QString::fromUtf8(c.query));
        f->SpeedButton1Click(f->Edit1);
        EXPECT_EQ(f->Grid->Row(), c.row);
    }
}

TEST(CodePages, SeparatorsAreTheLocalesWrittenInThePage) {
    const QLocale ukrainian(QLocale::Ukrainian, QLocale::Ukraine);
    const LocaleSeparators uk = SeparatorsOf(ukrainian);
    const NumberFormat inWin = WithSeparators(NumberFormat{}, uk, CodePage::Win1251);
    EXPECT_EQ(inWin.DecimalSeparator, ',');
    std::string inPage;
    ASSERT_TRUE(
        EncodeInPage(CodePage::Win1251, ukrainian.groupSeparator().toStdU16String(), inPage));
    EXPECT_EQ(std::string(1, inWin.ThousandSeparator), inPage);
    EXPECT_EQ(WithSeparators(inWin, uk, CodePage::Utf8).ThousandSeparator, ' ')
        << "no single byte in UTF-8";
    const NumberFormat c = WithSeparators(inWin, SeparatorsOf(QLocale::c()), CodePage::Win1251);
    EXPECT_EQ(c.DecimalSeparator, '.');
    EXPECT_EQ(c.ThousandSeparator, ',');

    // The window writes the locale's separators in each page it reads the table in.
    TempDir dir;
    auto f = Load(dir, "CP866", kRussian, 0x65, nullptr);
    EXPECT_EQ(f->Numbers().DecimalSeparator, '.') << "no locale taken";
    f->TakeSeparators(ukrainian);
    EXPECT_EQ(f->Numbers().ThousandSeparator, '\xFF') << "the no-break space of code page 866";
    Choose(*f, CodePage::Utf8);
    EXPECT_EQ(f->Numbers().ThousandSeparator, ' ');
    EXPECT_EQ(f->Numbers().DecimalSeparator, ',');
    Choose(*f, CodePage::Win1251);
    EXPECT_EQ(f->Numbers().ThousandSeparator, inWin.ThousandSeparator);
    EXPECT_EQ(f->Numbers().NumberDigits, 2);
}

} // namespace

namespace {

// The list's items from the top: a heading's text, or a page.
struct ListItem {
    QString heading; // empty for a page
    CodePage page = CodePage::DosCyrillic;
};
std::vector<ListItem> ListItems(const TForm1 &f) {
    std::vector<ListItem> items;
    for (int i = 0; i < f.ComboBox1->count(); ++i) {
        ListItem item;
        if (!PageAt(f.ComboBox1, i, item.page)) item.heading = f.ComboBox1->itemText(i);
        items.push_back(item);
    }
    return items;
}

TEST(PageList, EveryPageOnceGroupedByScriptUnderHeadingsNotToBeChosen) {
    using P = CodePage;
    const std::vector<std::pair<QString, std::vector<CodePage>>> groups = {
        {"Кириллица",
         {P::DosCyrillic, P::Dos866, P::Dos855, P::Koi8U, P::Koi8R, P::Win1251, P::Iso8859_5}},
        {"Западноевропейские",
         {P::Dos437, P::Dos850, P::Dos860, P::Dos861, P::Dos863, P::Dos865, P::Win1252,
          P::Iso8859_1, P::Iso8859_15}},
        {"Центральноевропейские", {P::Dos852, P::Mazovia, P::Kamenicky, P::Win1250, P::Iso8859_2}},
        {"Балтийские", {P::Dos775, P::Win1257}},
        {"Греческие", {P::Dos737, P::Dos869, P::Win1253, P::Iso8859_7}},
        {"Турецкие", {P::Dos857, P::Win1254}},
        {"Иврит", {P::Dos862, P::Win1255}},
        {"Арабские", {P::Dos864, P::Win1256}},
        {"Тайская", {P::Win874}},
        {"Вьетнамская", {P::Win1258}},
        {"Японские", {P::ShiftJis, P::EucJp}},
        {"Китайские", {P::Gbk, P::Big5}},
        {"Корейская", {P::Win949}},
        {"Юникод", {P::Utf8}},
    };
    TempDir dir;
    auto f = Load(dir, "CP866", kRussian, 0x65);
    const std::vector<ListItem> items = ListItems(*f);
    std::size_t at = 0;
    std::set<CodePage> seen;
    for (const auto &[heading, pages] : groups) {
        ASSERT_LT(at, items.size());
        EXPECT_EQ(items[at].heading, heading);
        const auto *model = f->ComboBox1->model();
        EXPECT_FALSE(model->flags(model->index(static_cast<int>(at), 0)) & Qt::ItemIsSelectable)
            << heading.toStdString();
        ++at;
        for (const CodePage page : pages) {
            ASSERT_LT(at, items.size());
            EXPECT_TRUE(items[at].heading.isEmpty()) << CodePageName(page);
            EXPECT_EQ(items[at].page, page) << heading.toStdString();
            EXPECT_TRUE(seen.insert(items[at].page).second) << CodePageName(page);
            ++at;
        }
    }
    EXPECT_EQ(at, items.size());
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kCodePageCount));

    // The arrows pass over a heading to the next group's first page.
    f->ComboBox1->setCurrentIndex(PageListIndex(f->ComboBox1, CodePage::Iso8859_5));
    QTest::keyClick(f->ComboBox1, Qt::Key_Down);
    EXPECT_EQ(f->Page(), CodePage::Dos437);
    QTest::keyClick(f->ComboBox1, Qt::Key_Up);
    EXPECT_EQ(f->Page(), CodePage::Iso8859_5);
}

TEST(PageList, TypingFindsAPageByItsNumberOrName) {
    TempDir dir;
    auto f = Load(dir, "CP866", kRussian, 0x65);
    struct Case {
        const char *typed;
        bool found;
        CodePage page;
    } cases[] = {
        {"1253", true, CodePage::Win1253},
        {"koi8", true, CodePage::Koi8U},
        {"KOI8-R", true, CodePage::Koi8R},
        {"koi8r", true, CodePage::Koi8R},
        {"big5", true, CodePage::Big5},
        {"shift", true, CodePage::ShiftJis},
        {"Shift_JIS", true, CodePage::ShiftJis},
        {"gbk", true, CodePage::Gbk},
        {"GB18030", true, CodePage::Gbk},
        {"936", true, CodePage::Gbk},
        {"620", true, CodePage::Mazovia},
        {"maz", true, CodePage::Mazovia},
        {"kamen", true, CodePage::Kamenicky},
        {"Kamenický", true, CodePage::Kamenicky},
        {"utf8", true, CodePage::Utf8},
        {"65001", true, CodePage::Utf8},
        {"latin2", true, CodePage::Iso8859_2},
        {"8859-7", true, CodePage::Iso8859_7},
        {"iso 8859 15", true, CodePage::Iso8859_15},
        {"85", true, CodePage::Dos855},
        {"850", true, CodePage::Dos850},
        {"euc-kr", true, CodePage::Win949},
        {"euc", true, CodePage::EucJp},
        {"874", true, CodePage::Win874},
        {"Мазовия", true, CodePage::Mazovia},
        {"xyz", false, CodePage::DosCyrillic},
        {"", false, CodePage::DosCyrillic},
        {"Кириллица", false, CodePage::DosCyrillic},
    };
    for (const Case &c : cases) {
        const int item = FindPageItem(f->ComboBox1, QString::fromUtf8(c.typed));
        CodePage page;
        EXPECT_EQ(PageAt(f->ComboBox1, item, page), c.found) << c.typed;
        if (c.found) {
            EXPECT_EQ(page, c.page) << c.typed;
        }
    }

    // Typed into the open list, then Enter: the table reads in that page.
    Show(*f);
    f->ComboBox1->showPopup();
    QWidget *open = f->ComboBox1->view();
    QTest::keyClicks(open, "1253");
    QTest::keyClick(open, Qt::Key_Return);
    EXPECT_EQ(f->Page(), CodePage::Win1253);
    // Opened again at once, the list takes a new text, not the rest of that one.
    f->ComboBox1->showPopup();
    QTest::keyClicks(open, "866");
    QTest::keyClick(open, Qt::Key_Return);
    EXPECT_EQ(f->Page(), CodePage::Dos866);
    // And into the closed list that has the focus.
    f->ComboBox1->setFocus();
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(f->ComboBox1, "koi8r");
    EXPECT_EQ(f->Page(), CodePage::Koi8R);
}

TEST(PageList, OemAndWinMoveWithinEachScriptsPairAndBack) {
    struct Case {
        CodePage from, win, oem; // chosen, then "Win", then "OEM"
    } cases[] = {
        {CodePage::Dos737, CodePage::Win1253, CodePage::Dos737},
        {CodePage::Dos869, CodePage::Win1253, CodePage::Dos869},
        {CodePage::Dos857, CodePage::Win1254, CodePage::Dos857},
        {CodePage::Dos775, CodePage::Win1257, CodePage::Dos775},
        {CodePage::Dos852, CodePage::Win1250, CodePage::Dos852},
        {CodePage::Mazovia, CodePage::Win1250, CodePage::Mazovia},
        {CodePage::Kamenicky, CodePage::Win1250, CodePage::Kamenicky},
        {CodePage::Dos862, CodePage::Win1255, CodePage::Dos862},
        {CodePage::Dos864, CodePage::Win1256, CodePage::Dos864},
        {CodePage::Dos855, CodePage::Win1251, CodePage::Dos855},
        {CodePage::Dos861, CodePage::Win1252, CodePage::Dos861},
        // A Windows page chosen in the list: "OEM" goes to its script's DOS page.
        {CodePage::Win1253, CodePage::Win1253, CodePage::Dos737},
        {CodePage::Win1254, CodePage::Win1254, CodePage::Dos857},
        {CodePage::Win1257, CodePage::Win1257, CodePage::Dos775},
        {CodePage::Win1255, CodePage::Win1255, CodePage::Dos862},
        {CodePage::Win1256, CodePage::Win1256, CodePage::Dos864},
        {CodePage::Win1250, CodePage::Win1250, CodePage::Dos852},
    };
    TempDir dir;
    auto f = Load(dir, "CP866", kRussian, 0x65);
    for (const Case &c : cases) {
        SCOPED_TRACE(CodePageName(c.from));
        Choose(*f, c.from);
        EXPECT_TRUE(f->RadioButton1->isEnabled());
        EXPECT_TRUE(f->RadioButton2->isEnabled());
        EXPECT_EQ(Switches(*f), IsDosPage(c.from) ? Switch::Oem : Switch::Win);
        f->RadioButton2->click();
        EXPECT_EQ(f->Page(), c.win);
        f->RadioButton1->click();
        EXPECT_EQ(f->Page(), c.oem);
    }
    // Pages with no pair: both switches off, and they say why.
    for (const CodePage page :
         {CodePage::Koi8U, CodePage::Koi8R, CodePage::Iso8859_1, CodePage::Iso8859_2,
          CodePage::Iso8859_5, CodePage::Iso8859_7, CodePage::Iso8859_15, CodePage::Win874,
          CodePage::Win1258, CodePage::ShiftJis, CodePage::EucJp, CodePage::Gbk, CodePage::Big5,
          CodePage::Win949, CodePage::Utf8}) {
        SCOPED_TRACE(CodePageName(page));
        Choose(*f, page);
        for (QRadioButton *button : {f->RadioButton1, f->RadioButton2}) {
            EXPECT_FALSE(button->isEnabled());
            EXPECT_FALSE(button->isChecked());
            EXPECT_EQ(button->toolTip(), "У этой кодировки нет пары DOS/Windows");
        }
        f->RadioButton1->click();
        EXPECT_EQ(f->Page(), page) << "a switch that is off does nothing";
    }
    Choose(*f, CodePage::Dos866);
    EXPECT_TRUE(f->RadioButton1->isEnabled());
    EXPECT_EQ(f->RadioButton1->toolTip(), "Текст таблицы в кодировке DOS");
    EXPECT_EQ(f->RadioButton2->toolTip(), "Текст таблицы в кодировке Windows");
}

} // namespace

namespace {

// A Chinese table in GBK, its characters of two bytes (full-width Latin and
// Cyrillic letters among them, which have a case) and one cut by the field.
struct GbkTable {
    TempDir dir;
    std::unique_ptr<TForm1> f;
    GbkTable() {
        DbfBuilder b;
        b.Add(Encoded("GBK", "名称"), 12).Add("CITY", 5);
        const std::pair<const char *, const char *> rows[] = {
            {"ＡＢＣ公司", "北京市"}, // the city cut after five of its six bytes
            {"北京市海淀区", "北京"}, {"Иванов", "上海"},     {"上海", "上海"},
            {"ａｂｃ工厂", "广州"},   {"Zoe Smith", "Xi'an"},
        };
        for (const auto &[name, city] : rows)
            b.Record({Encoded("GBK", name), Encoded("GBK", city)});
        b.WriteTo(dir / "t.dbf");
        f = LoadForm(dir / "t.dbf");
        Choose(*f, CodePage::Gbk);
    }
};

std::string Trimmed(std::string_view s) {
    return std::string(s.substr(0, s.find_last_not_of(' ') + 1));
}

TEST(MultiByteTable, CellsCopyAndNamesHoldWholeCharacters) {
    GbkTable t;
    TForm1 &f = *t.f;
    EXPECT_EQ(f.Grid->TextPage(), CodePage::Utf8);
    EXPECT_EQ(Cell(f, 0, 0), "名称");
    EXPECT_EQ(Trimmed(Cell(f, 0, 2)), "北京市海淀区");
    EXPECT_EQ(Cell(f, 1, 1), "北京\uFFFD") << "a cut character reads as U+FFFD, not as a letter";
    EXPECT_EQ(Copied(f), QString::fromUtf8("ＡＢＣ公司\t北京\uFFFD\n"
                                           "北京市海淀区\t北京\n"
                                           "Иванов\t上海\n"
                                           "上海\t上海\n"
                                           "ａｂｃ工厂\t广州\n"
                                           "Zoe Smith\tXi'an"));
    // Back in a page kept as bytes, the names are the stored bytes again.
    Choose(f, CodePage::Win1252);
    EXPECT_EQ(Cell(f, 0, 0), Encoded("GBK", "名称"));
    EXPECT_EQ(Trimmed(Cell(f, 0, 4)), Encoded("GBK", "上海"));
}

TEST(MultiByteTable, SearchIsCaseBlindAndFindsNoCharacterAcrossTwo) {
    GbkTable t;
    TForm1 &f = *t.f;
    // Two bytes that end one character and begin the next read, on their own,
    // as another character: it must not be found inside "北京".
    std::string across = Encoded("GBK", "北京").substr(1, 2);
    iconv_t cd = iconv_open("UTF-8", "GBK");
    std::string straddling(8, '\0');
    char *in = across.data(), *out = straddling.data();
    std::size_t inLeft = across.size(), outLeft = straddling.size();
    ASSERT_NE(iconv(cd, &in, &inLeft, &out, &outLeft), static_cast<std::size_t>(-1));
    iconv_close(cd);
    straddling.resize(straddling.size() - outLeft);
    ASSERT_EQ(straddling.size(), 3u) << "one character";

    struct Case {
        std::string query;
        int from, row; // row: where the search stops, `from` when nothing is found
    } cases[] = {
        {"ａｂｃ", 1, 5},                     // full-width letters, found in their other case
        {"ＡＢＣ", 5, 1},                     // and back
        {"иванов", 1, 3},                     // Cyrillic in GBK
        {"京市海", 1, 2},                     // text across characters
        {"zoe", 1, 6},    {straddling, 1, 1}, // nothing: no such character in the table
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        f.Grid->SetRow(c.from);
        f.Edit1->setText(QString::fromStdString(c.query));
        f.SpeedButton1Click(f.Edit1);
        EXPECT_EQ(f.Grid->Row(), c.row);
    }
}

TEST(MultiByteTable, SortByUnicodeOrderAndFitAsPainted) {
    GbkTable t;
    TForm1 &f = *t.f;
    f.SortBy(0, 1);
    std::vector<std::string> names;
    for (int row = 1; row < f.Grid->RowCount(); ++row)
        names.push_back(Trimmed(Cell(f, 0, row)));
    EXPECT_EQ(names, (std::vector<std::string>{"Zoe Smith", "Иванов", "上海", "北京市海淀区",
                                               "ＡＢＣ公司", "ａｂｃ工厂"}));
    // The fit is the widest text as painted, whatever its characters' bytes.
    int widest = 0;
    for (int row = 0; row < f.Grid->RowCount(); ++row)
        widest = std::max(widest, f.Grid->fontMetrics().horizontalAdvance(
                                      QString::fromUtf8(Trimmed(Cell(f, 0, row)))));
    EXPECT_EQ(f.Grid->FitColWidth(0), widest + 4);
}

} // namespace
