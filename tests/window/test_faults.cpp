// Faults a new user met in the window: its boxes and dialogs placed away from
// it, the memo view of a table without its memo file saying nothing, a table
// cut short saying nothing, and a file that is no table drawn as one.
#include "tests/window/FormFixture.h"

#include "cells/MemoryBudget.h"
#include "shell/TableDialog.h"
#include "window/CsvDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>

#include <fstream>
#include <iterator>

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
            f->NMemoText->trigger();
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

// A table of 77 records claimed, or as many as there are; the file holds
// `held` of them, with or without the end mark behind them.
DbfBuilder Claimed(int claimed, int held, bool endMark) {
    DbfBuilder b;
    b.Add("NAME", 6);
    for (int i = 1; i <= held; ++i)
        b.Record({"r" + std::to_string(i)});
    b.recordCount = claimed;
    b.endMarker = endMark;
    return b;
}

const char kCutShort[] = "Таблица обрезана: в файле записей только";

TEST(Faults, ATableCutShortSaysHowManyRecordsItHoldsOnceForTheWindow) {
    const struct Case {
        const char *what;
        int claimed, held;
        bool endMark;
        const char *told; // the one message, or none
    } cases[] = {
        {"77 claimed, 8 held, end mark", 77, 8, true, "только 8 из 77,"},
        {"77 claimed, 8 held, no end mark", 77, 8, false, "только 8 из 77,"},
        {"77 claimed, none held", 77, 0, false, "только 0 из 77,"},
        {"8 claimed, 8 held, end mark", 8, 8, true, nullptr},
        {"8 claimed, 8 held, no end mark", 8, 8, false, nullptr},
        // The end mark where the count puts the last record ends a table normally.
        {"9 claimed, 8 held, end mark", 9, 8, true, nullptr},
        {"9 claimed, 8 held, no end mark", 9, 8, false, "только 8 из 9,"},
        {"5 claimed, 8 held", 5, 8, true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Claimed(c.claimed, c.held, c.endMark).WriteTo(dir / "t.dbf");
        auto f = LoadForm(dir / "t.dbf");
        // The rows the header gives stay, those past the file's end empty.
        EXPECT_EQ(f->Grid->RowCount(), c.claimed + 1);
        EXPECT_EQ(f->Label1->text(), "1/" + QString::number(c.claimed));
        for (int r = 1; r <= c.held; ++r)
            EXPECT_EQ(Cell(*f, 0, r),
                      "r" + std::to_string(r) + std::string(6 - 1 - std::to_string(r).size(), ' '));
        EXPECT_EQ(Cell(*f, 0, c.held + 1), "");
        if (!c.told) {
            EXPECT_TRUE(f->Messages().isEmpty()) << f->Messages().join('|').toStdString();
        } else {
            ASSERT_EQ(f->Messages().size(), 1);
            EXPECT_TRUE(f->Messages()[0].startsWith(QString::fromUtf8(kCutShort)));
            EXPECT_TRUE(f->Messages()[0].contains(QString::fromUtf8(c.told)))
                << f->Messages()[0].toStdString();
        }
        // Shown once; the refreshes that follow read the same file and say nothing.
        BoxCatcher boxes;
        f->show();
        f->ShowMessages();
        EXPECT_EQ(boxes.texts.size(), c.told ? 1 : 0);
        f->RadioButton2->click();
        f->RadioButton1->click();
        EXPECT_EQ(boxes.texts.size(), c.told ? 1 : 0) << boxes.texts.join('|').toStdString();
        EXPECT_EQ(Cell(*f, 0, 1), c.held ? "r1    " : "");
    }
}

// A refresh may meet the file as another program writes it: no box then.
TEST(Faults, ATableCutShortAfterTheLoadIsNotToldAtARefresh) {
    TempDir dir;
    Claimed(77, 77, true).WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    ASSERT_TRUE(f->Messages().isEmpty());
    f->show();
    Claimed(77, 8, true).WriteTo(dir / "t.dbf");
    BoxCatcher boxes;
    f->RadioButton2->click();
    f->RadioButton1->click();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
    EXPECT_EQ(Cell(*f, 0, 8), "r8    ");
}

// The memory that stopped the load has its own message, and no other is added.
TEST(Faults, ALoadTheMemoryStoppedDoesNotAlsoSayTheTableIsCutShort) {
    TempDir dir;
    DbfBuilder b;
    b.Add("TEXT", 200);
    for (int i = 0; i < 5000; ++i)
        b.Record({std::string(200, 'x')});
    b.recordCount = 9000;
    b.WriteTo(dir / "t.dbf");
    SetMemorySetting(std::uint64_t{100 * 1024});
    auto f = LoadForm(dir / "t.dbf");
    SetMemorySetting(std::nullopt);
    ASSERT_EQ(f->Messages().size(), 1) << f->Messages().join('|').toStdString();
    EXPECT_TRUE(f->Messages()[0].contains(QString::fromUtf8("не поместилась в память")));
}

// Every command on the grid of a file that is no table: nothing made from
// its bytes, nothing that breaks on the empty grid.
TEST(Faults, AFileThatIsNoTableGivesAnEmptyGridThatEveryCommandCopesWith) {
    TempDir dir;
    std::string letter;
    for (int i = 0; i < 2000; ++i)
        letter += "Dear customer, the invoice you asked for is attached. Line " +
                  std::to_string(i) + ".\n";
    std::ofstream(dir / "letter.dbf", std::ios::binary) << letter;
    const std::string table = Claimed(77, 8, true).Bytes();
    std::ofstream(dir / "twenty.dbf", std::ios::binary) << table.substr(0, 20);
    std::ofstream(dir / "header.dbf", std::ios::binary) << table.substr(0, 32);
    std::ofstream(dir / "cut.dbf", std::ios::binary) << table.substr(0, 50);
    const std::pair<const char *, const char *> cases[] = {
        {"letter.dbf", "Файл не похож на таблицу dBase"},
        {"twenty.dbf", "в файле всего 20 байт"},
        {"header.dbf", "В файле 32 байт, а заголовок с описаниями полей занимает 65 байт."},
        {"cut.dbf", "В файле 50 байт, а заголовок с описаниями полей занимает 65 байт."},
    };
    for (const auto &[name, told] : cases) {
        SCOPED_TRACE(name);
        auto f = LoadForm(dir / name);
        ASSERT_EQ(f->Messages().size(), 1) << f->Messages().join('|').toStdString();
        EXPECT_TRUE(f->Messages()[0].contains(QString::fromUtf8(told)))
            << f->Messages()[0].toStdString();
        auto empty = [&] {
            EXPECT_EQ(f->Grid->RowCount(), 1);
            EXPECT_EQ(f->Grid->ColCount(), 1);
            EXPECT_EQ(Cell(*f, 0, 0), "");
            EXPECT_TRUE(f->FieldSizes().empty());
            // Not even the deletion marks of rows made from its bytes.
            EXPECT_EQ(f->Table().CellBytes(), OpenTable().CellBytes());
            EXPECT_EQ(f->Label1->text(), "0/0");
        };
        empty();
        Show(*f);
        BoxCatcher boxes;
        f->ShowMessages();
        EXPECT_EQ(boxes.texts.size(), 1);

        // Sort, filter, hiding, the search both ways.
        f->HeaderClick(0);
        f->SortAscClick(f->NSortAsc);
        f->SortNoneClick(f->NSortNone);
        f->Edit1->setText("customer");
        f->SpeedButton1Click(f->Edit1);
        f->SearchBackClick(f->Edit1);
        f->FilterClick(f->NFilter);
        f->FilterClick(f->NFilter);
        f->HideDeletedClick(f->NHideDeleted);
        f->HideDeletedClick(f->NHideDeleted);
        // Ctrl+A, Ctrl+G (nothing to go to: no dialog), copy with and without names.
        QTest::keyClick(f->Grid, Qt::Key_A, Qt::ControlModifier);
        bool asked = false;
        {
            QObject watch; // no dialog: the check goes with it
            QTimer::singleShot(0, &watch, [&] {
                if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    asked = true;
                    d->reject();
                }
            });
            f->GoToRecordClick(f->Grid);
        }
        EXPECT_FALSE(asked);
        f->N2Click(f->N2);
        EXPECT_EQ(QApplication::clipboard()->text(), "");
        f->CopyWithNamesClick(f->N2);
        // Every page, and the refresh of each.
        f->RadioButton2->click();
        f->RadioButton1->click();
        for (int i = 0; i < f->ComboBox1->count(); ++i)
            f->ComboBox1->setCurrentIndex(i);
        emit f->PopupMenu1->aboutToShow();
        f->PopupMenu1->hide();
        // The structure window comes and goes.
        QTimer::singleShot(0, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) d->reject();
        });
        f->StructureClick(f->Grid);
        empty();

        // The CSV of no rows and no fields: its one line, as for a table without fields.
        CsvSaving saved = Saving();
        const std::string csv = (dir / (std::string(name) + ".csv")).string();
        Saving().Ask = [&](QWidget *, const std::string &, const QString &) {
            return std::optional<CsvTarget>(CsvTarget{csv, false});
        };
        f->SaveCsvClick(f->NSaveCsv);
        Saving() = saved;
        std::ifstream in(csv, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\"\"\r\n");
        EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
    }
}

} // namespace
