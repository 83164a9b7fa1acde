// Getting about from the keyboard: to a record by its number, the whole
// table selected, the search box.
#include "window/TForm1.h"

#include "window/MessageBoxes.h"

#include <QInputDialog>
#include <QLineEdit>

#include <algorithm>
#include <cstdint>

void TForm1::SelectAllClick(QObject *) {
    if (!AwaitLoad()) return;
    // A table without records has only the header, which is not selectable.
    if (Grid->RowCount() > 1) Grid->SelectAll();
}

namespace {

// A record number as typed: digits alone, blanks around them allowed. Its
// digits without leading zeros, empty for anything that is no number.
QString RecordDigits(const QString &typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty() ||
        !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return {};
    qsizetype zeros = 0;
    while (zeros + 1 < t.size() && t[zeros] == u'0')
        ++zeros;
    return t.mid(zeros);
}

// A long text is shown by its start.
QString Shortened(const QString &text) {
    return text.size() > 40 ? text.left(40) + u'…' : text;
}

} // namespace

void TForm1::GoToRecordClick(QObject *) {
    // Record numbers run over every record, shown or not.
    const int last = FTable.HasRowOrder() || Loading() ? FTable.RecordRows() : FTable.ShownRows();
    if (last < 1) return;
    // Any text is taken, so that nothing typed is silently changed; what is
    // no record is said afterwards.
    QInputDialog dialog(this);
    dialog.setWindowTitle(ApplicationTitle());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(tr("Номер записи:"));
    dialog.setTextValue(QString::number(std::clamp(FTable.StoredRow(Grid->Row()), 1, last)));
    dialog.setOkButtonText(tr("ОК"));
    dialog.setCancelButtonText(tr("Отмена"));
    if (dialog.exec() != QDialog::Accepted) return;
    const QString typed = dialog.textValue().trimmed();
    const QString digits = RecordDigits(typed);
    if (digits.isEmpty()) {
        ShowMessageBox(
            this, false,
            typed.isEmpty()
                ? tr("Номер записи не введён. Введите его цифрами, от 1 до %1.").arg(last)
                : tr("«%1» — не номер записи. Введите номер цифрами, от 1 до %2.")
                      .arg(Shortened(typed))
                      .arg(last));
        return;
    }
    // More digits than any count has are past every table.
    const qint64 number = digits.size() > 10 ? INT64_MAX : digits.toLongLong();
    if (number < 1 || number > last) {
        ShowMessageBox(this, false,
                       tr("Записи с номером %1 нет. Всего записей в таблице: %2.")
                           .arg(Shortened(digits))
                           .arg(last));
        return;
    }
    // A record not read yet is waited for.
    if (number > FTable.ShownRows() && !AwaitLoad()) return;
    const int row = FTable.ShownRow(static_cast<int>(number));
    if (row >= Grid->FixedRows())
        Grid->SetRow(row);
    else
        ShowMessageBox(this, false,
                       tr("Запись %1 сейчас не показана: её скрывает отбор строк.").arg(number));
}

void TForm1::SearchBoxKey(QObject *) {
    Edit1->setFocus(Qt::ShortcutFocusReason);
    // Selected, so that typing replaces the last search at once.
    Edit1->selectAll();
}
