// The rows in an index tag's order: the order submenu, the position label and
// its tooltip, a sort within the tag's rows, record order again, Ctrl+K
// finding a key down the tag's tree, and a tag that does not match its table.
#include "tests/window/FormFixture.h"

#include "tests/support/IndexBuilder.h"

#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace ib = index_builder;

void WriteBytes(const std::filesystem::path &path, const ib::Bytes &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Five people (record 2 deleted); N holds 12, 3, 40, 3, 25.
void WritePeople(const std::filesystem::path &path) {
    DbfBuilder b;
    b.Add("NAME", 10).Add("N", 5, 'N');
    b.Record({"Petrenko", "   12"})
        .Record({"Adamenko", "    3"}, '*')
        .Record({"Sydorenko", "   40"})
        .Record({"Bondar", "    3"})
        .Record({"Ivanenko", "   25"});
    b.WriteTo(path);
}

ib::Entry Key(const char *name, std::uint32_t record) {
    return {ib::Padded(name, 10), record};
}

// t.cdx beside t.dbf: NAME over every record, and BIG over those with N>10.
// t.ntx beside them is no index at all.
std::unique_ptr<TForm1> PeopleWithIndexes(TempDir &dir) {
    WritePeople(dir / "t.dbf");
    ib::CompactTag name;
    name.Name = "NAME";
    name.Expression = "NAME";
    name.Keys = {Key("Adamenko", 2), Key("Bondar", 4), Key("Ivanenko", 5), Key("Petrenko", 1),
                 Key("Sydorenko", 3)};
    ib::CompactTag big = name;
    big.Name = "BIG";
    big.For = "N>10";
    big.Keys = {Key("Ivanenko", 5), Key("Petrenko", 1), Key("Sydorenko", 3)};
    ib::Cdx cdx;
    cdx.Tags = {big, name};
    WriteBytes(dir / "t.cdx", cdx.Build());
    WriteBytes(dir / "t.ntx", ib::Bytes(40, 'x'));
    return LoadForm(dir / "t.dbf");
}

std::vector<int> Records(const TForm1 &f) {
    std::vector<int> records;
    for (int row = 1; row < f.Grid->RowCount(); ++row)
        records.push_back(f.Table().StoredRow(row));
    return records;
}

// The order submenu's items as it shows them: caption, enabled, checked.
struct Item {
    QString text;
    bool enabled, checked;
    bool operator==(const Item &) const = default;
};
std::vector<Item> OrderItems(TForm1 &f) {
    emit f.NOrderMenu->aboutToShow();
    std::vector<Item> items;
    for (QAction *a : f.NOrderMenu->actions())
        if (!a->isSeparator()) items.push_back({a->text(), a->isEnabled(), a->isChecked()});
    return items;
}
QAction *OrderItem(TForm1 &f, const QString &text) {
    emit f.NOrderMenu->aboutToShow();
    for (QAction *a : f.NOrderMenu->actions())
        if (a->text().startsWith(text)) return a;
    return nullptr;
}

// Answers the next input box with a text, or cancels it with none.
void AnswerNextBox(const QString &text) {
    QTimer::singleShot(0, [text] {
        if (auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            d->setTextValue(text);
            d->accept();
        }
    });
}

TEST(IndexOrder, TheSubmenuListsRecordOrderAndEveryTagWithWhatCannotBeRead) {
    TempDir dir;
    auto f = PeopleWithIndexes(dir);
    const std::vector<Item> items = OrderItems(*f);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], (Item{"порядок записей", true, true}));
    // The CDX's tags as its directory keeps them, by name.
    EXPECT_EQ(items[1], (Item{"BIG — NAME", true, false}));
    EXPECT_EQ(items[2], (Item{"NAME — NAME", true, false}));
    EXPECT_EQ(items[3].text, "t.ntx: файл короче своего заголовка");
    EXPECT_FALSE(items[3].enabled);
}

