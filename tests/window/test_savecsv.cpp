// The rows shown saved as CSV (Ctrl+S): the file read back against the
// cells, the byte order mark, the table itself refused under any of its
// names, the question before replacing a file, a failure and a cancel that
// leave nothing behind, and the file dialog with its check box. The dialog is
// replaced, so that no test waits on a person.
#include "tests/window/FormFixture.h"

#include "text/CodePage.h"
#include "window/CsvDialog.h"
#include "window/PassProgress.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Answers the file dialog in its place and records what it was asked with.
struct FakeSaving {
    CsvSaving saved = Saving();
    std::vector<std::string> folders;
    QStringList names;
    std::optional<CsvTarget> answer;
    FakeSaving() {
        Saving().Ask = [this](QWidget *, const std::string &folder, const QString &name) {
            folders.push_back(folder);
            names << name;
            return answer;
        };
    }
    ~FakeSaving() { Saving() = saved; }
};

// RFC 4180 read back on its own, so that the check does not lean on the writer.
std::vector<std::vector<std::string>> ParseCsv(const std::string &text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            EXPECT_TRUE(field.empty()) << "a quote inside an unquoted field";
            quoted = any = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            EXPECT_TRUE(c != '\r' && c != '\n') << "a bare line break outside quotes";
            field += c;
        }
    }
    EXPECT_FALSE(quoted) << "an unclosed quote";
    EXPECT_TRUE(rows.back().empty() && field.empty()) << "the last line has no CR LF";
    rows.pop_back();
    return rows;
}

// What a cell is to read as in the file: its text as the grid shows it, in
// UTF-8, without the blanks at its end (a number field's at its start too).
std::string ShownText(const TForm1 &f, int col, int row, bool number) {
    std::u16string shown;
    AppendPageText(f.Grid->TextPage(), f.Grid->Cell(col, row), shown);
    std::string text;
    EXPECT_TRUE(EncodeInPage(CodePage::Utf8, shown, text));
    text.erase(text.find_last_not_of(' ') + 1);
    return number && row > 0 ? text.substr(std::min(text.size(), text.find_first_not_of(' ')))
                             : text;
}

// The rows of MixedTable, whose last column is a number field.
std::vector<std::vector<std::string>> ShownRows(const TForm1 &f, int cols) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r <= f.ShownRecordRows(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < cols; ++c)
            rows.back().push_back(ShownText(f, c, r, c == cols - 1));
    }
    return rows;
}

// Names, line breaks, commas, quotes and DOS Cyrillic letters, a deleted
// record and an empty one.
std::unique_ptr<TForm1> MixedTable(const fs::path &path) {
    DbfBuilder b;
    b.Add("NAME", 14).Add("NOTE", 12).Add("SUM", 7, 'N');
    b.Record({"\x88\xa2\xa0\xad\xae\xa2, \x88.", "a,b", "  12.50"})
        .Record({"say \"hi\"", "one\r\ntwo", "   -3"})
        .Record({"", "", ""})
        .Record({"   lead", "trail   ", "      0"}, '*')
        .Record({"\"", "\n", "1"});
    b.WriteTo(path);
    return LoadForm(path);
}

// Saves through the window, the dialog answered with `target`; the text of
// the box that came up, if any.
QString Save(TForm1 &f, const fs::path &target, bool bom = false) {
    FakeSaving saving;
    saving.answer = CsvTarget{target.string(), bom};
    return MessageOf([&] { f.NSaveCsv->trigger(); });
}

TEST(SaveCsv, TheFileReadsAsTheCellsShown) {
    TempDir dir;
    auto f = MixedTable(dir / "t.dbf");
    ASSERT_EQ(f->ShownRecordRows(), 5);
    EXPECT_EQ(Save(*f, dir / "t.csv"), "");
    const std::string text = FileBytes(dir / "t.csv");
    EXPECT_EQ(ParseCsv(text), ShownRows(*f, 3));
    // The names, a field quoted only where it must be, UTF-8 letters.
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
              "NAME,NOTE,SUM\r\n\"Иванов, И.\",\"a,b\",12.50\r\n");
    EXPECT_EQ(FolderNames(dir.path), (std::vector<std::string>{"t.csv", "t.dbf"}));
}

