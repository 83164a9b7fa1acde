// Character keys in the search box: Enter searches (or, while only found rows
// show, renews them with the new text); Esc closes the window.
#include "window/TForm1.h"

#include <QLineEdit>

void TForm1::Edit1KeyPress(QObject *, char16_t &Key) {
    if (Key == 13 && FTable.View().FilterOn)
        RenewFilter();
    else if (Key == 13)
        SpeedButton1Click(Edit1);
    else if (Key == 27)
        close();
}
