// Opening another table: Ctrl+O and its menu item, the file dialog, dropped
// files, and the options of the command line. The dialog and the new viewer
// process are replaced where a test would otherwise wait on a person or
// leave programs running; the dialog itself is driven as a person would.
#include "FormFixture.h"

#include "CommandLine.h"
#include "OpenTable.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

// Records what the window asks for and starts, in place of the dialog and the process.
struct FakeOpening {
    TableOpening saved = Opening();
    std::vector<std::string> askedIn, started;
    std::string answer;
    bool startWorks = true;
    FakeOpening() {
        Opening().Ask = [this](QWidget *, const std::string &folder) {
            askedIn.push_back(folder);
            return answer;
        };
        Opening().Start = [this](const std::string &path) {
            started.push_back(path);
            return startWorks;
        };
    }
    ~FakeOpening() { Opening() = saved; }
};

void Touch(const std::filesystem::path &p) {
    std::ofstream(p) << "x";
}

std::unique_ptr<TForm1> SmallTableBytes(const std::string &path) {
    DbfBuilder b;
    b.Add("NAME", 6).Add("N4", 4);
    b.Record({"first", std::string("\x01\x00\x00\x00", 4)});
    b.WriteTo(path);
    SetParamBytes({"dbfview", path});
    auto form = std::make_unique<TForm1>();
    form->FormCreate(form.get());
    return form;
}

void Show(TForm1 &f) {
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
}

