// The load at start-up (and of F5, reading again): the header and the
// columns into the open table, its first records at once and the rest
// streaming in behind the window.
#include "window/TForm1.h"

#include "table/FieldKinds.h"
#include "table/TableFacts.h"
#include "table/TablePage.h"
#include "table/dbf1.h"
#include "text/FileNameText.h"
#include "window/MessageBoxes.h"
#include "window/Messages.h"
#include "window/TableStream.h"

#include <QFile>
#include <QLabel>

#include <algorithm>
#include <climits>
#include <utility>

void TForm1::FormCreate(QObject *) {
    const std::string &path = FStartTable;
    if (path.empty()) {
        FTerminated = true;
        return;
    }
    LoadTable(path, FirstRecords, false);
    ChooseStartOrder();
}

void TForm1::LoadTable(const std::string &path, std::int32_t first, bool again) {
    auto stream = std::make_unique<TableStream>(TableStream::Kind::Load, FTable, *Grid);
    Tdbf &dbf = stream->Dbf;
    dbf.FFileName = path;
    SetTablePath(path);
    const bool opened = dbf.OpenShared();
    // Bytes that are no table, or a header not read whole, give no rows and
    // no columns: whatever they made would be garbage.
    FNoTable = !opened || !dbf.LooksLikeTable();
    const std::int32_t fieldCount = FNoTable ? 0 : dbf.FFieldCount;
    Grid->SetColCount(fieldCount);
    std::vector<TColumn> &columns = FTable.Columns();
    const std::vector<TColumn> before = std::exchange(columns, {});
    columns.assign(static_cast<std::size_t>(std::max(fieldCount, 0)), TColumn{});
    TDbfField def;
    for (std::int32_t i = 0; i < fieldCount; ++i) {
        dbf.GetFieldDef(i, def);
        FTable.SetCell(i, 0, dbf.FieldName(i));
        Grid->SetColWidth(i, def.Size * 8 + 4);
        TColumn &column = columns[static_cast<std::size_t>(i)];
        column = FieldColumn(dbf, i);
        // Read again: a field as it was keeps the view it was shown in.
        if (again && static_cast<std::size_t>(i) < before.size()) {
            const TColumn &was = before[static_cast<std::size_t>(i)];
            if (was.Name == column.Name && was.FieldSize == column.FieldSize &&
                was.FieldType == column.FieldType)
                column = was;
        }
    }
    FTable.SetHoldsNulls(!FNoTable && dbf.HoldsNulls());
    FTableVersion = dbf.FHeader.Version;
    // A count that cannot be the table's gives the rows of the records the
    // file holds.
    FTable.SetRecordRows(FNoTable ? 0 : std::clamp(RecordsToShow(dbf), 0, INT32_MAX - 1));
    FTable.ShowRows(FTable.RecordRows());
    ShowRowCount();
    Grid->viewport()->update();
    GridClick(Grid); // the position label, and its width for the widest position
    // The page the text reads in, decided once from what the table says of
    // itself and what its text shows, read through the pass's own reader.
    const PageChoice page = ChooseTablePage(dbf);
    FPageChoice = page;
    // A page the user chose stays through a reading again.
    if (!again) FPageChosen = false;
    UsePage(FPageChosen ? FPage : page.Page);

    const QString trouble =
        TableTroubleText(dbf, opened, QString::fromStdString(ReadableFileName(path)));
    if (!trouble.isEmpty()) FMessages << trouble;
    if (FNoTable) {
        FIndexFiles.clear();
        FOrderTag.reset();
        return;
    }
    FindIndexes(dbf);
    if (CountIsWrong(dbf)) FMessages << CountWrongText(dbf.FHeader.RecordCount, RecordsToShow(dbf));
    // At the first load no memo view yet: the memo file is not opened.
    stream->Start(PassSetup(dbf, stream->Memo));
    StartStream(std::move(stream), first);
    // Fitted to the rows in view and about them, which the first records cover.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        FitValueColumn(i);
}

void TForm1::ShowMessages() {
    const QStringList messages = std::exchange(FMessages, {});
    for (const QString &text : messages)
        ShowMessageBox(this, false, text);
}
