// The table streaming in behind the window: a reader held back (short reads,
// each a little late) keeps the load going while the window is used, and
// what needs every row waits for the rest.
#include "tests/window/FormFixture.h"
#include "window/CsvDialog.h"
#include "window/PassProgress.h"
#include "window/TableStream.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

// Reads of at most 1 KB, each 1 ms late; opens and closes counted.
std::atomic<int> gOpen{0}, gClose{0};
std::atomic<long> gRead{0};
const DbfFileOps &SlowOps() {
    static const DbfFileOps ops{[](const char *path, int flags) {
                                    const int fd = PosixFileOps().open(path, flags);
                                    if (fd >= 0) ++gOpen;
                                    return fd;
                                },
                                [](int fd, void *buf, std::size_t count, off_t offset) -> ssize_t {
                                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                    const ssize_t n = ::pread(
                                        fd, buf, std::min<std::size_t>(count, 1024), offset);
                                    if (n > 0) gRead += n;
                                    return n;
                                },
                                [](int fd) {
                                    ++gClose;
                                    return PosixFileOps().close(fd);
                                }};
    return ops;
}

struct SlowReader {
    SlowReader() {
        gOpen = gClose = 0;
        gRead = 0;
        TableStream::FileOps = &SlowOps();
        TForm1::FirstRecords = 100;
    }
    ~SlowReader() {
        TableStream::FileOps = nullptr;
        TForm1::FirstRecords = Saved;
    }
    const int Saved = TForm1::FirstRecords;
};

constexpr int kRecords = 20000; // 16 bytes each: about 300 reads, 300 ms

// NAME "r0000001" ..., every 9th record deleted, and KEY counting down.
void WriteTable(const std::filesystem::path &path) {
    DbfBuilder b;
    b.Add("NAME", 8).Add("KEY", 7);
    for (int i = 1; i <= kRecords; ++i) {
        std::string name = std::to_string(i);
        name.insert(0, 7 - name.size(), '0');
        std::string key = std::to_string(kRecords - i);
        key.insert(0, 7 - key.size(), '0');
        b.Record({"r" + name, key}, i % 9 ? ' ' : '*');
    }
    b.WriteTo(path);
}

std::string Name(int record) {
    std::string name = std::to_string(record);
    return "r" + name.insert(0, 7 - name.size(), '0');
}

// Events for a while, so that the pass goes on.
void Stream(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(Stream, TheWindowIsUsedAmongTheRowsReadWhileTheRestComes) {
    SlowReader slow;
    TempDir dir;
    WriteTable(dir / "t.dbf");
    auto f = StreamingForm(dir / "t.dbf");
    Show(*f);
    ASSERT_TRUE(f->Loading());
    const int first = f->Grid->RowCount();
    EXPECT_GT(first, 100);
    EXPECT_LT(first, kRecords / 2);
    Stream(120); // the rows read are shown ten times a second
    ASSERT_TRUE(f->Loading()) << "the reader is too quick for this test";
    const int later = f->Grid->RowCount();
    EXPECT_GT(later, first) << "the scroll range grows as records come";

    // Moving and copying among the rows read.
    f->Grid->setFocus();
    QTest::keyClick(f->Grid, Qt::Key_PageDown);
    QTest::keyClick(f->Grid, Qt::Key_PageDown);
    const int row = f->Grid->Row();
    EXPECT_GT(row, 2);
    EXPECT_LT(row, later);
    f->Grid->SetCol(0);
    f->N2Click(f->N2);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Name(row));
    EXPECT_TRUE(f->Loading());

    // A search that finds its text among them does not wait.
    f->Edit1->setText(QString::fromStdString(Name(row + 5)));
    f->SpeedButton1Click(f->Grid);
    EXPECT_EQ(f->Grid->Row(), row + 5);
    EXPECT_TRUE(f->Loading());
    // One past them waits for the rest, then finds it.
    f->Edit1->setText(QString::fromStdString(Name(kRecords - 1)));
    f->SpeedButton1Click(f->Grid);
    EXPECT_FALSE(f->Loading());
    EXPECT_EQ(f->Grid->Row(), kRecords - 1);
    EXPECT_EQ(f->Grid->RowCount(), kRecords + 1);
    // The file was read once, and closed at the end.
    EXPECT_EQ(gOpen, 1);
    EXPECT_EQ(gClose, 1);
}

