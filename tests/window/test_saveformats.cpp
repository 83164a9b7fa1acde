// The rows shown saved in the other types of Ctrl+S's dialog: a database
// read back holds the rows in the order shown with their deletion marks; a
// cancel and a failure leave the target as it was and no passing file; the
// dialog gives the type a name's extension names, else the type chosen. The
// dialog is replaced where no test may wait on a person.
#include "tests/window/FormFixture.h"

#include "window/CsvDialog.h"
#include "window/PassProgress.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct FakeSaving {
    CsvSaving saved = Saving();
    explicit FakeSaving(CsvTarget target) {
        Saving().Ask = [target](QWidget *, const std::string &, const QString &) {
            return std::optional<CsvTarget>(target);
        };
    }
    ~FakeSaving() { Saving() = saved; }
};

// Says Yes to the question before a file is replaced, once it shows.
struct SayYes : QObject {
    SayYes() { qApp->installEventFilter(this); }
    ~SayYes() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *e) override {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (e->type() == QEvent::Show && box && box->button(QMessageBox::Yes))
            QTimer::singleShot(0, box->button(QMessageBox::Yes), &QPushButton::click);
        return false;
    }
};

// Each row of the query, its columns as text ("NULL" for NULL).
std::vector<std::string> Rows(const fs::path &db, const char *query) {
    sqlite3 *h = nullptr;
    std::vector<std::string> rows;
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(h, query, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto *text = sqlite3_column_text(st, c);
            row +=
                (c ? "|" : "") + std::string(text ? reinterpret_cast<const char *>(text) : "NULL");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

// Five people, record 2 deleted; N is a number field.
std::unique_ptr<TForm1> People(const fs::path &path) {
    DbfBuilder b;
    b.Add("NAME", 8).Add("N", 5, 'N');
    b.Record({"Koval", "   12"})
        .Record({"Melnyk", "    3"}, '*')
        .Record({"Bondar", "   40"})
        .Record({"\x98\xa5\xa2", "   -7"}) // "Шев" in the DOS page
        .Record({"Hnat", "     "});
    b.WriteTo(path);
    return LoadForm(path);
}

TEST(SaveFormats, ADatabaseHoldsTheRowsShownInTheOrderShown) {
    TempDir dir;
    auto f = People(dir / "t.dbf");
    const fs::path db = dir / "out.sqlite";
    f->SortBy(1, -1);
    {
        FakeSaving saving({db.string(), false, true, ExportFormat::Sqlite});
        EXPECT_EQ(MessageOf([&] { f->NSaveCsv->trigger(); }), QString());
    }
    EXPECT_EQ(Rows(db, "SELECT DELETED, NAME, N FROM t ORDER BY rowid"),
              (std::vector<std::string>{"0|Bondar|40", "0|Koval|12", "1|Melnyk|3",
                                        "0|\xD0\xA8\xD0\xB5\xD0\xB2|-7", "0|Hnat|NULL"}));
    // Hidden, the deleted record is not among them; the file is replaced.
    f->HideDeletedClick(f->NHideDeleted);
    {
        FakeSaving saving({db.string(), false, false, ExportFormat::Sqlite});
        SayYes yes;
        f->NSaveCsv->trigger();
    }
    EXPECT_EQ(Rows(db, "SELECT NAME, typeof(N) FROM t ORDER BY rowid"),
              (std::vector<std::string>{"Bondar|integer", "Koval|integer",
                                        "\xD0\xA8\xD0\xB5\xD0\xB2|integer", "Hnat|null"}));
    EXPECT_EQ(FolderNames(dir.path), (std::vector<std::string>{"out.sqlite", "t.dbf"}));
}

// Clicks Cancel in the save's progress window as soon as it shows.
struct CancelAtShow : QObject {
    bool shown = false;
    CancelAtShow() { qApp->installEventFilter(this); }
    ~CancelAtShow() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *e) override {
        auto *window = qobject_cast<QDialog *>(watched);
        if (e->type() == QEvent::Show && window && window->windowTitle() == "Сохранение файла") {
            shown = true;
            if (auto *buttons = window->findChild<QDialogButtonBox *>())
                buttons->button(QDialogButtonBox::Cancel)->click();
        }
        return false;
    }
};

TEST(SaveFormats, ACancelOrAFailureLeavesTheTargetAsItWas) {
    TempDir dir;
    auto f = People(dir / "t.dbf");
    WriteFileBytes(dir / "old.xlsx", "old");
    const qint64 before = PassProgress::ShowAfterMs;
    PassProgress::ShowAfterMs = 0;
    {
        CancelAtShow cancel;
        FakeSaving saving({(dir / "old.xlsx").string(), false, false, ExportFormat::Xlsx});
        SayYes yes;
        f->NSaveCsv->trigger();
        EXPECT_TRUE(cancel.shown);
    }
    PassProgress::ShowAfterMs = before;
    EXPECT_EQ(FileBytes(dir / "old.xlsx"), "old");
    const fs::path nowhere = dir / "gone" / "o.json";
    FakeSaving saving({nowhere.string(), false, false, ExportFormat::Json});
    const QString message = MessageOf([&] { f->NSaveCsv->trigger(); });
    EXPECT_TRUE(message.contains(QString::fromStdString(nowhere.string())))
        << message.toStdString();
    EXPECT_EQ(FolderNames(dir.path), (std::vector<std::string>{"old.xlsx", "t.dbf"}));
}

TEST(CsvDialog, TheTypeIsTheExtensionsElseTheOneChosen) {
    TempDir dir;
    struct Case {
        QString Typed;
        ExportFormat Chosen;
        bool Bom;
        fs::path Path;
        ExportFormat Format;
        bool BomGiven;
    };
    const Case cases[] = {
        {"rows", ExportFormat::Xlsx, false, dir / "rows.xlsx", ExportFormat::Xlsx, false},
        {"rows", ExportFormat::Sqlite, false, dir / "rows.sqlite", ExportFormat::Sqlite, false},
        {"rows.db", ExportFormat::Csv, true, dir / "rows.db", ExportFormat::Sqlite, false},
        {"rows.txt", ExportFormat::Json, false, dir / "rows.txt", ExportFormat::Json, false},
        {"rows.SQL", ExportFormat::Csv, false, dir / "rows.SQL", ExportFormat::PgScript, false},
        {"rows", ExportFormat::Csv, true, dir / "rows.csv", ExportFormat::Csv, true},
    };
    for (const Case &c : cases) {
        bool bomEnabled = true;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (c.Bom) BomBox(*dialog)->click();
            dialog->selectNameFilter(TypeFilter(c.Chosen));
            // As a person choosing it in the list.
            emit dialog->filterSelected(TypeFilter(c.Chosen));
            bomEnabled = BomBox(*dialog)->isEnabled();
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(c.Typed);
            static_cast<QDialog *>(dialog)->accept();
        });
        const auto got = AskForCsvInDialog(nullptr, dir.path.string(), "t.csv");
        ASSERT_TRUE(got) << c.Typed.toStdString();
        EXPECT_EQ(got->Path, c.Path.string());
        EXPECT_EQ(got->Format, c.Format) << c.Typed.toStdString();
        EXPECT_EQ(got->Bom, c.BomGiven) << c.Typed.toStdString();
        EXPECT_EQ(bomEnabled, c.Chosen == ExportFormat::Csv);
    }
}

} // namespace
