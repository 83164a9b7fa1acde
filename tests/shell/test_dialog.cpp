// The file dialog for tables and the bytes of the name chosen in it, driven
// as a person would drive it.
#include "shell/TableDialog.h"
#include "tests/support/DbfBuilder.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The names the dialog lists under its current filter, once it has read the folder.
QStringList Listed(QFileDialog &dialog, int expected) {
    auto *view = dialog.findChild<QListView *>("listView");
    if (!view) return {};
    QStringList names;
    auto read = [&] {
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            names << view->model()->index(r, 0, root).data().toString();
        names.sort();
        return names.size() == expected;
    };
    static_cast<void>(QTest::qWaitFor(read)); // the names read last tell what went wrong
    return names;
}

TEST(OpenOther, TheDialogShowsTablesInAnyLetterCaseFirstThenAllFiles) {
    TempDir dir;
    for (const char *name : {"a.dbf", "B.DBF", "c.Dbf", "notes.txt", "dbf"})
        Touch(dir / name);
    auto dialog = MakeTableDialog(nullptr, dir.path.string());
    ASSERT_EQ(dialog->nameFilters().size(), 2);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), dir.path.string());
    dialog->show();
    EXPECT_EQ(Listed(*dialog, 3), (QStringList{"B.DBF", "a.dbf", "c.Dbf"}));
    dialog->selectNameFilter(dialog->nameFilters()[1]);
    EXPECT_EQ(Listed(*dialog, 5), (QStringList{"B.DBF", "a.dbf", "c.Dbf", "dbf", "notes.txt"}));
    dialog->reject();
}

TEST(OpenOther, TheDialogStartsInTheNearestFolderItCanShow) {
    TempDir dir;
    const std::string odd = (dir / "\xF2\xE0\xE1").string();
    std::filesystem::create_directories(odd + "/inner");
    const std::pair<std::string, std::string> cases[] = {
        {dir.path.string(), dir.path.string()},
        {odd, dir.path.string()},            // not UTF-8: the folder above it
        {odd + "/inner", dir.path.string()}, // and below such a folder too
        {(dir / "gone").string(), dir.path.string()},
    };
    for (const auto &[folder, shown] : cases) {
        auto dialog = MakeTableDialog(nullptr, folder);
        EXPECT_EQ(dialog->directory().absolutePath().toStdString(), shown) << folder;
    }
}

// Runs the real dialog and chooses `name` in it as a person would by typing
// it; empty `name`: Cancel.
std::string ChooseInDialog(const std::string &folder, const QString &name) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
        edit->setText(name);
        // A name the dialog refuses brings up its own box first.
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        QTest::keyClick(edit, Qt::Key_Return);
        if (dialog->isVisible()) dialog->reject(); // refused: counts as nothing chosen
    });
    std::string chosen = AskForTableInDialog(nullptr, folder);
    EXPECT_TRUE(seen) << "no dialog came up";
    return chosen;
}

TEST(OpenOther, TheDialogGivesTheChosenNameAsItsBytes) {
    TempDir dir;
    const std::string folder = dir.path.string();
    // In the DOS page, in Windows-1251, and two that read alike once their odd bytes are replaced.
    for (const char *name :
         {"plain.dbf", "\xA2\xE1\xA5.DBF", "\xF2\xE0\xE1.dbf", "twin\xF0.dbf", "twin\xF1.dbf"})
        Touch(dir / name);
    const std::pair<std::string, std::string> cases[] = {
        {"plain.dbf", folder + "/plain.dbf"},
        {"\xA2\xE1\xA5.DBF", folder + "/\xA2\xE1\xA5.DBF"},
        {"\xF2\xE0\xE1.dbf", folder + "/\xF2\xE0\xE1.dbf"},
        {"twin\xF0.dbf", ""}, // which of the two was meant cannot be told
        {"missing.dbf", ""},  // the dialog insists on a file that is there
    };
    for (const auto &[name, chosen] : cases)
        EXPECT_EQ(ChooseInDialog(folder, QFile::decodeName(QByteArray::fromStdString(name))),
                  chosen)
            << name;
    EXPECT_EQ(ChooseInDialog(folder, {}), "");
}

TEST(OpenOther, PathBytesOfNamesThatAreNotText) {
    TempDir dir;
    const std::string root = dir.path.string();
    std::filesystem::create_directory(root + "/\xE4\xE8\xF0");
    Touch(root + "/\xE4\xE8\xF0/\xF2.dbf");
    Touch(root + "/utf \xD1\x96.dbf");
    auto text = [](const std::string &bytes) {
        return QFile::decodeName(QByteArray::fromStdString(bytes));
    };
    const std::string cases[] = {
        root + "/utf \xD1\x96.dbf",       // UTF-8 as it is
        root + "/\xE4\xE8\xF0/\xF2.dbf",  // odd bytes in the folder and the name
        root + "/not there \xD1\x96.dbf", // a missing UTF-8 name stays as typed
    };
    for (const std::string &bytes : cases)
        EXPECT_EQ(PathBytes(text(bytes)), bytes);
}

} // namespace
