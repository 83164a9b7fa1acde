// Copy, the position label, and closing from the keyboard.
#include "TForm1.h"

#include "Cp1251.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <stdexcept>

namespace {
// Past this the text would not fit a clipboard string; refuse rather than exhaust memory.
constexpr std::size_t kMaxCopyChars = std::size_t(1) << 28;
} // namespace

void TForm1::N2Click(QObject *) {
    const TGridRect sel = Grid->Selection();
    // Rows past the last one written hold only empty cells: count them at once,
    // so that a selection down a lying header's two billion rows is refused
    // without walking it.
    const std::size_t perEmptyRow = static_cast<std::size_t>(sel.Right - sel.Left) + 2;
    const std::int64_t written = std::min<std::int64_t>(sel.Bottom, FLastDataRow) - sel.Top + 1;
    const std::int64_t empty = std::int64_t{sel.Bottom} - sel.Top + 1 - std::max<std::int64_t>(written, 0);
    std::size_t total = static_cast<std::size_t>(empty) * perEmptyRow;
    for (std::int64_t y = sel.Top; y < sel.Top + written && total <= kMaxCopyChars; ++y) {
        for (int x = sel.Left; x <= sel.Right; ++x) total += Grid->Cell(x, static_cast<int>(y)).size();
        total += perEmptyRow;
    }
    if (total > kMaxCopyChars) throw std::length_error("The selection is too large to copy.");

    std::u16string text;
    text.reserve(total);
    for (std::int64_t y = sel.Top; y <= sel.Bottom; ++y) {
        for (int x = sel.Left; x <= sel.Right; ++x) {
            AppendCp1251AsUtf16(Grid->Cell(x, static_cast<int>(y)), text);
            if (x != sel.Right) text += u'\t';
        }
        if (y != sel.Bottom) text += u"\r\n";
    }
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdU16String(text));
}

void TForm1::GridClick(QObject *) {
    Label1->setText(QString::number(Grid->Row()) + "/" + QString::number(Grid->RowCount() - 1));
    Label1->adjustSize();
}

void TForm1::GridKeyPress(QObject *, char16_t &Key) {
    if (Key == 27) close();
}

void TForm1::Edit1KeyPress(QObject *, char16_t &Key) {
    if (Key == 13)
        SpeedButton1Click(Edit1);
    else if (Key == 27)
        close();
}

void TForm1::N4Click(QObject *) { close(); }
