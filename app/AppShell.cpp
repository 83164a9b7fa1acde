/*
 * Holds the command line as bytes and turns exceptions into message boxes. The argument functions
 * share one list, filled from Qt on first use unless the caller sets it. An error's text comes
 * from PlainErrorText and goes to ShowError at once, or through ShowErrorLater and a zero timer;
 * both consult BoxOpen, so a second error box is dropped, not queued.
 */
#include "AppShell.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QShortcut>
#include <QTimer>

#include <new>

namespace {
std::vector<std::string> &Params() {
    // Runs once, on the first call from anywhere, SetParamBytes included; a later assignment
    // replaces the result and Qt is not asked again.
    static std::vector<std::string> params = [] {
        std::vector<std::string> p;
        // main sets the bytes before there is an application to ask.
        if (QCoreApplication::instance())
            for (const QString &a : QCoreApplication::arguments())
                p.push_back(a.toStdString());
        return p;
    }();
    return params;
}
} // namespace

std::string ParamBytes(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= Params().size()) return {};
    std::string s = Params()[static_cast<std::size_t>(i)];
    // Takes off one pair only: ""a"" becomes "a", and a lone quote stays because two characters
    // are required.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

QString ParamStr(int i) {
    return QString::fromStdString(ParamBytes(i));
}

void SetParamBytes(std::vector<std::string> params) {
    Params() = std::move(params);
}

void SetParams(const QStringList &params) {
    std::vector<std::string> p;
    for (const QString &a : params)
        p.push_back(a.toStdString());
    SetParamBytes(std::move(p));
}

// The platform shows the display name in the task bar; Qt adds it to window
// titles only when they do not already end with it, and ours always do.
QString ApplicationTitle() {
    return QGuiApplication::applicationDisplayName();
}
void SetApplicationTitle(const QString &title) {
    QGuiApplication::setApplicationDisplayName(title);
}

QString PlainErrorText(const std::exception *e) {
    // A null e makes both casts null and so ends at the general text below.
    if (const auto *own = dynamic_cast<const UserError *>(e)) return QString::fromUtf8(own->what());
    if (dynamic_cast<const std::bad_alloc *>(e))
        return QCoreApplication::translate(
            "AppShell",
            "Не хватило памяти, и действие не выполнено. "
            "Программа продолжает работать; закройте другие программы и попробуйте снова.");
    return QCoreApplication::translate("AppShell",
                                       "Действие не выполнено из-за внутренней ошибки программы. "
                                       "Программа продолжает работать.");
}

namespace {
bool BoxOpen = false;
}

void ShowMessageBox(QWidget *owner, bool error, const QString &text) {
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Warning, ApplicationTitle(), text,
                    QMessageBox::Ok, owner);
    auto *copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box,
                     [text] { QGuiApplication::clipboard()->setText(text); });
    // exec runs an event loop of its own, so other handlers can fail while the box is up; BoxOpen
    // exists for that.
    box.exec();
}

void ShowError(QWidget *owner, const QString &text) {
    if (BoxOpen) return;
    BoxOpen = true;
    // An exception leaving here would skip the reset below, and every later error would be dropped
    // in silence.
    try {
        ShowMessageBox(owner, true, text);
    } catch (...) {
        // Not even the box could be made: the window goes on without it.
    }
    BoxOpen = false;
}

void ShowErrorLater(QWidget *owner, const QString &text) {
    static bool pending = false;
    // Ten failures in one paint give one box, with the text of the first.
    if (pending || BoxOpen) return;
    try {
        pending = true;
        QObject *context = owner ? static_cast<QObject *>(owner) : QCoreApplication::instance();
        QTimer::singleShot(0, context, [owner, text] {
            // Cleared before the box opens; from there BoxOpen does the refusing.
            pending = false;
            ShowError(owner, text);
        });
    } catch (...) {
        pending = false;
    }
}
