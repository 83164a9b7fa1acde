// The rows shown: sorted by a column, only those holding the search box's
// text, deleted records hidden. The cells stay where the load put them; the
// grid shows them through a row order.
#include "window/TForm1.h"

#include "sort/RowSort.h"
#include "table/FieldKinds.h"
#include "text/NumberText.h"
#include "window/MessageBoxes.h"
#include "window/PassProgress.h"

#include <QAction>
#include <QLineEdit>

#include <algorithm>

int TForm1::ShownRecordRows() const {
    if (Grid->HasRowOrder()) return FShownRecords;
    return std::max(0, std::min(Grid->RowCount() - 1, FLastDataRow));
}

SortKind TForm1::SortKindOf(int col) const {
    if (col < 0 || static_cast<std::size_t>(col) >= FColumns.size()) return SortKind::Text;
    const TColumn &c = FColumns[static_cast<std::size_t>(col)];
    if (c.AsMemo) return SortKind::Text;
    if (c.AsNumber) return SortKind::Number;
    const ValueKind shown = c.ShownKind();
    if (shown == ValueKind::Date || shown == ValueKind::DateTime || shown == ValueKind::Timestamp)
        return SortKind::Date;
    if (IsNumberKind(shown)) return SortKind::Number;
    if (shown == ValueKind::Text) {
        if (c.FieldType == 'N' || c.FieldType == 'F') return SortKind::Number;
        if (c.FieldType == 'D') return SortKind::Date;
    }
    return SortKind::Text;
}

bool TForm1::ApplyRowOrder(bool cancellable) {
    const int keepRecord = Grid->StoredRow(Grid->Row());
    const int col = Grid->Col();
    const bool filtering = FFilterOn && !FFilterQuery.isEmpty();
    if (FSortDirection == 0 && !RowsHidden()) {
        if (Grid->HasRowOrder()) Grid->ClearRowOrder(FRecordRows + 1);
    } else {
        // The records read; a header that claims more leaves empty rows past them.
        const int last = std::max(0, std::min(FRecordRows, FLastDataRow));
        std::vector<std::uint32_t> rows;
        if (filtering) {
            if (!CollectRowsWith(FFilterQuery, last, rows, cancellable)) return false;
        } else {
            rows.reserve(static_cast<std::size_t>(last));
            for (int r = 1; r <= last; ++r)
                rows.push_back(static_cast<std::uint32_t>(r));
        }
        if (FHideDeleted)
            std::erase_if(rows, [this](std::uint32_t r) {
                return Grid->StoredRowDeleted(static_cast<int>(r));
            });
        if (FSortDirection != 0) {
            const auto count = static_cast<std::int64_t>(rows.size());
            PassProgress progress(count, PassProgress::Kind::Sort, cancellable);
            if (!SortRows(
                    rows, SortKindOf(FSortCol), Grid->TextPage(), FSortDirection < 0,
                    SortSeparators{FNumbers.DecimalSeparator, FNumbers.ThousandSeparator},
                    [this](std::uint32_t r) {
                        return Grid->StoredCell(FSortCol, static_cast<int>(r));
                    },
                    [&](int permille) {
                        progress.Show(count * permille / 1000);
                        return !progress.Cancelled();
                    }))
                return false;
        }
        FShownRecords = static_cast<int>(rows.size());
        const int tail = filtering ? 0 : FRecordRows - last;
        // With nothing to show the names stand alone, no cell current.
        Grid->SetRowOrder(std::move(rows), tail > 0 ? last + 1 : -1, tail);
    }
    Grid->SetSortMark(FSortCol, FSortDirection);
    // The record that was current stays current while it is shown.
    const int shown = Grid->ShownRow(keepRecord);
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
    const int sortCol = FSortCol, sortDirection = FSortDirection;
    const bool filterOn = FFilterOn, hideDeleted = FHideDeleted;
    const QString filterQuery = FFilterQuery;
    change();
    if (ApplyRowOrder()) {
        CheckRowOrderItems();
        return true;
    }
    FSortCol = sortCol;
    FSortDirection = sortDirection;
    FFilterOn = filterOn;
    FHideDeleted = hideDeleted;
    FFilterQuery = filterQuery;
    CheckRowOrderItems();
    return false;
}

void TForm1::SortBy(int col, int direction) {
    if (col < 0 || static_cast<std::size_t>(col) >= FColumns.size() || !AwaitLoad()) return;
    ChangeRowOrder([&] {
        FSortCol = direction != 0 ? col : -1;
        FSortDirection = direction;
    });
}

void TForm1::SortAscClick(QObject *) {
    SortBy(Grid->Col(), 1);
}

void TForm1::SortDescClick(QObject *) {
    SortBy(Grid->Col(), -1);
}

void TForm1::SortNoneClick(QObject *) {
    ChangeRowOrder([&] {
        FSortCol = -1;
        FSortDirection = 0;
    });
}

void TForm1::HeaderClick(int col) {
    // Ascending, then descending, then back to record order.
    if (col != FSortCol)
        SortBy(col, 1);
    else if (FSortDirection > 0)
        SortBy(col, -1);
    else
        SortNoneClick(Grid);
}

void TForm1::FilterClick(QObject *) {
    if (!FFilterOn && Edit1->text().isEmpty()) {
        RefuseEmptyFilter();
        return;
    }
    if (!AwaitLoad()) {
        NFilter->setChecked(FFilterOn);
        return;
    }
    const bool applied = ChangeRowOrder([&] {
        FFilterOn = !FFilterOn;
        FFilterQuery = FFilterOn ? Edit1->text() : QString();
    });
    if (applied && FFilterOn) ShowSearchMissed(FShownRecords == 0);
}

void TForm1::RenewFilter() {
    if (Edit1->text().isEmpty()) {
        RefuseEmptyFilter();
        return;
    }
    if (!AwaitLoad()) return;
    if (ChangeRowOrder([&] { FFilterQuery = Edit1->text(); })) ShowSearchMissed(FShownRecords == 0);
}

void TForm1::RefuseEmptyFilter() {
    // An empty text would show every row under a filter no one could see.
    NFilter->setChecked(FFilterOn);
    ShowMessageBox(this, false,
                   tr("Сначала введите текст в поле поиска: останутся только строки с ним."));
    Edit1->setFocus();
}

bool TForm1::RowsHidden() const {
    return (FFilterOn && !FFilterQuery.isEmpty()) || FHideDeleted;
}

void TForm1::HideDeletedClick(QObject *) {
    if (!AwaitLoad()) {
        NHideDeleted->setChecked(FHideDeleted);
        return;
    }
    ChangeRowOrder([&] { FHideDeleted = !FHideDeleted; });
}

void TForm1::CheckRowOrderItems() {
    const bool sortedHere = FSortDirection != 0 && FSortCol == Grid->Col();
    NSortAsc->setChecked(sortedHere && FSortDirection > 0);
    NSortDesc->setChecked(sortedHere && FSortDirection < 0);
    NSortNone->setChecked(FSortDirection == 0);
    NFilter->setChecked(FFilterOn);
    NHideDeleted->setChecked(FHideDeleted);
    const bool onField =
        Grid->Col() >= 0 && static_cast<std::size_t>(Grid->Col()) < FColumns.size();
    NSortAsc->setEnabled(onField);
    NSortDesc->setEnabled(onField);
}
