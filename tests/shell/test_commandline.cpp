// The options of the command line.
#include "shell/CommandLine.h"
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
        {"--help", StartMode::Help},     {"--version", StartMode::Version},
        {"--choose", StartMode::Choose}, {"", StartMode::Table},
        {"t.dbf", StartMode::Table},     {"--other", StartMode::Table},
        {"-help", StartMode::Table},     {"--HELP", StartMode::Table},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StartModeOf(c.arg), c.mode) << c.arg;
    for (const char *name : {"--help", "--version", "--choose"}) {
        Touch(dir / name);
        EXPECT_EQ(StartModeOf(name), StartMode::Table) << name << " names a file";
    }
    std::filesystem::current_path(before);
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

} // namespace
