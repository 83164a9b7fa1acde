// The window's size and place, kept between starts.
#include "shell/WindowPlace.h"
#include "tests/window/FormFixture.h"

#include <QDir>
#include <QFile>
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

TEST_F(WindowPlaceKept, APlaceOffEveryScreenIsLeftToTheSystemButTheSizeIsKept) {
    QWidget gone;
    gone.resize(500, 400);
    gone.move(-9000, 7000);
    SaveWindowPlace(gone);

    QWidget fresh, restored;
    RestoreWindowPlace(restored);
    EXPECT_EQ(restored.size(), QSize(500, 400));
    EXPECT_EQ(restored.pos(), fresh.pos());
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
