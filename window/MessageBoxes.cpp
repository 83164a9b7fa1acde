#include "window/MessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>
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

const char kPlacerName[] = "dialogPlacer";

// A box that nobody owns still belongs over the window the user sees.
QWidget *OwnerOrMain(QWidget *owner) {
    if (owner) return owner;
    if (QWidget *active = QApplication::activeWindow()) return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto main = std::find_if(windows.begin(), windows.end(), [](const QWidget *w) {
        return w->isVisible() && w->windowType() == Qt::Window;
    });
    return main != windows.end() ? *main : nullptr;
}

QMargins FrameMargins(const QWidget &window) {
    const QRect inside = window.geometry(), frame = window.frameGeometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}

void CentreOverOwner(QWidget &dialog) {
    const QWidget *owner = dialog.parentWidget()->window();
    const QScreen *screen = owner->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // A window neither shown nor placed yet goes where the system puts it,
    // which is nothing to go by: its screen's middle is.
    const bool placed = owner->isVisible() || owner->testAttribute(Qt::WA_Moved);
    const QRect over = placed ? owner->frameGeometry() : area;
    // The dialog's frame is not known before it is mapped; the owner's,
    // drawn by the same window manager, stands in for it.
    const bool ownFrame = dialog.frameGeometry() != dialog.geometry();
    const QMargins frame = FrameMargins(ownFrame ? dialog : *owner);
    const QRect place = CentredFrame(over, dialog.size().grownBy(frame), area);
    // move() places the frame's corner once the frame is known, and the
    // inside's corner before.
    const QPoint known = dialog.geometry().topLeft() - dialog.pos();
    dialog.move(place.topLeft() + QPoint(frame.left(), frame.top()) - known);
    dialog.setAttribute(Qt::WA_Moved, false); // centred again when shown again
}

// Qt centres a dialog as it shows, by a guess at the frames, and over the
// screen when it has no parent window; its place is set again here just
// before the window system maps it, once its size is final.
class DialogPlacer : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (e->type() == QEvent::Show && watched->isWindowType()) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            const auto it = std::find_if(windows.begin(), windows.end(), [&](const QWidget *w) {
                return w->windowHandle() == watched;
            });
            if (it != windows.end() && Placed(**it)) CentreOverOwner(**it);
        }
        return false;
    }

  private:
    // Dialogs with a window to go over, unless their maker placed them.
    static bool Placed(const QWidget &w) {
        const Qt::WindowType type = w.windowType();
        return (type == Qt::Dialog || type == Qt::Sheet) && w.parentWidget() &&
               !w.testAttribute(Qt::WA_Moved);
    }
};

} // namespace

void CentreDialogsOverTheirWindows() {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->findChild<QObject *>(kPlacerName, Qt::FindDirectChildrenOnly)) return;
    auto *placer = new DialogPlacer(app);
    placer->setObjectName(kPlacerName);
    app->installEventFilter(placer);
}

void PrepareMessageBoxIcons() {
    QStyle *style = QApplication::style();
    if (!style) return;
    // Qt keeps the icons it found by name; the pixmaps load them there.
    const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    for (auto which : {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical})
        static_cast<void>(style->standardIcon(which).pixmap(side, side));
}

QRect CentredFrame(const QRect &over, const QSize &size, const QRect &screen) {
    QRect place(QPoint(), size);
    place.moveCenter(over.center());
    if (screen.isEmpty()) return place;
    place.moveLeft(std::max(screen.left(),
                            std::min(place.left(), screen.left() + screen.width() - size.width())));
    place.moveTop(std::max(screen.top(),
                           std::min(place.top(), screen.top() + screen.height() - size.height())));
    return place;
}

// The platform shows the display name in the task bar; Qt adds it to window
// titles only when they do not already end with it, and ours always do.
QString ApplicationTitle() {
    return QGuiApplication::applicationDisplayName();
}

void ShowMessageBox(QWidget *owner, bool error, const QString &text) {
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Warning, ApplicationTitle(), text,
                    QMessageBox::Ok, OwnerOrMain(owner));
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
