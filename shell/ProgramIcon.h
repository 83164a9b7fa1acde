// The program's icon, drawn by the program itself.
#pragma once

#include <QIcon>

// A white sheet with three blue lines.
QIcon ProgramIcon();
