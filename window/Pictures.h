// The pictures the window draws for its controls.
#pragma once

#include <QIcon>

// A pair of black binoculars on a transparent ground, for the search button.
QIcon BinocularsPicture();
