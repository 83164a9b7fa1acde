// What the desktop shell adds to the viewer's window, as main sets it up.
#pragma once

class TForm1;

// The program's icon, and the application title following the window's
// caption. Before the load, so that the title follows the table's name.
void DressWindow(TForm1 &form);
// Ctrl+O and dropped files: the file dialog and a viewer process of its own.
void UseDesktopOpening();
