// What the window says of a table it could not read whole or could not take
// at its header's word, and F5, which reads the table again.
#include "tests/window/FormFixture.h"
#include "window/TableStream.h"

#include <QRadioButton>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

std::string Name(int i) {
    std::string s = "r" + std::to_string(i);
    s.resize(8, ' ');
    return s;
}

DbfBuilder Numbered(int records) {
    DbfBuilder b;
    b.Add("NAME", 8).Add("CODE", 3);
    for (int i = 1; i <= records; ++i)
        b.Record({Name(i).substr(0, 8), std::to_string(i % 1000)}, i % 10 == 3 ? '*' : ' ');
    return b;
}

// Reads of the table's bytes from gFailAt on fail with gErrno, as a disk's
// bad spot fails them: a read across it delivers the bytes before it.
std::atomic<off_t> gFailAt{-1};
std::atomic<int> gErrno{EIO};
const DbfFileOps &BadSpotOps() {
    static const DbfFileOps ops{PosixFileOps().open,
                                [](int fd, void *buf, std::size_t count, off_t at) -> ssize_t {
                                    const off_t bad = gFailAt;
                                    if (bad >= 0 && at >= bad) {
                                        errno = gErrno;
                                        return -1;
                                    }
                                    if (bad >= 0 && at + static_cast<off_t>(count) > bad)
                                        count = static_cast<std::size_t>(bad - at);
                                    return ::pread(fd, buf, count, at);
                                },
                                PosixFileOps().close};
    return ops;
}

struct BadSpot {
    BadSpot(off_t at, int error) {
        gFailAt = at;
        gErrno = error;
        TableStream::FileOps = &BadSpotOps();
        TForm1::FirstRecords = 100;
    }
    ~BadSpot() {
        gFailAt = -1;
        TableStream::FileOps = nullptr;
        TForm1::FirstRecords = Saved;
    }
    const int Saved = TForm1::FirstRecords;
};

QString SystemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

const char kCutShort[] = "Таблица обрезана";

// A read the system fails is told as such, in the system's words, and the
// records before it stay; in the first screen or while the rest streams in,
// interrupted for good or failed.
TEST(ReadErrors, AreToldInTheSystemsWordsAndTheRecordsReadStay) {
    const struct Case {
        const char *what;
        int badRecord; // the record the bad spot lies in
        int error;
        bool streamed; // the rest left to stream in from the event loop
    } cases[] = {
        {"in the first screen", 40, EIO, false},
        {"after the first screen, streaming", 1500, EIO, true},
        {"after the first screen, read at once", 1500, EIO, false},
        {"interrupted without end, streaming", 900, EINTR, true},
        {"a device gone, streaming", 2999, ENXIO, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const DbfBuilder b = Numbered(3000);
        b.WriteTo(dir / "t.dbf");
        const off_t at = b.HeaderSize() + off_t{c.badRecord - 1} * b.RecordSize() + 5;
        BadSpot spot(at, c.error);
        std::unique_ptr<TForm1> f;
        if (c.streamed) {
            f = StreamingForm(dir / "t.dbf");
            ASSERT_TRUE(f->Loading());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !f->Loading(); }, 60000));
        } else {
            f = LoadForm(dir / "t.dbf");
        }
        ASSERT_EQ(f->Messages().size(), 1) << f->Messages().join('|').toStdString();
        const QString message = f->Messages()[0];
        EXPECT_TRUE(message.contains(QString::fromUtf8("при чтении записи ") +
                                     QString::number(c.badRecord)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(SystemWords(c.error))) << message.toStdString();
        EXPECT_FALSE(message.startsWith(QString::fromUtf8(kCutShort)));
        // The rows the header gives, those read filled, the rest empty.
        EXPECT_EQ(f->Grid->RowCount(), 3001);
        EXPECT_EQ(Cell(*f, 0, c.badRecord - 1), Name(c.badRecord - 1));
        EXPECT_EQ(f->Grid->RowDeleted(3), true);
        EXPECT_EQ(Cell(*f, 0, c.badRecord), "");
    }
}

