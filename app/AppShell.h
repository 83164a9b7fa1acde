// What the window needs from the running program: its command line, the
// application title, and one wrapper that keeps exceptions out of Qt's event loop.
#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class QWidget;

// The argument at index i (0 is the program), with enclosing double quotes
// removed; empty when there is none. File names are bytes, not always UTF-8,
// so the bytes are what the program keeps.
std::string ParamBytes(int i);
// The same as text (bytes that are not UTF-8 do not survive this).
QString ParamStr(int i);
// Replaces the command line ParamBytes reads: main hands over argv, tests
// their own arguments.
void SetParamBytes(std::vector<std::string> params);
void SetParams(const QStringList &params);

QString ApplicationTitle();
void SetApplicationTitle(const QString &title);

// An error whose text is written for the user, in plain words; other
// exceptions are shown in words of the program's own choosing.
struct UserError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The words shown for an escaped exception (nullptr: of no known type).
QString PlainErrorText(const std::exception *e);

// A message box captioned with the application title; Ctrl+C in it copies
// its text, so a message can be passed on as it stands.
void ShowMessageBox(QWidget *owner, bool error, const QString &text);

// An error box captioned with the application title. While one is open no
// other is stacked on it; when even the box cannot be made, nothing is shown.
void ShowError(QWidget *owner, const QString &text);
// The same once the event loop is back, for errors met while painting.
void ShowErrorLater(QWidget *owner, const QString &text);

// Runs one event handler; an exception ends that handler only, and its box
// is shown at once.
template <class F> void SafeCall(QWidget *owner, F &&handler) {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception &e) {
        ShowError(owner, PlainErrorText(&e));
    } catch (...) {
        ShowError(owner, PlainErrorText(nullptr));
    }
}

// For handlers that run inside a paint: the box waits for the event loop.
template <class F> void SafeCallLater(QWidget *owner, F &&handler) {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception &e) {
        ShowErrorLater(owner, PlainErrorText(&e));
    } catch (...) {
        ShowErrorLater(owner, PlainErrorText(nullptr));
    }
}