// A table of an East Asian page is written as its characters in UTF-8, each
// whole, a field cut inside one ending in U+FFFD, with a comma still quoted.
TEST(SaveCsv, AShiftJisTableIsWrittenInWholeCharacters) {
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 9).Add("CITY", 6);
    b.Record({"\x93\x8C\x8B\x9E,\xB6\xC0", "\x91\xE5\x8D\xE3\x8E"}) // 東京,ｶﾀ; 大阪 and a cut
        .Record({"abc", "\x96\xBC"});                               // 名
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    f->ComboBox1->setCurrentIndex(f->ComboBox1->findData(static_cast<int>(CodePage::ShiftJis)));
    f->ComboBox1Change(f->ComboBox1);
    ASSERT_EQ(f->Page(), CodePage::ShiftJis);
    EXPECT_EQ(Save(*f, dir / "t.csv"), "");
    EXPECT_EQ(FileBytes(dir / "t.csv"), "NAME,CITY\r\n\"東京,ｶﾀ\",大阪\uFFFD\r\nabc,名\r\n");
}

TEST(SaveCsv, TheByteOrderMarkOnlyWhenAskedFor) {
    TempDir dir;
    auto f = MixedTable(dir / "t.dbf");
    Save(*f, dir / "plain.csv", false);
    Save(*f, dir / "bom.csv", true);
    const std::string plain = FileBytes(dir / "plain.csv"), bom = FileBytes(dir / "bom.csv");
    EXPECT_EQ(plain.substr(0, 4), "NAME");
    EXPECT_EQ(bom, "\xEF\xBB\xBF" + plain);
}

TEST(SaveCsv, OnlyTheRecordsReadNotTheRowsAHeaderClaimsPastThem) {
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 3);
    b.Record({"x"}).Record({""});
    b.recordCount = 6;
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    ASSERT_GT(f->Grid->RowCount(), 3);
    Save(*f, dir / "t.csv");
    // A lone empty field is written "", so that the row is not read as a blank line.
    EXPECT_EQ(FileBytes(dir / "t.csv"), "A\r\nx\r\n\"\"\r\n");
}

std::string Le(std::uint64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>(v >> (8 * i) & 0xFF);
    return s;
}

// Visual FoxPro numbers and dates of every kind beside number and date
// fields as stored, and an 8-byte field to be seen as a number; the second
// record deleted.
void WriteValueTable(const fs::path &path) {
    DbfBuilder b;
    b.version = 0x30;
    b.Add("ID", 6, 'N').Add("AMOUNT", 10, 'N').Add("PRICE", 8, 'Y').Add("RATE", 8, 'B');
    b.Add("CNT", 4, 'I').Add("WHEN", 8, 'T').Add("D", 8, 'D').Add("RAW", 8).Add("NAME", 5);
    auto row = [](char mark, std::string id, std::string amount, std::int64_t price, double rate,
                  std::int32_t cnt, std::string when, std::string date, double raw,
                  std::string name) {
        id.insert(0, 6 - id.size(), ' ');
        amount.insert(0, 10 - amount.size(), ' ');
        name.resize(5, ' ');
        return std::string(1, mark) + id + amount + Le(static_cast<std::uint64_t>(price), 8) +
               Le(std::bit_cast<std::uint64_t>(rate), 8) + Le(static_cast<std::uint32_t>(cnt), 4) +
               when + date + Le(std::bit_cast<std::uint64_t>(raw), 8) + name;
    };
    const std::string noon = Le(2451545, 4) + Le(43200000, 4), none(8, '\0');
    b.records = {
        row(' ', "18", "12.1235", 12000, 1234567.539, -42, noon, "20240229", -1234.5, "Smith"),
        row('*', "-3", "", -5, std::nan(""), 0, none, "        ", 0, "a,b"),
        row(' ', "0", "0.5000", 0, 0.25, 7, none, "20230229", 0.25, ""),
    };
    std::string bytes = b.Bytes();
    bytes[32 + 3 * 32 + 17] = 2; // RATE's decimals, as a maker writes them
    WriteFileBytes(path, bytes);
}

