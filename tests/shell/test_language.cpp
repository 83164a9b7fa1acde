// The window in the user's language: Ukrainian and English from their
// translations, Russian and the C locale with the program's own texts exactly,
// the keys alike in all.
#include "tests/window/FormFixture.h"

#include "shell/TableDialog.h"
#include "shell/Translations.h"
#include "window/CsvDialog.h"
#include "window/Messages.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Back to the program's own texts whatever a test installed.
struct SourceTextsAfter {
    ~SourceTextsAfter() { RemoveTranslations(); }
};

struct Texts {
    QStringList menu;   // N1, N2, NMemoText, NN8, NN1, NN2, NN4, N5, N4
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
    for (QAction *a : {f->N1, f->N2, f->NMemoText, f->NN8, f->NN1, f->NN2, f->NN4, f->N5, f->N4})
        t.menu << a->text();
    t.panel << f->RadioButton1->text() << f->RadioButton2->text();
    auto dialog = MakeTableDialog(nullptr, dir.path.string());
    t.dialog << dialog->windowTitle() << dialog->nameFilters();
    t.message = OpenFailureText(TOpenFailure::NoFile, 0, "t.dbf");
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
    QString::fromUtf8("Не удалось открыть таблицу: нет файла t.dbf."),
};

TEST(Language, EachLocaleGetsItsTextsAndRussianAndCTheProgramsOwn) {
    SourceTextsAfter restore;
    const Texts ukrainian = {
        U({"шукати", "копіювати", "як текст мемо", "як число 8 байт", "як ціле 1 байт",
           "як ціле 2 байти", "як ціле 4 байти", "відкрити…", "вийти"}),
        U({"OEM", "Win"}),
        U({"Відкрити таблицю", "Таблиці dBase (*.dbf)", "Усі файли (*)"}),
        QString::fromUtf8("Не вдалося відкрити таблицю: немає файлу t.dbf."),
    };
    const Texts english = {
        U({"Search", "Copy", "As memo text", "As an 8-byte number", "As a 1-byte integer",
           "As a 2-byte integer", "As a 4-byte integer", "Open…", "Exit"}),
        U({"OEM", "Win"}),
        U({"Open a table", "dBase tables (*.dbf)", "All files (*)"}),
        QString::fromUtf8("Could not open the table: there is no file t.dbf."),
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

// The words of Qt's own making in a dialog: its buttons' captions and
// tooltips and its labels.
QStringList QtWords(QWidget &dialog) {
    QStringList words;
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        words << button->text() << button->toolTip();
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        words << label->text();
    words.removeAll(QString());
    return words;
}

// The buttons of the question before a CSV file is replaced, as the window
// asks it, answered No.
QStringList ReplaceQuestionButtons(TempDir &dir) {
    DbfBuilder b;
    b.Add("NAME", 4);
    b.WriteTo(dir / "t.dbf");
    WriteFileBytes(dir / "old.csv", "old");
    auto f = LoadForm(dir / "t.dbf");
    const CsvSaving saved = Saving();
    Saving().Ask = [&](QWidget *, const std::string &, const QString &) {
        return std::optional<CsvTarget>(CsvTarget{(dir / "old.csv").string(), false});
    };
    QStringList buttons;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->button(QMessageBox::No)) return;
        for (const QAbstractButton *button : box->buttons())
            buttons << button->text();
        box->button(QMessageBox::No)->click();
    });
    timer.start(5);
    f->NSaveCsv->trigger();
    Saving() = saved;
    buttons.sort();
    return buttons;
}

