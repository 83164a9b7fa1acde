// The rows shown, in the order shown, saved as a workbook, a database, a
// script or JSON (Ctrl+S with another type chosen): the export writers take
// them from the open table's cells, a batch at a time, with the save's
// progress and its Cancel.
#include "window/TForm1.h"

#include "text/FileNameText.h"
#include "window/CsvDialog.h"
#include "window/MessageBoxes.h"
#include "window/PassProgress.h"
#include "writers/ExportFormats.h"
#include "writers/ShownExport.h"

#include <QCoreApplication>

namespace {
struct SaveExport {
    Q_DECLARE_TR_FUNCTIONS(SaveExport)
};
} // namespace

void TForm1::SaveRowsAs(const CsvTarget &target) {
    try {
        const ExportTable columns = ShownExportTable(FTable, TablePath(), target.DeletedMarks);
        const std::unique_ptr<RowWriter> writer = MakeWriter(target.Format, target.Path);
        // Up until the file is whole in its place, which can take a while of its own.
        PassProgress progress(ShownRecordRows(), PassProgress::Kind::Export);
        JobWindow steps(progress);
        // Stopped, the writer goes unfinished and the target stays as it was.
        ExportShownRows(FTable, columns, *writer, steps);
    } catch (const ExportError &e) {
        throw UserError(SaveExport::tr("Не удалось сохранить файл %1: %2.")
                            .arg(QString::fromStdString(ReadableFileName(target.Path)),
                                 QString::fromLocal8Bit(e.what()))
                            .toStdString());
    }
}
