// The load at start-up: the whole table into the grid, once.
#include "TForm1.h"

#include "AppShell.h"
#include "CellGuard.h"
#include "Messages.h"
#include "PassProgress.h"
#include "RecordRow.h"
#include "dbf1.h"

#include <QFile>
#include <QLabel>

#include <new>
#include <utility>

namespace {

std::string StoredName(const TDbfField &def) {
    return std::string(def.Name, strnlen(def.Name, sizeof def.Name));
}

} // namespace

void TForm1::FormCreate(QObject *) {
    Tdbf dbf;
    const std::string path = ParamBytes(1);
    if (path.empty()) {
        FTerminated = true;
        return;
    }
    dbf.FFileName = path;
    SetTablePath(path);
    dbf.OpenShared(); // a table that fails to open just gives no fields or records

    Label1->setText("1/" + QString::number(dbf.FHeader.RecordCount));
    Label1->adjustSize();
    const std::int32_t fieldCount = dbf.FFieldCount;
    Grid->SetColCount(fieldCount);
    FFieldSizes.assign(static_cast<std::size_t>(std::max(fieldCount, 0)), 0);
    FAsNumber.assign(FFieldSizes.size(), 0);
    TDbfField def;
    for (std::int32_t i = 0; i < fieldCount; ++i) {
        dbf.GetFieldDef(i, def);
        Grid->SetCell(i, 0, StoredName(def));
        Grid->SetColWidth(i, def.Size * 8 + 4);
        FFieldSizes[i] = def.Size;
    }
    // The count wraps as 32-bit arithmetic does; the grid keeps at least one row.
    Grid->SetRowCount(static_cast<std::int32_t>(static_cast<std::uint32_t>(dbf.FHeader.RecordCount) + 1u));
    FOem = true;

    const int markCol = Grid->ColCount();
    RecordRow row;
    PassProgress progress(dbf.FHeader.RecordCount);
    CellGuard guard(*Grid);
    std::int64_t shown = 0;
    bool outOfMemory = false;
    for (std::int32_t r = 1; dbf.Next(); ++r) {
        // The whole row, the deletion mark included, goes to the grid at once.
        row.Reset();
        for (std::int32_t j = 0; j < fieldCount; ++j) row.AppendOem(dbf.FieldView(j));
        while (row.Count() < markCol) row.Append({});
        row.Append(dbf.Deleted() ? "*" : "");
        if (!StoreRow(guard, r, 0, row)) {
            outOfMemory = true;
            break;
        }
        shown = r;
        FLastDataRow = std::max(FLastDataRow, r);
        progress.Step(r);
        if (r == INT32_MAX) break; // no grid row past this one
    }
    dbf.Close();
    const QString why = OpenFailureText(dbf.FOpenFailure, dbf.FHeaderBytes);
    if (!why.isEmpty()) FMessages << why;
    if (outOfMemory) FMessages << LoadStoppedText(shown, dbf.FHeader.RecordCount);
}

bool TForm1::StoreRow(CellGuard &guard, std::int32_t r, int firstCol, const RecordRow &row) {
    if (!guard.Fits(r, firstCol, row)) return false;
    try {
        Grid->SetRowCells(r, firstCol, row.Text(), row.Ends(), row.Count());
    } catch (const std::bad_alloc &) {
        // Refused all the same, by a limit the guard could not see.
        return false;
    }
    return true;
}

void TForm1::ShowMessages() {
    const QStringList messages = std::exchange(FMessages, {});
    for (const QString &text : messages) ShowMessageBox(this, false, text);
}
