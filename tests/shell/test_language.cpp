// The window in the user's language: Ukrainian and English from their
// translations, Russian and the C locale with the program's own texts exactly,
// the keys alike in all.
#include "tests/window/FormFixture.h"

#include "shell/TableDialog.h"
#include "shell/Translations.h"
#include "window/Messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMenu>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Back to the program's own texts whatever a test installed.
struct SourceTextsAfter {
    ~SourceTextsAfter() { InstallTranslations({}); }
};

struct Texts {
    QStringList menu;   // N1, N2, NM, NN8, NN1, NN2, NN4, N5, N4
    QStringList panel;  // RadioButton1, RadioButton2
    QStringList dialog; // title, the two filters as shown
    QString message;    // a table that is not there
};

Texts Shown(TempDir &dir) {
    DbfBuilder b;
    b.Add("NAME", 4);
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    Texts t;
    for (QAction *a : {f->N1, f->N2, f->NM, f->NN8, f->NN1, f->NN2, f->NN4, f->N5, f->N4})
        t.menu << a->text();
    t.panel << f->RadioButton1->text() << f->RadioButton2->text();
    auto dialog = MakeTableDialog(nullptr, dir.path.string());
    t.dialog << dialog->windowTitle() << dialog->nameFilters();
    t.message = OpenFailureText(TOpenFailure::NoFile, 0);
    // The keys do not change with the language.
    EXPECT_EQ(f->N1->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(f->N2->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(f->N5->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(f->N4->shortcut(), QKeySequence(Qt::Key_F10));
    return t;
}

QStringList U(std::initializer_list<const char *> texts) {
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

const Texts kRussian = {
    U({"искать", "копировать", "как текст мемо", "как число 8 байт", "как целое 1 байт",
       "как целое 2 байта", "как целое 4 байта", "открыть…", "выйти"}),
    U({"OEM", "Win"}),
    U({"Открыть таблицу", "Таблицы dBase (*.dbf)", "Все файлы (*)"}),
    QString::fromUtf8("Не удалось открыть таблицу: такого файла нет."),
};

TEST(Language, EachLocaleGetsItsTextsAndRussianAndCTheProgramsOwn) {
    SourceTextsAfter restore;
    const Texts ukrainian = {
        U({"шукати", "копіювати", "як текст мемо", "як число 8 байт", "як ціле 1 байт",
           "як ціле 2 байти", "як ціле 4 байти", "відкрити…", "вийти"}),
        U({"OEM", "Win"}),
        U({"Відкрити таблицю", "Таблиці dBase (*.dbf)", "Усі файли (*)"}),
        QString::fromUtf8("Не вдалося відкрити таблицю: такого файлу немає."),
    };
    const Texts english = {
        U({"Search", "Copy", "As memo text", "As an 8-byte number", "As a 1-byte integer",
           "As a 2-byte integer", "As a 4-byte integer", "Open…", "Exit"}),
        U({"OEM", "Win"}),
        U({"Open a Table", "dBase tables (*.dbf)", "All files (*)"}),
        QString::fromUtf8("Could not open the table: there is no such file."),
    };
    // The languages as QLocale lists them for LANG=uk_UA.UTF-8, en_US.UTF-8,
    // ru_RU.UTF-8 and C (none), and as LANGUAGE can order them.
    struct Case {
        const char *as;
        QStringList languages;
        QString installed;
        const Texts &texts;
    } cases[] = {
        {"uk_UA", {"uk-UA", "uk-Cyrl-UA", "uk"}, "uk", ukrainian},
        {"en_US", {"en-US", "en-Latn-US", "en"}, "en", english},
        {"ru_RU", {"ru-RU", "ru-Cyrl-RU", "ru"}, "", kRussian},
        {"C", {}, "", kRussian},
        {"en_GB", {"en-GB", "en-Latn-GB"}, "en", english},
        {"LANGUAGE=de:uk", {"de", "de-Latn-DE", "uk", "uk-Cyrl-UA"}, "uk", ukrainian},
        {"LANGUAGE=ru:en", {"ru", "ru-Cyrl-RU", "en", "en-Latn-US"}, "", kRussian},
        {"de_DE", {"de-DE", "de-Latn-DE", "de"}, "", kRussian},
        {"uk_UA again", {"uk-UA"}, "uk", ukrainian}, // after the others, nothing of theirs left
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.as);
        EXPECT_EQ(InstallTranslations(c.languages, DBFVIEW_QM_DIR), c.installed);
        TempDir dir;
        const Texts t = Shown(dir);
        EXPECT_EQ(t.menu, c.texts.menu);
        EXPECT_EQ(t.panel, c.texts.panel);
        EXPECT_EQ(t.dialog, c.texts.dialog);
        EXPECT_EQ(t.message, c.texts.message);
    }
}

TEST(Language, QtsOwnDialogTextsFollowRussianAndUkrainian) {
    // Qt's buttons and labels come from its own translations, which the
    // program's source texts (Russian) do not carry.
    SourceTextsAfter restore;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + "/qtbase_ru.qm") || !QFile::exists(folder + "/qtbase_uk.qm"))
        GTEST_SKIP() << "Qt's translations are not installed in " << folder.toStdString();
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    InstallTranslations({"ru-RU", "ru"}, DBFVIEW_QM_DIR);
    EXPECT_EQ(cancel(), QString::fromUtf8("Отмена"));
    InstallTranslations({"uk-UA", "uk"}, DBFVIEW_QM_DIR);
    EXPECT_EQ(cancel(), QString::fromUtf8("Скасувати"));
    InstallTranslations({}, DBFVIEW_QM_DIR);
    EXPECT_EQ(cancel(), "Cancel");
}

TEST(Language, WithoutItsFilesALanguageFallsBackToTheProgramsTexts) {
    SourceTextsAfter restore;
    TempDir empty;
    EXPECT_EQ(InstallTranslations({"uk-UA"}, QString::fromStdString(empty.path.string())), "");
    TempDir dir;
    EXPECT_EQ(Shown(dir).menu, kRussian.menu);
}

} // namespace
