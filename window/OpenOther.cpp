#include "window/OpenOther.h"

#include "text/FileNameText.h"
#include "text/PathParts.h"
#include "window/HandlerGuard.h"
#include "window/MessageBoxes.h"
#include "window/TForm1.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSysInfo>

namespace {
struct OpenOther {
    Q_DECLARE_TR_FUNCTIONS(OpenOther)
};
} // namespace

TableOpening &Opening() {
    static TableOpening opening;
    return opening;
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
    if (!Opening().Ask) return;
    const std::string chosen = Opening().Ask(this, FolderOf(TablePath()));
    if (!chosen.empty()) OpenInNewViewer(chosen);
}

void TForm1::OpenInNewViewer(const std::string &path) {
    if (!Opening().Start || !Opening().Start(path))
        throw UserError(
            OpenOther::tr(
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