TEST(IndexOrder, ATagsOrderTheLabelAndASortWithinItThenRecordOrderAgain) {
    TempDir dir;
    auto f = PeopleWithIndexes(dir);
    OrderItem(*f, "NAME")->trigger();
    EXPECT_EQ(Records(*f), (std::vector<int>{2, 4, 5, 1, 3}));
    EXPECT_EQ(f->Table().StoredRow(f->Grid->Row()), 1); // the current record stays current
    EXPECT_EQ(f->Label1->text(), "4/5");
    EXPECT_TRUE(f->Label1->toolTip().contains("тег NAME\n")) << f->Label1->toolTip().toStdString();
    EXPECT_TRUE(f->Label1->toolTip().contains("в порядке ключа NAME"));

    // A FOR tag shows only the records it holds, and the label says so.
    OrderItem(*f, "BIG")->trigger();
    EXPECT_EQ(Records(*f), (std::vector<int>{5, 1, 3}));
    f->Grid->SetRow(1);
    EXPECT_EQ(f->Label1->text(), "1/3 из 5");
    EXPECT_TRUE(f->Label1->toolTip().contains("тег BIG: N>10"))
        << f->Label1->toolTip().toStdString();
    EXPECT_EQ(OrderItems(*f)[1].checked, true);
    EXPECT_EQ(OrderItems(*f)[0].checked, false);

    // A header click sorts the tag's rows; its third click is the tag's order again.
    f->HeaderClick(1);
    EXPECT_EQ(Records(*f), (std::vector<int>{1, 5, 3}));
    f->HeaderClick(1);
    EXPECT_EQ(Records(*f), (std::vector<int>{3, 5, 1}));
    f->HeaderClick(1);
    EXPECT_EQ(Records(*f), (std::vector<int>{5, 1, 3}));

    // Hiding deleted records and the filter work on the tag's rows.
    OrderItem(*f, "NAME")->trigger();
    f->NHideDeleted->trigger();
    EXPECT_EQ(Records(*f), (std::vector<int>{4, 5, 1, 3}));
    f->Edit1->setText("enko");
    f->NFilter->trigger();
    EXPECT_EQ(Records(*f), (std::vector<int>{5, 1, 3}));
    f->NFilter->trigger();
    f->NHideDeleted->trigger();

    // Record order: the file's order, the tag's words gone from the tooltip.
    f->HeaderClick(1);
    OrderItem(*f, "порядок записей")->trigger();
    EXPECT_EQ(Records(*f), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(f->Table().HasRowOrder());
    EXPECT_FALSE(f->Label1->toolTip().contains("тег"));
    EXPECT_EQ(f->Table().View().SortDirection, 0);
}

TEST(IndexOrder, CtrlKFindsTheFirstRecordWhoseKeyStartsSoOrSaysThereIsNone) {
    TempDir dir;
    auto f = PeopleWithIndexes(dir);
    BoxCatcher boxes;
    // No tag's order yet: what to do first.
    f->SeekKeyClick(f.get());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("сначала выберите тег")) << boxes.texts[0].toStdString();

    OrderItem(*f, "NAME")->trigger();
    f->Grid->SetRow(1);
    const struct Case {
        const char *typed;
        int record; // 0: no key starts so
    } cases[] = {{"Iv", 5}, {"Sydorenko", 3}, {"B", 4}, {"Petrenkoo", 0}, {"Q", 0}, {"iv", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.texts.clear();
        const int before = f->Grid->Row();
        AnswerNextBox(c.typed);
        f->SeekKeyClick(f.get());
        if (c.record) {
            EXPECT_TRUE(boxes.texts.isEmpty());
            EXPECT_EQ(f->Table().StoredRow(f->Grid->Row()), c.record);
        } else {
            ASSERT_EQ(boxes.texts.size(), 1);
            EXPECT_TRUE(boxes.texts[0].contains("не начинается с"));
            EXPECT_EQ(f->Grid->Row(), before);
        }
    }
    // The key of a record the view hides is found, and said to be hidden.
    f->NHideDeleted->trigger();
    boxes.texts.clear();
    AnswerNextBox("Adam");
    f->SeekKeyClick(f.get());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("записи 2")) << boxes.texts[0].toStdString();
}

