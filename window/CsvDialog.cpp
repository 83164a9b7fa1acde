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

} // namespace

QString ProposedCsvName(std::string_view tablePath) {
    const std::string_view name = SplitPath(tablePath).Name;
    const std::size_t dot = name.rfind('.');
    // A name that is all extension (".dbf") keeps it.
    const std::string_view stem =
        dot == 0 || dot == std::string_view::npos ? name : name.substr(0, dot);
    return QString::fromStdString(ReadableFileName(stem)) + QStringLiteral(".csv");
}

CsvSaving &Saving() {
    static CsvSaving saving{AskForCsvInDialog};
    return saving;
}

std::unique_ptr<QFileDialog> MakeCsvDialog(QWidget *parent, const std::string &folder,
                                           const QString &name) {
    auto dialog = std::make_unique<QFileDialog>(parent, CsvDialogTexts::tr("Сохранить как CSV"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(
        {CsvDialogTexts::tr("Файлы CSV") + " (*.csv)", CsvDialogTexts::tr("Все файлы") + " (*)"});
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setDirectory(ShownFolder(folder));
    dialog->selectFile(name);
    auto *bom = new QCheckBox(CsvDialogTexts::tr("UTF-8 с меткой BOM"), dialog.get());
    bom->setObjectName(kBomBoxName);
    auto *deleted = new QCheckBox(
        CsvDialogTexts::tr("Первый столбец DELETED: «*» у удалённых записей"), dialog.get());
    deleted->setObjectName(kDeletedBoxName);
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
    return CsvTarget{QFile::encodeName(dialog->selectedFiles().constFirst()).toStdString(),
                     bom && bom->isChecked(), deleted && deleted->isChecked()};
}