// A refresh that meets a read error says so at once, its rows below as they were.
TEST(ReadErrors, ARefreshSaysSoAndKeepsTheRowsBelow) {
    TempDir dir;
    const DbfBuilder b = Numbered(500);
    b.WriteTo(dir / "t.dbf");
    BadSpot spot(-1, EIO);
    auto f = LoadForm(dir / "t.dbf");
    ASSERT_TRUE(f->Messages().isEmpty());
    Show(*f);
    gFailAt = b.HeaderSize() + 200 * b.RecordSize();
    BoxCatcher boxes;
    f->RadioButton2->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->Loading() && boxes.texts.size() == 1; }, 60000));
    const QString told = boxes.texts[0];
    EXPECT_TRUE(told.contains(QString::fromUtf8("при чтении записи 201"))) << told.toStdString();
    EXPECT_TRUE(told.contains(SystemWords(EIO))) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8("строки ниже показаны по-прежнему")));
    EXPECT_EQ(Cell(*f, 0, 200), Name(200));
    EXPECT_EQ(Cell(*f, 0, 201), Name(201));
}

// A count no file could hold, or a negative one, gives the records the file
// holds, and says the header is wrong; a count a file could hold is believed.
TEST(WrongCounts, GiveTheRecordsTheFileHolds) {
    const struct Case {
        const char *what;
        std::int32_t claimed;
        int held;
        int rows;         // data rows of the grid
        const char *told; // part of the one message, or none
        bool cutShort;    // the message is that of a file copied in part
    } cases[] = {
        {"-1", -1, 4, 4, "указано -1, а по размеру файла в нём 4 записей", false},
        {"-5", -5, 4, 4, "указано -5", false},
        {"INT32_MIN", INT32_MIN, 2, 2, "указано -2147483648", false},
        {"2^31-1", INT32_MAX, 30000, 30000, "указано 2147483647, а по размеру файла в нём 30000",
         false},
        {"2^31-2", INT32_MAX - 1, 7, 7, "указано 2147483646", false},
        {"a million", 1000000, 7, 1000000, "только 7 из 1000000", true},
        {"the count held", 7, 7, 7, nullptr, false},
        {"none", 0, 0, 0, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // The count written as it is, -1 too.
        std::string bytes = Numbered(c.held).Bytes();
        std::memcpy(&bytes[4], &c.claimed, 4);
        std::ofstream(dir / "t.dbf", std::ios::binary) << bytes;
        auto f = LoadForm(dir / "t.dbf");
        EXPECT_EQ(f->Grid->RowCount(), c.rows + 1);
        if (c.held > 0) {
            EXPECT_EQ(f->Label1->text(), "1/" + QString::number(c.rows));
            EXPECT_EQ(Cell(*f, 0, c.held), Name(c.held));
        }
        if (!c.told) {
            EXPECT_TRUE(f->Messages().isEmpty()) << f->Messages().join('|').toStdString();
            continue;
        }
        ASSERT_EQ(f->Messages().size(), 1) << f->Messages().join('|').toStdString();
        EXPECT_TRUE(f->Messages()[0].contains(QString::fromUtf8(c.told)))
            << f->Messages()[0].toStdString();
        EXPECT_EQ(f->Messages()[0].startsWith(QString::fromUtf8(kCutShort)), c.cutShort);
    }
}

// Programs that zero a record before they write it leave a NUL for its flag:
// such records are live, shown and kept when the deleted ones are hidden.
TEST(NulFlags, MarkLiveRecords) {
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 4);
    b.Record({"nul"}, '\0').Record({"star"}, '*').Record({"nul2"}, '\0').Record({"gap"}, ' ');
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    EXPECT_EQ(f->Grid->RowDeleted(1), false);
    EXPECT_EQ(f->Grid->RowDeleted(2), true);
    EXPECT_EQ(f->Grid->RowDeleted(3), false);
    f->HideDeletedClick(f->NHideDeleted);
    EXPECT_EQ(f->Grid->RowCount(), 4);
    EXPECT_EQ(Cell(*f, 0, 2), "nul2");
    EXPECT_EQ(f->Label1->text().toStdString().substr(0, 2), "1/");
}

