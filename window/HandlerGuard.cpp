#include "window/HandlerGuard.h"

#include "window/MessageBoxes.h"

#include <QString>

#include <exception>

void ShowCaughtError(QWidget *owner, bool later) {
    QString text;
    try {
        throw;
    } catch (const std::exception &e) {
        text = PlainErrorText(&e);
    } catch (...) {
        text = PlainErrorText(nullptr);
    }
    if (later)
        ShowErrorLater(owner, text);
    else
        ShowError(owner, text);
}
