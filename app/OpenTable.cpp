#include "OpenTable.h"

#include "AppShell.h"
#include "FileNameText.h"
#include "TForm1.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QSysInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct OpenTable {
    Q_DECLARE_TR_FUNCTIONS(OpenTable)
};

bool Exists(const std::string &path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool ExistsBesidesFolders(const std::string &path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The folder the dialog can show for `folder`: the folder itself when its
// name survives Qt's text, else the nearest one above it that does.
QString ShownFolder(std::string folder) {
    for (;;) {
        const QString dir = QFile::decodeName(QByteArray::fromStdString(folder));
        if (QFile::encodeName(dir).toStdString() == folder && QFileInfo(dir).isDir())
            return QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
        const std::string up = FolderOf(folder);
        if (up == folder) return QDir::currentPath();
        folder = up;
    }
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

TableOpening &Opening() {
    static TableOpening opening;
    return opening;
}

std::unique_ptr<QFileDialog> MakeTableDialog(QWidget *parent, const std::string &folder) {
    auto dialog = std::make_unique<TableDialog>(parent, OpenTable::tr("Открыть таблицу"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Qt's dialog matches the patterns in any letter case, so *.dbf also
    // shows the capital names tables from DOS programs mostly have.
    dialog->setNameFilters(
        {OpenTable::tr("Таблицы dBase") + " (*.dbf)", OpenTable::tr("Все файлы") + " (*)"});
    dialog->setDirectory(ShownFolder(folder));
    return dialog;
}

std::string AskForTableInDialog(QWidget *parent, const std::string &folder) {
    const auto dialog = MakeTableDialog(parent, folder);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    return PathBytes(dialog->selectedFiles().constFirst());
}

bool StartViewerProcess(const std::string &path) {
    // QProcess would hand the path over as text, and a name that is not UTF-8
    // would lose bytes on the way; so the process is started here, detached
    // as QProcess does it: a child that starts the viewer and ends at once.
    const std::string program =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    if (program.empty()) return false;
    std::string arg0 = program, arg1 = path;
    char *argv[] = {arg0.data(), arg1.data(), nullptr};
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // Only calls that are safe after fork from here on.
        ::close(report[0]);
        ::setsid();
        const pid_t viewer = ::fork();
        if (viewer == 0) {
            ::execv(argv[0], argv);
            const int err = errno;
            (void)!::write(report[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(viewer < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without a word when the viewer's exec went through.
    int err = 0;
    ssize_t got;
    while ((got = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string FolderOf(const std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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
            if (DIR *dir = ::opendir(bytes.empty() ? "." : bytes.c_str())) {
                while (const dirent *entry = ::readdir(dir)) {
                    if (QFile::decodeName(entry->d_name) == part && ++matches == 1)
                        found = entry->d_name;
                }
                ::closedir(dir);
            }
            // Two names that read alike cannot be told apart: neither is guessed.
            if (matches != 1) return plain;
        }
        bytes += found;
    }
    return bytes;
}

std::vector<std::string> LocalFilesOfUriList(const QByteArray &uriList) {
    std::vector<std::string> files;
    for (QByteArray line : uriList.split('\n')) {
        line = line.trimmed(); // also the \r of the list's CRLF
        if (line.isEmpty() || line.startsWith('#') || !line.toLower().startsWith("file:")) continue;
        QByteArray rest = line.mid(5);
        const qsizetype end = rest.indexOf('?') >= 0 ? rest.indexOf('?') : rest.indexOf('#');
        if (end >= 0) rest.truncate(end);
        if (rest.startsWith("//")) {
            const qsizetype slash = rest.indexOf('/', 2);
            if (slash < 0) continue;
            const QByteArray host = rest.mid(2, slash - 2).toLower();
            if (!host.isEmpty() && host != "localhost" &&
                host != QSysInfo::machineHostName().toUtf8().toLower())
                continue; // another machine's file
            rest = rest.mid(slash);
        }
        if (!rest.startsWith('/')) continue;
        files.push_back(QByteArray::fromPercentEncoding(rest).toStdString());
    }
    return files;
}

void TForm1::N5Click(QObject *) {
    const std::string chosen = Opening().Ask(this, FolderOf(TablePath()));
    if (!chosen.empty()) OpenInNewViewer(chosen);
}

void TForm1::OpenInNewViewer(const std::string &path) {
    if (!Opening().Start(path))
        throw UserError(
            OpenTable::tr(
                "Не удалось открыть таблицу %1 в новом окне: программа просмотра не запустилась.")
                .arg(QString::fromStdString(ReadableFileName(path)))
                .toStdString());
}

bool TForm1::TakeDrop(QEvent *e) {
    auto *drag = static_cast<QDropEvent *>(e);
    const QMimeData *data = drag->mimeData();
    if (!data || !data->hasFormat("text/uri-list")) return false;
    const std::vector<std::string> files = LocalFilesOfUriList(data->data("text/uri-list"));
    if (files.empty()) return false;
    // Opening only reads the table: a move must never be what the source sees.
    if (drag->possibleActions() & Qt::CopyAction) drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (e->type() == QEvent::Drop) {
        for (const std::string &file : files)
            SafeCall(this, [&] { OpenInNewViewer(file); });
    }
    return true;
}

void TForm1::dragEnterEvent(QDragEnterEvent *e) {
    if (!TakeDrop(e)) QWidget::dragEnterEvent(e);
}

void TForm1::dragMoveEvent(QDragMoveEvent *e) {
    if (!TakeDrop(e)) QWidget::dragMoveEvent(e);
}

void TForm1::dropEvent(QDropEvent *e) {
    if (!TakeDrop(e)) QWidget::dropEvent(e);
}
