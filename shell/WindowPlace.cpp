#include "shell/WindowPlace.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QSettings>
#include <QSize>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kGrip = 50; // the piece of the title that must show, each way

// The user's own file, found through XDG_CONFIG_HOME like other programs' settings.
QSettings PlaceSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "dbfview", "dbfview");
}

const char kPos[] = "window/pos";
const char kSize[] = "window/size";

class SaveOnClose : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (e->type() == QEvent::Close && watched->isWidgetType())
            SaveWindowPlace(*static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

bool PlaceOnScreen(const QRect &frame, const QList<QRect> &screens) {
    if (frame.isEmpty()) return false;
    const QRect top(frame.topLeft(), QSize(frame.width(), std::min(frame.height(), kGrip)));
    const int wantWidth = std::min(frame.width(), kGrip);
    return std::any_of(screens.begin(), screens.end(), [&](const QRect &screen) {
        const QRect seen = top & screen;
        return seen.width() >= wantWidth && seen.height() >= top.height();
    });
}

void RestoreWindowPlace(QWidget &window) {
    const QSettings settings = PlaceSettings();
    const QSize size = settings.value(kSize).toSize();
    if (!size.isValid() || size.isEmpty()) return;
    window.resize(size);
    if (!settings.contains(kPos)) return;
    // pos() is the frame's corner, size() the inside; the frame's own size is
    // not known before the window is shown, and its top is what must show.
    const QPoint pos = settings.value(kPos).toPoint();
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens << s->availableGeometry();
    if (PlaceOnScreen(QRect(pos, window.size()), screens)) window.move(pos);
}

void SaveWindowPlace(const QWidget &window) {
    QSettings settings = PlaceSettings();
    settings.setValue(kPos, window.pos());
    settings.setValue(kSize, window.size());
}

void KeepWindowPlace(QWidget &window) {
    RestoreWindowPlace(window);
    window.installEventFilter(new SaveOnClose(&window));
}
