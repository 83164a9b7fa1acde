// Long searches, sorts and filters: the progress window while they run, Esc
// in it stopping them with nothing changed, and a sorted table searched in the
// order its rows are stored finding what the order shown finds.
#include "tests/window/FormFixture.h"

#include "text/CodePage.h"
#include "window/PassProgress.h"

#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string Dos(const char16_t *text) {
    std::string bytes;
    EXPECT_TRUE(EncodeInPage(CodePage::DosCyrillic, text, bytes));
    return bytes;
}

// Names and cities in which "ко" is found in some rows, in both fields of
// some, in capitals in others; every fifth record deleted.
std::unique_ptr<TForm1> Table(TempDir &dir, int records) {
    const char16_t *names[] = {u"Шевченко", u"Мельник", u"КОВАЛЬ",   u"Бондар",   u"Ткаченко",
                               u"Гнатюк",   u"Лисенко", u"Савчук",   u"Яковенко", u"Олійник",
                               u"Кравець",  u"Соловей", u"Їжакевич", u"Петренко", u"Ґудзь"};
    const char16_t *cities[] = {u"Київ",  u"Львів",  u"Харків", u"Одеса",
                                u"Луцьк", u"Ковель", u"Суми"};
    DbfBuilder b;
    b.Add("NAME", 12).Add("CITY", 10).Add("N", 6, 'N');
    for (int i = 0; i < records; ++i)
        b.Record({Dos(names[(i * 7) % 15]), Dos(cities[(i * 3) % 7]), std::to_string(i * 37 % 101)},
                 i % 5 == 4 ? '*' : ' ');
    b.WriteTo(dir / "t.dbf");
    return LoadForm(dir / "t.dbf");
}

// What a command may change: the focused cell, the rows shown in their
// order, the sort's arrow, the menu's checks and the search box's colour.
struct View {
    At pos;
    std::vector<int> records;
    int sortCol, sortDirection;
    bool asc, desc, none, filter, hideDeleted;
    QColor searchBox;
    bool operator==(const View &) const = default;
};

std::ostream &operator<<(std::ostream &os, const View &v) {
    os << "at (" << v.pos.col << ", " << v.pos.row << "), rows";
    for (int r : v.records)
        os << ' ' << r;
    return os << "; sorted by " << v.sortCol << " (" << v.sortDirection << "), checks " << v.asc
              << v.desc << v.none << v.filter << v.hideDeleted << ", box "
              << v.searchBox.name().toStdString();
}

// The menu's checks as the context menu shows them when it opens.
View ViewOf(TForm1 &f) {
    emit f.PopupMenu1->aboutToShow();
    View v{Pos(f),
           {},
           f.Grid->SortMarkCol(),
           f.Grid->SortMarkDirection(),
           f.NSortAsc->isChecked(),
           f.NSortDesc->isChecked(),
           f.NSortNone->isChecked(),
           f.NFilter->isChecked(),
           f.NHideDeleted->isChecked(),
           f.Edit1->palette().color(QPalette::Base)};
    for (int row = 1; row < f.Grid->RowCount(); ++row)
        v.records.push_back(f.Table().StoredRow(row));
    return v;
}

// Presses Esc in each progress window as soon as it shows, or only notes it.
struct ProgressWatch : QObject {
    bool escape;
    QStringList titles;
    bool modal = true;
    explicit ProgressWatch(bool esc) : escape(esc) { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *e) override {
        auto *window = qobject_cast<QDialog *>(watched);
        if (e->type() == QEvent::Show && window && window->findChild<QProgressBar *>()) {
            titles << window->windowTitle();
            modal = modal && window->windowModality() == Qt::ApplicationModal;
            if (escape) QTest::keyClick(window, Qt::Key_Escape);
        }
        return false;
    }
};

// A job counts as long from its first step (0), or never (max).
struct LongAfter {
    qint64 before = PassProgress::ShowAfterMs;
    explicit LongAfter(qint64 ms) { PassProgress::ShowAfterMs = ms; }
    ~LongAfter() { PassProgress::ShowAfterMs = before; }
};

