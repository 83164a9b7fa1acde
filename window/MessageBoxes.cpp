#include "window/MessageBoxes.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QShortcut>
#include <QTimer>

#include <new>

QString PlainErrorText(const std::exception *e) {
    if (const auto *own = dynamic_cast<const UserError *>(e)) return QString::fromUtf8(own->what());
    if (dynamic_cast<const std::bad_alloc *>(e))
        return QCoreApplication::translate(
            "MessageBoxes",
            "Не хватило памяти, и действие не выполнено. "
            "Программа продолжает работать; закройте другие программы и попробуйте снова.");
    return QCoreApplication::translate("MessageBoxes",
                                       "Действие не выполнено из-за внутренней ошибки программы. "
                                       "Программа продолжает работать.");
}

namespace {
bool BoxOpen = false;
}

// The platform shows the display name in the task bar; Qt adds it to window
// titles only when they do not already end with it, and ours always do.
QString ApplicationTitle() {
    return QGuiApplication::applicationDisplayName();
}

void ShowMessageBox(QWidget *owner, bool error, const QString &text) {
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Warning, ApplicationTitle(), text,
                    QMessageBox::Ok, owner);
    auto *copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box,
                     [text] { QGuiApplication::clipboard()->setText(text); });
    box.exec();
}

void ShowError(QWidget *owner, const QString &text) {
    if (BoxOpen) return;
    BoxOpen = true;
    try {
        ShowMessageBox(owner, true, text);
    } catch (...) {
        // Not even the box could be made: the window goes on without it.
    }
    BoxOpen = false;
}

void ShowErrorLater(QWidget *owner, const QString &text) {
    static bool pending = false;
    if (pending || BoxOpen) return;
    try {
        pending = true;
        QObject *context = owner ? static_cast<QObject *>(owner) : QCoreApplication::instance();
        QTimer::singleShot(0, context, [owner, text] {
            pending = false;
            ShowError(owner, text);
        });
    } catch (...) {
        pending = false;
    }
}

void ShowCaughtError(QWidget *owner, bool later) {
    QString text;
    try {
        throw;
    } catch (const std::exception &e) {
        text = PlainErrorText(&e);
    } catch (...) {
        text = PlainErrorText(nullptr);
    }
    if (later)
        ShowErrorLater(owner, text);
    else
        ShowError(owner, text);
}