TEST(Stream, WhatNeedsEveryRowWaitsForTheRest) {
    SlowReader slow;
    TempDir dir;
    WriteTable(dir / "t.dbf");
    struct Case {
        const char *what;
        std::function<void(TForm1 &)> act;
        std::function<void(TForm1 &)> check;
    };
    const Case cases[] = {
        {"sort by KEY", [](TForm1 &f) { f.SortBy(1, 1); },
         [](TForm1 &f) {
             EXPECT_EQ(Cell(f, 0, 1), Name(kRecords));
             EXPECT_EQ(Cell(f, 0, kRecords), Name(1));
         }},
        {"deleted records hidden", [](TForm1 &f) { f.HideDeletedClick(f.NHideDeleted); },
         [](TForm1 &f) {
             EXPECT_EQ(f.Grid->RowCount(), kRecords - kRecords / 9 + 1);
             EXPECT_EQ(Cell(f, 0, f.Grid->RowCount() - 1), Name(kRecords));
         }},
        {"Ctrl+End", [](TForm1 &f) { QTest::keyClick(f.Grid, Qt::Key_End, Qt::ControlModifier); },
         [](TForm1 &f) { EXPECT_EQ(f.Grid->Row(), kRecords); }},
        {"Ctrl+A", [](TForm1 &f) { f.SelectAllClick(f.Grid); },
         [](TForm1 &f) { EXPECT_EQ(f.Grid->Selection().Bottom, kRecords); }},
        {"Ctrl+G past the rows read",
         [](TForm1 &f) {
             QTimer::singleShot(0, [] {
                 if (auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                     d->setTextValue(QString::number(kRecords - 2));
                     d->accept();
                 }
             });
             f.GoToRecordClick(f.Grid);
         },
         [](TForm1 &f) { EXPECT_EQ(f.Grid->Row(), kRecords - 2); }},
        {"Ctrl+S, asked for its file once every row is there",
         [](TForm1 &f) {
             const CsvSaving saved = Saving();
             bool asked = false;
             Saving().Ask = [&](QWidget *, const std::string &, const QString &) {
                 asked = true;
                 EXPECT_FALSE(f.Loading());
                 return std::optional<CsvTarget>{}; // cancelled
             };
             f.SaveCsvClick(f.NSaveCsv);
             Saving() = saved;
             EXPECT_TRUE(asked);
         },
         [](TForm1 &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto f = StreamingForm(dir / "t.dbf");
        Show(*f);
        f->Grid->setFocus();
        ASSERT_TRUE(f->Loading());
        c.act(*f);
        EXPECT_FALSE(f->Loading());
        EXPECT_EQ(f->Grid->RowCount() > 1, true);
        c.check(*f);
    }
}

TEST(Stream, EscCancelsTheWaitAndTheLoadGoesOn) {
    SlowReader slow;
    TempDir dir;
    WriteTable(dir / "t.dbf");
    auto f = StreamingForm(dir / "t.dbf");
    Show(*f);
    const qint64 before = PassProgress::ShowAfterMs;
    PassProgress::ShowAfterMs = 0;
    // Esc to the progress window as soon as it is there.
    QTimer esc;
    QObject::connect(&esc, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
    });
    esc.start(20);
    f->SortBy(0, -1);
    esc.stop();
    PassProgress::ShowAfterMs = before;
    EXPECT_TRUE(f->Loading()) << "the wait was not cancelled";
    EXPECT_FALSE(f->Table().HasRowOrder());
    EXPECT_EQ(Cell(*f, 0, 1), Name(1));
    // Still coming in, and then all there.
    f->FinishLoad();
    EXPECT_EQ(Cell(*f, 0, kRecords), Name(kRecords));
}

// The position label counts the rows shown: as they come, once they are all
// there, and after a wait for them was cancelled, without a key pressed.
TEST(Stream, ThePositionLabelCountsTheRowsShownWithoutAKey) {
    SlowReader slow;
    TempDir dir;
    WriteTable(dir / "t.dbf");
    auto labelled = [](const TForm1 &f) {
        return QString("%1/%2").arg(f.Grid->Row()).arg(f.Grid->RowCount() - 1);
    };
    struct Case {
        const char *what;
        std::function<void(TForm1 &)> act;
        bool loading; // the reading still goes on after it
    };
    const Case cases[] = {
        {"the reading comes to its end",
         [](TForm1 &f) { ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Loading(); }, 60000)); },
         false},
        {"more rows shown while it goes on",
         [](TForm1 &f) {
             const int first = f.Grid->RowCount();
             ASSERT_TRUE(QTest::qWaitFor([&] { return f.Grid->RowCount() > first; }, 60000));
         },
         true},
        {"Ctrl+End, its wait cancelled",
         [](TForm1 &f) {
             const qint64 before = PassProgress::ShowAfterMs;
             PassProgress::ShowAfterMs = 0;
             QTimer esc;
             QObject::connect(&esc, &QTimer::timeout, [] {
                 if (QWidget *box = QApplication::activeModalWidget())
                     QTest::keyClick(box, Qt::Key_Escape);
             });
             esc.start(20);
             QTest::keyClick(f.Grid, Qt::Key_End, Qt::ControlModifier);
             esc.stop();
             PassProgress::ShowAfterMs = before;
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto f = StreamingForm(dir / "t.dbf");
        Show(*f);
        f->Grid->setFocus();
        QTest::keyClick(f->Grid, Qt::Key_Down);
        ASSERT_TRUE(f->Loading());
        c.act(*f);
        EXPECT_EQ(f->Loading(), c.loading);
        EXPECT_EQ(f->Grid->Row(), 2);
        EXPECT_EQ(f->Label1->text(), labelled(*f));
        if (!c.loading) {
            EXPECT_EQ(f->Label1->text(), QString("2/%1").arg(kRecords));
        }
    }
}

