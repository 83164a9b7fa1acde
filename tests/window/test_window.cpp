#include "tests/window/FormFixture.h"

#include "shell/ApplicationTitle.h"
#include "window/HandlerGuard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

std::unique_ptr<TForm1> Shown(const std::filesystem::path &table) {
    auto f = LoadForm(table);
    f->show();
    f->activateWindow();
    f->Edit1->setFocus();
    QApplication::processEvents();
    return f;
}

DbfBuilder Sample() {
    DbfBuilder b;
    b.Add("NAME", 6).Add("N4", 4).Add("T", 6);
    auto n4 = [](char v) { return std::string{v, 0, 0, 0}; };
    b.Record({"one", n4(1), "x"}).Record({"two", n4(2), "y"}, '*').Record({"three", n4(3), "z"});
    return b;
}

TEST(Window, ControlsStartAsDesigned) {
    SetParams({"dbfview"});
    TForm1 f;
    DressWindow(f); // the program's icon comes from the desktop shell
    EXPECT_EQ(f.windowTitle(), "Form1");
    EXPECT_EQ(f.Label1->text(), "Label1");
    EXPECT_EQ(f.Label2->text(), "2");
    EXPECT_EQ(f.RadioButton1->text(), "OEM");
    EXPECT_EQ(f.RadioButton2->text(), "Win");
    EXPECT_TRUE(f.RadioButton1->isChecked());
    EXPECT_FALSE(f.RadioButton2->isChecked());
    EXPECT_EQ(f.Edit1->text(), "");
    EXPECT_FALSE(f.SpeedButton1->icon().isNull());
    EXPECT_FALSE(f.windowIcon().isNull());
    EXPECT_EQ(f.Grid->ColCount(), 5);
    EXPECT_EQ(f.Grid->RowCount(), 5);
    struct Item {
        QAction *a;
        const char *caption;
        QKeySequence key;
        bool visible;
    } items[] = {
        {f.N1, "искать", QKeySequence(Qt::Key_F3), true},
        {f.N2, "копировать", QKeySequence(Qt::CTRL | Qt::Key_C), true},
        {f.NN8, "как число 8 байт", {}, false},
        {f.NN1, "как целое 1 байт", {}, false},
        {f.NN2, "как целое 2 байта", {}, false},
        {f.NN4, "как целое 4 байта", {}, false},
        {f.NMemoText, "как текст мемо", {}, false},
        {f.NAsDate, "как дату", {}, false},
        {f.NSortAsc, "по возрастанию", {}, true},
        {f.NSortDesc, "по убыванию", {}, true},
        {f.NSortNone, "в порядке записей", {}, true},
        {f.NFilter, "только найденные строки", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
         true},
        {f.NHideDeleted, "скрыть удалённые", {}, true},
        {f.NSeekKey, "найти ключ…", QKeySequence(Qt::CTRL | Qt::Key_K), true},
        {f.NStructure, "структура таблицы…", QKeySequence(Qt::CTRL | Qt::Key_I), true},
        {f.NSaveCsv, "сохранить как…", QKeySequence(Qt::CTRL | Qt::Key_S), true},
        {f.NReread, "прочитать заново", QKeySequence(Qt::Key_F5), true},
        {f.N5, "открыть…", QKeySequence(Qt::CTRL | Qt::Key_O), true},
        {f.N4, "выйти", QKeySequence(Qt::Key_F10), true},
    };
    for (const auto &i : items) {
        EXPECT_EQ(i.a->text(), QString::fromUtf8(i.caption));
        EXPECT_EQ(i.a->shortcut(), i.key) << i.caption;
        EXPECT_EQ(i.a->isVisible(), i.visible) << i.caption;
        EXPECT_FALSE(i.a->isChecked()) << i.caption;
    }
    const QList<QAction *> order = f.PopupMenu1->actions();
    ASSERT_EQ(order.size(), 24);
    EXPECT_EQ(order[2], f.N3);
    EXPECT_TRUE(f.N3->isSeparator());
    EXPECT_EQ(order[3], f.NMemoText) << "the memo view comes right after the first separator";
    EXPECT_EQ(order[4], f.NAsDate) << "the date view after it";
    EXPECT_EQ(order[9], f.N0);
    EXPECT_FALSE(f.N0->isVisible());
    // The rows shown, then what else there is to do with the table.
    EXPECT_EQ(order[10], f.NSortAsc);
    EXPECT_EQ(order[12], f.NSortNone);
    EXPECT_EQ(order[13], f.NOrderMenu->menuAction()) << "the index orders after the sort";
    EXPECT_EQ(f.NOrderMenu->title(), QString::fromUtf8("порядок по индексу"));
    EXPECT_EQ(order[14], f.NSeekKey);
    EXPECT_TRUE(order[15]->isSeparator());
    EXPECT_EQ(order[16], f.NFilter);
    EXPECT_EQ(order[17], f.NHideDeleted);
    EXPECT_TRUE(order[18]->isSeparator());
    EXPECT_EQ(order[19], f.NStructure) << "the structure before another table";
    EXPECT_EQ(order[20], f.NSaveCsv);
    EXPECT_EQ(order[21], f.NReread);
    EXPECT_EQ(order[22], f.N5) << "another table just before the exit item";
    EXPECT_EQ(order[23], f.N4);
}

