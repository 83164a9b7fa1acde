// Opening further tables from the window: Ctrl+O and the menu ask for one,
// files dropped from a file manager name them. Each opens in a viewer process
// of its own, so the window that asked keeps its table as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

// How a table is asked for and how a viewer of it is started: the desktop
// shell puts in its file dialog and process start, tests their own. Without
// them Ctrl+O asks nothing and a viewer cannot be started.
struct TableOpening {
    // The chosen path as bytes, empty when cancelled; `folder` is where to start.
    std::function<std::string(QWidget *parent, const std::string &folder)> Ask;
    // False when no viewer could be started.
    std::function<bool(const std::string &path)> Start;
};
TableOpening &Opening();

// The local files of a text/uri-list (RFC 2483) as bytes, percent escapes
// undone; comments, other schemes and other hosts are left out.
std::vector<std::string> LocalFilesOfUriList(const QByteArray &uriList);

// The folder a file dialog can start in for `folder` (bytes): the folder
// itself when its name survives Qt's text, else the nearest one above it
// that does.
QString ShownFolder(std::string folder);
