#include "AppShell.h"
#include "Lib1.h"
#include "MemoryBudget.h"
#include "TForm1.h"
#include "WindowPlace.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <malloc.h>

namespace {

// Every event goes through here: an exception that a handler let through,
// a failed allocation in painting or in Qt itself above all, ends that event
// only, with a message, instead of the program.
class ViewerApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            ShowErrorLater(activeWindow(), PlainErrorText(&e));
        } catch (...) {
            ShowErrorLater(activeWindow(), PlainErrorText(nullptr));
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[]) {
    // One malloc arena for every thread: each further arena reserves 64 MB of
    // address space, which under an address-space limit is memory the table
    // cannot have, while Qt's few threads allocate little.
    mallopt(M_ARENA_MAX, 1);
    ViewerApplication app(argc, argv); // also takes the user's locale, for the number separators
    // The arguments as bytes, after Qt took its own options out of them.
    SetParamBytes(std::vector<std::string>(argv, argv + argc));
    MemorySetting(); // read at start, like the command line
    LoadSeparatorsFromLocale();
    SetApplicationTitle(QString());
    TForm1 Form1;
    SafeCall(&Form1, [&] { Form1.FormCreate(&Form1); });
    if (Form1.Terminated()) return 0;
    KeepWindowPlace(Form1); // only a window that is shown has a place worth keeping
    Form1.show();
    Form1.Edit1->setFocus();
    // What the load has to tell comes once the window is there to be seen.
    QTimer::singleShot(0, &Form1, [&] { Form1.ShowMessages(); });
    return app.exec();
}