TEST(Window, LayoutScalesWithTheFontButRowsStayTwentyPixels) {
    SetParams({"dbfview"});
    TForm1 f;
    f.resize(800, 600);
    f.show();
    // The design font is 13 pixels high with 16-pixel text at 120 pixels per inch.
    const double scale = f.font().pixelSize() / 13.0;
    EXPECT_EQ(f.font().pixelSize(), qRound(13 * f.screen()->logicalDotsPerInchY() / 120));
    auto s = [&](int v) { return qRound(v * scale); };
    EXPECT_EQ(f.Panel1->geometry(), QRect(0, 0, 800, s(23)));
    EXPECT_EQ(f.Edit1->geometry(), QRect(s(96), 0, s(161), s(22)));
    EXPECT_EQ(f.SpeedButton1->geometry(), QRect(s(256), 0, s(33), s(22)));
    EXPECT_EQ(f.RadioButton1->pos(), QPoint(s(296), s(3)));
    // The second switch and the decimals label stand at their designed places
    // or, where a caption before them needs the room, further right.
    EXPECT_GE(f.RadioButton2->x(), s(352));
    EXPECT_EQ(f.RadioButton2->y(), s(3));
    EXPECT_GE(f.Label2->x(), s(408));
    EXPECT_EQ(f.Label2->y(), s(4));
    EXPECT_EQ(f.Label2->size(), QSize(s(12), s(16)));
    EXPECT_EQ(f.Grid->geometry(), QRect(0, s(23), 800, 600 - s(23)));
    EXPECT_EQ(f.Grid->DefaultRowHeight(), 20);
}

// The panel's controls from left to right.
std::vector<QWidget *> PanelRow(const TForm1 &f) {
    return {f.Label1, f.Edit1, f.SpeedButton1, f.RadioButton1, f.RadioButton2, f.Label2};
}

