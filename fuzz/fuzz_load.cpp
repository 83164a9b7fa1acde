// The window's load and refreshes on a fuzzed table: FormCreate, one number
// view if a column can have one, then the "Win" and "OEM" refreshes and one
// in a page of the list, with a search; typed values and number views
// formatted by the second reader.
//
// An input holding kIndexMark (fuzz/IndexMark.h) is a table and an index
// file beside it. Both go to a folder on disk under the table's name, and
// after the load the structure window lists the index files and walks their
// tags.
#include "fuzz/BlockPool.h"
#include "fuzz/DialogAnswers.h"
#include "fuzz/IndexMark.h"
#include "fuzz/MemTable.h"
#include "fuzz/TableFolder.h"
#include "table/ValuesAhead.h"
#include "window/PageList.h"
#include "window/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

// The table's path: the input in memory, or with its index file in a folder.
std::string TableOf(const std::uint8_t *data, std::size_t size, bool &withIndex) {
    static MemTable memory;
    static TableFolder folder;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t mark = input.find(kIndexMark);
    withIndex = mark != std::string_view::npos && mark + kIndexMark.size() < size;
    if (!withIndex) return memory.Hold(data, size);
    const auto choice = static_cast<unsigned char>(input[mark + kIndexMark.size()]);
    std::string name = std::string("t.") + kIndexExtensions[(choice & 7) % 5];
    if (choice & 8)
        for (char &c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    folder.Clear();
    folder.Write(name, input.substr(mark + kIndexMark.size() + 1));
    return folder.Write("t.dbf", input.substr(0, mark));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // One for the whole process, never destroyed: Qt's input devices made
    // on the way (the structure window's keys) would outlive the statics
    // their destructors reach.
    new QApplication(*argc, *argv);
    static DialogAnswers answers; // the structure window copied and closed
    // The second reader of typed values and number views on every table,
    // however few records its header claims.
    ValuesAhead::MinRecords = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    bool withIndex = false;
    const std::string path = TableOf(data, size, withIndex);
    // The load streamed in steps of a few records, a refresh in the midst
    // of it on some tables, and the rest read at once.
    TForm1::FirstRecords = size > 0 ? data[0] % 4 : 1;
    TForm1::StreamSliceMs = 0;
    TForm1 form;
    form.SetStartTable(path);
    form.FormCreate(&form);
    for (int step = 0; step < 3 && form.Loading(); ++step)
        QCoreApplication::processEvents();
    if (size > 1 && data[1] % 2 && form.Loading()) form.RadioButton2->click();
    form.FinishLoad();

    // The first column of a number size, shown as a number.
    const auto &sizes = form.FieldSizes();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        QAction *item = sizes[i] == 1   ? form.NN1
                        : sizes[i] == 2 ? form.NN2
                        : sizes[i] == 4 ? form.NN4
                        : sizes[i] == 8 ? form.NN8
                                        : nullptr;
        if (!item) continue;
        form.Grid->SetCol(static_cast<int>(i));
        form.PopupMenu1Popup(form.PopupMenu1);
        form.NN8Click(item);
        break;
    }
    form.RadioButton2->click();
    form.RadioButton1->click();
    // Then read in a page the input's last byte names, the East Asian
    // decoders among them, and searched in it.
    const auto page = static_cast<CodePage>(size ? data[size - 1] % kCodePageCount : 0);
    form.ComboBox1->setCurrentIndex(PageListIndex(form.ComboBox1, page));
    form.ComboBox1Change(form.ComboBox1);
    form.Edit1->setText(QString::fromUtf8("\u5317\u4EAC \u00E9\u03A3"));
    form.SpeedButton1Click(form.Edit1);

    // The structure window reads every index file beside the table and walks
    // its tags; the answer copies its text, which names the file found.
    if (withIndex) {
        form.StructureClick(nullptr);
        if (!QApplication::clipboard()->text().contains(QString::fromUtf8("Индексный файл\t")))
            __builtin_trap();
    }
    return 0;
}
