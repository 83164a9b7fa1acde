// The boxes the window shows: messages, errors, and where dialogs go.
#pragma once

#include <QRect>
#include <QString>

#include <exception>
#include <stdexcept>

class QWidget;

// An error whose text is written for the user, in plain words; other
// exceptions are shown in words of the program's own choosing.
struct UserError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The words shown for an escaped exception (nullptr: of no known type).
QString PlainErrorText(const std::exception *e);

// The application's title, the caption of every box and dialog of the window:
// the desktop shell sets it to the table's name (SetApplicationTitle).
QString ApplicationTitle();

// A message box under that caption; Ctrl+C in it copies its text, so a
// message can be passed on as it stands. Without an owner the box belongs to
// the active window, or else to the program's window.
void ShowMessageBox(QWidget *owner, bool error, const QString &text);

// Loads the icons of the warning and error boxes now, while memory is plenty:
// a box saying that memory ran out must not have to find its icon then
// (Qt's icon loader does not survive a failed allocation).
void PrepareMessageBoxIcons();

// From now on every dialog of a window (message boxes, the program's own and
// Qt's dialogs) shows centred over that window, kept on its screen, also
// while the window itself has not been mapped yet. Once per application.
void CentreDialogsOverTheirWindows();
// Where a dialog's frame of `size` goes: centred over `over`, moved within
// `screen` (an empty one: anywhere) as far as it fits.
QRect CentredFrame(const QRect &over, const QSize &size, const QRect &screen);

// An error box. While one is open no other is stacked on it; when even the
// box cannot be made, nothing is shown.
void ShowError(QWidget *owner, const QString &text);
// The same once the event loop is back, for errors met while painting.
void ShowErrorLater(QWidget *owner, const QString &text);
