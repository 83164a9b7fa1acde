// The window's size and place, kept between starts in the user's
// configuration folder (dbfview/dbfview.conf there), never beside a table;
// and the place of a window opened from another one.
#pragma once

#include <QList>
#include <QRect>

class QWidget;

// Whether a window with its frame at `frame` can still be seen and dragged:
// at least 50 by 50 pixels of its top, where the title is, lie within one of
// the screens' available areas (smaller windows: all of their top).
bool PlaceOnScreen(const QRect &frame, const QList<QRect> &screens);

// The frame as it can be shown on the screens (their available areas): no
// larger than the area of the screen it lies on most (the nearest when on
// none), and moved onto that area when it was cut or its title could not be
// reached. A frame the screens hold as it is stays as it is.
QRect FitOnScreens(const QRect &frame, const QList<QRect> &screens);

// Where a window opened from the one at `opener` goes: 30 pixels right and
// down of it, on the opener's screen. Where it would run past the screen's
// edge it is made smaller, so that the opener still shows beside it; only
// when that would take more than half of it, it moves back instead.
QRect PlaceBeside(const QRect &opener, const QList<QRect> &screens);

// Gives the window the size and place it had when last closed, fitted on the
// screens as they are now. Without anything saved the window stays as it is.
void RestoreWindowPlace(QWidget &window);
void SaveWindowPlace(const QWidget &window);
// Restores the window's place now and saves it whenever the window closes.
void KeepWindowPlace(QWidget &window);
// Moves the window beside its opener's place (its frame's corner and its
// size, as pos() and size() give them) instead.
void PlaceBesideOpener(QWidget &window, const QRect &opener);
