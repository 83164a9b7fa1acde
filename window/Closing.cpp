// Closing the window from the keyboard: Esc in the grid, and the exit item (F10).
#include "window/TForm1.h"

void TForm1::GridKeyPress(QObject *, char16_t &Key) {
    if (Key == 27) close();
}

void TForm1::N4Click(QObject *) {
    close();
}
