// The application's title: the platform shows it in the task bar, and the
// window's boxes and dialogs take it as their caption (ApplicationTitle in
// window/MessageBoxes.h reads it). It is the table's name, as the window's
// caption shows it.
#pragma once

#include <QString>

void SetApplicationTitle(const QString &title);