struct Command {
    const char *name;
    std::function<void(TForm1 &)> setUp, run;
    const char *title; // of the progress window the command shows
};

void Type(TForm1 &f, const char16_t *text) {
    f.Edit1->setText(QString::fromUtf16(text));
}

void OnlyRowsWith(TForm1 &f, const char16_t *text) {
    Type(f, text);
    f.FilterClick(&f);
}

const std::vector<Command> &Commands() {
    static const std::vector<Command> commands = {
        {"search down", [](TForm1 &f) { Type(f, u"ко"); },
         [](TForm1 &f) { f.SpeedButton1Click(&f); }, "Поиск"},
        {"search up, finding nothing", [](TForm1 &f) { Type(f, u"ЖЖЖ"); },
         [](TForm1 &f) { f.SearchBackClick(&f); }, "Поиск"},
        {"search in sorted rows",
         [](TForm1 &f) {
             f.SortBy(0, 1);
             Type(f, u"ков");
         },
         [](TForm1 &f) { f.SpeedButton1Click(&f); }, "Поиск"},
        {"search in found rows",
         [](TForm1 &f) {
             OnlyRowsWith(f, u"енко");
             Type(f, u"київ");
         },
         [](TForm1 &f) { f.SearchBackClick(&f); }, "Поиск"},
        {"sort ascending", [](TForm1 &) {}, [](TForm1 &f) { f.SortBy(1, 1); }, "Сортировка"},
        {"sort the other way", [](TForm1 &f) { f.SortBy(0, 1); },
         [](TForm1 &f) { f.HeaderClick(0); }, "Сортировка"},
        {"record order under the filter",
         [](TForm1 &f) {
             OnlyRowsWith(f, u"ко");
             f.SortBy(2, -1);
         },
         [](TForm1 &f) { f.NSortNone->trigger(); }, "Поиск строк"},
        {"only found rows", [](TForm1 &f) { Type(f, u"ко"); },
         [](TForm1 &f) { f.NFilter->trigger(); }, "Поиск строк"},
        {"all rows again under a sort",
         [](TForm1 &f) {
             OnlyRowsWith(f, u"ко");
             f.SortBy(0, -1);
         },
         [](TForm1 &f) { f.NFilter->trigger(); }, "Сортировка"},
        {"found rows renewed by Enter",
         [](TForm1 &f) {
             OnlyRowsWith(f, u"ко");
             Type(f, u"енко");
         },
         [](TForm1 &f) {
             char16_t enter = 13;
             f.Edit1KeyPress(f.Edit1, enter);
         },
         "Поиск строк"},
        {"deleted hidden under a sort", [](TForm1 &f) { f.SortBy(2, 1); },
         [](TForm1 &f) { f.NHideDeleted->trigger(); }, "Сортировка"},
    };
    return commands;
}

// The view before and after a command run on a fresh window from row 6, and
// the progress windows it showed.
struct Outcome {
    View before, after;
    QStringList titles;
    bool modal;
};

Outcome RunCommand(const Command &c, bool escape, qint64 showAfterMs) {
    TempDir dir;
    auto f = Table(dir, 40);
    c.setUp(*f);
    MoveTo(*f, {1, 6});
    Outcome o{ViewOf(*f), {}, {}, false};
    ProgressWatch watch(escape);
    {
        LongAfter after(showAfterMs);
        c.run(*f);
    }
    o.after = ViewOf(*f);
    o.titles = watch.titles;
    o.modal = watch.modal;
    return o;
}

TEST(LongCommands, EscInTheProgressWindowLeavesEverythingAsItWas) {
    for (const Command &c : Commands()) {
        SCOPED_TRACE(c.name);
        const Outcome o = RunCommand(c, true, 0);
        EXPECT_EQ(o.titles, QStringList{QString::fromUtf8(c.title)});
        EXPECT_TRUE(o.modal);
        EXPECT_EQ(o.after, o.before);
    }
}

