// Ctrl+K: a key of the tag shown, or its beginning, found down the tag's
// tree (no record is read), and its first record made current.
#include "window/TForm1.h"

#include "index/KeyCompare.h"
#include "window/MessageBoxes.h"

#include <QInputDialog>
#include <QRegularExpression>

namespace {
// A date typed as the window shows dates (DD.MM.YYYY) or as the keys hold
// them (YYYYMMDD); a number with a comma or a full stop. The rest as typed.
QString ValueAsKeyText(const QString &typed, char keyType) {
    const QString t = typed.trimmed();
    if (keyType == 'D') {
        static const QRegularExpression shown(R"(^(\d{1,2})\.(\d{1,2})\.(\d{4})$)");
        if (const auto m = shown.match(t); m.hasMatch())
            return m.captured(3) + m.captured(2).rightJustified(2, u'0') +
                   m.captured(1).rightJustified(2, u'0');
        return QString(t).remove(u'-');
    }
    if (keyType == 'N' || keyType == 'F' || keyType == 'I' || keyType == 'Y' || keyType == 'B')
        return QString(t).replace(u',', u'.');
    return typed;
}

bool UpperCases(const std::string &expression) {
    return QString::fromLatin1(expression).contains(QLatin1String("UPPER("), Qt::CaseInsensitive);
}
} // namespace

void TForm1::SeekKeyClick(QObject *) {
    const std::shared_ptr<const KeyedRows> &keyed = FTable.View().Keyed;
    if (!keyed || !FOrderTag) {
        ShowMessageBox(this, false,
                       tr("Ключ ищется в порядке тега: сначала выберите тег в меню "
                          "«порядок по индексу»."));
        return;
    }
    const IndexTag &tag = *FOrderTag;
    QInputDialog dialog(this);
    dialog.setWindowTitle(ApplicationTitle());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(tr("Ключ тега %1 (%2) или его начало:")
                            .arg(IndexText(tag.Name), IndexText(tag.KeyExpression)));
    dialog.setOkButtonText(tr("ОК"));
    dialog.setCancelButtonText(tr("Отмена"));
    if (dialog.exec() != QDialog::Accepted) return;
    SeekKey(dialog.textValue());
}

void TForm1::SeekKey(const QString &asTyped) {
    if (!FTable.View().Keyed || !FOrderTag) return;
    const IndexTag &tag = *FOrderTag;
    QString typed = ValueAsKeyText(asTyped, tag.KeyType);
    if (typed.isEmpty()) return;
    // A key of capitals is found by its letters in any case.
    if (UpperCases(tag.KeyExpression)) typed = typed.toUpper();
    // The key's bytes are the table's, as stored: the text typed in its page.
    std::string bytes;
    if (!EncodeInPage(FPage, typed.toStdU16String(), bytes)) {
        ShowMessageBox(this, false,
                       tr("В кодовой странице %1 таких символов нет: ключ с ними не найти.")
                           .arg(CodePageLabel(FPage)));
        return;
    }
    const std::optional<std::string> key = KeyForSeek(tag, FOrderFormat, bytes);
    if (!key) {
        ShowMessageBox(
            this, false,
            tag.KeyType == 'D'
                ? tr("«%1» — не дата: введите её как ДД.ММ.ГГГГ или ГГГГММДД.").arg(asTyped)
                : tr("«%1» — не число, а ключи тега %2 — числа.")
                      .arg(asTyped, IndexText(tag.Name)));
        return;
    }
    const std::optional<std::uint32_t> at = tag.Seek(*key);
    if (!at || *at >= tag.Order.size()) {
        QString text =
            tr("Ни один ключ тега %1 не начинается с «%2».").arg(IndexText(tag.Name), asTyped);
        if (tag.KeyType == 'C' && !UpperCases(tag.KeyExpression))
            text += ' ' + tr("Ключи этого тега различают заглавные и строчные буквы.");
        ShowMessageBox(this, false, text);
        return;
    }
    const std::uint32_t record = tag.Order[*at];
    if (record < 1 || record > static_cast<std::uint32_t>(FTable.RecordRows())) {
        ShowMessageBox(this, false,
                       tr("Ключ найден, но его запись %1 — за концом таблицы: индекс, видимо, "
                          "устарел.")
                           .arg(record));
        return;
    }
    // Rows shown as the tag lists them: the key's place is its row, with no
    // look through ten million rows for the record.
    const int row = FTable.RowOrderShares(&tag.Order) ? static_cast<int>(*at) + 1
                                                      : FTable.ShownRow(static_cast<int>(record));
    if (row < Grid->FixedRows()) {
        ShowMessageBox(this, false,
                       tr("Ключ найден у записи %1, но она сейчас не показана: её скрывает "
                          "отбор строк.")
                           .arg(record));
        return;
    }
    Grid->SetRow(row);
}
