// The window's size and place, kept between starts.
#include "shell/WindowPlace.h"
#include "tests/window/FormFixture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<std::string> FileNames(const std::filesystem::path &dir) {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WindowPlace, OnlyAWindowWhoseTitleCanBeReachedCountsAsOnScreen) {
    const QRect one(0, 0, 1280, 870); // a panel takes the bottom 30 pixels
    const QRect left(-1920, 0, 1920, 1080), right(1400, 0, 1024, 768);
    const struct Case {
        const char *what;
        QRect frame;
        QList<QRect> screens;
        bool on;
    } cases[] = {
        {"inside", {100, 100, 600, 400}, {one}, true},
        {"larger than the screen, from its corner", {0, 0, 3000, 2000}, {one}, true},
        {"a small window inside", {10, 10, 30, 20}, {one}, true},
        {"50 pixels of title at the left edge", {-550, 100, 600, 400}, {one}, true},
        {"49 pixels of title at the left edge", {-551, 100, 600, 400}, {one}, false},
        {"50 pixels of title at the right edge", {1230, 100, 600, 400}, {one}, true},
        {"49 pixels at the right edge", {1231, 100, 600, 400}, {one}, false},
        {"the title under the panel", {100, 830, 600, 400}, {one}, false},
        {"the title 50 pixels above the panel", {100, 820, 600, 400}, {one}, true},
        {"the title above the screen", {100, -10, 600, 400}, {one}, false},
        {"far away", {5000, 5000, 600, 400}, {one}, false},
        {"on a screen left of the first", {-1500, 200, 600, 400}, {one, left}, true},
        {"that screen unplugged", {-1500, 200, 600, 400}, {one}, false},
        {"in the gap between two screens", {1285, 100, 110, 400}, {one, right}, false},
        {"on the second screen's corner", {2374, 718, 600, 400}, {one, right}, true},
        {"no size", {100, 100, 0, 0}, {one}, false},
        {"no screens", {100, 100, 600, 400}, {}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlaceOnScreen(c.frame, c.screens), c.on) << c.what;
}

const QRect kOne(0, 0, 1280, 870); // a panel takes the bottom 30 pixels
const QRect kLeft(-1920, 0, 1920, 1080), kRight(1400, 0, 1024, 768);

TEST(WindowPlace, AFrameIsCutToItsScreenAndBroughtBackOntoOne) {
    const struct Case {
        const char *what;
        QRect frame;
        QList<QRect> screens;
        QRect fitted;
    } cases[] = {
        {"inside: as it was", {100, 100, 600, 400}, {kOne}, {100, 100, 600, 400}},
        {"half off the left edge, its title in reach: as it was",
         {-550, 100, 600, 400},
         {kOne},
         {-550, 100, 600, 400}},
        {"larger than the screen, from its corner", {0, 0, 3000, 2000}, {kOne}, kOne},
        {"wider than the screen: cut and moved to its left edge",
         {100, 100, 3000, 500},
         {kOne},
         {0, 100, 1280, 500}},
        {"taller than the screen: cut and moved to its top",
         {200, 50, 600, 2000},
         {kOne},
         {200, 0, 600, 870}},
        {"the title above the screen", {100, -10, 600, 400}, {kOne}, {100, 0, 600, 400}},
        {"the title under the panel", {100, 830, 600, 400}, {kOne}, {100, 470, 600, 400}},
        {"far away: the nearest corner", {5000, 5000, 600, 400}, {kOne}, {680, 470, 600, 400}},
        {"on a screen since unplugged", {-1500, 200, 600, 400}, {kOne}, {0, 200, 600, 400}},
        {"on that screen still there",
         {-1500, 200, 600, 400},
         {kOne, kLeft},
         {-1500, 200, 600, 400}},
        {"larger than the smaller screen it lies on",
         {1500, 100, 1200, 900},
         {kOne, kRight},
         kRight},
        {"in the gap between two screens",
         {1285, 100, 110, 400},
         {kOne, kRight},
         {1170, 100, 110, 400}},
        {"no screens: as it was", {5000, 5000, 600, 400}, {}, {5000, 5000, 600, 400}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FitOnScreens(c.frame, c.screens), c.fitted) << c.what;
        if (!c.screens.isEmpty()) {
            EXPECT_TRUE(PlaceOnScreen(FitOnScreens(c.frame, c.screens), c.screens)) << c.what;
        }
    }
}