// The label is as wide as the widest position the table can show, so the
// controls right of it stay where the load put them however the focus moves
// and rows are hidden; a long count moves them over once, as far as needed.
TEST(Panel, TheControlsStayPutWhileTheFocusMovesAndRowsAreHidden) {
    TempDir dir;
    struct Case {
        std::int32_t records; // as the header claims; at most two are stored
        bool fits;            // the label leaves the search box at its designed place
    } cases[] = {{0, true},
                 {1, true},
                 {40, true},
                 {1000000, false},
                 // The most records a file of the table could hold.
                 {536870895, false}};
    for (const Case &c : cases) {
        DbfBuilder b;
        b.Add("A", 3);
        if (c.records > 0) b.Record({"a1"}, '*');
        if (c.records > 1) b.Record({"a2"});
        b.recordCount = c.records;
        b.WriteTo(dir / "t.dbf");
        auto f = Shown(dir / "t.dbf");
        f->Grid->setFocus();
        SCOPED_TRACE(c.records);
        const double scale = f->font().pixelSize() / 13.0;
        auto s = [&](int v) { return qRound(v * scale); };
        std::vector<QRect> placed;
        for (QWidget *w : PanelRow(*f))
            placed.push_back(w->geometry());
        const int shift = f->Edit1->x() - s(96);
        if (c.fits) {
            EXPECT_EQ(shift, 0);
        } else {
            EXPECT_GT(shift, 0);
            EXPECT_LE(f->Edit1->x() - placed[0].right(), s(8)); // no further than needed
        }
        EXPECT_EQ(f->SpeedButton1->x(), s(256) + shift);
        EXPECT_EQ(f->RadioButton1->x(), s(296) + shift);

        const std::function<void()> steps[] = {
            [&] { QTest::keyClick(f->Grid, Qt::Key_Home, Qt::ControlModifier); },
            [&] { QTest::keyClick(f->Grid, Qt::Key_Down); },
            [&] { QTest::keyClick(f->Grid, Qt::Key_End, Qt::ControlModifier); },
            [&] { f->HideDeletedClick(f->NHideDeleted); },
            [&] { QTest::keyClick(f->Grid, Qt::Key_End, Qt::ControlModifier); },
            [&] { f->Edit1->setText("a"); },
            [&] { f->FilterClick(f->NFilter); },
            [&] { f->HideDeletedClick(f->NHideDeleted); },
            [&] { f->FilterClick(f->NFilter); },
        };
        for (const auto &step : steps) {
            step();
            QApplication::processEvents();
            SCOPED_TRACE(f->Label1->text().toStdString());
            EXPECT_GE(f->Label1->width(), f->Label1->sizeHint().width()); // the whole text shows
            const std::vector<QWidget *> row = PanelRow(*f);
            for (std::size_t i = 0; i < row.size(); ++i)
                EXPECT_EQ(row[i]->geometry(), placed[i]) << row[i]->metaObject()->className();
        }
        // In order, and clear of each other; the flat search button may sit on
        // the box's last column, as designed.
        const std::vector<QWidget *> row = PanelRow(*f);
        for (std::size_t i = 1; i < row.size(); ++i) {
            const QRect a = row[i - 1]->geometry(), b = row[i]->geometry();
            if (row[i] == f->SpeedButton1)
                EXPECT_LE(a.right(), b.left());
            else
                EXPECT_LT(a.right(), b.left()) << row[i - 1]->metaObject()->className() << " then "
                                               << row[i]->metaObject()->className();
        }
        EXPECT_EQ(f->Grid->geometry().topLeft(), QPoint(0, s(23)));
    }
}

TEST(Panel, SwitchCaptionsShowWholeAndTheirRectanglesStayApart) {
    SetParams({"dbfview"});
    TForm1 f;
    f.show();
    for (QRadioButton *r : {f.RadioButton1, f.RadioButton2})
        EXPECT_GE(r->width(), r->sizeHint().width()) << r->text().toStdString();
    EXPECT_FALSE(f.RadioButton1->geometry().intersects(f.RadioButton2->geometry()));
    EXPECT_FALSE(f.RadioButton2->geometry().intersects(f.Label2->geometry()));
}

