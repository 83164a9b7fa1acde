// The position label: the current row among the rows shown, their count, and
// while rows are hidden the count of all the records; its tooltip says why.
#include "window/TForm1.h"

#include "model/Position.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace {
// "row/shown", or "row/shown of records" while rows are hidden.
QString PositionText(const QString &row, const QString &shown, const QString &records,
                     bool hidden) {
    if (!hidden) return row + "/" + shown;
    return TForm1::tr("%1/%2 из %3").arg(row, shown, records);
}

// A number's digits all as the font's widest digit: no count of as many
// digits draws wider.
QString WidestOfDigits(std::int64_t n, const QFontMetrics &metrics) {
    QChar widest = '0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest))
            widest = QChar(d);
    return QString(QString::number(n).size(), widest);
}
} // namespace

int TForm1::PositionLabelWidth() const {
    // The widest text the label can show for this table, in this language,
    // so that the panel right of it never moves while scrolling or hiding rows.
    const QFontMetrics metrics(Label1->font());
    const QString most = WidestOfDigits(std::max(FTable.RecordRows(), 0), metrics);
    int width = 0;
    for (bool hidden : {false, true})
        width = std::max(width, metrics.horizontalAdvance(PositionText(most, most, most, hidden)));
    // Never narrower than the text it holds (the caption before the load).
    return std::max(width + 1, Label1->sizeHint().width());
}

void TForm1::GridClick(QObject *) {
    const Position at = PositionOf(FTable, Grid->Row());
    Label1->setText(PositionText(QString::number(at.Row), QString::number(at.Shown),
                                 QString::number(at.Records), at.Hidden));
    QStringList tip;
    if (!at.Hidden) {
        tip << tr("Строка среди показанных и их число. Бледно-зелёные строки — "
                  "удалённые записи");
    } else {
        const RowView &view = FTable.View();
        tip << tr("Строка среди показанных, их число и число записей таблицы");
        if (view.Filtering())
            tip << tr("Показаны только строки с текстом «%1»")
                       .arg(QString::fromStdU16String(view.FilterQuery));
        if (view.HideDeleted)
            tip << tr("Удалённые записи скрыты");
        else
            tip << tr("Бледно-зелёные строки — удалённые записи");
    }
    // The tag the rows follow: its name, the records it holds, its key.
    if (const auto &keyed = FTable.View().Keyed) {
        tip << (keyed->ForExpression.empty()
                    ? tr("тег %1").arg(IndexText(keyed->Tag))
                    : tr("тег %1: %2").arg(IndexText(keyed->Tag), IndexText(keyed->ForExpression)));
        tip << tr("Строки в порядке ключа %1").arg(IndexText(keyed->KeyExpression));
    }
    Label1->setToolTip(tip.join('\n'));
    if (Label1->width() != PositionLabelWidth()) LayOut();
}
