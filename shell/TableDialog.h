// The file dialog for tables (Ctrl+O, the menu, --choose), and the bytes of
// the path chosen in it.
#pragma once

#include <QString>

#include <memory>
#include <string>

class QFileDialog;
class QWidget;

// The dialog, starting in `folder` (bytes): dBase tables in any letter case
// first, all files second; Qt's own dialog on every desktop, so that it
// behaves alike everywhere.
std::unique_ptr<QFileDialog> MakeTableDialog(QWidget *parent, const std::string &folder);
// Shows that dialog; the chosen path as bytes, empty when cancelled.
std::string AskForTableInDialog(QWidget *parent, const std::string &folder);
// The bytes of a path the dialog gives as text. A name that is not UTF-8
// comes back from Qt with its odd bytes replaced; each such part is looked
// up among its folder's entries, and the one entry that reads the same
// gives its bytes.
std::string PathBytes(const QString &path);
