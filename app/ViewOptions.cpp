// The number view of a column and the number of decimals.
#include "TForm1.h"

#include "Lib1.h"

#include <QAction>
#include <QLabel>

// Handlers that change how a column's values are shown, working on the grid's current column. The
// popup handler shows the number and memo items that fit that column's field and ticks them from
// the per-column flags. A click flips the tick, stores it as the column's flag and reloads the
// cells; mouse presses on the label step NumberDigits.
void TForm1::PopupMenu1Popup(QObject *) {
    const int col = Grid->Col();
    const bool known = col >= 0 && static_cast<std::size_t>(col) < FFieldSizes.size();
    const std::int32_t size = known ? FFieldSizes[col] : 0;
    const bool memo =
        known && static_cast<std::size_t>(col) < FFieldTypes.size() && FFieldTypes[col] == 'M';
    NM->setVisible(memo);
    NM->setChecked(memo && FAsMemo[col] != 0);
    // One size item at most is shown: a 4-byte field gets NN4 alone, a 3-byte one none.
    if (size == 1 || size == 2 || size == 4 || size == 8) {
        N0->setVisible(true);
        NN1->setVisible(size == 1);
        NN2->setVisible(size == 2);
        NN4->setVisible(size == 4);
        NN8->setVisible(size == 8);
        for (QAction *a : {NN1, NN2, NN4, NN8})
            a->setChecked(FAsNumber[col] != 0);
    } else {
        for (QAction *a : {NN1, NN2, NN4, NN8})
            a->setVisible(false);
        N0->setVisible(memo); // the view items stand apart from the exit item
    }
}

void TForm1::NN8Click(QObject *Sender) {
    auto *item = qobject_cast<QAction *>(Sender);
    if (!item) return;
    item->setChecked(!item->isChecked());
    const int col = Grid->Col();
    if (col >= 0 && static_cast<std::size_t>(col) < FAsNumber.size())
        FAsNumber[col] = item->isChecked();
    ReloadCells();
}

void TForm1::NMClick(QObject *) {
    NM->setChecked(!NM->isChecked());
    const int col = Grid->Col();
    if (col >= 0 && static_cast<std::size_t>(col) < FAsMemo.size()) FAsMemo[col] = NM->isChecked();
    ReloadCells();
}

void TForm1::Label2MouseDown(QObject *, Qt::MouseButton Button) {
    int n = Label2->text().toInt();
    if (Button == Qt::LeftButton) ++n;
    if (Button == Qt::RightButton) --n;
    // The label and NumberDigits change together or not at all: a left press at 7 makes 8 and is
    // dropped.
    if (n >= 0 && n <= 7) {
        Label2->setText(QString::number(n));
        NumberDigits = n;
    }
}
