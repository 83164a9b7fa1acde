// The rows shown, in the order shown, saved as a CSV file (Ctrl+S): the open
// table gives the rows; here are the dialog, the file and its progress.
#include "window/TForm1.h"

#include "text/FileNameText.h"
#include "text/PathParts.h"
#include "window/CsvDialog.h"
#include "window/MessageBoxes.h"
#include "window/PassProgress.h"
#include "writers/CsvRows.h"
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

} // namespace

void TForm1::SaveCsvClick(QObject *) {
    if (!Saving().Ask || !AwaitLoad()) return;
    const std::optional<CsvTarget> target =
        Saving().Ask(this, FolderOf(TablePath()), ProposedCsvName(TablePath()));
    if (!target || target->Path.empty()) return;
    // By device and inode, so that no other name of the table gets past.
    if (SameFile(target->Path, TablePath()))
        throw UserError((target->Format == ExportFormat::Csv
                             ? SaveCsv::tr("Файл %1 — это сама открытая таблица, и CSV не будет "
                                           "записан поверх неё. Выберите другое имя.")
                             : SaveCsv::tr("Файл %1 — это сама открытая таблица, и она не будет "
                                           "перезаписана. Выберите другое имя."))
                            .arg(Readable(target->Path))
                            .toStdString());
    if (PathTaken(target->Path) && !AskToReplace(this, target->Path)) return;
    if (target->Format != ExportFormat::Csv) return SaveRowsAs(*target);
    try {
        SafeFile file(target->Path);
        // Up until the file is on the disk, which can take a while of its own.
        PassProgress progress(ShownRecordRows(), PassProgress::Kind::Save);
        const CsvColumns columns = CsvColumnsOf(FTable);
        const ExactDoubles doubles(TablePath(), columns.DoubleFields, FTable.RowsRead(),
                                   FTable.Numbers());
        JobWindow steps(progress);
        if (WriteCsvRows(
                FTable, columns, &doubles, {target->Bom, target->DeletedMarks},
                [&](std::string_view block) { file.Write(block); }, steps))
            file.Commit();
    } catch (const SafeFileError &e) {
        throw UserError(SaveCsv::tr("Не удалось сохранить файл %1: %2.")
                            .arg(Readable(target->Path), QString::fromLocal8Bit(e.what()))
                            .toStdString());
    }
}
