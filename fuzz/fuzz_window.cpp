// The window's commands on a fuzzed table with a memo file beside it, each
// through the menu item, button or handler the user's key reaches: every
// memo, date and number view turned on, the code pages, the sort, the
// filter and the hiding of deleted records, the search both ways, the copy,
// the CSV, the record number and the structure window.
//
// The input: four choice bytes, the table's length (two bytes, little
// endian), the table, and the memo file (the rest). Choice bits:
//   c0 0-1 the records read before the rest streams in; 2 a refresh while it
//        streams; 3 the memo file's name in capitals; 4 the memo file of the
//        other kind's name; 5 the CSV with a byte order mark; 6 with the
//        deletion marks; 7 the window shown, so that its cells are painted
//   c1 the column sorted by and searched in
//   c2 the row whose text is searched for, the record number gone to, and
//        (bit 3) which of the two copies of the whole table has the names
//   c3 two pages of the list, one a nibble
#include "fuzz/BlockPool.h"
#include "fuzz/DialogAnswers.h"
#include "fuzz/TableFolder.h"
#include "table/MemoFile.h"
#include "table/ValuesAhead.h"
#include "window/CsvDialog.h"
#include "window/HandlerGuard.h"
#include "window/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

namespace {

TableFolder *gFolder = nullptr;
DialogAnswers *gAnswers = nullptr;
CsvTarget gCsv;

void Events() {
    QCoreApplication::processEvents();
}

// The context menu as it opens on column `col`: the items it offers.
void MenuOn(TForm1 &form, int col) {
    form.Grid->SetCol(col);
    emit form.PopupMenu1->aboutToShow();
}

// Every view the menu offers on a column turned on; a typed value's is on
// from the load.
void ViewsOn(TForm1 &form, int col) {
    for (QAction *item : {form.NMemoText, form.NAsDate, form.NN1, form.NN2, form.NN4, form.NN8}) {
        MenuOn(form, col);
        if (item->isVisible() && !item->isChecked()) item->trigger();
    }
}

// The page a nibble names, the nibbles spread over the whole list.
void ChoosePage(TForm1 &form, int nibble) {
    const int index = nibble * form.ComboBox1->count() / 16;
    if (index >= form.ComboBox1->count()) return;
    form.ComboBox1->setCurrentIndex(index);
    emit form.ComboBox1->activated(index);
}

void Search(TForm1 &form) {
    form.SpeedButton1->click();
    SafeCall(&form, [&] { form.SearchBackClick(form.Edit1); });
    form.SpeedButton1->click();
}

void Sort(TForm1 &form, int col) {
    for (QAction *item : {form.NSortAsc, form.NSortDesc, form.NSortNone}) {
        MenuOn(form, col);
        item->trigger();
        Events();
    }
    // A click on the column's name thrice: ascending, descending, back.
    for (int i = 0; i < 3; ++i)
        form.Grid->OnHeaderClick(col);
}

// The current cell copied, then the whole table, with its field names or
// without (one copy of all: under a lying header it is millions of rows).
void Copy(TForm1 &form, bool withNames) {
    form.N2->trigger();
    SafeCall(&form, [&] { form.SelectAllClick(form.Grid); });
    if (withNames)
        SafeCall(&form, [&] { form.CopyWithNamesClick(form.Grid); });
    else
        form.N2->trigger();
}

void SaveCsv(TForm1 &form) {
    std::filesystem::remove(gCsv.Path);
    const int boxes = gAnswers->BoxesSeen;
    form.NSaveCsv->trigger();
    Events();
    // Saved unless a box said why not.
    if (gAnswers->BoxesSeen == boxes && !std::filesystem::exists(gCsv.Path)) __builtin_trap();
}

// The text of a cell, as Ctrl+C copies it, cut to a piece to search for.
QString PieceOfCell(TForm1 &form, int col, int row, std::uint8_t choice) {
    form.Grid->SetCol(col);
    form.Grid->SetRow(row);
    form.N2->trigger();
    const QString text = QApplication::clipboard()->text();
    const qsizetype from = text.isEmpty() ? 0 : (choice >> 4) % text.size();
    return text.mid(from, 1 + (choice & 7));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // One for the whole process, never destroyed: Qt's input devices made
    // on the way would outlive the statics their destructors reach.
    new QApplication(*argc, *argv);
    static TableFolder folder;
    static DialogAnswers answers;
    gFolder = &folder;
    gAnswers = &answers;
    // Typed values formatted ahead on every table, however few its records.
    ValuesAhead::MinRecords = 0;
    // The CSV goes to the folder without its dialog.
    Saving().Ask = [](QWidget *, const std::string &, const QString &) {
        return std::optional<CsvTarget>(gCsv);
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 6) return 0;
    const std::uint8_t c0 = data[0], c1 = data[1], c2 = data[2], c3 = data[3];
    const std::size_t tableSize = std::min<std::size_t>(data[4] | data[5] << 8, size - 6);
    const std::string_view table(reinterpret_cast<const char *>(data) + 6, tableSize);
    const std::string_view memo =
        std::string_view(reinterpret_cast<const char *>(data), size).substr(6 + tableSize);

    gFolder->Clear();
    const std::string tablePath = gFolder->Write("t.dbf", table);
    if (!memo.empty()) {
        const std::uint8_t version = table.empty() ? 0 : static_cast<std::uint8_t>(table[0]);
        std::string name = MemoFileName(tablePath, version);
        if (c0 & 16)
            name = name.substr(0, name.size() - 3) + (name.ends_with("fpt") ? "dbt" : "fpt");
        if (c0 & 8)
            for (char &ch : name)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        gFolder->Write(name, memo);
    }
    gCsv = CsvTarget{gFolder->Path("t.csv"), bool(c0 & 32), bool(c0 & 64)};

    TForm1::FirstRecords = c0 & 3;
    TForm1::StreamSliceMs = 0;
    TForm1 form;
    form.SetStartTable(tablePath);
    form.FormCreate(&form);
    Events();
    if (c0 & 4 && form.Loading()) form.RadioButton2->click();
    form.FinishLoad();
    if (c0 & 128) form.show();
    Events();

    const int cols = form.Grid->ColCount();
    for (int col = 0; col < cols; ++col)
        ViewsOn(form, col);
    form.RadioButton2->click();
    form.RadioButton1->click();
    ChoosePage(form, c3 & 15);
    Events();

    const int col = cols > 0 ? c1 % cols : 0;
    const int rows = form.Grid->RowCount();
    const int row = rows > 1 ? 1 + c2 % (rows - 1) : 0;
    form.Edit1->setText(PieceOfCell(form, col, row, c2));
    Search(form);
    Sort(form, col);

    // The rows holding the text, deleted records hidden; then sorted among themselves.
    form.NFilter->trigger();
    form.NHideDeleted->trigger();
    Events();
    Search(form);
    MenuOn(form, col);
    form.NSortDesc->trigger();
    Copy(form, c2 & 8);
    SaveCsv(form);
    ChoosePage(form, c3 >> 4);
    form.RadioButton2->click();

    gAnswers->RecordNumber = QString::number(1 + c2 % (rows > 1 ? rows - 1 : 1));
    SafeCall(&form, [&] { form.GoToRecordClick(form.Grid); });
    form.NStructure->trigger();
    form.NFilter->trigger();
    form.NHideDeleted->trigger();
    Copy(form, !(c2 & 8));
    form.ShowMessages();
    Events();
    if (form.isVisible()) form.grab();
    return 0;
}