TEST(IndexOrder, ATagThatDoesNotMatchItsTableIsSaidAndShownAsTheFileGivesIt) {
    TempDir dir;
    WritePeople(dir / "t.dbf");
    // Records 1 and 2 swapped (their keys now name the other record), and a
    // record 9 past the table's five.
    ib::Ndx ndx;
    ndx.Keys = {Key("Adamenko", 1), Key("Bondar", 4),    Key("Ivanenko", 5),
                Key("Petrenko", 2), Key("Sydorenko", 3), Key("Zaharenko", 9)};
    WriteBytes(dir / "T.NDX", ndx.Build());
    auto f = LoadForm(dir / "t.dbf");
    f->show();
    BoxCatcher boxes;
    QAction *tag = OrderItem(*f, "T — NAME");
    ASSERT_NE(tag, nullptr);
    tag->trigger();
    EXPECT_EQ(Records(*f), (std::vector<int>{1, 4, 5, 2, 3}));
    // The keys are compared once the rows are shown.
    EXPECT_TRUE(f->CheckingKeys());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }));
    EXPECT_FALSE(f->CheckingKeys());
    const QString text = boxes.texts[0];
    EXPECT_TRUE(text.contains("Тег T ") && text.contains("неверных ключей 3"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("за концом таблицы: 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("не тех, что у записей: 2")) << text.toStdString();

    // Ctrl+K finds the key whose record lies past the table, and says so.
    boxes.texts.clear();
    AnswerNextBox("Zah");
    f->SeekKeyClick(f.get());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("9 — за концом таблицы")) << boxes.texts[0].toStdString();

    // The index mended by another program: F5 reads the tag again with the
    // table, the sort chosen over it kept, and its keys now match.
    f->HeaderClick(1);
    EXPECT_EQ(Records(*f), (std::vector<int>{4, 2, 1, 5, 3}));
    ndx.Keys = {Key("Adamenko", 2), Key("Bondar", 4), Key("Ivanenko", 5), Key("Petrenko", 1),
                Key("Sydorenko", 3)};
    WriteBytes(dir / "T.NDX", ndx.Build());
    boxes.texts.clear();
    f->ReadAgainClick(f.get());
    EXPECT_EQ(Records(*f), (std::vector<int>{2, 4, 1, 5, 3}));
    f->HeaderClick(1);
    f->HeaderClick(1);
    EXPECT_EQ(Records(*f), (std::vector<int>{2, 4, 5, 1, 3}));
    EXPECT_TRUE(OrderItem(*f, "T — NAME")->isChecked());
    // The check runs after the rows are shown; once it has, no box came.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->CheckingKeys(); }));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
}

} // namespace

namespace {

// A tag chosen while the table still streams in waits for the rest of it, as
// a sort does: every record the tag lists is there to show.
TEST(IndexOrder, ATagChosenWhileTheTableStreamsInWaitsForTheRest) {
    struct FewFirst {
        const int saved = TForm1::FirstRecords;
        FewFirst() { TForm1::FirstRecords = 2; }
        ~FewFirst() { TForm1::FirstRecords = saved; }
    } few;
    TempDir dir;
    PeopleWithIndexes(dir); // the files; this window is not the one looked at
    auto f = StreamingForm(dir / "t.dbf");
    ASSERT_TRUE(f->Loading());
    ASSERT_LT(f->Table().RowsRead(), 5);
    OrderItem(*f, "NAME")->trigger();
    EXPECT_FALSE(f->Loading());
    EXPECT_EQ(Records(*f), (std::vector<int>{2, 4, 5, 1, 3}));
}

} // namespace
