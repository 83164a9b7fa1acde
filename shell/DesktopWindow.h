// What the desktop shell adds to the viewer's window, as main sets it up.
#pragma once

class QWidget;
class TForm1;

// The program's icon, the application title following the window's caption,
// and the window's boxes and dialogs centred over it. Before the load, so
// that the title follows the table's name.
void DressWindow(TForm1 &form);
// Ctrl+O and dropped files: the file dialog and a viewer process of its own,
// whose window opens beside `opener`.
void UseDesktopOpening(const QWidget &opener);
