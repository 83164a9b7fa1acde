#include "AppShell.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace {
QStringList &Params() {
    static QStringList params = QCoreApplication::arguments();
    return params;
}
} // namespace

QString ParamStr(int i) {
    QString s = Params().value(i);
    if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"')) s = s.mid(1, s.size() - 2);
    return s;
}

void SetParams(const QStringList &params) { Params() = params; }

// The platform shows the display name in the task bar; Qt adds it to window
// titles only when they do not already end with it, and ours always do.
QString ApplicationTitle() { return QGuiApplication::applicationDisplayName(); }
void SetApplicationTitle(const QString &title) { QGuiApplication::setApplicationDisplayName(title); }

void ShowException(QWidget *owner, const char *message) {
    QMessageBox::critical(owner, ApplicationTitle(), QString::fromLocal8Bit(message));
}
