#include "window/CsvDialog.h"

#include "text/FileNameText.h"
#include "text/PathParts.h"
#include "window/OpenOther.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

namespace {

struct CsvDialogTexts {
    Q_DECLARE_TR_FUNCTIONS(CsvDialog)
};

constexpr const char *kBomBoxName = "utf8Bom";
constexpr const char *kDeletedBoxName = "deletedMarks";

struct FileType {
    ExportFormat Format;
    const char *Name;     // translated in CsvDialog
    const char *Patterns; // the first one's extension is the suffix a bare name gets
};
constexpr FileType kTypes[] = {
    {ExportFormat::Csv, QT_TRANSLATE_NOOP("CsvDialog", "Файлы CSV"), "*.csv"},
    {ExportFormat::Xlsx, QT_TRANSLATE_NOOP("CsvDialog", "Книга Excel"), "*.xlsx"},
    {ExportFormat::Sqlite, QT_TRANSLATE_NOOP("CsvDialog", "База SQLite"),
     "*.sqlite *.sqlite3 *.db"},
    {ExportFormat::PgScript, QT_TRANSLATE_NOOP("CsvDialog", "Сценарий PostgreSQL"), "*.sql"},
    {ExportFormat::Json, QT_TRANSLATE_NOOP("CsvDialog", "JSON"), "*.json"},
};

QString AllFilesFilter() {
    return CsvDialogTexts::tr("Все файлы") + " (*)";
}

// The suffix a name typed without one gets under the type.
QString SuffixOf(ExportFormat format) {
    for (const FileType &t : kTypes)
        if (t.Format == format) {
            const QString patterns = QString::fromLatin1(t.Patterns);
            return patterns.mid(2, patterns.indexOf(' ') < 0 ? -1 : patterns.indexOf(' ') - 2);
        }
    return QStringLiteral("csv");
}

} // namespace

QString ProposedCsvName(std::string_view tablePath) {
    const std::string_view name = SplitPath(tablePath).Name;
    const std::size_t dot = name.rfind('.');
    // A name that is all extension (".dbf") keeps it.
    const std::string_view stem =
        dot == 0 || dot == std::string_view::npos ? name : name.substr(0, dot);
    return QString::fromStdString(ReadableFileName(stem)) + QStringLiteral(".csv");
}

QString TypeFilter(ExportFormat format) {
    for (const FileType &t : kTypes)
        if (t.Format == format)
            return QCoreApplication::translate("CsvDialog", t.Name) + " (" +
                   QString::fromLatin1(t.Patterns) + ")";
    return AllFilesFilter();
}

ExportFormat FormatOfFilter(const QString &filter) {
    for (const FileType &t : kTypes)
        if (filter == TypeFilter(t.Format)) return t.Format;
    return ExportFormat::Csv;
}

CsvSaving &Saving() {
    static CsvSaving saving{AskForCsvInDialog};
    return saving;
}

std::unique_ptr<QFileDialog> MakeCsvDialog(QWidget *parent, const std::string &folder,
                                           const QString &name) {
    auto dialog =
        std::make_unique<QFileDialog>(parent, CsvDialogTexts::tr("Сохранить показанные строки"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FileType &t : kTypes)
        filters << TypeFilter(t.Format);
    dialog->setNameFilters(filters << AllFilesFilter());
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setDirectory(ShownFolder(folder));
    dialog->selectFile(name);
    auto *bom = new QCheckBox(CsvDialogTexts::tr("UTF-8 с меткой BOM"), dialog.get());
    bom->setObjectName(kBomBoxName);
    auto *deleted = new QCheckBox(
        CsvDialogTexts::tr("Первый столбец DELETED с отметкой удалённых записей"), dialog.get());
    deleted->setObjectName(kDeletedBoxName);
    // A name typed bare gets the type's extension; the byte order mark is a CSV's alone.
    QFileDialog *shown = dialog.get();
    QObject::connect(shown, &QFileDialog::filterSelected, bom, [shown, bom](const QString &f) {
        const ExportFormat format = FormatOfFilter(f);
        shown->setDefaultSuffix(SuffixOf(format));
        bom->setEnabled(format == ExportFormat::Csv);
    });
    // Below the dialog's own rows, across all its columns.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout())) {
        grid->addWidget(bom, grid->rowCount(), 0, 1, grid->columnCount());
        grid->addWidget(deleted, grid->rowCount(), 0, 1, grid->columnCount());
    }
    return dialog;
}

QCheckBox *BomBox(const QFileDialog &dialog) {
    return dialog.findChild<QCheckBox *>(kBomBoxName);
}

QCheckBox *DeletedBox(const QFileDialog &dialog) {
    return dialog.findChild<QCheckBox *>(kDeletedBoxName);
}

std::optional<CsvTarget> AskForCsvInDialog(QWidget *parent, const std::string &folder,
                                           const QString &name) {
    const auto dialog = MakeCsvDialog(parent, folder, name);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    const QCheckBox *bom = BomBox(*dialog);
    const QCheckBox *deleted = DeletedBox(*dialog);
    const std::string path = QFile::encodeName(dialog->selectedFiles().constFirst()).toStdString();
    const ExportFormat format =
        FormatOfName(path).value_or(FormatOfFilter(dialog->selectedNameFilter()));
    return CsvTarget{path, format == ExportFormat::Csv && bom && bom->isChecked(),
                     deleted && deleted->isChecked(), format};
}
