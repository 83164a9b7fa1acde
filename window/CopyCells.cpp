// Copy (Ctrl+C, and Ctrl+Shift+C under the field names): the selected block's
// text, as the open table makes it, on the clipboard.
#include "window/TForm1.h"

#include "model/BlockText.h"
#include "window/MessageBoxes.h"

#include <QApplication>
#include <QClipboard>

#include <optional>
#include <string>

void TForm1::N2Click(QObject *) {
    CopySelection(false);
}

void TForm1::CopyWithNamesClick(QObject *) {
    CopySelection(true);
}

void TForm1::CopySelection(bool withNames) {
    const TGridRect sel = Grid->Selection();
    const std::optional<std::u16string> text =
        BlockText(FTable, {sel.Left, sel.Top, sel.Right, sel.Bottom}, withNames);
    // Refused rather than exhaust memory on a text no clipboard string holds.
    if (!text)
        throw UserError(tr("Выделено слишком много ячеек: такой блок не поместится в буфер обмена.")
                            .toStdString());
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdU16String(*text));
}
