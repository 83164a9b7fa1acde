#include "cells/MemoryBudget.h"
#include "shell/ApplicationTitle.h"
#include "shell/CommandLine.h"
#include "shell/DesktopWindow.h"
#include "shell/TableDialog.h"
#include "shell/Translations.h"
#include "shell/WindowPlace.h"
#include "window/MessageBoxes.h"
#include "window/NumberSeparators.h"
#include "window/Params.h"
#include "window/TForm1.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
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
        } catch (...) {
            ShowCaughtError(activeWindow(), true);
        }
        return false;
    }
};

// Prints what --help or --version asks for; false for any other start.
bool PrintStartText(StartMode mode) {
    if (mode != StartMode::Help && mode != StartMode::Version) return false;
    const QByteArray text = (mode == StartMode::Help ? UsageText() : VersionText()).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    // One malloc arena for every thread: each further arena reserves 64 MB of
    // address space, which under an address-space limit is memory the table
    // cannot have, while Qt's few threads allocate little.
    mallopt(M_ARENA_MAX, 1);
    // --help and --version answer before any display is asked for, so that
    // they work where there is none.
    SetParamBytes(std::vector<std::string>(argv, argv + argc));
    if (const StartMode mode = StartModeOf(ParamBytes(1));
        mode == StartMode::Help || mode == StartMode::Version) {
        QCoreApplication core(argc, argv); // translations need an application
        InstallTranslations(UserLanguages());
        PrintStartText(mode);
        return 0;
    }
    ViewerApplication app(argc, argv);
    // The arguments as bytes, after Qt took its own options out of them.
    SetParamBytes(std::vector<std::string>(argv, argv + argc));
    InstallTranslations(UserLanguages());
    const StartMode mode = StartModeOf(ParamBytes(1));
    if (PrintStartText(mode)) return 0; // behind an option of Qt's own
    if (mode == StartMode::Choose) {
        // The launcher's start: the table is asked for first, and a cancel ends here.
        const std::string chosen = AskForTableInDialog(nullptr, ".");
        if (chosen.empty()) return 0;
        SetParamBytes({ParamBytes(0), chosen});
    }
    MemorySetting();                   // read at start, like the command line
    TakeSeparators(QLocale::system()); // as Qt knows the user's locale, installed or not
    SetApplicationTitle(QString());
    UseDesktopOpening();
    TForm1 Form1;
    DressWindow(Form1);
    SafeCall(&Form1, [&] { Form1.FormCreate(&Form1); });
    if (Form1.Terminated()) return 0;
    KeepWindowPlace(Form1); // only a window that is shown has a place worth keeping
    Form1.show();
    Form1.Edit1->setFocus();
    // What the load has to tell comes once the window is there to be seen.
    QTimer::singleShot(0, &Form1, [&] { Form1.ShowMessages(); });
    return app.exec();
}
