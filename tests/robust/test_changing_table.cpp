// The table changes while the window refreshes from it: another thread appends
// records, truncates the file, rewrites it with another structure, and deletes
// and recreates it. Refreshes must neither crash nor touch the column layout,
// and once the writer stops, one refresh shows the final file for every field
// whose size is still what it was at the load.
#include "tests/window/FormFixture.h"

#include <QRadioButton>
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Name(const char *prefix, int i) {
    return prefix + std::to_string(i);
}

// The structure known at the load: NAME of 10 bytes, CODE of 4.
DbfBuilder Original(const char *prefix, int records) {
    DbfBuilder b;
    b.Add("NAME", 10).Add("CODE", 4);
    for (int i = 0; i < records; ++i)
        b.Record({Name(prefix, i), std::to_string(i % 1000)}, i % 7 == 3 ? '*' : ' ');
    return b;
}

// Writes the whole file in one call on an already open descriptor.
void WriteAll(int fd, const std::string &bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void Rewrite(const std::string &path, const std::string &bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    WriteAll(fd, bytes);
    ::close(fd);
}

// One round of the writer's changes, each left in place for the reader to meet.
void ChangeOnce(const std::string &path, int round) {
    switch (round % 5) {
    case 0: { // append records behind whatever is there and raise the count
        const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
        if (fd < 0) break;
        DbfBuilder b = Original("app", 0);
        for (int i = 0; i < 5; ++i)
            b.Record({Name("app", round + i), "A"}, i == 2 ? '*' : ' ');
        for (const auto &r : b.records)
            WriteAll(fd, r);
        const std::int32_t count = 40 + round % 30;
        [[maybe_unused]] ssize_t n = ::pwrite(fd, &count, 4, 4);
        ::close(fd);
        break;
    }
    case 1: { // cut the file: inside a record, inside the header, or to nothing
        const off_t sizes[] = {33 + 3 * 32 + 7, 40, 0, 97 + 15 * 10};
        [[maybe_unused]] int rc = ::truncate(path.c_str(), sizes[round / 5 % 4]);
        break;
    }
    case 2: { // another structure, sizes all different from the load's
        DbfBuilder b;
        b.Add("NAME", 7).Add("CODE", 12).Add("MORE", 3);
        for (int i = 0; i < 30; ++i)
            b.Record({Name("oth", i), "other", "x"});
        Rewrite(path, b.Bytes());
        break;
    }
    case 3: { // delete the file and create it again
        ::unlink(path.c_str());
        Rewrite(path, Original("new", 20 + round % 40).Bytes());
        break;
    }
    case 4: // the original structure again
        Rewrite(path, Original("rw", 50).Bytes());
        break;
    }
}

TEST(ChangingTable, RefreshesSurviveAndTheLastShowsTheFinalFile) {
    TempDir dir;
    const std::string path = (dir / "t.dbf").string();
    Original("load", 60).WriteTo(path);
    auto form = LoadForm(dir / "t.dbf");
    ASSERT_EQ(form->FieldSizes(), (std::vector<std::int32_t>{10, 4}));
    const int cols = form->Grid->ColCount();
    const int rows = form->Grid->RowCount();
    ASSERT_EQ(Cell(*form, 0, 60), "load59    ");

    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread writer([&] {
        for (int round = 0; !stop.load(); ++round) {
            ChangeOnce(path, round);
            rounds = round + 1;
        }
    });
    // At least 200 refreshes, and on until the writer has gone through every
    // kind of change a few times, however the two threads are scheduled.
    for (int i = 0; i < 200 || rounds.load() < 25; ++i) {
        // Alternating, so that each click toggles the switch and refreshes.
        (i % 2 == 0 ? form->RadioButton2 : form->RadioButton1)->click();
        ASSERT_EQ(form->Oem(), i % 2 == 1) << "refresh " << i;
        // A refresh never changes the columns, the rows or the header row.
        ASSERT_EQ(form->Grid->ColCount(), cols) << "refresh " << i;
        ASSERT_EQ(form->Grid->RowCount(), rows) << "refresh " << i;
        ASSERT_EQ(Cell(*form, 0, 0), "NAME") << "refresh " << i;
        ASSERT_EQ(Cell(*form, 1, 0), "CODE") << "refresh " << i;
    }
    stop = true;
    writer.join();

    // The final file: NAME keeps its size, CODE does not, and a field is added.
    DbfBuilder last;
    last.Add("NAME", 10).Add("CODE", 6).Add("NOTE", 5);
    for (int i = 0; i < 40; ++i)
        last.Record({Name("fin", i), "F" + std::to_string(i), "n"}, i % 5 == 1 ? '*' : ' ');
    Rewrite(path, last.Bytes());
    (form->Oem() ? form->RadioButton2 : form->RadioButton1)->click();

    for (int r = 1; r <= 40; ++r) {
        std::string name = Name("fin", r - 1);
        name.resize(10, ' ');
        EXPECT_EQ(Cell(*form, 0, r), name) << "row " << r;
        // CODE changed size: the refresh must not have read the new bytes into it.
        EXPECT_NE(Cell(*form, 1, r).substr(0, 1), "F") << "row " << r;
        EXPECT_EQ(form->Grid->RowDeleted(r), (r - 1) % 5 == 1) << "row " << r;
    }
}

// A table written while it streams in: at the end of the pass the window
// says the rows may mix two versions of the file, and F5 reads it again.
TEST(ChangingTable, AChangeWhileTheTableStreamsInIsToldAndF5ReadsItAgain) {
    const char kChanged[] = "Файл таблицы изменился, пока он читался";
    const struct Case {
        const char *what;
        std::function<void(const std::string &path)> change;
        bool told;
    } cases[] = {
        {"no change", [](const std::string &) {}, false},
        {"read by another program",
         [](const std::string &path) {
             std::ifstream in(path, std::ios::binary);
             std::string bytes((std::istreambuf_iterator<char>(in)), {});
         },
         false},
        {"written over in place, the same size",
         [](const std::string &path) {
             const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
             WriteAll(fd, Original("chg", 3000).Bytes());
             // A time of writing of its own, which a coarse clock could share with the open's.
             const timespec times[2] = {{0, UTIME_OMIT}, {777, 0}};
             ::futimens(fd, times);
             ::close(fd);
         },
         true},
        {"records appended",
         [](const std::string &path) {
             const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
             for (const auto &r : Original("app", 10).records)
                 WriteAll(fd, r);
             ::close(fd);
         },
         true},
        {"replaced under its name",
         [](const std::string &path) {
             Original("chg", 3000).WriteTo(path + ".new");
             std::filesystem::rename(path + ".new", path);
         },
         true},
    };
    const int saved = TForm1::FirstRecords;
    TForm1::FirstRecords = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = (dir / "t.dbf").string();
        Original("load", 3000).WriteTo(path);
        const timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        auto form = StreamingForm(dir / "t.dbf");
        ASSERT_TRUE(form->Loading());
        c.change(path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Loading(); }, 60000));
        const bool told = form->Messages().size() == 1 &&
                          form->Messages()[0].startsWith(QString::fromUtf8(kChanged));
        EXPECT_EQ(told, c.told) << form->Messages().join('|').toStdString();
        if (!c.told) {
            EXPECT_TRUE(form->Messages().isEmpty()) << form->Messages().join('|').toStdString();
            continue;
        }
        // Read again, from the record the user was at.
        BoxCatcher boxes;
        Show(*form);
        MoveTo(*form, {1, 2500});
        form->Grid->setFocus();
        QTest::keyClick(form->Grid, Qt::Key_F5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Loading(); }, 60000));
        EXPECT_EQ(Pos(*form), (At{1, 2500}));
        // The file as it is now: the other program's names, or the load's
        // with the appended records behind them.
        const bool appended = std::string(c.what) == "records appended";
        std::string name = Name(appended ? "load" : "chg", 2499);
        name.resize(10, ' ');
        EXPECT_EQ(Cell(*form, 0, 2500), name);
        if (appended) {
            EXPECT_EQ(form->Grid->RowCount(), 3001) << "the header's count, as written";
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
        EXPECT_TRUE(form->Messages().isEmpty());
    }
    TForm1::FirstRecords = saved;
}

} // namespace
