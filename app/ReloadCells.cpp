// The refresh: every data cell refilled from the file under the view options.
#include "TForm1.h"

#include "GridSink.h"
#include "MemoFile.h"
#include "Messages.h"
#include "dbf1.h"

#include <QRadioButton>

#include <algorithm>

void TForm1::ReloadCells() {
    Tdbf dbf;
    dbf.FFileName = TablePath();
    dbf.OpenShared(); // a table that fails to open hands out no record

    // Only the fields known at the load, and only while their size is what it
    // was: a table rewritten with another structure must not be misread.
    const int known =
        std::min<int>(std::max(dbf.FFieldCount, 0), static_cast<int>(FFieldSizes.size()));
    std::vector<std::uint8_t> usable(static_cast<std::size_t>(known));
    TDbfField def;
    for (int i = 0; i < known; ++i) {
        dbf.GetFieldDef(i, def);
        usable[i] = def.Size == FFieldSizes[i];
    }

    PassOptions options;
    options.Oem = FOem;
    options.Sizes = FFieldSizes;
    options.Views.assign(static_cast<std::size_t>(Grid->ColCount()), ColumnView::Skip);
    for (int i = 0; i < known; ++i)
        if (usable[i])
            options.Views[i] = FAsMemo[i]     ? ColumnView::Memo
                               : FAsNumber[i] ? ColumnView::Number
                                              : ColumnView::Text;
    // The memo file is read only while a memo column is shown.
    MemoFile memo;
    if (std::find(FAsMemo.begin(), FAsMemo.end(), 1) != FAsMemo.end())
        memo.Open(TablePath(), dbf.FHeader.Version);
    options.Memo = &memo;
    GridSink sink(*Grid, FLastDataRow, dbf.FHeader.RecordCount);
    const PassResult pass = RunTablePass(dbf, options, sink);
    dbf.Close();
    Grid->viewport()->update();
    if (pass.Stopped) {
        FMessages << RefreshStoppedText(pass.Rows, dbf.FHeader.RecordCount);
        ShowMessages();
    }
}

void TForm1::RadioButton1Click(QObject *) {
    FOem = true;
    ReloadCells();
}

void TForm1::RadioButton2Click(QObject *) {
    FOem = false;
    ReloadCells();
}