std::string SavedBytes(TForm1 &f, const fs::path &target, bool marks) {
    FakeSaving saving;
    saving.answer = CsvTarget{target.string(), false, marks};
    EXPECT_EQ(MessageOf([&] { f.NSaveCsv->trigger(); }), "");
    return FileBytes(target);
}

TEST(SaveCsv, NumbersAndDatesInOneFormWhateverTheSeparatorsWithTheMarksWhenAskedFor) {
    // Ukrainian: a decimal comma and a no-break space of Windows-1251 between groups.
    const NumberFormat uk{2, 16, ',', '\xA0'};
    TempDir dir;
    WriteValueTable(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf", uk);
    ChooseView(*f, 7, f->NN8);
    ASSERT_EQ(Cell(*f, 2, 1), "1,2000");
    ASSERT_EQ(Cell(*f, 3, 1), "1\xA0"
                              "234\xA0"
                              "567,54");
    ASSERT_EQ(Cell(*f, 7, 1), "-1\xA0"
                              "234,50");
    const std::string names = "ID,AMOUNT,PRICE,RATE,CNT,WHEN,D,RAW,NAME\r\n";
    const std::string rows[] = {
        "18,12.1235,1.2000,1234567.539,-42,2000-01-01 12:00:00,2024-02-29,-1234.50,Smith\r\n",
        "-3,,-0.0005,???,0,,,,\"a,b\"\r\n",
        "0,0.5000,0.0000,0.25,7,,20230229,0.25,\r\n",
    };
    EXPECT_EQ(SavedBytes(*f, dir / "plain.csv", false), names + rows[0] + rows[1] + rows[2]);
    EXPECT_EQ(SavedBytes(*f, dir / "marks.csv", true),
              "DELETED," + names + "," + rows[0] + "*," + rows[1] + "," + rows[2]);
    // The grid keeps the user's separators.
    EXPECT_EQ(Cell(*f, 2, 1), "1,2000");
    EXPECT_EQ(Cell(*f, 0, 1), "    18");

    // The date view gives the same dates; one it cannot show is an empty cell.
    ChooseView(*f, 6, f->NAsDate);
    std::string expected = names + rows[0] + rows[1] + rows[2];
    expected.replace(expected.find(",20230229,"), 10, ",,");
    EXPECT_EQ(SavedBytes(*f, dir / "dates.csv", false), expected);

    // Sorted descending by CNT, each row keeps its own mark.
    f->SortBy(4, -1);
    EXPECT_EQ(SavedBytes(*f, dir / "sorted.csv", true).substr(0, 60),
              ("DELETED," + names + ",0,0.5000,0.0000,0.25,7,,,0.25,\r\n*,-3,").substr(0, 60));
}

// A double of a field of no decimals shows, copies and saves as the shortest
// text that reads back as it; one of a field with decimals shows them in the
// grid but goes to the file whole; currency keeps its four decimals.
TEST(SaveCsv, DoublesGoWholeToTheFileWhateverTheirFieldsDecimals) {
    const NumberFormat uk{2, 16, ',', '\xA0'};
    TempDir dir;
    DbfBuilder b;
    b.version = 0x30;
    b.Add("WHOLE", 8, 'B').Add("TWO", 8, 'B').Add("PRICE", 8, 'Y');
    const struct {
        double whole, two;
        std::int64_t price;
        const char *shownWhole, *shownTwo, *file;
    } cases[] = {
        {105.539, 105.539, 1055390, "105,539", "105,54", "105.539,105.539,105.5390"},
        {1234567.891, -0.004, -5,
         "1\xA0"
         "234\xA0"
         "567,891",
         "0,00", "1234567.891,-0.004,-0.0005"},
        {1e-7, 0.1, 0, "1e-07", "0,10", "1e-07,0.1,0.0000"},
        {-0.0, 2.5, 10000, "0", "2,50", "0,2.5,1.0000"},
    };
    std::string expected = "WHOLE,TWO,PRICE\r\n";
    for (const auto &c : cases) {
        b.records.push_back(" " + Le(std::bit_cast<std::uint64_t>(c.whole), 8) +
                            Le(std::bit_cast<std::uint64_t>(c.two), 8) +
                            Le(static_cast<std::uint64_t>(c.price), 8));
        expected += std::string(c.file) + "\r\n";
    }
    std::string bytes = b.Bytes();
    bytes[32 + 32 + 17] = 2; // TWO's decimals
    WriteFileBytes(dir / "t.dbf", bytes);
    auto f = LoadForm(dir / "t.dbf", uk);
    for (int r = 0; r < static_cast<int>(std::size(cases)); ++r) {
        EXPECT_EQ(Cell(*f, 0, r + 1), cases[r].shownWhole) << r;
        EXPECT_EQ(Cell(*f, 1, r + 1), cases[r].shownTwo) << r;
    }
    f->Grid->SetCol(0);
    f->Grid->SetRow(1);
    f->N2Click(f->N2);
    EXPECT_EQ(QApplication::clipboard()->text(), "105,539");
    EXPECT_EQ(SavedBytes(*f, dir / "t.csv", false), expected);
    // Sorted (0, 1e-07, ...), each row's doubles go with it.
    f->SortBy(0, 1);
    ASSERT_EQ(Cell(*f, 1, 2), "0,10");
    const std::vector<std::vector<std::string>> sorted =
        ParseCsv(SavedBytes(*f, dir / "sorted.csv", false));
    ASSERT_EQ(sorted.size(), std::size(cases) + 1);
    EXPECT_EQ(sorted[1], (std::vector<std::string>{"0", "2.5", "1.0000"}));
    EXPECT_EQ(sorted[2], (std::vector<std::string>{"1e-07", "0.1", "0.0000"}));
}

// A memo goes to the file as it is, its line breaks and tab kept, in quotes
// where a line break would end the row; the grid shows it on one line.
TEST(SaveCsv, MemoTextKeepsItsLineBreaks) {
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 4).Add("NOTE", 10, 'M');
    b.Record({"a", "         1"}).Record({"b", "         2"});
    b.WriteTo(dir / "t.dbf");
    std::string dbt(512, '\0');
    dbt += std::string("\x8f\xe0\xa8\r\n\xa2\xa5\xe2\tb\rc\nd") + "\x1a\x1a";
    dbt.resize(1024, '\0');
    dbt += "tab\there\x1a\x1a";
    WriteFileBytes(dir / "t.dbt", dbt);
    auto f = LoadForm(dir / "t.dbf");
    ChooseView(*f, 1, f->NMemoText);
    EXPECT_EQ(SavedBytes(*f, dir / "t.csv", false),
              "NAME,NOTE\r\na,\"При\r\nвет\tb\rc\nd\"\r\nb,tab\there\r\n");
}