TEST(Panel, TheWindowShrinksNoFurtherThanThePanelAndAFewRows) {
    TempDir dir;
    for (const bool most : {false, true}) {
        DbfBuilder b;
        for (int i = 0; i < 30; ++i)
            b.Add("F" + std::to_string(i), 10); // wider than any window
        b.Record({"a"}).Record({"b"});
        // 40, or the most records a file of the table could hold.
        b.recordCount = most ? b.MostCredibleCount() : 40;
        b.WriteTo(dir / "t.dbf");
        auto f = Shown(dir / "t.dbf");
        f->Grid->setFocus();
        QTest::keyClick(f->Grid, Qt::Key_End, Qt::ControlModifier);
        f->resize(100, 80);
        SCOPED_TRACE(f->Label1->text().toStdString());
        for (QWidget *w : PanelRow(*f)) {
            EXPECT_LE(w->geometry().right(), f->Panel1->width() - 1)
                << w->metaObject()->className();
            EXPECT_EQ(w->parentWidget(), f->Panel1);
        }
        EXPECT_EQ(f->Panel1->width(), f->width());
        EXPECT_GE(f->Grid->VisibleRowCount(), 3);
    }
}

TEST(Window, FocusStartsInTheSearchBoxAndTabsThroughTheSelectedSwitch) {
    TempDir dir;
    Sample().WriteTo(dir / "t.dbf");
    auto f = Shown(dir / "t.dbf");
    ASSERT_EQ(QApplication::focusWidget(), f->Edit1);
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    EXPECT_EQ(f->Edit1->text(), "typed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->RadioButton1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->Grid);
}

TEST(Window, MenuKeysActInTheGridAndSearchKeysInTheBoxTooAndPrepareTheMenuFirst) {
    TempDir dir;
    Sample().WriteTo(dir / "t.dbf");
    auto f = Shown(dir / "t.dbf");
    // The box keeps its own copy and selection; the search keys work from
    // it as from the grid, and leave the focus and the text where they were.
    f->Edit1->setText("t");
    f->Edit1->selectAll();
    QTest::keyClick(f->Edit1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "t"); // the box's own copy
    const KeyStep steps[] = {
        {f->Edit1, Qt::Key_F3, Qt::NoModifier, 2},    // "two"
        {f->Edit1, Qt::Key_F3, Qt::NoModifier, 3},    // "three"
        {f->Edit1, Qt::Key_F3, Qt::ShiftModifier, 2}, // back to "two"
        {f->Grid, Qt::Key_F3, Qt::NoModifier, 3},     {f->Grid, Qt::Key_F3, Qt::ShiftModifier, 2},
    };
    for (const KeyStep &s : steps) {
        s.target->setFocus();
        f->NN4->setVisible(true);
        QTest::keyClick(s.target, s.key, s.mods);
        EXPECT_EQ(f->Grid->Row(), s.row) << "key " << s.key << " with " << s.mods.toInt() << " in "
                                         << s.target->metaObject()->className();
        EXPECT_EQ(QApplication::focusWidget(), s.target);
    }
    EXPECT_EQ(f->Edit1->text(), "t");
    // Ctrl+A in the box is the box's.
    f->Edit1->setFocus();
    f->Edit1->deselect();
    QTest::keyClick(f->Edit1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f->Edit1->selectedText(), "t");
    EXPECT_EQ(f->Grid->Selection().Bottom, f->Grid->Selection().Top);

    f->Grid->setFocus();
    f->Grid->SetRow(1);
    f->NN4->setVisible(true);
    QTest::keyClick(f->Grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "one   ");
    EXPECT_FALSE(f->NN4->isVisible()); // the popup handler ran first, for a 6-byte column

    const struct {
        const char *where;
        bool box;
    } exits[] = {{"grid", false}, {"search box", true}};
    for (const auto &e : exits) {
        auto g = Shown(dir / "t.dbf");
        QWidget *target = e.box ? static_cast<QWidget *>(g->Edit1) : g->Grid;
        target->setFocus();
        g->Edit1->setText("typed");
        g->NN4->setVisible(true);
        QTest::keyClick(target, Qt::Key_F10);
        EXPECT_FALSE(g->isVisible()) << e.where;
        EXPECT_FALSE(g->NN4->isVisible()) << e.where << ": the popup handler ran first";
    }
}

TEST(Window, AnEscapedErrorIsShownInPlainWordsAndTheLoopGoesOn) {
    SetParams({"dbfview"});
    TForm1 f;
    SetApplicationTitle("the title");
    struct Case {
        std::function<void()> raise;
        const char *shown; // a part of the text shown
    } cases[] = {
        {[] { throw UserError("Сказано для людей."); }, "Сказано для людей."},
        {[] { throw std::bad_alloc(); }, "Не хватило памяти"},
        {[] { throw std::length_error("basic_string::_M_create"); }, "внутренней ошибки"},
        {[] { throw 42; }, "внутренней ошибки"},
    };
    for (const Case &c : cases) {
        QString caption, text;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                caption = box->windowTitle();
                text = box->text();
                box->accept();
            }
        });
        bool after = false;
        SafeCall(&f, c.raise);
        after = true;
        EXPECT_TRUE(after);
        EXPECT_EQ(caption, "the title");
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.shown))) << text.toStdString();
        EXPECT_FALSE(text.contains("std::") || text.contains("_M_create")) << text.toStdString();
    }
}

