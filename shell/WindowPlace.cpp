#include "shell/WindowPlace.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QSettings>
#include <QSize>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kGrip = 50; // the piece of the title that must show, each way
constexpr int kStep = 30; // a window opened from another one, right and down of it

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

QList<QRect> AvailableAreas() {
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens << s->availableGeometry();
    return screens;
}

std::int64_t Area(const QRect &r) {
    return r.isEmpty() ? 0 : std::int64_t{r.width()} * r.height();
}

// How far apart two rectangles lie, across and down; 0 when they touch.
std::int64_t Gap(const QRect &a, const QRect &b) {
    const int across = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const int down = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return std::int64_t{across} + down;
}

// The screen holding most of the frame; the nearest one when none holds any.
const QRect &ScreenOf(const QRect &frame, const QList<QRect> &screens) {
    return *std::min_element(screens.begin(), screens.end(), [&](const QRect &a, const QRect &b) {
        const std::int64_t inA = Area(a & frame), inB = Area(b & frame);
        if (inA != inB) return inA > inB;
        return Gap(a, frame) < Gap(b, frame);
    });
}

// One axis of a window opened beside another: the opener's start and length,
// the screen's start and length.
std::pair<int, int> StepAlong(int start, int length, int screenStart, int screenLength) {
    const int end = screenStart + screenLength;
    int s = std::max(start + kStep, screenStart);
    int n = std::min(length, screenLength);
    if (s + n > end) {
        if (end - s >= n / 2)
            n = end - s;
        else
            s = end - n;
    }
    return {s, n};
}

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

QRect FitOnScreens(const QRect &frame, const QList<QRect> &screens) {
    if (screens.isEmpty() || frame.isEmpty()) return frame;
    const QRect &screen = ScreenOf(frame, screens);
    QRect fitted(frame.topLeft(), frame.size().boundedTo(screen.size()));
    if (fitted.size() == frame.size() && PlaceOnScreen(fitted, screens)) return fitted;
    fitted.moveLeft(
        std::clamp(fitted.left(), screen.left(), screen.left() + screen.width() - fitted.width()));
    fitted.moveTop(
        std::clamp(fitted.top(), screen.top(), screen.top() + screen.height() - fitted.height()));
    return fitted;
}

QRect PlaceBeside(const QRect &opener, const QList<QRect> &screens) {
    if (screens.isEmpty() || opener.isEmpty()) return opener.translated(kStep, kStep);
    const QRect &screen = ScreenOf(opener, screens);
    const auto [x, width] = StepAlong(opener.x(), opener.width(), screen.x(), screen.width());
    const auto [y, height] = StepAlong(opener.y(), opener.height(), screen.y(), screen.height());
    return {x, y, width, height};
}

void RestoreWindowPlace(QWidget &window) {
    const QSettings settings = PlaceSettings();
    const QSize size = settings.value(kSize).toSize();
    if (!size.isValid() || size.isEmpty()) return;
    // pos() is the frame's corner, size() the inside; the frame's own size is
    // not known before the window is shown, and its top is what must show.
    const bool placed = settings.contains(kPos);
    const QRect saved(placed ? settings.value(kPos).toPoint() : window.pos(), size);
    const QRect fitted = FitOnScreens(saved, AvailableAreas());
    window.resize(fitted.size());
    if (placed) window.move(fitted.topLeft());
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

void PlaceBesideOpener(QWidget &window, const QRect &opener) {
    const QRect place = PlaceBeside(opener, AvailableAreas());
    window.resize(place.size());
    window.move(place.topLeft());
}