TEST(SaveCsv, TheMarksColumnGivesWayToAFieldOfItsName) {
    TempDir dir;
    DbfBuilder b;
    b.Add("DELETED", 1, 'L').Add("N", 3, 'N');
    b.Record({"T", "  5"}, '*').Record({"F", " -1"});
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    EXPECT_EQ(SavedBytes(*f, dir / "t.csv", true), "_DELETED,DELETED,N\r\n*,T,5\r\n,F,-1\r\n");
}

TEST(SaveCsv, AsksInTheTablesFolderWithItsNameFromAnywhereInTheWindow) {
    TempDir dir;
    auto f = MixedTable(dir / "DATA.DBF");
    Show(*f);
    FakeSaving saving; // cancelled: nothing is written
    f->Edit1->setFocus();
    QTest::keyClick(f->Edit1, Qt::Key_S, Qt::ControlModifier);
    f->Grid->setFocus();
    QTest::keyClick(f->Grid, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saving.folders, (std::vector<std::string>(2, dir.path.string())));
    EXPECT_EQ(saving.names, (QStringList{"DATA.csv", "DATA.csv"}));
    EXPECT_EQ(FolderNames(dir.path), std::vector<std::string>{"DATA.DBF"});
}

TEST(SaveCsv, TheTableItselfIsRefusedUnderAnyName) {
    TempDir dir;
    auto f = MixedTable(dir / "t.dbf");
    const std::string table = FileBytes(dir / "t.dbf");
    fs::create_symlink(dir / "t.dbf", dir / "link.csv");
    fs::create_hard_link(dir / "t.dbf", dir / "hard.csv");
    fs::create_directory(dir / "sub");
    for (const fs::path &target :
         {dir / "t.dbf", dir / "link.csv", dir / "hard.csv", dir / "sub" / ".." / "t.dbf"}) {
        const QString message = Save(*f, target);
        EXPECT_TRUE(message.contains(QString::fromStdString(target.string())))
            << message.toStdString();
        EXPECT_EQ(FileBytes(dir / "t.dbf"), table) << target;
    }
    EXPECT_EQ(FolderNames(dir.path),
              (std::vector<std::string>{"hard.csv", "link.csv", "sub", "t.dbf"}));
}

