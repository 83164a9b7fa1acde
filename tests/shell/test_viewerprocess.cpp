// Another viewer started from this one, and the place of its window handed
// over to it beside the table's name.
#include "shell/ViewerProcess.h"
#include "tests/support/DbfBuilder.h"

#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Env = std::vector<std::string>;

std::vector<const char *> Environ(const Env &env) {
    std::vector<const char *> out;
    for (const std::string &v : env)
        out.push_back(v.c_str());
    out.push_back(nullptr);
    return out;
}

TEST(ViewerProcess, TheOpenersPlaceReplacesAnyHandedToThisViewer) {
    const Env mine = {"PATH=/bin", "DBFVIEW_OPENER=1,2,3,4", "DBFVIEW_OPENERS=kept", "HOME=/h"};
    const struct {
        const char *what;
        QRect place;
        Env passed;
    } cases[] = {
        {"a place",
         {10, 20, 300, 200},
         {"PATH=/bin", "DBFVIEW_OPENERS=kept", "HOME=/h", "DBFVIEW_OPENER=10,20,300,200"}},
        {"on a screen left of the first",
         {-1920, 5, 800, 600},
         {"PATH=/bin", "DBFVIEW_OPENERS=kept", "HOME=/h", "DBFVIEW_OPENER=-1920,5,800,600"}},
        {"no place", {}, {"PATH=/bin", "DBFVIEW_OPENERS=kept", "HOME=/h"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ViewerEnvironment(Environ(mine).data(), c.place), c.passed) << c.what;
    EXPECT_EQ(ViewerEnvironment(nullptr, {}), Env{});
}

// What the new viewer makes of the variable, which it reads only once.
TEST(ViewerProcess, TheNewViewerTakesThePlaceOnceAndOnlyAPlace) {
    const struct {
        QByteArray value;
        std::optional<QRect> place;
    } cases[] = {
        {"10,20,300,200", QRect(10, 20, 300, 200)},
        {"-1920,-5,800,600", QRect(-1920, -5, 800, 600)},
        {"", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"a,b,c,d", std::nullopt},
        {"1,2,0,5", std::nullopt},           // no width
        {"1,2,-30,5", std::nullopt},         // nor less
        {"99999999,0,10,10", std::nullopt},  // far past any screen
        {"0,0,4294967306,10", std::nullopt}, // past an int
    };
    for (const auto &c : cases) {
        qputenv(kOpenerPlaceVariable, c.value);
        EXPECT_EQ(TakeOpenerPlace(), c.place) << c.value.toStdString();
        EXPECT_FALSE(qEnvironmentVariableIsSet(kOpenerPlaceVariable)) << c.value.toStdString();
        EXPECT_EQ(TakeOpenerPlace(), std::nullopt) << "read a second time";
    }
}

// A real process: a shell script named in Windows-1251 stands in for the
// viewer and writes down the name it was started by and the place it got.
TEST(ViewerProcess, TheStartedProgramGetsTheNameAsItsBytesAndThePlace) {
    TempDir dir;
    const std::string script = (dir / "\xEE\xF2\xF7\xE5\xF2 t.dbf").string();
    const std::string out = (dir / "out").string();
    std::ofstream(script) << "printf '%s\\n%s\\n' \"$0\" \"$DBFVIEW_OPENER\" > '" << out
                          << ".part' && mv '" << out << ".part' '" << out << "'\n";
    // This viewer's own place, if it had one, is not what the next one gets.
    qputenv(kOpenerPlaceVariable, "1,1,1,1");
    ASSERT_TRUE(StartProgram("/bin/sh", script, QRect(-40, 25, 640, 480)));
    qunsetenv(kOpenerPlaceVariable);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(out); }, 20000));
    std::stringstream got;
    got << std::ifstream(out).rdbuf();
    EXPECT_EQ(got.str(), script + "\n-40,25,640,480\n");

    EXPECT_FALSE(StartProgram((dir / "no such program").string(), script, {}));
    EXPECT_FALSE(StartProgram("", script, {}));
}

} // namespace