// Errors met while painting wait for the event loop: a box opened inside a
// paint would paint the window again from within.
TEST(Window, AnErrorWhilePaintingIsShownOnceAfterThePaint) {
    SetParams({"dbfview"});
    TForm1 f;
    int boxes = 0;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++boxes;
            box->accept();
        }
    });
    watcher.start(5);
    bool shownInside = false;
    for (int i = 0; i < 3; ++i)
        SafeCallLater(&f, [&] {
            shownInside = shownInside || QApplication::activeModalWidget() != nullptr;
            throw std::bad_alloc();
        });
    EXPECT_EQ(boxes, 0);
    // Once a box came and went, the events still queued run: a second box
    // queued among them would be counted there.
    QTRY_VERIFY_WITH_TIMEOUT(boxes >= 1 && !QApplication::activeModalWidget(), 20000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownInside);
    EXPECT_EQ(boxes, 1) << "three errors in one paint make one box";
}

// The grid's pixels, in viewport coordinates.
QImage Pixels(TForm1 &f) {
    return f.Grid->viewport()->grab().toImage();
}

TEST(Painting, DeletedRowsArePaleGreenOutsideTheSelection) {
    TempDir dir;
    Sample().WriteTo(dir / "t.dbf");
    auto f = Shown(dir / "t.dbf");
    const QColor green(224, 255, 224);
    QImage img = Pixels(*f);
    for (int col = 0; col < 3; ++col) {
        const TRect r = f->Grid->CellRect(col, 2);
        EXPECT_EQ(QColor(img.pixel(r.Right - 1, r.Bottom - 1)), green) << col;
        const TRect live = f->Grid->CellRect(col, 3);
        EXPECT_NE(QColor(img.pixel(live.Right - 1, live.Bottom - 1)), green) << col;
    }
    const TRect head = f->Grid->CellRect(0, 0);
    EXPECT_NE(QColor(img.pixel(head.Right - 1, head.Bottom - 1)), green);

    // The focused cell on the deleted row shows the selection's colour instead.
    f->Grid->SetCol(1);
    f->Grid->SetRow(2);
    img = Pixels(*f);
    const TRect focused = f->Grid->CellRect(1, 2);
    EXPECT_EQ(QColor(img.pixel(focused.Right - 2, focused.Bottom - 2)),
              f->Grid->palette().color(QPalette::Highlight));
    const TRect beside = f->Grid->CellRect(2, 2);
    EXPECT_EQ(QColor(img.pixel(beside.Right - 1, beside.Bottom - 1)), green);
}

// The leftmost and rightmost columns holding ink (pixels unlike the corner).
std::pair<int, int> InkSpan(const QImage &img, const TRect &r) {
    const QRgb ground = img.pixel(r.Right - 1, r.Bottom - 1);
    int lo = -1, hi = -1;
    for (int x = r.Left; x < r.Right; ++x)
        for (int y = r.Top; y < r.Bottom; ++y)
            if (img.pixel(x, y) != ground) {
                if (lo < 0) lo = x;
                hi = x;
            }
    return {lo, hi};
}

