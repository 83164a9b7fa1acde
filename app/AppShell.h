// What the window needs from the running program: its command line, the
// application title, and one wrapper that keeps exceptions out of Qt's event loop.
#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <utility>

class QWidget;

// The argument at index i (0 is the program), with enclosing double quotes
// removed; empty when there is none.
QString ParamStr(int i);
// Replaces the command line ParamStr reads (tests use it).
void SetParams(const QStringList &params);

QString ApplicationTitle();
void SetApplicationTitle(const QString &title);

// Shows an escaped exception's message in an error box captioned with the
// application title; the event loop then carries on.
void ShowException(QWidget *owner, const char *message);

// Runs one event handler; an exception ends that handler only.
template <class F> void SafeCall(QWidget *owner, F &&handler) {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception &e) {
        ShowException(owner, e.what());
    } catch (...) {
        ShowException(owner, "Unknown error");
    }
}
