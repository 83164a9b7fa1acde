// The views of a column (its raw bytes as a number, a memo's text for its
// block number), the menu that offers them, and the number of decimals; and
// the word, once, that a memo view has no memo file to read.
#include "window/TForm1.h"

#include "table/FolderList.h"
#include "table/MemoFile.h"
#include "table/dbf1.h"
#include "text/FileNameText.h"
#include "text/NumberText.h"
#include "window/HandlerGuard.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {
// The window's note that it has told of the missing memo file, and for which
// table; kept on the window itself, so that it ends with it.
const char kMemoFileTold[] = "memoFileTold";

// Whether a memo file of either kind lies beside the table, in any letter case.
bool MemoFileBeside(const std::string &tablePath) {
    for (const std::string_view extension : {".dbt", ".fpt"}) {
        const BesideTable beside = NameBesideTable(tablePath, extension);
        std::vector<std::string> names;
        ListFolder(beside.Folder.empty() ? "." : beside.Folder.c_str(), names);
        if (std::any_of(names.begin(), names.end(),
                        [&](const std::string &n) { return SameIgnoringCase(n, beside.Name); }))
            return true;
    }
    return false;
}

// Why the memo view shows "???" for every memo: no memo file beside the
// table, or one that cannot be read; empty when the memo file opens. The
// version byte, which names the memo file's kind, is the load's.
QString MemoFileTrouble(const std::string &tablePath, std::uint8_t version) {
    MemoFile memo;
    if (memo.Open(tablePath, version)) return {};
    const QString name = QString::fromStdString(ReadableFileName(MemoFileName(tablePath, version)));
    if (!MemoFileBeside(tablePath))
        return TForm1::tr("Рядом с таблицей нет файла мемо %1, поэтому вместо текстов мемо "
                          "показано «???».")
            .arg(name);
    return TForm1::tr(
               "Файл мемо %1 не удалось прочитать, поэтому вместо текстов мемо показано «???».")
        .arg(name);
}

// A typed value shown through the number item of its size: unchecking it
// shows the field's bytes as text.
bool TypedValue(ValueKind kind) {
    return FormattedKind(kind);
}

// The fields whose memo view shows what their block number points at: memo
// fields, and the objects, pictures and blobs that a memo file keeps too.
bool MemoField(char type) {
    return type == 'M' || type == 'G' || type == 'P' || type == 'W';
}
} // namespace

void TForm1::PopupMenu1Popup(QObject *) {
    const TColumn *column = FocusedColumn();
    const std::int32_t size = column ? column->FieldSize : 0;
    const bool memo = column && MemoField(column->FieldType);
    const bool date = column && column->FieldType == 'D';
    NMemoText->setVisible(memo);
    NMemoText->setChecked(memo && column->AsMemo);
    NAsDate->setVisible(date);
    NAsDate->setChecked(date && column->AsDate);
    // A binary block number shows as a number already, and its bytes are no text.
    const bool numbers = column && column->Kind != ValueKind::MemoBlock;
    if (numbers && (size == 1 || size == 2 || size == 4 || size == 8)) {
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

void TForm1::MemoTextClick(QObject *) {
    TColumn *column = FocusedColumn();
    if (column) {
        column->AsMemo = !column->AsMemo;
        NMemoText->setChecked(column->AsMemo);
    }
    ReloadCells();
    // Told once per table, after the cells it speaks of are painted.
    const QByteArray table = QByteArray::fromStdString(TablePath());
    if (!column || !column->AsMemo || property(kMemoFileTold).toByteArray() == table) return;
    const QString trouble = MemoFileTrouble(TablePath(), FTableVersion);
    if (trouble.isEmpty()) return;
    setProperty(kMemoFileTold, table);
    FMessages << trouble;
    QTimer::singleShot(0, this, [this] { SafeCall(this, [this] { ShowMessages(); }); });
}

void TForm1::AsDateClick(QObject *) {
    if (TColumn *column = FocusedColumn()) {
        column->AsDate = !column->AsDate;
        NAsDate->setChecked(column->AsDate);
    }
    ReloadCells();
    FitValueColumn(Grid->Col());
}

void TForm1::FitValueColumn(int col) {
    const TColumn *shown = FTable.Column(col);
    if (!shown) return;
    const TColumn &column = *shown;
    if (!column.AsNumber && column.ShownKind() == ValueKind::Text) return;
    Grid->SetColWidth(col, std::max(Grid->ColWidth(col), Grid->FitColWidth(col)));
}

void TForm1::Label2MouseDown(QObject *, Qt::MouseButton Button) {
    // The digits themselves are the state; the label only shows them.
    NumberFormat numbers = FTable.Numbers();
    int n = numbers.NumberDigits;
    if (Button == Qt::LeftButton) ++n;
    if (Button == Qt::RightButton) --n;
    if (n >= 0 && n <= 7) {
        Label2->setText(QString::number(n));
        numbers.NumberDigits = n;
        FTable.SetNumbers(numbers);
    }
}
