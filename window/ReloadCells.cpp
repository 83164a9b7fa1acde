// The refresh: every data cell refilled from the file under the view options,
// and the setup of a pass that the load shares.
#include "window/TForm1.h"

#include "table/MemoFile.h"
#include "table/dbf1.h"
#include "window/Messages.h"
#include "window/TableStream.h"

#include <QRadioButton>

#include <algorithm>

PassOptions TForm1::PassSetup(const Tdbf &dbf, MemoFile &memo) const {
    PassOptions options;
    // Only the DOS Cyrillic page is converted as it is read, and the East
    // Asian pages decoded to UTF-8; every other page is kept as the table's
    // bytes and read in its page when shown.
    options.Oem = FPage == CodePage::DosCyrillic;
    options.Decoder = DecoderOf(FPage);
    options.Numbers = FTable.Numbers();
    options.Columns.assign(static_cast<std::size_t>(FTable.ColCount()), PassColumn{});
    // Only the fields known at the load, and only while their size is what it
    // was: a table rewritten with another structure must not be misread.
    const int known =
        std::min<int>(std::max(dbf.FFieldCount, 0), static_cast<int>(FTable.Columns().size()));
    bool memoShown = false;
    TDbfField def;
    for (int i = 0; i < known; ++i) {
        const TColumn &column = FTable.Columns()[static_cast<std::size_t>(i)];
        PassColumn &pass = options.Columns[static_cast<std::size_t>(i)];
        pass.Size = column.FieldSize;
        dbf.GetFieldDef(i, def);
        if (def.Size != column.FieldSize) continue;
        pass.Kind = column.ShownKind();
        pass.View = column.AsMemo                           ? ColumnView::Memo
                    : column.AsNumber                       ? ColumnView::Number
                    : column.ShownKind() != ValueKind::Text ? ColumnView::Value
                    : options.Decoder                       ? ColumnView::Decoded
                                                            : ColumnView::Text;
        memoShown = memoShown || column.AsMemo;
    }
    // The memo file is read only while a memo column is shown.
    if (memoShown) memo.Open(TablePath(), dbf.FHeader.Version);
    options.Memo = &memo;
    options.Nulls = FTable.HoldsNulls();
    return options;
}

void TForm1::ReloadCells() {
    if (FNoTable) return; // its bytes never went into the grid, nor do they now
    // A refresh during a load reads the whole table in its place: its end
    // says what the load's would have.
    const auto kind = FStream && FStream->What() == TableStream::Kind::Load
                          ? TableStream::Kind::Load
                          : TableStream::Kind::Refresh;
    StopStream();
    auto stream = std::make_unique<TableStream>(kind, FTable, *Grid);
    Tdbf &dbf = stream->Dbf;
    dbf.FFileName = TablePath();
    dbf.OpenShared(); // a table that fails to open hands out no record
    stream->Start(PassSetup(dbf, stream->Memo));
    // The sort and the filter look at every cell: such a refresh is read
    // whole. Otherwise the rows up to the screen's and their neighbours'
    // (what fitting a column measures) come at once, the rest streams in.
    const std::int64_t screen = std::int64_t{Grid->TopRow()} + Grid->height() / 16 + 1;
    const std::int64_t first =
        FTable.HasRowOrder()
            ? INT32_MAX
            : std::max<std::int64_t>(FTable.StoredRow(Grid->Row()), screen) + FirstRecords;
    StartStream(std::move(stream),
                static_cast<std::int32_t>(std::min<std::int64_t>(first, INT32_MAX)));
    Grid->viewport()->update();
}

void TForm1::RadioButton1Click(QObject *) {
    UsePage(FDosPage);
    ReloadCells();
}

void TForm1::RadioButton2Click(QObject *) {
    UsePage(FWinPage);
    ReloadCells();
}
