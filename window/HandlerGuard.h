// The guard that keeps an exception of one of the window's handlers from
// ending the program: the handler ends, and an error box says why.
#pragma once

#include <utility>

class QWidget;

// Inside a catch block: the box for the exception being handled, at once or
// (later) once the event loop is back.
void ShowCaughtError(QWidget *owner, bool later);

// Runs one event handler; an exception ends that handler only, and its box
// is shown at once.
template <class F> void SafeCall(QWidget *owner, F &&handler) {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ShowCaughtError(owner, false);
    }
}

// For handlers that run inside a paint: the box waits for the event loop.
template <class F> void SafeCallLater(QWidget *owner, F &&handler) {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ShowCaughtError(owner, true);
    }
}
