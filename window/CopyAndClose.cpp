// Copy, the position label, and closing from the keyboard.
#include "window/TForm1.h"

#include "text/CopyText.h"
#include "window/MessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <string_view>

namespace {
// Past this the text would not fit a clipboard string; refuse rather than exhaust memory.
constexpr std::size_t kMaxCopyChars = std::size_t(1) << 28;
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
    for (std::int64_t y = sel.Top; y <= sel.Bottom; ++y) {
        appendRow(static_cast<int>(y));
        if (y != sel.Bottom) text += u"\r\n";
    }
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdU16String(text));
}

void TForm1::GridClick(QObject *) {
    // Where the current row stands among the rows shown; a filter that
    // leaves none shows one empty row, which is no record.
    const bool none = Grid->HasRowOrder() && FShownRecords == 0 && Grid->RowCount() - 1 == 1 &&
                      Grid->StoredRow(1) < 0;
    const int count = none ? 0 : Grid->RowCount() - 1;
    Label1->setText(QString::number(none ? 0 : Grid->Row()) + "/" + QString::number(count));
    Label1->adjustSize();
}

void TForm1::GridKeyPress(QObject *, char16_t &Key) {
    if (Key == 27) close();
}

void TForm1::Edit1KeyPress(QObject *, char16_t &Key) {
    if (Key == 13 && FFilterOn) {
        // While only found rows show, Enter renews them with the new text.
        FFilterQuery = Edit1->text();
        ApplyRowOrder();
        ShowSearchMissed(!FFilterQuery.isEmpty() && FShownRecords == 0);
    } else if (Key == 13)
        SpeedButton1Click(Edit1);
    else if (Key == 27)
        close();
}

void TForm1::N4Click(QObject *) {
    close();
}
