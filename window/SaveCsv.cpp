// The rows shown, in the order shown, saved as a CSV file (Ctrl+S): the
// field names first, then each row's cells as the grid shows them.
#include "window/TForm1.h"

#include "table/SafeFile.h"
#include "text/CsvText.h"
#include "text/FileNameText.h"
#include "text/PathParts.h"
#include "window/CsvDialog.h"
#include "window/MessageBoxes.h"
#include "window/PassProgress.h"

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

// Row 0 (the field names) and shown rows 1..rows, cells 0..cols-1 of each;
// false when the save was cancelled.
bool WriteRows(const StringGrid &grid, int cols, int rows, bool bom, SafeFile &file,
               PassProgress &progress) {
    const CsvFields fields(grid.TextPage());
    std::string block;
    block.reserve(kBlock + kBlock / 4);
    if (bom) block = "\xEF\xBB\xBF";
    std::vector<std::uint32_t> ends(static_cast<std::size_t>(cols));
    for (int row = 0; row <= rows; ++row) {
        const std::size_t rowStart = block.size();
        std::string_view text;
        const bool packed = grid.RowText(row, cols, text, ends.data());
        for (int col = 0; col < cols; ++col) {
            if (col > 0) block.push_back(',');
            const std::size_t from = col > 0 ? ends[static_cast<std::size_t>(col) - 1] : 0;
            fields.Append(packed ? text.substr(from, ends[static_cast<std::size_t>(col)] - from)
                                 : grid.Cell(col, row),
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
    if (!Saving().Ask) return;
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
        if (WriteRows(*Grid, static_cast<int>(FColumns.size()), rows, target->Bom, file, progress))
            file.Commit();
    } catch (const SafeFileError &e) {
        throw UserError(SaveCsv::tr("Не удалось сохранить файл %1: %2.")
                            .arg(Readable(target->Path), QString::fromLocal8Bit(e.what()))
                            .toStdString());
    }
}
