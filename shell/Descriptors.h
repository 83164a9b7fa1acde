// Enough file descriptors to start: the display, the event loop of each of
// Qt's threads and the table all need one, and GLib ends the process with a
// signal when a thread cannot have its own.
#pragma once

#include <QString>

// The descriptors this process can still open under its soft limit. At most
// `enough` are counted: past that the count does not matter.
int FreeDescriptors(int enough);
// When fewer than `wanted` are free, raises the soft limit to the hard one,
// the remedy that needs no privilege. The descriptors free after it.
int MakeRoomForDescriptors(int wanted);

// What the program needs free at start to show a table, and to show a box
// that says it cannot.
constexpr int kDescriptorsWanted = 24;
constexpr int kDescriptorsForBox = 8;
// The status of a start with too few of them (an operating system error).
constexpr int kTooFewDescriptorsStatus = 71;
QString TooFewDescriptorsText(int free);
