// Faults a new user met in the window: its boxes and dialogs placed away from
// it, and the memo view of a table without its memo file saying nothing.
#include "tests/window/FormFixture.h"

#include "shell/TableDialog.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <fstream>

namespace {

QRect ScreenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The frame of the first dialog `action` brings up, closed again at once;
// an empty rectangle when none comes.
QRect DialogPlace(const std::function<void()> &action) {
    QRect place;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !place.isNull()) return;
        place = dialog->frameGeometry();
        dialog->reject();
    });
    timer.start(5);
    action();
    return place;
}

std::unique_ptr<TForm1> SmallTable(TempDir &dir) {
    DbfBuilder b;
    b.Add("NAME", 8).Record({"a"}).Record({"b"});
    b.WriteTo(dir / "t.dbf");
    return LoadForm(dir / "t.dbf");
}

TEST(Faults, EveryDialogOfTheWindowIsCentredOverItAlsoBeforeItIsMapped) {
    TempDir dir;
    const std::string folder = dir.path.string();
    const struct Way {
        const char *what;
        std::function<void(TForm1 &)> open;
        bool ownerless; // belongs to the window only by being the one shown
    } ways[] = {
        {"a message box", [](TForm1 &f) { ShowMessageBox(&f, false, "x"); }, false},
        {"an error box of no window in particular", [](TForm1 &) { ShowError(nullptr, "x"); },
         true},
        {"the record number (Ctrl+G)", [](TForm1 &f) { f.GoToRecordClick(f.Grid); }, false},
        {"the table's structure (Ctrl+I)", [](TForm1 &f) { f.StructureClick(f.Grid); }, false},
        {"the file dialog (Ctrl+O)", [&](TForm1 &f) { MakeTableDialog(&f, folder)->exec(); },
         false},
    };
    const QRect area = ScreenArea();
    const struct State {
        const char *what;
        QPoint at;
        std::function<void(TForm1 &)> show;
        bool shown;
    } states[] = {
        {"shown and active", area.topLeft() + QPoint(90, 70), [](TForm1 &f) { Show(f); }, true},
        // As on X11 before the window manager has framed it: no frame known.
        {"shown, its frame not known yet", area.topLeft() + QPoint(150, 30),
         [](TForm1 &f) {
             f.setWindowFlag(Qt::FramelessWindowHint);
             f.show();
         },
         true},
        {"placed, not shown yet", area.topLeft() + QPoint(40, 120), [](TForm1 &) {}, false},
    };
    for (const State &state : states) {
        for (const Way &way : ways) {
            if (way.ownerless && !state.shown) continue; // then there is no window to go over
            SCOPED_TRACE(std::string(state.what) + ": " + way.what);
            auto f = SmallTable(dir);
            f->move(state.at);
            state.show(*f);
            const QRect window = f->frameGeometry();
            ASSERT_TRUE(area.contains(window)) << "the window fits, and so can the dialog";
            const QRect place = DialogPlace([&] { way.open(*f); });
            ASSERT_FALSE(place.isNull()) << "no dialog came";
            // A dialog wider or taller than the screen starts at its edge instead.
            if (place.width() <= area.width())
                EXPECT_LE(std::abs(place.center().x() - window.center().x()), 1);
            else
                EXPECT_EQ(place.left(), area.left());
            if (place.height() <= area.height())
                EXPECT_LE(std::abs(place.center().y() - window.center().y()), 1);
            else
                EXPECT_EQ(place.top(), area.top());
        }
    }
}

// On X11 no frame is known before the window manager has framed the window;
// Qt then guesses one, and its guess put a dialog 10 pixels left and 40 up.
TEST(Faults, ADialogIsCentredWhileNoFrameIsKnownYet) {
    TempDir dir;
    auto f = SmallTable(dir);
    f->setWindowFlag(Qt::FramelessWindowHint);
    f->move(ScreenArea().topLeft() + QPoint(60, 50));
    f->show();
    QDialog dialog(f.get(), Qt::FramelessWindowHint);
    dialog.resize(240, 120);
    const QRect place = DialogPlace([&] { dialog.exec(); });
    ASSERT_FALSE(place.isNull());
    EXPECT_EQ(place.center(), f->frameGeometry().center());
}

