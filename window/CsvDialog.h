// Where the rows shown are saved as CSV (Ctrl+S), and how the file is asked
// for: Qt's own file dialog with check boxes for the byte order mark and a
// first column marking the deleted records.
#pragma once

#include "writers/ExportFormats.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QFileDialog;
class QWidget;

struct CsvTarget {
    std::string Path;          // as bytes
    bool Bom = false;          // UTF-8 led by its byte order mark (CSV only)
    bool DeletedMarks = false; // a first column marking each deleted record
    // The file's type: its extension's when that names one, else the type chosen.
    ExportFormat Format = ExportFormat::Csv;
};

// The name proposed for a table's CSV: the table's name without its last
// extension, as readable text, plus ".csv".
QString ProposedCsvName(std::string_view tablePath);

// How the file is asked for: the dialog below unless tests put in their own.
struct CsvSaving {
    // nullopt when cancelled; `folder` (bytes) is where to start, `name` the
    // name proposed.
    std::function<std::optional<CsvTarget>(QWidget *parent, const std::string &folder,
                                           const QString &name)>
        Ask;
};
CsvSaving &Saving();

// The dialog, starting in `folder` (or the nearest folder above it that Qt can
// name) with `name` proposed and CSV the type; it offers every type the rows
// can be saved as. It does not ask about replacing a file, the window does.
// Its check boxes for the byte order mark (for a CSV only) and the deletion
// marks are BomBox's and DeletedBox's.
std::unique_ptr<QFileDialog> MakeCsvDialog(QWidget *parent, const std::string &folder,
                                           const QString &name);
QCheckBox *BomBox(const QFileDialog &dialog);
QCheckBox *DeletedBox(const QFileDialog &dialog);
// The name filter of a type in the dialog, and the type of a filter (CSV
// for "all files").
QString TypeFilter(ExportFormat format);
ExportFormat FormatOfFilter(const QString &filter);
// Shows that dialog.
std::optional<CsvTarget> AskForCsvInDialog(QWidget *parent, const std::string &folder,
                                           const QString &name);
