// The rows shown, in the order shown, saved as a CSV file (Ctrl+S): the
// field names first, then each row's cells as the grid shows them, numbers
// and dates in the one form a program reads whatever the user's locale.
#include "window/TForm1.h"

#include "table/ExactDoubles.h"
#include "text/FileNameText.h"
#include "text/NumberText.h"
#include "text/PathParts.h"
#include "window/CsvDialog.h"
#include "window/MessageBoxes.h"
#include "window/PassProgress.h"
#include "writers/CsvText.h"
#include "writers/SafeFile.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QShortcut>

#include <vector>

namespace {

struct SaveCsv {
    Q_DECLARE_TR_FUNCTIONS(SaveCsv)
};

// Rows go to the file in blocks of about this size.
constexpr std::size_t kBlock = std::size_t{1} << 20;

QString Readable(const std::string &path) {
    return QString::fromStdString(ReadableFileName(path));
}

// No is the default: Enter pressed once too often keeps the file.
bool AskToReplace(QWidget *owner, const std::string &path) {
    const QString text = SaveCsv::tr("Файл %1 уже есть. Заменить его?").arg(Readable(path));
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::No);
    // Ctrl+C copies the text, as in the window's other boxes.
    auto *copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box,
                     [text] { QGuiApplication::clipboard()->setText(text); });
    return box.exec() == QMessageBox::Yes;
}

constexpr std::string_view kDeletedMark = "*";

// The name of the deletion marks' column: what a program reading the file
// looks for, unless a field has taken it.
std::string_view MarkColumnName(const StringGrid &grid, int cols) {
    constexpr std::string_view kName = "DELETED";
    for (int col = 0; col < cols; ++col)
        if (CutTrailingBlanks(grid.Cell(col, 0)) == kName) return "_DELETED";
    return kName;
}

// Where a column's texts come from when not from its cells: the doubles
// read again whole (exact[col] their place in `doubles`, else -1).
struct ExactCells {
    const ExactDoubles *Doubles = nullptr;
    std::vector<int> At;
};

// Row 0 (the field names) and shown rows 1..rows, cells 0..cols-1 of each in
// the form of its column (numbers read under the cells' number format), after a
// column of the deletion marks if asked for; false when the save was cancelled.
bool WriteRows(const StringGrid &grid, const std::vector<CsvForm> &forms, const ExactCells &exact,
               const NumberFormat &numbers, int rows, const CsvTarget &target, SafeFile &file,
               PassProgress &progress) {
    const auto cols = static_cast<int>(forms.size());
    const CsvFields fields(grid.TextPage());
    const CsvSeparators separators{numbers.DecimalSeparator, numbers.ThousandSeparator};
    std::string block, scratch;
    block.reserve(kBlock + kBlock / 4);
    if (target.Bom) block = "\xEF\xBB\xBF";
    std::vector<std::uint32_t> ends(static_cast<std::size_t>(cols));
    for (int row = 0; row <= rows; ++row) {
        const std::size_t rowStart = block.size();
        if (target.DeletedMarks) {
            if (row == 0)
                block.append(MarkColumnName(grid, cols));
            else if (grid.RowDeleted(row))
                block.append(kDeletedMark);
            if (cols > 0) block.push_back(',');
        }
        std::string_view text;
        const bool packed = grid.RowText(row, cols, text, ends.data());
        for (int col = 0; col < cols; ++col) {
            if (col > 0) block.push_back(',');
            const auto c = static_cast<std::size_t>(col);
            const std::size_t from = col > 0 ? ends[c - 1] : 0;
            std::string_view cell =
                packed ? text.substr(from, ends[c] - from) : grid.Cell(col, row);
            if (row > 0 && exact.At[c] >= 0)
                if (const std::optional<std::string_view> whole = exact.Doubles->Text(
                        static_cast<std::size_t>(exact.At[c]), grid.StoredRow(row)))
                    cell = *whole;
            // The field names are text in every column.
            fields.Append(row == 0 ? cell : MachineCell(forms[c], cell, separators, scratch),
                          block);
        }
        CsvFields::EndRow(block, rowStart);
        if (block.size() >= kBlock) {
            file.Write(block);
            block.clear();
        }
        progress.Step(row);
        if (progress.Cancelled()) return false;
    }
    file.Write(block);
    return true;
}

} // namespace

void TForm1::SaveCsvClick(QObject *) {
    if (!Saving().Ask || !AwaitLoad()) return;
    const std::optional<CsvTarget> target =
        Saving().Ask(this, FolderOf(TablePath()), ProposedCsvName(TablePath()));
    if (!target || target->Path.empty()) return;
    // By device and inode, so that no other name of the table gets past.
    if (SameFile(target->Path, TablePath()))
        throw UserError(SaveCsv::tr("Файл %1 — это сама открытая таблица, и CSV не будет записан "
                                    "поверх неё. Выберите другое имя.")
                            .arg(Readable(target->Path))
                            .toStdString());
    if (PathTaken(target->Path) && !AskToReplace(this, target->Path)) return;
    try {
        SafeFile file(target->Path);
        const int rows = ShownRecordRows();
        // Up until the file is on the disk, which can take a while of its own.
        PassProgress progress(rows, PassProgress::Kind::Save);
        std::vector<CsvForm> forms;
        // Doubles go to the file whole, whatever decimals their fields show.
        std::vector<int> doubleFields;
        ExactCells exact;
        exact.At.assign(FColumns.size(), -1);
        for (std::size_t col = 0; col < FColumns.size(); ++col) {
            const TColumn &c = FColumns[col];
            // As the sort reads the column: numbers, dates, or text.
            const SortKind kind = SortKindOf(static_cast<int>(col));
            const bool stored = c.ShownKind() == ValueKind::Text && !c.AsNumber;
            if (c.ShownKind() == ValueKind::Double && !c.AsNumber && !c.AsMemo) {
                exact.At[col] = static_cast<int>(doubleFields.size());
                doubleFields.push_back(static_cast<int>(col));
            }
            forms.push_back(kind == SortKind::Date ? CsvForm::Date
                            : kind == SortKind::Number
                                ? stored ? CsvForm::StoredNumber : CsvForm::Number
                                : CsvForm::Text);
        }
        const ExactDoubles doubles(TablePath(), doubleFields, FLastDataRow, FNumbers);
        exact.Doubles = &doubles;
        if (WriteRows(*Grid, forms, exact, FNumbers, rows, *target, file, progress)) file.Commit();
    } catch (const SafeFileError &e) {
        throw UserError(SaveCsv::tr("Не удалось сохранить файл %1: %2.")
                            .arg(Readable(target->Path), QString::fromLocal8Bit(e.what()))
                            .toStdString());
    }
}
