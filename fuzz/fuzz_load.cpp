// The window's load and refreshes on a fuzzed table: FormCreate, one number
// view if a column can have one, then the "Win" and "OEM" refreshes and one
// in a page of the list, with a search; typed values and number views
// formatted by the second reader.
#include "fuzz/BlockPool.h"
#include "fuzz/MemTable.h"
#include "table/ValuesAhead.h"
#include "window/PageList.h"
#include "window/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv); // one for the whole process
    // The second reader of typed values and number views on every table,
    // however few records its header claims.
    ValuesAhead::MinRecords = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static MemTable table;
    const std::string path = table.Hold(data, size);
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
    return 0;
}