// Answers the question before a file is replaced with `button`, keeping its text.
struct ReplaceAnswer {
    QString asked;
    QTimer timer;
    explicit ReplaceAnswer(QMessageBox::StandardButton button) {
        QObject::connect(&timer, &QTimer::timeout, [this, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->button(button)) return;
            asked = box->text();
            box->button(button)->click();
        });
        timer.start(5);
    }
};

TEST(SaveCsv, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
        TempDir dir;
        auto f = MixedTable(dir / "t.dbf");
        WriteFileBytes(dir / "old.csv", "old text");
        FakeSaving saving;
        saving.answer = CsvTarget{(dir / "old.csv").string(), false};
        ReplaceAnswer answer(button);
        f->NSaveCsv->trigger();
        EXPECT_TRUE(answer.asked.contains(QString::fromStdString((dir / "old.csv").string())))
            << answer.asked.toStdString();
        const std::string text = FileBytes(dir / "old.csv");
        if (button == QMessageBox::No) {
            EXPECT_EQ(text, "old text");
        } else {
            EXPECT_EQ(ParseCsv(text), ShownRows(*f, 3));
        }
        EXPECT_EQ(FolderNames(dir.path), (std::vector<std::string>{"old.csv", "t.dbf"}));
    }
}

TEST(SaveCsv, AFailureSaysWhyAndLeavesNothing) {
    TempDir dir;
    auto f = MixedTable(dir / "t.dbf");
    const fs::path target = dir / "gone" / "t.csv";
    const QString message = Save(*f, target);
    EXPECT_TRUE(message.contains(QString::fromStdString(target.string()))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(ENOENT))))
        << message.toStdString();
    EXPECT_EQ(FolderNames(dir.path), std::vector<std::string>{"t.dbf"});
}

// Clicks Cancel in the save's progress window as soon as it shows, noting
// whether it was the modal window then.
struct CancelAtShow : QObject {
    bool shown = false, modal = false;
    CancelAtShow() { qApp->installEventFilter(this); }
    ~CancelAtShow() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *e) override {
        auto *window = qobject_cast<QDialog *>(watched);
        if (e->type() == QEvent::Show && window && window->windowTitle() == "Сохранение CSV") {
            shown = true;
            modal = window->windowModality() == Qt::ApplicationModal;
            if (auto *buttons = window->findChild<QDialogButtonBox *>())
                buttons->button(QDialogButtonBox::Cancel)->click();
        }
        return false;
    }
};