// Each command done to its end: with the window shown throughout or with
// none (the work never long), it gives the same rows and the same cell, and
// one that changes nothing would not show that Esc stopped it.
TEST(LongCommands, TheWindowShowsOnlyWhenTheWorkIsLongAndChangesNoResult) {
    for (const Command &c : Commands()) {
        SCOPED_TRACE(c.name);
        const Outcome quick = RunCommand(c, false, std::numeric_limits<qint64>::max());
        const Outcome slow = RunCommand(c, false, 0);
        EXPECT_TRUE(quick.titles.isEmpty());
        EXPECT_EQ(slow.titles.size(), 1);
        EXPECT_NE(quick.after, quick.before) << "the command changed nothing";
        EXPECT_EQ(slow.after, quick.after);
    }
}

// While the table streams in, the search looks at the rows already read
// first; Esc in its window stops it there, and no record is read meanwhile.
TEST(LongCommands, EscInASearchWhileTheTableStreamsInReadsNothingMore) {
    const int first = TForm1::FirstRecords;
    TForm1::FirstRecords = 100;
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 8);
    for (int i = 1; i <= 3000; ++i)
        b.Record({i == 2000 ? "target" : "row" + std::to_string(i)});
    b.WriteTo(dir / "t.dbf");
    auto f = StreamingForm(dir / "t.dbf");
    TForm1::FirstRecords = first;
    ASSERT_TRUE(f->Loading());
    ASSERT_EQ(Cell(*f, 0, 150), "") << "the first part read more than asked";
    Type(*f, u"TARGET");
    MoveTo(*f, {0, 5});
    const View before = ViewOf(*f);
    ProgressWatch watch(true);
    {
        LongAfter always(0);
        f->SpeedButton1Click(f.get());
    }
    EXPECT_EQ(watch.titles, QStringList{"Поиск"});
    EXPECT_EQ(ViewOf(*f), before);
    EXPECT_TRUE(f->Loading());
    EXPECT_EQ(Cell(*f, 0, 150), "");
    // Not cancelled, it waits for the rest and finds the record there.
    f->SpeedButton1Click(f.get());
    EXPECT_FALSE(f->Loading());
    EXPECT_EQ(Pos(*f), (At{0, 2000}));
}

// A sorted table is searched in the order its rows are stored past the rows
// near the current one; the hit must be the one the order shown gives: the
// nearest row below (above, backwards) the current one, wrapping, the current
// row last, its left-most matching cell.
TEST(LongCommands, SortedRowsSearchedInStoredOrderFindTheNearestShownHit) {
    struct Case {
        const char *name;
        std::function<void(TForm1 &)> setUp;
    } views[] = {
        {"sorted by name", [](TForm1 &f) { f.SortBy(0, 1); }},
        {"sorted by number, descending", [](TForm1 &f) { f.SortBy(2, -1); }},
        {"found rows sorted by city",
         [](TForm1 &f) {
             OnlyRowsWith(f, u"о");
             f.SortBy(1, 1);
         }},
        {"deleted hidden, sorted by name",
         [](TForm1 &f) {
             f.HideDeletedClick(&f);
             f.SortBy(0, -1);
         }},
    };
    const char16_t *queries[] = {u"ко", u"КИЇВ", u"ґудзь", u"ЖЖЖ"};
    const std::int64_t before = TForm1::SearchedInOrder;
    for (const Case &view : views) {
        TempDir dir;
        auto f = Table(dir, 45);
        view.setUp(*f);
        const int rows = f->Grid->RowCount();
        for (const char16_t *query : queries)
            for (const bool backwards : {false, true})
                for (int row = 1; row < rows; ++row) {
                    SCOPED_TRACE(::testing::Message()
                                 << view.name << ", " << QString::fromUtf16(query).toStdString()
                                 << (backwards ? " up" : " down") << " from row " << row);
                    View found[2];
                    for (const std::int64_t inOrder : {std::int64_t{0}, INT64_MAX}) {
                        TForm1::SearchedInOrder = inOrder;
                        Type(*f, query);
                        MoveTo(*f, {2, row});
                        backwards ? f->SearchBackClick(f.get()) : f->SpeedButton1Click(f.get());
                        found[inOrder != 0] = ViewOf(*f);
                    }
                    EXPECT_EQ(found[0], found[1]);
                }
    }
    TForm1::SearchedInOrder = before;
}

} // namespace
