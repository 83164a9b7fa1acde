// The rows shown: sorted by a column, only those holding the search box's
// text, deleted records hidden. The open table makes the order; the window
// asks for it, shows its progress and keeps the current record current.
#include "window/TForm1.h"

#include "model/ShownRows.h"
#include "window/MessageBoxes.h"
#include "window/PassProgress.h"

#include <QAction>
#include <QLineEdit>

#include <algorithm>

void TForm1::ShowRowCount() {
    Grid->SetRowCount(FTable.ShownRows() + 1);
}

bool TForm1::ApplyRowOrder(bool cancellable) {
    const int keepRecord = FTable.StoredRow(Grid->Row());
    const int col = Grid->Col();
    {
        JobWindow progress(cancellable);
        if (!OrderRows(FTable, progress)) return false;
    }
    ShowRowCount();
    const RowView &view = FTable.View();
    Grid->SetSortMark(view.SortCol, view.SortDirection);
    // The record that was current stays current while it is shown.
    const int shown = FTable.ShownRow(keepRecord);
    Grid->SetCol(col);
    Grid->SetRow(shown >= Grid->FixedRows() ? shown : Grid->FixedRows());
    GridClick(Grid);
    Grid->viewport()->update();
    return true;
}

template <class Change> bool TForm1::ChangeRowOrder(Change change) {
    // Every row is there before any is sorted or left out.
    if (!AwaitLoad()) {
        CheckRowOrderItems();
        return false;
    }
    const RowView before = FTable.View();
    change();
    if (ApplyRowOrder()) {
        CheckRowOrderItems();
        return true;
    }
    FTable.View() = before;
    CheckRowOrderItems();
    return false;
}

bool TForm1::ShowKeyedRows(std::shared_ptr<const KeyedRows> keyed, bool keepSort) {
    RowView &view = FTable.View();
    return ChangeRowOrder([&] {
        view.Keyed = std::move(keyed);
        // A tag's order, or the file's: a sort chosen before would hide it.
        if (keepSort) return;
        view.SortCol = -1;
        view.SortDirection = 0;
    });
}

void TForm1::SortBy(int col, int direction) {
    RowView &view = FTable.View();
    if (!FTable.Column(col) || !AwaitLoad()) return;
    ChangeRowOrder([&] {
        view.SortCol = direction != 0 ? col : -1;
        view.SortDirection = direction;
    });
}

void TForm1::SortAscClick(QObject *) {
    SortBy(Grid->Col(), 1);
}

void TForm1::SortDescClick(QObject *) {
    SortBy(Grid->Col(), -1);
}

void TForm1::SortNoneClick(QObject *) {
    RowView &view = FTable.View();
    ChangeRowOrder([&] {
        view.SortCol = -1;
        view.SortDirection = 0;
    });
}

void TForm1::HeaderClick(int col) {
    RowView &view = FTable.View();
    // Ascending, then descending, then back to record order.
    if (col != view.SortCol)
        SortBy(col, 1);
    else if (view.SortDirection > 0)
        SortBy(col, -1);
    else
        SortNoneClick(Grid);
}

void TForm1::FilterClick(QObject *) {
    RowView &view = FTable.View();
    if (!view.FilterOn && Edit1->text().isEmpty()) {
        RefuseEmptyFilter();
        return;
    }
    if (!AwaitLoad()) {
        NFilter->setChecked(view.FilterOn);
        return;
    }
    const bool applied = ChangeRowOrder([&] {
        view.FilterOn = !view.FilterOn;
        view.FilterQuery = view.FilterOn ? Edit1->text().toStdU16String() : std::u16string();
    });
    if (applied && view.FilterOn) ShowSearchMissed(FTable.ShownRecordRows() == 0);
}

void TForm1::RenewFilter() {
    if (Edit1->text().isEmpty()) {
        RefuseEmptyFilter();
        return;
    }
    if (!AwaitLoad()) return;
    if (ChangeRowOrder([&] { FTable.View().FilterQuery = Edit1->text().toStdU16String(); }))
        ShowSearchMissed(FTable.ShownRecordRows() == 0);
}

void TForm1::RefuseEmptyFilter() {
    // An empty text would show every row under a filter no one could see.
    NFilter->setChecked(FTable.View().FilterOn);
    ShowMessageBox(this, false,
                   tr("Сначала введите текст в поле поиска: останутся только строки с ним."));
    Edit1->setFocus();
}

void TForm1::HideDeletedClick(QObject *) {
    RowView &view = FTable.View();
    if (!AwaitLoad()) {
        NHideDeleted->setChecked(view.HideDeleted);
        return;
    }
    ChangeRowOrder([&] { view.HideDeleted = !view.HideDeleted; });
}

void TForm1::CheckRowOrderItems() {
    RowView &view = FTable.View();
    const bool sortedHere = view.SortDirection != 0 && view.SortCol == Grid->Col();
    NSortAsc->setChecked(sortedHere && view.SortDirection > 0);
    NSortDesc->setChecked(sortedHere && view.SortDirection < 0);
    NSortNone->setChecked(view.SortDirection == 0);
    NFilter->setChecked(view.FilterOn);
    NHideDeleted->setChecked(view.HideDeleted);
    const bool onField = FTable.Column(Grid->Col()) != nullptr;
    NSortAsc->setEnabled(onField);
    NSortDesc->setEnabled(onField);
}
