// Getting about from the keyboard: to a record by its number, the whole
// table selected, the search box.
#include "window/TForm1.h"

#include "window/MessageBoxes.h"

#include <QInputDialog>
#include <QLineEdit>

#include <algorithm>

void TForm1::SelectAllClick(QObject *) {
    // A table without records has only the header, which is not selectable.
    if (Grid->RowCount() > 1) Grid->SelectAll();
}

void TForm1::GoToRecordClick(QObject *) {
    // Record numbers run over every record, shown or not.
    const int last = Grid->HasRowOrder() ? FRecordRows : Grid->RowCount() - 1;
    if (last < 1) return;
    // The spin box takes no number outside the records, so neither does the move.
    QInputDialog dialog(this);
    dialog.setWindowTitle(ApplicationTitle());
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setLabelText(tr("Номер записи:"));
    dialog.setIntRange(1, last);
    dialog.setIntValue(std::clamp(Grid->StoredRow(Grid->Row()), 1, last));
    dialog.setOkButtonText(tr("ОК"));
    dialog.setCancelButtonText(tr("Отмена"));
    if (dialog.exec() != QDialog::Accepted) return;
    const int row = Grid->ShownRow(dialog.intValue());
    if (row >= Grid->FixedRows())
        Grid->SetRow(row);
    else
        ShowMessageBox(
            this, false,
            tr("Запись %1 сейчас не показана: её скрывает отбор строк.").arg(dialog.intValue()));
}

void TForm1::SearchBoxKey(QObject *) {
    Edit1->setFocus(Qt::ShortcutFocusReason);
    // Selected, so that typing replaces the last search at once.
    Edit1->selectAll();
}
