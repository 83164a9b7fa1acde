// Where the rows shown are saved as CSV (Ctrl+S), and how the file is asked
// for: Qt's own file dialog with check boxes for the byte order mark and a
// first column marking the deleted records.
#pragma once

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
    bool Bom = false;          // UTF-8 led by its byte order mark
    bool DeletedMarks = false; // a first column with "*" for each deleted record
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
// name) with `name` proposed; it does not ask about replacing a file, the
// window does. Its check boxes for the byte order mark and the deletion
// marks are BomBox's and DeletedBox's.
std::unique_ptr<QFileDialog> MakeCsvDialog(QWidget *parent, const std::string &folder,
                                           const QString &name);
QCheckBox *BomBox(const QFileDialog &dialog);
QCheckBox *DeletedBox(const QFileDialog &dialog);
// Shows that dialog.
std::optional<CsvTarget> AskForCsvInDialog(QWidget *parent, const std::string &folder,
                                           const QString &name);
