#include "shell/TableDialog.h"

#include "table/FolderList.h"
#include "text/PathParts.h"
#include "window/OpenOther.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

struct TableDialogTexts {
    Q_DECLARE_TR_FUNCTIONS(TableDialog)
};

bool Exists(const std::string &path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool ExistsBesidesFolders(const std::string &path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Qt's dialog shows a name that is not UTF-8 with its odd bytes replaced and
// then finds no such file; such a name is taken when its bytes are found.
class TableDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;
    void accept() override {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo::exists(files.constFirst()) &&
            ExistsBesidesFolders(PathBytes(files.constFirst()))) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

std::unique_ptr<QFileDialog> MakeTableDialog(QWidget *parent, const std::string &folder) {
    auto dialog = std::make_unique<TableDialog>(parent, TableDialogTexts::tr("Открыть таблицу"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Qt's dialog matches the patterns in any letter case, so *.dbf also
    // shows the capital names tables from DOS programs mostly have.
    dialog->setNameFilters({TableDialogTexts::tr("Таблицы dBase") + " (*.dbf)",
                            TableDialogTexts::tr("Все файлы") + " (*)"});
    dialog->setDirectory(ShownFolder(folder));
    return dialog;
}

std::string AskForTableInDialog(QWidget *parent, const std::string &folder) {
    const auto dialog = MakeTableDialog(parent, folder);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    return PathBytes(dialog->selectedFiles().constFirst());
}

std::string PathBytes(const QString &path) {
    const std::string plain = QFile::encodeName(path).toStdString();
    if (!path.contains(QChar::ReplacementCharacter) || Exists(plain)) return plain;
    std::string bytes;
    const QStringList parts = path.split('/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) bytes += '/';
        const QString &part = parts[i];
        std::string found = QFile::encodeName(part).toStdString();
        if (part.contains(QChar::ReplacementCharacter)) {
            int matches = 0;
            std::vector<std::string> names;
            ListFolder(bytes.empty() ? "." : bytes.c_str(), names);
            for (const std::string &name : names) {
                if (QFile::decodeName(QByteArray::fromStdString(name)) == part && ++matches == 1)
                    found = name;
            }
            // Two names that read alike cannot be told apart: neither is guessed.
            if (matches != 1) return plain;
        }
        bytes += found;
    }
    return bytes;
}
