#include "tests/window/FormFixture.h"

#include "text/NumberText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A table of one text field and the four raw number sizes.
DbfBuilder NumberTable() {
    DbfBuilder b;
    b.Add("TEXT", 5).Add("B1", 1).Add("B2", 2).Add("B4", 4).Add("B8", 8);
    auto rec = [&](std::string text, std::uint8_t b1, std::uint16_t b2, std::int32_t b4, double b8,
                   char flag = ' ') {
        text.resize(5, ' ');
        b.records.push_back(std::string(1, flag) + text + RawBytes(b1) + RawBytes(b2) +
                            RawBytes(b4) + RawBytes(b8));
    };
    rec("\xA0\xA1", 255, 65535, -1, 0.0); // "аб" in the OEM page
    rec("x", 7, 513, INT32_MIN, 1234.5);
    std::uint64_t nanBits = ~0ull;
    double nan;
    std::memcpy(&nan, &nanBits, 8);
    rec("y", 0, 0, 0, nan);
    return b;
}

void ChooseNumberView(TForm1 &f, int col) {
    f.Grid->SetCol(col);
    emit f.PopupMenu1->aboutToShow();
    for (QAction *a : {f.NN1, f.NN2, f.NN4, f.NN8})
        if (a->isVisible()) a->trigger();
}

TEST(Refresh, WinShowsStoredBytesAndOemConvertsAgain) {
    TempDir dir;
    NumberTable().WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    EXPECT_EQ(Cell(*f, 0, 1), "\xE0\xE1   ");
    f->RadioButton2->click();
    EXPECT_FALSE(f->Oem());
    EXPECT_EQ(Cell(*f, 0, 1), "\xA0\xA1   ");
    f->RadioButton1->click();
    EXPECT_TRUE(f->Oem());
    EXPECT_EQ(Cell(*f, 0, 1), "\xE0\xE1   ");
}

TEST(Refresh, ClickingTheSelectedSwitchReadsNothing) {
    TempDir dir;
    DbfBuilder b = NumberTable();
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    b.records[0][1] = 'Z';
    b.WriteTo(dir / "t.dbf");
    f->RadioButton1->click(); // already selected
    EXPECT_EQ(Cell(*f, 0, 1), "\xE0\xE1   ");
    f->RadioButton2->click();
    EXPECT_EQ(Cell(*f, 0, 1), "Z\xA1   ");
}