TEST(SaveCsv, CancelLeavesAnExistingFileAndNoPassingFile) {
    TempDir dir;
    auto f = MixedTable(dir / "t.dbf");
    WriteFileBytes(dir / "old.csv", "old text");
    const qint64 before = PassProgress::ShowAfterMs;
    PassProgress::ShowAfterMs = 0; // the window at once
    CancelAtShow cancel;
    {
        FakeSaving saving;
        saving.answer = CsvTarget{(dir / "old.csv").string(), false};
        ReplaceAnswer yes(QMessageBox::Yes);
        f->NSaveCsv->trigger();
    }
    PassProgress::ShowAfterMs = before;
    EXPECT_TRUE(cancel.shown);
    EXPECT_TRUE(cancel.modal);
    EXPECT_EQ(FileBytes(dir / "old.csv"), "old text");
    EXPECT_EQ(FolderNames(dir.path), (std::vector<std::string>{"old.csv", "t.dbf"}));
}

TEST(CsvDialog, ProposesTheTablesNameAsCsv) {
    struct Case {
        std::string Path;
        QString Name;
    };
    const Case cases[] = {
        {"/data/DATA.DBF", "DATA.csv"},
        {"t.dbf", "t.csv"},
        {"/data/a.b.dbf", "a.b.csv"},
        {"/data/noext", "noext.csv"},
        {"/data/.dbf", ".dbf.csv"},
        // "Данные" in the DOS page, as DOS programs named their tables.
        {"/data/\x84\xa0\xad\xad\xeb\xa5.dbf", "Данные.csv"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProposedCsvName(c.Path), c.Name) << c.Path;
}

TEST(CsvDialog, StartsInTheFolderWithTheNameAndTheBoxesOff) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    struct Case {
        fs::path Folder, Shown;
    };
    // A folder that is gone, or whose name is no text, gives the nearest one above.
    const Case cases[] = {{dir / "sub", dir / "sub"},
                          {dir / "sub" / "gone", dir / "sub"},
                          {dir / "sub" / "\xff\xfe", dir / "sub"}};
    for (const Case &c : cases) {
        const auto dialog = MakeCsvDialog(nullptr, c.Folder.string(), "t.csv");
        EXPECT_EQ(dialog->directory().absolutePath().toStdString(), c.Shown.string());
        EXPECT_EQ(dialog->selectedFiles(),
                  QStringList{QString::fromStdString((c.Shown / "t.csv").string())});
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The window asks about replacing a file itself, also when the dialog is replaced.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        for (const QCheckBox *box : {BomBox(*dialog), DeletedBox(*dialog)}) {
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isChecked());
            EXPECT_GE(dialog->layout()->indexOf(box), 0);
        }
    }
}

TEST(CsvDialog, GivesThePathTypedAndTheBoxes) {
    TempDir dir;
    struct Case {
        QString Typed;
        bool Check;
        bool Marks;
        bool Accept;
        std::optional<fs::path> Path;
    };
    const Case cases[] = {
        {"out.csv", true, false, true, dir / "out.csv"},
        {"out", false, true, true, dir / "out.csv"}, // the suffix added
        {"out.txt", false, false, true, dir / "out.txt"},
        {"out.csv", true, true, true, dir / "out.csv"},
        {"out.csv", true, true, false, std::nullopt},
    };
    for (const Case &c : cases) {
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (c.Check) BomBox(*dialog)->click();
            if (c.Marks) DeletedBox(*dialog)->click();
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(c.Typed);
            if (c.Accept)
                static_cast<QDialog *>(dialog)->accept(); // as Enter would
            else
                dialog->reject();
        });
        const auto got = AskForCsvInDialog(nullptr, dir.path.string(), "t.csv");
        ASSERT_EQ(got.has_value(), c.Path.has_value()) << c.Typed.toStdString();
        if (!got) continue;
        EXPECT_EQ(got->Path, c.Path->string());
        EXPECT_EQ(got->Bom, c.Check);
        EXPECT_EQ(got->DeletedMarks, c.Marks);
    }
}

} // namespace