TEST(WindowPlace, AWindowOpenedFromAnotherGoesRightAndDownOfItOnItsScreen) {
    const struct Case {
        const char *what;
        QRect opener;
        QList<QRect> screens;
        QRect place;
    } cases[] = {
        {"in the middle", {100, 100, 600, 400}, {kOne}, {130, 130, 600, 400}},
        {"filling the screen: smaller, its opener showing",
         {0, 0, 1280, 870},
         {kOne},
         {30, 30, 1250, 840}},
        {"larger than the screen", {0, 0, 3000, 2000}, {kOne}, {30, 30, 1250, 840}},
        {"ending just short of the right edge: that much narrower",
         {660, 100, 600, 400},
         {kOne},
         {690, 130, 590, 400}},
        {"mostly past the right edge: back onto the screen",
         {1200, 100, 600, 400},
         {kOne},
         {680, 130, 600, 400}},
        {"mostly under the bottom edge: up onto the screen",
         {100, 800, 600, 400},
         {kOne},
         {130, 470, 600, 400}},
        {"half off the left edge: from the edge",
         {-300, 100, 600, 400},
         {kOne},
         {0, 130, 600, 400}},
        {"on the second screen", {1500, 100, 600, 400}, {kOne, kRight}, {1530, 130, 600, 400}},
        {"no screens known", {100, 100, 600, 400}, {}, {130, 130, 600, 400}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlaceBeside(c.opener, c.screens), c.place) << c.what;
}

class WindowPlaceKept : public ::testing::Test {
  protected:
    void SetUp() override { Settings().clear(); }
    void TearDown() override { Settings().clear(); }
    static QSettings Settings() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "dbfview", "dbfview");
    }
};

TEST_F(WindowPlaceKept,
       TheSizeAndPlaceAtCloseComeBackAtTheNextStartAndNothingIsWrittenBesideTheTable) {
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 8).Record({"x"});
    b.WriteTo(dir / "t.dbf");
    const QSize start = TForm1().size();
    const QSize size(start.width() + 57, start.height() + 31);
    const QPoint place(37, 23);
    {
        auto f = ShownForm(dir / "t.dbf");
        KeepWindowPlace(*f);
        EXPECT_EQ(f->size(), start) << "a first start keeps the size it was made with";
        f->resize(size);
        f->move(place);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->size() == size && f->pos() == place; }));
        f->close();
    }
    // In the user's configuration folder, named after the program.
    const QString file = Settings().fileName();
    EXPECT_EQ(file, QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("dbfview/dbfview.conf"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(FileNames(dir.path), std::vector<std::string>{"t.dbf"});

    auto again = LoadForm(dir / "t.dbf");
    KeepWindowPlace(*again);
    EXPECT_EQ(again->size(), size);
    EXPECT_EQ(again->pos(), place);
}

// The offscreen platform's one screen is what the window is fitted to.
QRect ScreenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST_F(WindowPlaceKept, APlaceOffEveryScreenComesBackOntoTheNearestCornerWithItsSize) {
    const QRect area = ScreenArea();
    QWidget gone;
    gone.resize(area.width() / 2, area.height() / 2);
    gone.move(area.left() - 9000, area.bottom() + 7000); // below and left of the screen
    SaveWindowPlace(gone);

    QWidget restored;
    RestoreWindowPlace(restored);
    EXPECT_EQ(restored.size(), gone.size());
    EXPECT_EQ(restored.pos(), QPoint(area.left(), area.bottom() + 1 - gone.height()));
}

TEST_F(WindowPlaceKept, ASizeLargerThanTheScreenIsCutToIt) {
    const QRect area = ScreenArea();
    const struct {
        const char *what;
        QPoint pos;
        QSize size;
        QRect restored;
    } cases[] = {
        {"both ways, from a place inside", area.topLeft() + QPoint(40, 30),
         area.size() + QSize(900, 700), area},
        {"across only", area.topLeft() + QPoint(40, 30), QSize(area.width() + 1, area.height() / 2),
         QRect(area.left(), area.top() + 30, area.width(), area.height() / 2)},
        {"exactly the screen: kept", area.topLeft(), area.size(), area},
    };
    for (const auto &c : cases) {
        QWidget big;
        big.resize(c.size);
        big.move(c.pos);
        SaveWindowPlace(big);
        QWidget restored;
        RestoreWindowPlace(restored);
        EXPECT_EQ(QRect(restored.pos(), restored.size()), c.restored) << c.what;
    }
}

TEST_F(WindowPlaceKept, WithoutASavedPlaceOrWithAnUnusableOneTheWindowStaysAsMade) {
    const QSize made = TForm1().size();
    const struct {
        const char *what;
        QVariant size;
    } cases[] = {
        {"nothing saved", {}},
        {"no width or height", QSize(0, 0)},
        {"not a size", QString("big")},
    };
    for (const auto &c : cases) {
        Settings().clear();
        if (c.size.isValid()) Settings().setValue("window/size", c.size);
        TForm1 f;
        RestoreWindowPlace(f);
        EXPECT_EQ(f.size(), made) << c.what;
    }
}

} // namespace