TEST(Refresh, NumberColumnsShowTheirRawBytes) {
    TempDir dir;
    NumberTable().WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    for (int col = 1; col <= 4; ++col)
        ChooseNumberView(*f, col);
    EXPECT_EQ(f->AsNumber(), (std::vector<std::uint8_t>{0, 1, 1, 1, 1}));
    const char *expected[3][4] = {
        {"255", "65535", "-1", ""},
        {"7", "513", "-2147483648", "1,234.50"},
        {"0", "0", "0", "???"},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(Cell(*f, c + 1, r + 1), expected[r][c]) << r << "," << c;
    // The code-page switch leaves number columns as numbers.
    f->RadioButton2->click();
    EXPECT_EQ(Cell(*f, 1, 1), "255");
    EXPECT_EQ(Cell(*f, 0, 1), "\xA0\xA1   ");
    // Choosing the checked item again gives the text back.
    ChooseNumberView(*f, 3);
    EXPECT_EQ(f->AsNumber()[3], 0);
    EXPECT_EQ(Cell(*f, 3, 1), RawBytes(std::int32_t(-1)));
}

TEST(ViewOptions, MenuOffersTheOneNumberViewThatFits) {
    TempDir dir;
    DbfBuilder b = NumberTable();
    b.Add("B1B", 1); // a second 1-byte column
    for (auto &r : b.records)
        r += "\x01";
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    struct Case {
        int col;
        QAction *shown;
    } cases[] = {{0, nullptr}, {1, f->NN1}, {2, f->NN2}, {3, f->NN4}, {4, f->NN8}, {5, f->NN1}};
    for (const auto &c : cases) {
        f->Grid->SetCol(c.col);
        emit f->PopupMenu1->aboutToShow();
        for (QAction *a : {f->NN1, f->NN2, f->NN4, f->NN8})
            EXPECT_EQ(a->isVisible(), a == c.shown) << c.col;
        EXPECT_EQ(f->N0->isVisible(), c.shown != nullptr) << c.col;
        if (c.shown) {
            EXPECT_FALSE(c.shown->isChecked()) << c.col;
        }
    }
    ChooseNumberView(*f, 1);
    f->Grid->SetCol(1);
    emit f->PopupMenu1->aboutToShow();
    EXPECT_TRUE(f->NN1->isChecked());
    // The other 1-byte column shows the same item unchecked, and one click switches it.
    f->Grid->SetCol(5);
    emit f->PopupMenu1->aboutToShow();
    EXPECT_FALSE(f->NN1->isChecked());
    f->NN1->trigger();
    EXPECT_EQ(f->AsNumber()[5], 1);
    EXPECT_EQ(Cell(*f, 5, 1), "1");
}

TEST(ViewOptions, TableWithoutFieldsOffersNoNumberView) {
    TempDir dir;
    auto f = LoadForm(dir / "missing.dbf");
    emit f->PopupMenu1->aboutToShow();
    for (QAction *a : {f->N0, f->NN1, f->NN2, f->NN4, f->NN8})
        EXPECT_FALSE(a->isVisible());
}

TEST(ViewOptions, DecimalsLabelStaysWithinZeroAndSevenAndShowsAtTheNextRefresh) {
    TempDir dir;
    NumberTable().WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    ChooseNumberView(*f, 4);
    EXPECT_EQ(Cell(*f, 4, 2), "1,234.50");
    QTest::mouseClick(f->Label2, Qt::LeftButton);
    EXPECT_EQ(f->Label2->text(), "3");
    EXPECT_EQ(f->Numbers().NumberDigits, 3);
    EXPECT_EQ(Cell(*f, 4, 2), "1,234.50"); // not until the next refresh
    f->RadioButton2->click();
    EXPECT_EQ(Cell(*f, 4, 2), "1,234.500");

    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(f->Label2, Qt::LeftButton);
    EXPECT_EQ(f->Label2->text(), "7");
    EXPECT_EQ(f->Numbers().NumberDigits, 7);
    QTest::mouseClick(f->Label2, Qt::MiddleButton);
    EXPECT_EQ(f->Label2->text(), "7");
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(f->Label2, Qt::RightButton);
    EXPECT_EQ(f->Label2->text(), "0");
    EXPECT_EQ(f->Numbers().NumberDigits, 0);
    // The count is the digits' own, whatever the label last read: a label
    // written by other code does not step from its text.
    f->Label2->setText("6");
    QTest::mouseClick(f->Label2, Qt::LeftButton);
    EXPECT_EQ(f->Numbers().NumberDigits, 1);
    EXPECT_EQ(f->Label2->text(), "1");
}

TEST(Refresh, MarksFollowTheFileBothWays) {
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 2);
    b.Record({"1"}).Record({"2"}, '*').Record({"3"});
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    EXPECT_TRUE(f->Grid->RowDeleted(2));
    b.records[1][0] = ' ';
    b.records[2][0] = '*';
    b.WriteTo(dir / "t.dbf");
    f->RadioButton2->click();
    EXPECT_FALSE(f->Grid->RowDeleted(2));
    EXPECT_TRUE(f->Grid->RowDeleted(3));
}

TEST(Refresh, ChangedStructureTouchesOnlyFieldsThatStillFit) {
    TempDir dir;
    DbfBuilder b;
    b.Add("A", 2).Add("B", 4).Add("C", 8);
    b.Record({"a1", "b1", "c1"}).Record({"a2", "b2", "c2"});
    b.WriteTo(dir / "t.dbf");
    auto f = LoadForm(dir / "t.dbf");
    ChooseNumberView(*f, 2); // an 8-byte number column over text bytes
    DbfBuilder fewer;
    fewer.Add("A", 2).Add("B", 3);
    fewer.Record({"x1", "y1"}).Record({"x2", "y2"}).Record({"x3", "y3"});
    fewer.WriteTo(dir / "t.dbf");
    f->RadioButton2->click();
    EXPECT_EQ(Cell(*f, 0, 1), "x1");
    EXPECT_EQ(Cell(*f, 0, 3), "x3");   // beyond the row count: stored, not shown
    EXPECT_EQ(Cell(*f, 1, 1), "b1  "); // its size changed: left as it was
    EXPECT_EQ(Cell(*f, 3, 1), "");     // no mark written over a field column
    EXPECT_EQ(f->Grid->RowCount(), 3);

    std::filesystem::remove(dir / "t.dbf");
    f->RadioButton1->click(); // gone: no record, no change
    EXPECT_EQ(Cell(*f, 0, 1), "x1");
}

} // namespace
