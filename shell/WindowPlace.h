// The window's size and place, kept between starts in the user's
// configuration folder (dbfview/dbfview.conf there), never beside a table.
#pragma once

#include <QList>
#include <QRect>

class QWidget;

// Whether a window with its frame at `frame` can still be seen and dragged:
// at least 50 by 50 pixels of its top, where the title is, lie within one of
// the screens' available areas (smaller windows: all of their top).
bool PlaceOnScreen(const QRect &frame, const QList<QRect> &screens);

// Gives the window the size and place it had when last closed; a place that
// lies off every screen now is left to the system, the size still kept.
// Without anything saved the window stays as it is.
void RestoreWindowPlace(QWidget &window);
void SaveWindowPlace(const QWidget &window);
// Restores the window's place now and saves it whenever the window closes.
void KeepWindowPlace(QWidget &window);
