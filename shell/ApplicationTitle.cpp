#include "shell/ApplicationTitle.h"

#include <QGuiApplication>

// Qt adds the display name to window titles only when they do not already
// end with it, and the window's always do.
void SetApplicationTitle(const QString &title) {
    QGuiApplication::setApplicationDisplayName(title);
}
