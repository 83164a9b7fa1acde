#include "cells/MemoryBudget.h"
#include "shell/ApplicationTitle.h"
#include "shell/CommandLine.h"
#include "shell/Descriptors.h"
#include "shell/DesktopWindow.h"
#include "shell/ExportCommand.h"
#include "shell/OrderOption.h"
#include "shell/Params.h"
#include "shell/TableDialog.h"
#include "shell/Translations.h"
#include "shell/ViewerProcess.h"
#include "shell/WindowPlace.h"
#include "window/HandlerGuard.h"
#include "window/MessageBoxes.h"
#include "window/TForm1.h"

#include <QApplication>
#include <QLineEdit>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <optional>
#include <unistd.h>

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

// Qt paints large areas on its global thread pool, a thread a core, each with
// a stack of the system's size: on a machine of many cores under a limit of
// address space a thread fails to start and the paint waits for it for ever.
// A few threads with small stacks paint as well. Once started they stay, so
// the descriptor each one's event loop takes is taken while the start made
// sure there are enough, and never again later.
void BoundPaintThreads(int threads) {
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setStackSize(512 * 1024);
    pool->setMaxThreadCount(std::min(pool->maxThreadCount(), threads));
    pool->setExpiryTimeout(-1);
}

void Print(const QString &text, std::FILE *to) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
    std::fflush(to);
}

// Answers what --help or --version asks for, or a wrong first argument: the
// status to end with, none for a start that goes on.
std::optional<int> AnswerWithoutWindow(StartMode mode) {
    switch (mode) {
    case StartMode::Help:
        Print(UsageText(), stdout);
        return 0;
    case StartMode::Version:
        Print(VersionText(), stdout);
        return 0;
    case StartMode::Wrong:
        Print(WrongArgumentText(ParamBytes(1)), stderr);
        return kWrongArgumentStatus;
    default:
        return std::nullopt;
    }
}

// A --order whose tag the table does not have, or that lacks its tag or
// table, is a usage error; the status to end with, none when all is well.
std::optional<int> AnswerOrderOption(const OrderOption &order) {
    const QString wrong = OrderOptionProblem(order, ParamBytes(1));
    if (wrong.isEmpty()) return std::nullopt;
    Print(wrong, stderr);
    return kWrongArgumentStatus;
}

// After "--" the next argument is the table and nothing after it is read.
void TakeTableAfterEndOfOptions() {
    SetParamBytes({ParamBytes(0), ParamBytes(2)});
}

// Qt ends the program with an abort, after a few lines about its plugins,
// when it finds no display to connect to. While the application is made,
// that end is one plain line instead, and Qt's other words are held back
// until the application stands.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
QByteArray NoDisplayLine;
std::vector<HeldMessage> Held;

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        std::fwrite(NoDisplayLine.constData(), 1, static_cast<std::size_t>(NoDisplayLine.size()),
                    stderr);
        std::fflush(stderr);
        ::_exit(1); // inside Qt's constructor: nothing may be cleaned up
    }
    Held.push_back({type, context.file, context.function, context.category, context.line, text});
}

std::unique_ptr<ViewerApplication> ConnectToDisplay(int &argc, char **argv) {
    const QtMessageHandler qts = qInstallMessageHandler(HoldWhileConnecting);
    auto app = std::make_unique<ViewerApplication>(argc, argv);
    qInstallMessageHandler(qts);
    for (const HeldMessage &m : std::exchange(Held, {})) {
        auto at = [](const QByteArray &s) { return s.isNull() ? nullptr : s.constData(); };
        const QMessageLogContext context(at(m.file), m.line, at(m.function), at(m.category));
        qt_message_output(m.type, context, m.text);
    }
    return app;
}

} // namespace