// F5 reads the table again as it now is: the record and the column that were
// current stay current, under the order the rows were shown in.
TEST(ReadAgain, F5ShowsTheFileAsItIsNowAndKeepsTheCurrentRecord) {
    const struct Case {
        const char *what;
        int before, after; // records in the file at the load and at F5
        std::function<void(TForm1 &)> order;
        At at;       // the current cell at F5
        At expected; // after it
    } cases[] = {
        {"record order", 300, 300, [](TForm1 &) {}, {1, 250}, {1, 250}},
        {"records added", 300, 400, [](TForm1 &) {}, {0, 250}, {0, 250}},
        {"fewer records than the current one", 300, 40, [](TForm1 &) {}, {1, 250}, {1, 40}},
        {"deleted hidden",
         300,
         300,
         [](TForm1 &f) { f.HideDeletedClick(f.NHideDeleted); },
         {1, 10},
         {1, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Numbered(c.before).WriteTo(dir / "t.dbf");
        auto f = LoadForm(dir / "t.dbf");
        Show(*f);
        c.order(*f);
        MoveTo(*f, c.at);
        const int record = f->Table().StoredRow(f->Grid->Row());
        // Rewritten with other names, as another program would.
        DbfBuilder now;
        now.Add("NAME", 8).Add("CODE", 3);
        for (int i = 1; i <= c.after; ++i)
            now.Record({"new" + std::to_string(i), "x"}, i % 10 == 3 ? '*' : ' ');
        now.WriteTo(dir / "t.dbf");
        f->Grid->setFocus();
        QTest::keyClick(f->Grid, Qt::Key_F5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f->Loading(); }, 60000));
        EXPECT_EQ(f->Grid->Col(), c.expected.col);
        EXPECT_EQ(f->Table().StoredRow(f->Grid->Row()), std::min(record, c.after));
        std::string name = "new" + std::to_string(c.after);
        name.resize(8, ' ');
        const int lastShown = f->Grid->RowCount() - 1;
        EXPECT_EQ(std::string(f->Table().StoredCell(0, c.after)), name);
        EXPECT_EQ(std::string(f->Table().StoredCell(0, c.after + 1)), "") << "nothing of before";
        EXPECT_TRUE(f->Label1->text().endsWith("/" + QString::number(c.after)) ||
                    f->Label1->text().endsWith(" " + QString::number(c.after)))
            << f->Label1->text().toStdString();
        EXPECT_EQ(f->NHideDeleted->isChecked(), f->Table().HasRowOrder());
        if (f->Table().HasRowOrder()) {
            for (int r = 1; r <= lastShown; ++r)
                ASSERT_FALSE(f->Grid->RowDeleted(r)) << r;
        }
        EXPECT_TRUE(f->Messages().isEmpty()) << f->Messages().join('|').toStdString();
    }
}

// A field as it was keeps the view it was shown in; one whose name, type or
// size changed is shown as a fresh load shows it.
TEST(ReadAgain, FieldsAsTheyWereKeepTheirViews) {
    const struct Case {
        const char *what;
        const char *name;
        int size;
        bool kept;
    } cases[] = {
        {"the same field", "CODE", 4, true},
        {"renamed", "KODE", 4, false},
        {"another size", "CODE", 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        DbfBuilder b;
        b.Add("NAME", 8).Add("CODE", 4);
        b.Record({"a", std::string("\x01\0\0\0", 4)});
        b.WriteTo(dir / "t.dbf");
        auto f = LoadForm(dir / "t.dbf");
        Show(*f);
        ChooseView(*f, 1, f->NN4);
        ASSERT_EQ(Cell(*f, 1, 1), "1");
        DbfBuilder now;
        now.Add("NAME", 8).Add(c.name, c.size);
        now.Record({"b", std::string("\x02\0\0\0", static_cast<std::size_t>(c.size))});
        now.WriteTo(dir / "t.dbf");
        f->Grid->setFocus();
        QTest::keyClick(f->Grid, Qt::Key_F5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f->Loading(); }, 60000));
        EXPECT_EQ(f->AsNumber(),
                  (std::vector<std::uint8_t>{0, c.kept ? std::uint8_t{1} : std::uint8_t{0}}));
        EXPECT_EQ(Cell(*f, 0, 0), "NAME");
        EXPECT_EQ(Cell(*f, 1, 0), c.name);
        EXPECT_EQ(Cell(*f, 1, 1) == "2", c.kept) << Cell(*f, 1, 1);
    }
}

// F5 on a table that has become unreadable says why, as the load does.
TEST(ReadAgain, F5OnATableGoneSaysWhy) {
    TempDir dir;
    Numbered(20).WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    Show(*f);
    std::filesystem::remove(dir / "t.dbf");
    BoxCatcher boxes;
    f->Grid->setFocus();
    QTest::keyClick(f->Grid, Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 1; }, 10000));
    EXPECT_TRUE(boxes.texts[0].contains(QString::fromUtf8("нет файла")))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(f->Grid->ColCount(), 1);
    EXPECT_EQ(f->Grid->RowCount(), 1);
    EXPECT_EQ(Cell(*f, 0, 1), "");
}

} // namespace
