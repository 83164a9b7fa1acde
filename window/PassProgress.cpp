#include "window/PassProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {
constexpr qint64 kPaintEveryMs = 100;
constexpr int kBarSteps = 1000; // the bar's range, whatever the count
} // namespace

PassProgress::PassProgress(std::int64_t count) : FCount(count) {
    FTimer.start();
}

PassProgress::~PassProgress() {
    if (FWindow) QApplication::restoreOverrideCursor();
}

void PassProgress::Tick(std::int64_t done) {
    const qint64 now = FTimer.elapsed();
    if (now < ShowAfterMs || now - FLastPaint < kPaintEveryMs) return;
    FLastPaint = now;
    if (!FWindow) {
        FWindow = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
        FWindow->setAttribute(Qt::WA_QuitOnClose, false);
        // Not the table's path: that names the main window alone.
        FWindow->setWindowTitle(QCoreApplication::translate("PassProgress", "Чтение таблицы"));
        auto *layout = new QVBoxLayout(FWindow.get());
        FLabel = new QLabel(FWindow.get());
        FBar = new QProgressBar(FWindow.get());
        FBar->setRange(0, kBarSteps);
        FBar->setTextVisible(false);
        layout->addWidget(FLabel);
        layout->addWidget(FBar);
        FWindow->resize(320, FWindow->sizeHint().height());
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect r = FWindow->frameGeometry();
            r.moveCenter(screen->geometry().center());
            FWindow->move(r.topLeft());
        }
        FWindow->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++TimesShown;
    }
    const QString of = FCount > 0 ? QString::number(FCount) : QStringLiteral("?");
    FLabel->setText(
        QCoreApplication::translate("PassProgress", "Записи: %1 из %2").arg(done).arg(of));
    const std::int64_t total = std::max<std::int64_t>(FCount, done);
    FBar->setValue(total > 0 ? static_cast<int>(done * kBarSteps / total) : 0);
    // Let the window system map and paint it; clicks and keys wait until the
    // pass is over, so no command of the main window runs in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
