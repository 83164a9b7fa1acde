// F5: the table read again from its file, as at the load, after another
// program changed it; the current record and column stay current.
#include "window/TForm1.h"

#include "window/TableStream.h"

#include <QTimer>

#include <algorithm>

void TForm1::ReadAgainClick(QObject *) {
    // Not while a command waits for the rest of the table: it reads on.
    if (FTablePath.empty() || FAwaiting) return;
    const int record = FTable.StoredRow(Grid->Row());
    const int col = Grid->Col();
    StopStream();
    // What was to be said of the file before no longer holds.
    FMessages.clear();
    // The rows shown are ordered again once every record is read.
    RowView &view = FTable.View();
    const bool ordered = view.Reordered();
    if (FTable.HasRowOrder()) FTable.ClearRowOrder(FTable.ShownRows());
    FTable.ClearCells();
    FTable.ForgetRowsRead();
    // The rows up to the current one and a screen past it come at once, the
    // rest streams in; an order needs every row.
    const std::int64_t screen = std::int64_t{record} + Grid->height() / 16 + 1;
    const std::int64_t first = ordered ? INT32_MAX : screen + FirstRecords;
    LoadTable(FTablePath, static_cast<std::int32_t>(std::min<std::int64_t>(first, INT32_MAX)),
              true);
    if (view.SortCol >= Grid->ColCount() || FNoTable) {
        view.SortCol = -1;
        view.SortDirection = 0;
        Grid->SetSortMark(view.SortCol, view.SortDirection);
    }
    Grid->SetCol(std::clamp(col, 0, std::max(Grid->ColCount() - 1, 0)));
    Grid->SetRow(std::clamp(record, Grid->FixedRows(), std::max(Grid->RowCount() - 1, 1)));
    if (ordered && !FNoTable) {
        FinishLoad();
        // A tag's order is read again from its file, which may have changed too.
        if (!ChooseTagAgain()) ApplyRowOrder();
    }
    CheckRowOrderItems();
    GridClick(Grid);
    Grid->viewport()->update();
    if (isVisible() && !FMessages.isEmpty())
        QTimer::singleShot(0, this, [this] { ShowMessages(); });
}
