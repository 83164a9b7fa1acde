#include "window/PassProgress.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {
constexpr qint64 kPaintEveryMs = 100;
constexpr int kBarSteps = 1000; // the bar's range, whatever the count

QString Title(PassProgress::Kind kind) {
    // Not the table's path: that names the main window alone.
    switch (kind) {
    case PassProgress::Kind::Sort:
        return QCoreApplication::translate("PassProgress", "Сортировка");
    case PassProgress::Kind::Filter:
        return QCoreApplication::translate("PassProgress", "Поиск строк");
    case PassProgress::Kind::Search:
        return QCoreApplication::translate("PassProgress", "Поиск");
    case PassProgress::Kind::Save:
        return QCoreApplication::translate("PassProgress", "Сохранение CSV");
    case PassProgress::Kind::Export:
        return QCoreApplication::translate("PassProgress", "Сохранение файла");
    case PassProgress::Kind::Read:
    case PassProgress::Kind::Await:
        break;
    }
    return QCoreApplication::translate("PassProgress", "Чтение таблицы");
}

QString Label(PassProgress::Kind kind) {
    if (kind == PassProgress::Kind::Read || kind == PassProgress::Kind::Await)
        return QCoreApplication::translate("PassProgress", "Записи: %1 из %2");
    return QCoreApplication::translate("PassProgress", "Строки: %1 из %2");
}

// Esc and the window's close button cancel a job that can be cancelled and
// are ignored by any other.
class ProgressWindow : public QDialog {
  public:
    ProgressWindow() : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint) {}
    std::function<void()> OnCancel;
    void reject() override {
        if (OnCancel) OnCancel();
    }
};

} // namespace

PassProgress::PassProgress(std::int64_t count) : PassProgress(count, Kind::Read) {}

PassProgress::PassProgress(std::int64_t count, Kind kind)
    : PassProgress(count, kind, kind != Kind::Read) {}

PassProgress::PassProgress(std::int64_t count, Kind kind, bool cancellable)
    : FCount(count), FKind(kind), FCancellable(cancellable) {
    FTimer.start();
}

PassProgress::~PassProgress() {
    if (FWindow) QApplication::restoreOverrideCursor();
}

void PassProgress::MakeWindow() {
    auto window = std::make_unique<ProgressWindow>();
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setWindowTitle(Title(FKind));
    auto *layout = new QVBoxLayout(window.get());
    FLabel = new QLabel(window.get());
    FBar = new QProgressBar(window.get());
    FBar->setRange(0, kBarSteps);
    FBar->setTextVisible(false);
    layout->addWidget(FLabel);
    layout->addWidget(FBar);
    if (FCancellable) {
        window->OnCancel = [this] { FCancelled = true; };
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, window.get());
        buttons->button(QDialogButtonBox::Cancel)
            ->setText(QCoreApplication::translate("PassProgress", "Отмена"));
        QObject::connect(buttons, &QDialogButtonBox::rejected, window.get(), &QDialog::reject);
        layout->addWidget(buttons);
        // The main window takes no input until the job is over.
        window->setWindowModality(Qt::ApplicationModal);
    }
    window->resize(320, window->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = window->frameGeometry();
        r.moveCenter(screen->geometry().center());
        window->move(r.topLeft());
    }
    window->show();
    FWindow = std::move(window);
    // The Cancel button is to be clicked: the cursor keeps its arrow.
    QApplication::setOverrideCursor(FCancellable ? Qt::BusyCursor : Qt::WaitCursor);
    ++TimesShown;
}

void PassProgress::Tick(std::int64_t done) {
    const qint64 now = FTimer.elapsed();
    if (now < ShowAfterMs || now - FLastPaint < kPaintEveryMs) return;
    FLastPaint = now;
    if (!FWindow) MakeWindow();
    const QString of = FCount > 0 ? QString::number(FCount) : QStringLiteral("?");
    FLabel->setText(Label(FKind).arg(done).arg(of));
    const std::int64_t total = std::max<std::int64_t>(FCount, done);
    FBar->setValue(total > 0 ? static_cast<int>(done * kBarSteps / total) : 0);
    // Let the window system map and paint it. Clicks and keys wait until the
    // job is over, so that no command of the main window runs in between;
    // a modal window takes them itself, for its Cancel button.
    QCoreApplication::processEvents(FCancellable ? QEventLoop::AllEvents
                                                 : QEventLoop::ExcludeUserInputEvents);
}

void JobWindow::Begin(Job job, std::int64_t count) {
    if (FGiven) return;
    FOwn.reset();
    const PassProgress::Kind kind = job == Job::Filter   ? PassProgress::Kind::Filter
                                    : job == Job::Sort   ? PassProgress::Kind::Sort
                                    : job == Job::Search ? PassProgress::Kind::Search
                                                         : PassProgress::Kind::Save;
    FOwn.emplace(count, kind, FCancellable);
    // A sort tells seldom and from its start; the scans look at once.
    if (job != Job::Sort) FOwn->Show(0);
    if (FOwn->Cancelled()) Stop();
}

bool JobWindow::At(std::int64_t done) {
    PassProgress *window = FGiven ? FGiven : FOwn ? &*FOwn : nullptr;
    if (!window) return true;
    window->Show(done);
    return !window->Cancelled();
}