int main(int argc, char *argv[]) {
    // One malloc arena for every thread: each further arena reserves 64 MB of
    // address space, which under an address-space limit is memory the table
    // cannot have, while Qt's few threads allocate little.
    mallopt(M_ARENA_MAX, 1);
    // Before Qt takes any: too few free and a thread of Qt's dies by a signal.
    const int freeDescriptors = MakeRoomForDescriptors(kDescriptorsWanted);
    std::vector<std::string> args(argv, argv + argc);
    // An export needs no display and opens none; its own --order is one of its options.
    if (ExportAsked(args)) {
        SetParamBytes(args);
        return RunExportCommand(argc, argv);
    }
    OrderOption order = TakeOrderOption(args);
    SetParamBytes(std::move(args));
    const StartMode first = StartModeOf(ParamBytes(1));
    // Qt is shown none of what follows "--".
    int qtArgc = argc;
    if (first == StartMode::EndOptions) {
        TakeTableAfterEndOfOptions();
        qtArgc = 1;
    }
    // Without a table the program ends at once, and needs no display for that.
    if ((first == StartMode::Table || first == StartMode::EndOptions) && ParamBytes(1).empty())
        return 0;
    // Not even the event loop of a start that only answers could be made.
    if (freeDescriptors < 2) {
        Print(TooFewDescriptorsText(freeDescriptors), stderr);
        return kTooFewDescriptorsStatus;
    }
    const std::optional<QRect> opener = TakeOpenerPlace();
    QString tooFew;
    {
        // --help, --version and a wrong argument answer before any display is
        // asked for, so that they work where there is none; so does the word on
        // a missing display.
        QCoreApplication core(qtArgc, argv); // translations need an application
        InstallTranslations(UserLanguages());
        if (const auto status = AnswerOrderOption(order)) return *status;
        if (const auto status = AnswerWithoutWindow(first)) return *status;
        NoDisplayLine = NoDisplayText().toLocal8Bit();
        if (freeDescriptors < kDescriptorsWanted) {
            tooFew = TooFewDescriptorsText(freeDescriptors);
            Print(tooFew, stderr);
        }
    }
    // Said on standard error, and in a box too while a window can be shown.
    if (!tooFew.isEmpty() && freeDescriptors < kDescriptorsForBox) return kTooFewDescriptorsStatus;
    const std::unique_ptr<ViewerApplication> app = ConnectToDisplay(qtArgc, argv);
    BoundPaintThreads(tooFew.isEmpty() ? 4 : 1);
    if (!tooFew.isEmpty()) {
        InstallTranslations(UserLanguages());
        ShowMessageBox(nullptr, true, tooFew.trimmed());
        return kTooFewDescriptorsStatus;
    }
    InstallTranslations(UserLanguages());
    StartMode mode = first;
    if (first != StartMode::EndOptions) {
        // The arguments as bytes, after Qt took its own options out of them;
        // what stands behind them is read as the first argument is.
        std::vector<std::string> left(argv, argv + qtArgc);
        // --order after Qt's own options is found only now.
        const OrderOption late = TakeOrderOption(left);
        SetParamBytes(std::move(left));
        if (late.Given && !order.Given) {
            order = late;
            if (const auto status = AnswerOrderOption(order)) return *status;
        }
        mode = StartModeOf(ParamBytes(1));
        if (const auto status = AnswerWithoutWindow(mode)) return *status;
        if (mode == StartMode::EndOptions) TakeTableAfterEndOfOptions();
    }
    if (mode == StartMode::Choose) {
        // The launcher's start: the table is asked for first, and a cancel ends here.
        const std::string chosen = AskForTableInDialog(nullptr, ".");
        if (chosen.empty()) return 0;
        SetParamBytes({ParamBytes(0), chosen});
    }
    MemorySetting(); // read at start, like the command line
    SetApplicationTitle(QString());
    TForm1 Form1;
    Form1.TakeSeparators(QLocale::system()); // as Qt knows the user's locale, installed or not
    UseDesktopOpening(Form1);
    DressWindow(Form1);
    Form1.SetStartTable(ParamBytes(1));
    if (order.Tag) Form1.SetStartOrder(*order.Tag);
    SafeCall(&Form1, [&] { Form1.FormCreate(&Form1); });
    if (Form1.Terminated()) return 0;
    KeepWindowPlace(Form1); // only a window that is shown has a place worth keeping
    if (opener) PlaceBesideOpener(Form1, *opener);
    Form1.show();
    Form1.Edit1->setFocus();
    // What the load has to tell comes once the window is there to be seen.
    QTimer::singleShot(0, &Form1, [&] { Form1.ShowMessages(); });
    return app->exec();
}
