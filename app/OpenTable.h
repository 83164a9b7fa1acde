// Opening further tables: from the file dialog (Ctrl+O, the menu, --choose)
// or dropped from a file manager. Each opens in a viewer process of its own,
// so the window that asked keeps its table as it was.
#pragma once

#include <QByteArray>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

// The file dialog for tables, starting in `folder` (bytes): dBase tables in
// any letter case first, all files second; Qt's own dialog on every desktop,
// so that it behaves alike everywhere.
std::unique_ptr<QFileDialog> MakeTableDialog(QWidget *parent, const std::string &folder);
// Shows that dialog; the chosen path as bytes, empty when cancelled.
std::string AskForTableInDialog(QWidget *parent, const std::string &folder);
// Starts a viewer of `path` (bytes) detached from this process; false when
// no process could be started.
bool StartViewerProcess(const std::string &path);

// The two steps above as the window calls them; tests put their own in.
struct TableOpening {
    std::function<std::string(QWidget *parent, const std::string &folder)> Ask =
        AskForTableInDialog;
    std::function<bool(const std::string &path)> Start = StartViewerProcess;
};
TableOpening &Opening();

// The folder a table lies in, as bytes ("." for a bare name).
std::string FolderOf(const std::string &path);
// The bytes of a path the dialog gives as text. A name that is not UTF-8
// comes back from Qt with its odd bytes replaced; each such part is looked
// up among its folder's entries, and the one entry that reads the same
// gives its bytes.
std::string PathBytes(const QString &path);
// The local files of a text/uri-list (RFC 2483) as bytes, percent escapes
// undone; comments, other schemes and other hosts are left out.
std::vector<std::string> LocalFilesOfUriList(const QByteArray &uriList);
