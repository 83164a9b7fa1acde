// The load at start-up: the whole table into the grid, once.
#include "window/TForm1.h"

#include "table/FieldKinds.h"
#include "table/TableFacts.h"
#include "table/TablePage.h"
#include "table/dbf1.h"
#include "text/FileNameText.h"
#include "window/MessageBoxes.h"
#include "window/Messages.h"
#include "window/Params.h"
#include "window/TableStream.h"

#include <QFile>
#include <QLabel>

#include <utility>

void TForm1::FormCreate(QObject *) {
    auto stream = std::make_unique<TableStream>(TableStream::Kind::Load, *Grid, FLastDataRow);
    Tdbf &dbf = stream->Dbf;
    const std::string path = ParamBytes(1);
    if (path.empty()) {
        FTerminated = true;
        return;
    }
    dbf.FFileName = path;
    SetTablePath(path);
    const bool opened = dbf.OpenShared();
    // Bytes that are no table, or a header not read whole, give no rows and
    // no columns: whatever they made would be garbage.
    FNoTable = !opened || !dbf.LooksLikeTable();
    const std::int32_t fieldCount = FNoTable ? 0 : dbf.FFieldCount;
    Grid->SetColCount(fieldCount);
    FColumns.assign(static_cast<std::size_t>(std::max(fieldCount, 0)), TColumn{});
    TDbfField def;
    for (std::int32_t i = 0; i < fieldCount; ++i) {
        dbf.GetFieldDef(i, def);
        Grid->SetCell(i, 0, dbf.FieldName(i));
        Grid->SetColWidth(i, def.Size * 8 + 4);
        TColumn &column = FColumns[i];
        column.Name = dbf.FieldName(i);
        column.FieldSize = def.Size;
        column.FieldType = def.FieldType;
        column.Kind = StoredKind(def, dbf.FLayout, dbf.FHeader.Version);
        column.AsValue = column.Kind != ValueKind::Text;
    }
    FHoldsNulls = !FNoTable && dbf.HoldsNulls();
    // A count that cannot be the table's gives the rows of the records the
    // file holds; the grid keeps at least one row.
    Grid->SetRowCount(FNoTable ? 1 : RecordsToShow(dbf) + 1);
    FRecordRows = Grid->RowCount() - 1;
    GridClick(Grid); // the position label, and its width for the widest position
    // The page the text reads in, decided once from what the table says of
    // itself and what its text shows.
    const PageChoice page = ChooseTablePage(path);
    FPageChoice = page;
    FPageChosen = false;
    UsePage(page.Page);

    const QString trouble =
        TableTroubleText(dbf, opened, QString::fromStdString(ReadableFileName(path)));
    if (!trouble.isEmpty()) FMessages << trouble;
    if (FNoTable) return;
    if (CountIsWrong(dbf)) FMessages << CountWrongText(dbf.FHeader.RecordCount, RecordsToShow(dbf));
    // No memo view yet: the memo file is never opened.
    stream->Start(PassSetup(dbf, stream->Memo));
    StartStream(std::move(stream), FirstRecords);
    // Fitted to the rows in view and about them, which the first records cover.
    for (int i = 0; i < static_cast<int>(FColumns.size()); ++i)
        FitValueColumn(i);
}

void TForm1::ShowMessages() {
    const QStringList messages = std::exchange(FMessages, {});
    for (const QString &text : messages)
        ShowMessageBox(this, false, text);
}