TEST(Stream, EscAndF10CloseAtOnceAndStopTheReading) {
    SlowReader slow;
    TempDir dir;
    WriteTable(dir / "t.dbf");
    struct Case {
        const char *what;
        Qt::Key key;
    } cases[] = {{"Esc", Qt::Key_Escape}, {"F10", Qt::Key_F10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gOpen = gClose = 0;
        gRead = 0;
        auto f = StreamingForm(dir / "t.dbf");
        // The page was chosen from a sample read through the same reader
        // before the stream began: the stream's reads are those after it.
        const long sampled = gRead;
        Show(*f);
        Stream(20);
        f->Grid->setFocus();
        QTest::keyClick(f->Grid, c.key);
        EXPECT_FALSE(f->isVisible());
        EXPECT_FALSE(f->Loading());
        EXPECT_EQ(gClose, gOpen) << "the table is closed";
        const long read = gRead;
        EXPECT_LT(read - sampled, 16L * kRecords / 2) << "most of the table was never read";
        Stream(30);
        EXPECT_EQ(gRead, read) << "nothing read after the close";
    }
}

// Every cell and mark the streamed load leaves is the whole load's; a
// refresh in the midst of the load streams the table read in its page.
TEST(Stream, TheStreamedLoadLeavesWhatTheWholeLoadDoes) {
    TempDir dir;
    WriteTable(dir / "t.dbf");
    const auto whole = LoadForm(dir / "t.dbf");
    const auto ExpectSameRows = [&](const TForm1 &f, const TForm1 &g) {
        ASSERT_EQ(f.Grid->RowCount(), g.Grid->RowCount());
        for (int r = 0; r < f.Grid->RowCount(); ++r) {
            ASSERT_EQ(f.Grid->RowDeleted(r), g.Grid->RowDeleted(r)) << "row " << r;
            for (int c = 0; c <= f.Grid->ColCount(); ++c)
                ASSERT_EQ(Cell(f, c, r), Cell(g, c, r)) << "col " << c << " row " << r;
        }
    };
    {
        SlowReader slow;
        auto f = StreamingForm(dir / "t.dbf");
        Show(*f);
        while (f->Loading())
            Stream(10);
        ExpectSameRows(*f, *whole);
        EXPECT_TRUE(f->Messages().isEmpty());
    }
    {
        SlowReader slow;
        auto f = StreamingForm(dir / "t.dbf");
        Show(*f);
        Stream(30);
        ASSERT_TRUE(f->Loading());
        f->RadioButton2->click();
        ASSERT_TRUE(f->Loading());
        while (f->Loading())
            Stream(10);
        EXPECT_EQ(gOpen, 2); // the load and the refresh, each once
        EXPECT_EQ(gClose, 2);
        whole->RadioButton2->click();
        whole->FinishLoad();
        ExpectSameRows(*f, *whole);
    }
}

// A refresh read from far down the table: the rows up to the current one
// come at once, so the current record stays current, and only this pass's
// rows show while the rest streams in.
TEST(Stream, ARefreshFarDownKeepsTheCurrentRecord) {
    TempDir dir;
    WriteTable(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    Show(*f);
    SlowReader slow;
    const int far = kRecords - 3000;
    MoveTo(*f, {1, far});
    f->RadioButton2->click();
    ASSERT_TRUE(f->Loading());
    EXPECT_EQ(Pos(*f), (At{1, far}));
    EXPECT_GE(f->Grid->RowCount(), far + 1);
    EXPECT_LT(f->Grid->RowCount(), kRecords + 1);
    EXPECT_EQ(Cell(*f, 0, far), Name(far));
    f->FinishLoad();
    EXPECT_EQ(Pos(*f), (At{1, far}));
    EXPECT_EQ(f->Grid->RowCount(), kRecords + 1);
}

// A table cut short says so when the reading reaches its end, the window up.
TEST(Stream, ACutShortTableSaysSoWhenTheReadingGetsThere) {
    SlowReader slow;
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 8);
    for (int i = 1; i <= kRecords; ++i)
        b.Record({Name(i)});
    b.recordCount = kRecords + 10;
    b.endMarker = false;
    b.WriteTo(dir / "t.dbf");
    auto f = StreamingForm(dir / "t.dbf");
    BoxCatcher boxes;
    Show(*f);
    Stream(20);
    EXPECT_TRUE(boxes.texts.isEmpty());
    while (f->Loading())
        Stream(10);
    Stream(30);
    ASSERT_EQ(boxes.texts.size(), 1);
    const auto whole = LoadForm(dir / "t.dbf");
    ASSERT_EQ(whole->Messages().size(), 1);
    EXPECT_EQ(boxes.texts[0], whole->Messages()[0]);
}

} // namespace