TEST(Faults, ADialogOverAWindowPartlyOffTheScreenStaysOnIt) {
    TempDir dir;
    const QRect area = ScreenArea();
    auto f = SmallTable(dir);
    f->move(area.topLeft() - QPoint(f->width() / 2 + 60, f->height() / 2 + 40));
    Show(*f);
    const QRect place = DialogPlace([&] { ShowMessageBox(f.get(), false, "x"); });
    ASSERT_FALSE(place.isNull());
    EXPECT_EQ(place.topLeft(), area.topLeft());
}

TEST(Faults, CentredFramesAreMovedWithinTheScreenAsFarAsTheyFit) {
    const QRect screen(0, 0, 800, 600);
    const struct {
        const char *what;
        QRect over, screen;
        QSize size;
        QRect place;
    } cases[] = {
        {"over a window inside", {100, 100, 400, 300}, screen, {200, 100}, {200, 200, 200, 100}},
        {"over a window at the right edge",
         {700, 100, 400, 300},
         screen,
         {300, 100},
         {500, 200, 300, 100}},
        {"over a window above the top",
         {100, -250, 400, 300},
         screen,
         {200, 100},
         {200, 0, 200, 100}},
        {"larger than the screen", {100, 100, 400, 300}, screen, {900, 700}, {0, 0, 900, 700}},
        {"no screen known", {700, 100, 400, 300}, {}, {300, 100}, {750, 200, 300, 100}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CentredFrame(c.over, c.size, c.screen), c.place) << c.what;
}

// Runs what the event loop has queued so far, message boxes included.
void RunQueued() {
    bool done = false;
    QTimer::singleShot(0, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
}

TEST(Faults, TheMemoViewWithoutItsMemoFileSaysSoOnceForTheTable) {
    const struct Case {
        const char *what;
        std::uint8_t version;
        const char *table;
        const char *memo;  // a memo file put beside the table, or none
        bool folder;       // the memo's name taken by a folder
        const char *told;  // what the one message says, or none
        const char *shown; // the first memo cell
    } cases[] = {
        {"dBase III, no memo file", 0x83, "t.dbf", nullptr, false,
         "Рядом с таблицей нет файла мемо t.dbt", "???"},
        {"named in capitals", 0x83, "T.DBF", nullptr, false, "нет файла мемо T.DBT", "???"},
        {"FoxPro, no memo file", 0xF5, "f.dbf", nullptr, false, "нет файла мемо f.fpt", "???"},
        {"a folder where the memo file should be", 0x83, "t.dbf", "t.dbt", true,
         "Файл мемо t.dbt не удалось прочитать", "???"},
        {"the memo file there", 0x83, "t.dbf", "t.dbt", false, nullptr, "note"},
        {"the memo file in another letter case", 0x83, "t.dbf", "T.DBT", false, nullptr, "note"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        DbfBuilder b;
        b.version = c.version;
        b.Add("NAME", 4).Add("NOTE", 10, 'M').Add("MORE", 10, 'M');
        b.Record({"a", "         1", "         1"});
        b.WriteTo(dir / c.table);
        if (c.memo && c.folder) std::filesystem::create_directory(dir / c.memo);
        if (c.memo && !c.folder)
            std::ofstream(dir / c.memo, std::ios::binary)
                << std::string(512, '\0') << "note\x1a\x1a";
        auto f = LoadForm(dir / c.table);
        BoxCatcher boxes;
        auto toggle = [&](int col) {
            f->Grid->SetCol(col);
            emit f->PopupMenu1->aboutToShow();
            f->NM->trigger();
            RunQueued();
        };
        toggle(1); // on
        EXPECT_EQ(Cell(*f, 1, 1), c.shown);
        toggle(1); // off
        toggle(1); // on again
        toggle(2); // the other memo column
        EXPECT_EQ(f->AsMemo(), (std::vector<std::uint8_t>{0, 1, 1}));
        if (!c.told) {
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
        EXPECT_TRUE(boxes.texts[0].contains(QString::fromUtf8(c.told)))
            << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[0].contains("«???»")) << "the cells it speaks of";
    }
}

} // namespace
