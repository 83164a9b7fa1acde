// Copy, the position label, and closing from the keyboard.
#include "window/TForm1.h"

#include "text/CopyText.h"
#include "window/MessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <string_view>

namespace {
// Past this the text would not fit a clipboard string; refuse rather than exhaust memory.
constexpr std::size_t kMaxCopyChars = std::size_t(1) << 28;

// `unit` `times` over, in copies of what is there already: a few long copies
// rather than millions of short ones.
void AppendRepeated(std::u16string &text, std::u16string_view unit, std::int64_t times) {
    if (times <= 0) return;
    const std::size_t from = text.size();
    text += unit;
    for (std::int64_t done = 1; done < times;) {
        const std::int64_t more = std::min(done, times - done);
        text.append(text, from, static_cast<std::size_t>(more) * unit.size());
        done += more;
    }
}
} // namespace

void TForm1::N2Click(QObject *) {
    CopySelection(false);
}

void TForm1::CopyWithNamesClick(QObject *) {
    CopySelection(true);
}

void TForm1::CopySelection(bool withNames) {
    TGridRect sel = Grid->Selection();
    // The field names lead the block unless it already begins with them.
    const bool names = withNames && sel.Top > 0;
    // A grid of names alone has its current cell past them: no row to copy.
    sel.Bottom = std::min(sel.Bottom, Grid->RowCount() - 1);
    // Rows past the last one written hold only empty cells, which are never
    // quoted: count them at once, so that a selection down a lying header's
    // two billion rows is refused without walking it.
    const std::size_t perEmptyRow = static_cast<std::size_t>(sel.Right - sel.Left) + 2;
    auto rowLength = [&](int y) {
        std::size_t n = perEmptyRow;
        for (int x = sel.Left; x <= sel.Right; ++x)
            n += CopiedLength(Grid->Cell(x, y));
        return n;
    };
    const std::int64_t written =
        std::min<std::int64_t>(sel.Bottom, ShownRecordRows()) - sel.Top + 1;
    const std::int64_t empty =
        std::int64_t{sel.Bottom} - sel.Top + 1 - std::max<std::int64_t>(written, 0);
    std::size_t total = static_cast<std::size_t>(empty) * perEmptyRow + (names ? rowLength(0) : 0);
    for (std::int64_t y = sel.Top; y < sel.Top + written && total <= kMaxCopyChars; ++y)
        total += rowLength(static_cast<int>(y));
    if (total > kMaxCopyChars)
        throw UserError(tr("Выделено слишком много ячеек: такой блок не поместится в буфер обмена.")
                            .toStdString());

    std::u16string text;
    text.reserve(total);
    auto appendRow = [&](int y) {
        for (int x = sel.Left; x <= sel.Right; ++x) {
            AppendCopiedCell(Grid->Cell(x, y), Grid->TextPage(), text);
            if (x != sel.Right) text += u'\t';
        }
    };
    if (names) {
        appendRow(0);
        if (sel.Top <= sel.Bottom) text += u"\r\n";
    }
    const std::int64_t lastWritten = sel.Top + std::max<std::int64_t>(written, 0) - 1;
    for (std::int64_t y = sel.Top; y <= std::min<std::int64_t>(sel.Bottom, lastWritten); ++y) {
        appendRow(static_cast<int>(y));
        if (y != sel.Bottom) text += u"\r\n";
    }
    // The empty rows below them are their tabs alone: millions of them under
    // a lying header go without a look at their cells.
    const std::size_t tabs = static_cast<std::size_t>(sel.Right - sel.Left);
    AppendRepeated(text, std::u16string(tabs, u'\t') + u"\r\n", sel.Bottom - lastWritten - 1);
    if (lastWritten < sel.Bottom) text.append(tabs, u'\t');
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdU16String(text));
}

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
    const QString most = WidestOfDigits(std::max(FRecordRows, 0), metrics);
    int width = 0;
    for (bool hidden : {false, true})
        width = std::max(width, metrics.horizontalAdvance(PositionText(most, most, most, hidden)));
    // Never narrower than the text it holds (the caption before the load).
    return std::max(width + 1, Label1->sizeHint().width());
}

void TForm1::GridClick(QObject *) {
    // Where the current row stands among the rows shown, and while some are
    // hidden the count of all the records; with no rows shown, no row is current.
    const int shown = Grid->RowCount() - Grid->FixedRows();
    const int row = shown > 0 ? Grid->Row() - Grid->FixedRows() + 1 : 0;
    const bool hidden = RowsHidden();
    Label1->setText(PositionText(QString::number(row), QString::number(shown),
                                 QString::number(FRecordRows), hidden));
    QStringList tip;
    if (!hidden) {
        tip << tr("Строка среди показанных и их число. Бледно-зелёные строки — "
                  "удалённые записи");
    } else {
        tip << tr("Строка среди показанных, их число и число записей таблицы");
        if (FFilterOn && !FFilterQuery.isEmpty())
            tip << tr("Показаны только строки с текстом «%1»").arg(FFilterQuery);
        if (FHideDeleted)
            tip << tr("Удалённые записи скрыты");
        else
            tip << tr("Бледно-зелёные строки — удалённые записи");
    }
    Label1->setToolTip(tip.join('\n'));
    if (Label1->width() != PositionLabelWidth()) LayOut();
}

void TForm1::GridKeyPress(QObject *, char16_t &Key) {
    if (Key == 27) close();
}

void TForm1::Edit1KeyPress(QObject *, char16_t &Key) {
    if (Key == 13 && FFilterOn) {
        // While only found rows show, Enter renews them with the new text.
        RenewFilter();
    } else if (Key == 13)
        SpeedButton1Click(Edit1);
    else if (Key == 27)
        close();
}

void TForm1::N4Click(QObject *) {
    close();
}
