// The pictures the window draws for itself.
#pragma once

#include <QIcon>

// A pair of black binoculars on a transparent ground, for the search button.
QIcon BinocularsPicture();
// A white sheet with three blue lines: the program's icon.
QIcon ProgramIcon();