TEST(OpenOther, TheMenuItemStandsJustBeforeExitWithCtrlO) {
    TempDir dir;
    auto f = SmallTableBytes((dir / "t.dbf").string());
    // On a text column and on a 4-byte one, where the number items and their
    // separator come in between.
    for (int col : {0, 1}) {
        f->Grid->SetCol(col);
        emit f->PopupMenu1->aboutToShow();
        const QList<QAction *> items = f->PopupMenu1->actions();
        const qsizetype exit = items.indexOf(f->N4);
        ASSERT_GT(exit, 0);
        EXPECT_EQ(items[exit - 1], f->N5) << "column " << col;
        EXPECT_TRUE(f->N5->isVisible());
        EXPECT_EQ(f->N5->text(), QString::fromUtf8("открыть…"));
        EXPECT_EQ(f->N5->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    }
}

TEST(OpenOther, CtrlOAsksInTheTablesFolderAndStartsAViewerOfTheChoice) {
    TempDir dir;
    // A folder named in Windows-1251: the dialog is asked for its very bytes.
    const std::string folder = (dir / "\xF2\xE0\xE1").string();
    std::filesystem::create_directory(folder);
    auto f = SmallTableBytes(folder + "/t.dbf");
    Show(*f);
    FakeOpening opening;
    opening.answer = dir.path.string() + "/other \xA2.DBF";
    // From the grid, from the search box, and the menu item itself.
    const std::function<void()> ways[] = {
        [&] { QTest::keyClick(f->Grid, Qt::Key_O, Qt::ControlModifier); },
        [&] { QTest::keyClick(f->Edit1, Qt::Key_O, Qt::ControlModifier); },
        [&] { f->N5->trigger(); },
    };
    std::size_t n = 0;
    for (const auto &way : ways) {
        f->Grid->setFocus();
        way();
        ++n;
        ASSERT_EQ(opening.askedIn.size(), n);
        EXPECT_EQ(opening.askedIn.back(), folder);
        ASSERT_EQ(opening.started.size(), n);
        EXPECT_EQ(opening.started.back(), opening.answer);
    }
    // This window keeps its table.
    EXPECT_EQ(f->TablePath(), folder + "/t.dbf");
    EXPECT_EQ(Cell(*f, 0, 1), "first ");
    EXPECT_TRUE(f->isVisible());

    opening.answer.clear(); // cancelled
    f->N5->trigger();
    EXPECT_EQ(opening.askedIn.size(), n + 1);
    EXPECT_EQ(opening.started.size(), n);
}

TEST(OpenOther, AViewerThatDoesNotStartIsToldInABox) {
    TempDir dir;
    auto f = SmallTableBytes((dir / "t.dbf").string());
    FakeOpening opening;
    opening.answer = "/nowhere/x.dbf";
    opening.startWorks = false;
    EXPECT_EQ(MessageOf([&] { f->N5->trigger(); }),
              QString::fromUtf8("Не удалось открыть таблицу /nowhere/x.dbf в новом окне: "
                                "программа просмотра не запустилась."));
    EXPECT_EQ(f->TablePath(), (dir / "t.dbf").string());
}

QMimeData *UriList(const QByteArray &list) {
    auto *data = new QMimeData;
    data->setData("text/uri-list", list);
    data->setText("dropped text");
    return data;
}

// Sends a drag over `target` and drops it there; whether the drag was taken.
bool DragAndDrop(QWidget *target, const QMimeData *data) {
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << "a drop that opens must never move the file";
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    return true;
}

TEST(OpenOther, DroppedFilesOpenEachInAViewerOfItsOwn) {
    TempDir dir;
    auto f = SmallTableBytes((dir / "t.dbf").string());
    f->Edit1->setText("query");
    FakeOpening opening;
    const std::unique_ptr<QMimeData> files(UriList(
        "# from a file manager\r\nfile:///tmp/a%20b.dbf\r\nfile://localhost/tmp/%F2%E0.DBF\r\n"));
    // On the window, and on the search box, which would otherwise take the text.
    for (QWidget *target : {static_cast<QWidget *>(f.get()), static_cast<QWidget *>(f->Edit1)}) {
        opening.started.clear();
        EXPECT_TRUE(DragAndDrop(target, files.get())) << target->metaObject()->className();
        EXPECT_EQ(opening.started, (std::vector<std::string>{"/tmp/a b.dbf", "/tmp/\xF2\xE0.DBF"}));
    }
    EXPECT_EQ(f->Edit1->text(), "query");
    EXPECT_TRUE(opening.askedIn.empty());

    // Nothing local to open: the window does not take the drag.
    opening.started.clear();
    const std::unique_ptr<QMimeData> remote(UriList("https://example.net/t.dbf\r\n"));
    EXPECT_FALSE(DragAndDrop(f.get(), remote.get()));
    auto text = std::make_unique<QMimeData>();
    text->setText("just text");
    EXPECT_FALSE(DragAndDrop(f.get(), text.get()));
    EXPECT_TRUE(opening.started.empty());
}

TEST(OpenOther, LocalFilesOfAUriList) {
    const std::string host = QSysInfo::machineHostName().toStdString();
    struct Case {
        std::string list;
        std::vector<std::string> files;
    } cases[] = {
        {"file:///a/b.dbf", {"/a/b.dbf"}},
        {"file:///a/b.dbf\r\nfile:///c.DBF\r\n", {"/a/b.dbf", "/c.DBF"}},
        {"file:///x\nfile:///y\n", {"/x", "/y"}}, // bare line feeds
        {"# comment\r\n\r\nfile:///a", {"/a"}},
        {"FILE:///Upper", {"/Upper"}},
        {"file:/short/form", {"/short/form"}},
        {"file://localhost/l", {"/l"}},
        {"file://" + host + "/h", {"/h"}},
        {"file://elsewhere.example/e", {}},
        {"file:///%D0%B0%20%25%0A", {"/\xD0\xB0 %\n"}}, // escapes undone, to any byte
        {"file:///%F2%E0%E1", {"/\xF2\xE0\xE1"}},       // not UTF-8: bytes as they are
        {"file:///q%3F?query#frag", {"/q?"}},           // query and fragment are not the path
        {"http://a/b.dbf\r\nsmb://s/t.dbf\r\nfile:relative", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocalFilesOfUriList(QByteArray::fromStdString(c.list)), c.files) << c.list;
}

TEST(OpenOther, FolderOfAPath) {
    const std::pair<std::string, std::string> cases[] = {
        {"/a/b/t.dbf", "/a/b"}, {"a/t.dbf", "a"},         {"t.dbf", "."},
        {"/t.dbf", "/"},        {"/a/\xF2/t", "/a/\xF2"},
    };
    for (const auto &[path, folder] : cases)
        EXPECT_EQ(FolderOf(path), folder) << path;
}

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

} // namespace
