// The options of the command line.
#include "shell/CommandLine.h"
#include "shell/Translations.h"
#include "tests/support/DbfBuilder.h"
#include "window/TForm1.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QShortcut>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

TEST(CommandLine, OptionsAreOptionsOnlyWhenNoFileGoesByTheirName) {
    TempDir dir;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    struct Case {
        std::string arg;
        StartMode mode;
    } cases[] = {
        {"--help", StartMode::Help},
        {"--version", StartMode::Version},
        {"--choose", StartMode::Choose},
        {"--", StartMode::EndOptions},
        {"", StartMode::Table},
        {"t.dbf", StartMode::Table},
        {"missing.dbf", StartMode::Table}, // the window says it is not there
        {"--other", StartMode::Wrong},
        {"-help", StartMode::Wrong},
        {"--HELP", StartMode::Wrong},
        {"-", StartMode::Wrong},
        {"-x.dbf", StartMode::Wrong},
        {"---", StartMode::Wrong},
        // Qt's own, which Qt takes out before the table is looked for.
        {"-platform", StartMode::Table},
        {"--style=fusion", StartMode::Table},
        {"-reverse", StartMode::Table},
        {"-platforms", StartMode::Wrong},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StartModeOf(c.arg), c.mode) << c.arg;
    for (const char *name : {"--help", "--version", "--choose", "--", "--other", "-", "-x.dbf"}) {
        Touch(dir / name);
        EXPECT_EQ(StartModeOf(name), StartMode::Table) << name << " names a file";
    }
    std::filesystem::current_path(before);
}

TEST(CommandLine, AWrongArgumentIsNamedAboveTheUsage) {
    const QString text = WrongArgumentText("--bogus");
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("dbfview: «--bogus»"))) << text.toStdString();
    const QString usage = UsageText();
    const QString options = usage.left(usage.indexOf(QString::fromUtf8("Клавиши окна")));
    EXPECT_TRUE(text.endsWith(options.chopped(1))) << text.toStdString();
    EXPECT_FALSE(text.contains("Ctrl+O")); // the keys are for --help
}

// Every key the window answers is in the help, found from the window's own
// shortcuts and menu items, so that a key added later cannot be left out;
// the keys the window reads itself are listed here.
TEST(CommandLine, TheHelpNamesEveryKeyOfTheWindowOnLinesThatFitATerminal) {
    TForm1 form;
    QStringList keys = {"Enter", "Shift+Enter", "Esc"};
    for (const QShortcut *shortcut : form.findChildren<QShortcut *>())
        keys << shortcut->key().toString(QKeySequence::PortableText);
    for (const QAction *item : form.PopupMenu1->actions())
        if (!item->shortcut().isEmpty())
            keys << item->shortcut().toString(QKeySequence::PortableText);
    keys.removeDuplicates();
    ASSERT_GE(keys.size(), 10); // the window's shortcuts were found at all
    const QString help = UsageText();
    const QStringList lines = help.split('\n');
    for (const QString &key : keys) {
        // The key as a word of its own: "F3" is not found in "Shift+F3".
        const QRegularExpression word("(^|[ ,])" + QRegularExpression::escape(key) + "([ ,]|$)");
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
            return word.match(line).hasMatch();
        })) << key.toStdString();
    }
    for (const QString &line : lines)
        EXPECT_LT(line.size(), 80) << line.toStdString();
    EXPECT_TRUE(help.endsWith("man dbfview\n"));
}

// In a terminal's fixed-width letters the help reads in columns in every
// language: the second usage line under the first one's command, and in each
// block of indented lines the texts beside the keys begin in one column.
TEST(CommandLine, TheHelpKeepsItsColumnsInEveryLanguage) {
    for (const char *language : {"ru", "uk", "en"}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(InstallTranslations({language}, DBFVIEW_QM_DIR),
                  language == std::string("ru") ? "" : language);
        const QStringList lines = UsageText().split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[1].indexOf("dbfview"), lines[0].indexOf("dbfview"))
            << lines[0].toStdString() << "\n"
            << lines[1].toStdString();
        qsizetype column = -1;
        int indented = 0;
        for (const QString &line : lines) {
            EXPECT_LT(line.size(), 80) << line.toStdString();
            if (!line.startsWith("  ")) {
                column = -1; // a new block begins after this line
                continue;
            }
            // The text begins after the first gap of two blanks or more.
            const qsizetype gap = line.indexOf("  ", 2);
            ASSERT_GT(gap, 0) << line.toStdString();
            qsizetype text = gap;
            while (text < line.size() && line[text] == ' ')
                ++text;
            if (column < 0) column = text;
            EXPECT_EQ(text, column) << line.toStdString();
            ++indented;
        }
        EXPECT_GE(indented, 15); // the options' block and the keys' block were read
    }
    RemoveTranslations();
}

} // namespace