// Qt's buttons and labels come from its own translations, which the
// program's source texts (Russian) do not carry: wherever the window shows
// them, Russian ones are put beside them, the C locale included.
TEST(Language, QtsOwnWordsSpeakAsTheWindowDoes) {
    SourceTextsAfter restore;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + "/qtbase_ru.qm") || !QFile::exists(folder + "/qtbase_uk.qm"))
        GTEST_SKIP() << "Qt's translations are not installed in " << folder.toStdString();
    // Words of the open and the save dialog, the replace question's buttons,
    // and a folder's type in the dialogs' lists.
    struct Words {
        QStringList open, save, question;
        QString folderType;
    };
    const Words russian = {U({"&Открыть", "Отмена", "Перейти к:", "&Имя файла:", "Назад"}),
                           U({"&Сохранить", "Отмена", "Создать папку"}), U({"&Да", "&Нет"}),
                           QString::fromUtf8("Папка")};
    const Words ukrainian = {U({"&Відкрити", "Скасувати", "Перегляд в:", "&Ім'я файлу:", "Назад"}),
                             U({"&Зберегти", "Скасувати", "Створити нову теку"}),
                             U({"&Ні", "Т&ак"}), QString::fromUtf8("Тека")};
    const Words english = {{"&Open", "Cancel", "Look in:", "File &name:", "Back"},
                           {"&Save", "Cancel", "Create New Folder"},
                           {"&No", "&Yes"},
                           "Folder"};
    struct Case {
        const char *as;
        QStringList languages;
        QString folder;
        const Words &words;
    } cases[] = {
        {"C", {}, DBFVIEW_QM_DIR, russian},
        {"ru_RU", {"ru-RU", "ru"}, DBFVIEW_QM_DIR, russian},
        {"de_DE", {"de-DE", "de"}, DBFVIEW_QM_DIR, russian},
        {"uk_UA", {"uk-UA", "uk"}, DBFVIEW_QM_DIR, ukrainian},
        {"en_US", {"en-US", "en"}, DBFVIEW_QM_DIR, english},
        // Ukrainian asked for, but the program's own translation is missing.
        {"uk_UA without its files", {"uk-UA"}, "/nonexistent", russian},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.as);
        InstallTranslations(c.languages, c.folder);
        TempDir dir;
        auto open = MakeTableDialog(nullptr, dir.path.string());
        const QStringList openWords = QtWords(*open);
        for (const QString &word : c.words.open)
            EXPECT_TRUE(openWords.contains(word))
                << word.toStdString() << " not in " << openWords.join('|').toStdString();
        auto save = MakeCsvDialog(nullptr, dir.path.string(), "t.csv");
        const QStringList saveWords = QtWords(*save);
        for (const QString &word : c.words.save)
            EXPECT_TRUE(saveWords.contains(word))
                << word.toStdString() << " not in " << saveWords.join('|').toStdString();
        EXPECT_EQ(ReplaceQuestionButtons(dir).join('|').toStdString(),
                  c.words.question.join('|').toStdString());
        // What the dialogs' lists ask for in the type column of a folder.
        const QFileInfo folder(QString::fromStdString(dir.path.string()));
        EXPECT_EQ(QAbstractFileIconProvider().type(folder).toStdString(),
                  c.words.folderType.toStdString());
    }
    RemoveTranslations();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST(Language, WithoutItsFilesALanguageFallsBackToTheProgramsTexts) {
    SourceTextsAfter restore;
    TempDir empty;
    EXPECT_EQ(InstallTranslations({"uk-UA"}, QString::fromStdString(empty.path.string())), "");
    TempDir dir;
    EXPECT_EQ(Shown(dir).menu, kRussian.menu);
}

// Sentence case: the first word capitalised, every later one in lower case
// unless it is written in capitals (CSV, OEM) or is a name.
bool InSentenceCase(const QString &text) {
    static const QStringList names = {"Windows"};
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || !words[0][0].isUpper()) return false;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString &word = words[i];
        const bool capitals =
            std::none_of(word.begin(), word.end(), [](QChar c) { return c.isLower(); });
        if (!capitals && word[0].isUpper() && !names.contains(word)) return false;
    }
    return true;
}

TEST(Language, EnglishItemsButtonsAndTitlesAreInSentenceCase) {
    SourceTextsAfter restore;
    ASSERT_EQ(InstallTranslations({"en-US", "en"}, DBFVIEW_QM_DIR), "en");
    for (const char *text : {"Open a Table", "save as CSV…", "Hide Deleted"})
        EXPECT_FALSE(InSentenceCase(text)) << text; // the rule can fail
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 4);
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    QStringList texts;
    for (const QAction *item : f->PopupMenu1->findChildren<QAction *>())
        if (!item->isSeparator() && !item->text().isEmpty()) texts << item->text();
    ASSERT_GE(texts.size(), 15); // every item, shown now or not
    for (const QAbstractButton *button : f->findChildren<QAbstractButton *>())
        if (!button->text().isEmpty()) texts << button->text();
    texts << f->Edit1->placeholderText();
    texts << MakeTableDialog(nullptr, dir.path.string())->windowTitle();
    auto save = MakeCsvDialog(nullptr, dir.path.string(), "t.csv");
    texts << save->windowTitle() << BomBox(*save)->text();
    for (const QString &text : texts)
        EXPECT_TRUE(InSentenceCase(text)) << text.toStdString();
}

} // namespace