TEST(Painting, NumberColumnsEndTwoPixelsBeforeTheEdge) {
    TempDir dir;
    Sample().WriteTo(dir / "t.dbf");
    auto f = Shown(dir / "t.dbf");
    f->Grid->SetColWidth(1, 60);
    f->Grid->SetCol(1);
    emit f->PopupMenu1->aboutToShow();
    f->NN4->trigger();
    f->Grid->SetCol(0);
    f->Grid->SetRow(1);
    const QImage img = Pixels(*f);
    const TRect num = f->Grid->CellRect(1, 3);
    auto [lo, hi] = InkSpan(img, num);
    ASSERT_GE(lo, 0);
    EXPECT_LE(hi, num.Right - 3);
    EXPECT_GE(hi, num.Right - 5); // the glyph's own side bearing at most
    EXPECT_GT(lo, num.Left + 30);
    // Text columns start at the left offset of 2.
    const TRect text = f->Grid->CellRect(2, 3);
    auto [tlo, thi] = InkSpan(img, text);
    EXPECT_GE(tlo, text.Left + 2);
    EXPECT_LE(tlo, text.Left + 4);
    // The header of a number column is right-aligned too.
    const TRect head = f->Grid->CellRect(1, 0);
    auto [hlo, hhi] = InkSpan(img, head);
    EXPECT_LE(hhi, head.Right - 3);
    EXPECT_GT(hlo, head.Left + 20);
}

// A numeric field's text stands at the right however its maker padded it,
// its field name too, while the same text in a character field stays where
// its blanks put it; a copy takes the text as stored.
TEST(Painting, NumericFieldsStandAtTheRightWhateverTheirBlanks) {
    TempDir dir;
    DbfBuilder b;
    b.Add("N", 10, 'N').Add("F", 10, 'F').Add("C", 10);
    const std::string stored[] = {"      12.5", "12.5      ", "   12.5   ", "12.5"};
    for (const std::string &v : stored)
        b.Record({v, v, v});
    b.WriteTo(dir / "t.dbf");
    auto f = Shown(dir / "t.dbf");
    for (int col = 0; col < 3; ++col)
        f->Grid->SetColWidth(col, 120);
    f->Grid->SetCol(2);
    f->Grid->SetRow(4); // the selection's colour away from the cells compared
    const QImage img = Pixels(*f);
    for (int col = 0; col < 2; ++col) {
        SCOPED_TRACE(col == 0 ? "N" : "F");
        const auto first = InkSpan(img, f->Grid->CellRect(col, 1));
        ASSERT_GE(first.first, 0);
        EXPECT_LE(first.second, f->Grid->CellRect(col, 1).Right - 3);
        EXPECT_GE(first.second, f->Grid->CellRect(col, 1).Right - 5);
        for (int row = 2; row <= 4; ++row)
            EXPECT_EQ(InkSpan(img, f->Grid->CellRect(col, row)), first)
                << "stored as '" << stored[row - 1] << "'";
        const TRect head = f->Grid->CellRect(col, 0);
        EXPECT_GE(InkSpan(img, head).second, head.Right - 6);
        EXPECT_GT(InkSpan(img, head).first, head.Left + 60);
    }
    const TRect right = f->Grid->CellRect(2, 1), left = f->Grid->CellRect(2, 2);
    EXPECT_GT(InkSpan(img, right).first, InkSpan(img, left).first + 10);
    EXPECT_LE(InkSpan(img, left).first, left.Left + 4);

    f->Grid->SetCol(0);
    f->Grid->SetRow(2);
    f->N2Click(f->N2);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), stored[1]);
}

TEST(Painting, CyrillicTextHasAGlyphInTheGridFont) {
    SetParams({"dbfview"});
    TForm1 f;
    QFontMetrics fm(f.Grid->font());
    for (char16_t ch : {u'Ж', u'я', u'Ґ', u'ї', u'є', u'№'})
        EXPECT_TRUE(fm.inFont(QChar(ch)));
}

} // namespace
