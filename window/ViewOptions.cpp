// The views of a column (its raw bytes as a number, a memo's text for its
// block number), the menu that offers them, and the number of decimals.
#include "window/TForm1.h"

#include "text/NumberText.h"

#include <QAction>
#include <QLabel>

#include <algorithm>

namespace {
// A typed value shown through the number item of its size: unchecking it
// shows the field's bytes as text.
bool TypedValue(ValueKind kind) {
    return kind != ValueKind::Text && kind != ValueKind::Varying;
}
} // namespace

void TForm1::PopupMenu1Popup(QObject *) {
    const TColumn *column = FocusedColumn();
    const std::int32_t size = column ? column->FieldSize : 0;
    const bool memo = column && column->FieldType == 'M';
    const bool date = column && column->FieldType == 'D';
    NM->setVisible(memo);
    NM->setChecked(memo && column->AsMemo);
    ND->setVisible(date);
    ND->setChecked(date && column->AsDate);
    if (size == 1 || size == 2 || size == 4 || size == 8) {
        N0->setVisible(true);
        NN1->setVisible(size == 1);
        NN2->setVisible(size == 2);
        NN4->setVisible(size == 4);
        NN8->setVisible(size == 8);
        const bool on = TypedValue(column->Kind) ? column->AsValue : column->AsNumber;
        for (QAction *a : {NN1, NN2, NN4, NN8})
            a->setChecked(on);
    } else {
        for (QAction *a : {NN1, NN2, NN4, NN8})
            a->setVisible(false);
        N0->setVisible(memo || date); // the view items stand apart from the exit item
    }
}

// Each choice turns the column's view over; the item's check mark shows it.
void TForm1::NN8Click(QObject *Sender) {
    auto *item = qobject_cast<QAction *>(Sender);
    if (!item) return;
    if (TColumn *column = FocusedColumn()) {
        bool &on = TypedValue(column->Kind) ? column->AsValue : column->AsNumber;
        on = !on;
        item->setChecked(on);
    }
    ReloadCells();
    FitValueColumn(Grid->Col());
}

void TForm1::NMClick(QObject *) {
    if (TColumn *column = FocusedColumn()) {
        column->AsMemo = !column->AsMemo;
        NM->setChecked(column->AsMemo);
    }
    ReloadCells();
}

void TForm1::NDClick(QObject *) {
    if (TColumn *column = FocusedColumn()) {
        column->AsDate = !column->AsDate;
        ND->setChecked(column->AsDate);
    }
    ReloadCells();
    FitValueColumn(Grid->Col());
}

void TForm1::FitValueColumn(int col) {
    if (col < 0 || static_cast<std::size_t>(col) >= FColumns.size()) return;
    const TColumn &column = FColumns[col];
    if (!column.AsNumber && column.ShownKind() == ValueKind::Text) return;
    Grid->SetColWidth(col, std::max(Grid->ColWidth(col), Grid->FitColWidth(col)));
}

void TForm1::Label2MouseDown(QObject *, Qt::MouseButton Button) {
    int n = Label2->text().toInt();
    if (Button == Qt::LeftButton) ++n;
    if (Button == Qt::RightButton) --n;
    if (n >= 0 && n <= 7) {
        Label2->setText(QString::number(n));
        NumberDigits = n;
    }
}
