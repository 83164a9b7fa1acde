#include "AppShell.h"
#include "Lib1.h"
#include "TForm1.h"

#include <QApplication>
#include <QLineEdit>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv); // also takes the user's locale, for the number separators
    LoadSeparatorsFromLocale();
    SetApplicationTitle(QString());
    TForm1 Form1;
    SafeCall(&Form1, [&] { Form1.FormCreate(&Form1); });
    if (Form1.Terminated()) return 0;
    Form1.show();
    Form1.Edit1->setFocus();
    return app.exec();
}
