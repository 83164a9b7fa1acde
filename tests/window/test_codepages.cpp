// Each table in its own code page: the page chosen at the load, the switches
// and the list that change it, and the copy and the search in the page.
#include "tests/window/FormFixture.h"

#include "text/NumberText.h"
#include "window/NumberSeparators.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <iconv.h>

#include <fstream>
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
    f.ComboBox1->setCurrentIndex(static_cast<int>(page));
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
        EXPECT_EQ(f->ComboBox1->currentIndex(), static_cast<int>(c.page));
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
         {"0x69", "Mazovia"}},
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
    const char decimal = DecimalSeparator, group = ThousandSeparator;
    TakeSeparators(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
    const QString nbsp = QLocale(QLocale::Ukrainian, QLocale::Ukraine).groupSeparator();
    WriteSeparatorsFor(CodePage::Win1251);
    EXPECT_EQ(DecimalSeparator, ',');
    std::string inPage;
    ASSERT_TRUE(EncodeInPage(CodePage::Win1251, nbsp.toStdU16String(), inPage));
    EXPECT_EQ(std::string(1, ThousandSeparator), inPage);
    WriteSeparatorsFor(CodePage::Utf8);
    EXPECT_EQ(ThousandSeparator, ' ') << "no single byte in UTF-8";
    TakeSeparators(QLocale::c());
    EXPECT_EQ(DecimalSeparator, '.');
    EXPECT_EQ(ThousandSeparator, ',');
    DecimalSeparator = decimal;
    ThousandSeparator = group;
}

} // namespace
