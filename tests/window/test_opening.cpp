// Opening another table from the window: Ctrl+O and its menu item, and
// dropped files. The dialog and the new viewer process are replaced, so that
// no test waits on a person or leaves programs running.
#include "tests/window/FormFixture.h"

#include "window/OpenOther.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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

std::unique_ptr<TForm1> SmallTableBytes(const std::string &path) {
    DbfBuilder b;
    b.Add("NAME", 6).Add("N4", 4);
    b.Record({"first", std::string("\x01\x00\x00\x00", 4)});
    b.WriteTo(path);
    return LoadFormBytes(path);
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

} // namespace
