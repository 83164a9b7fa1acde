// A load and a refresh that meet the memory the cells may take: what is
// written stays exact, and a box says how far the pass got.
#include "tests/window/FormFixture.h"

#include "cells/MemoryBudget.h"

#include <QApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct MemorySettingScope {
    explicit MemorySettingScope(std::optional<std::uint64_t> bytes) { SetMemorySetting(bytes); }
    ~MemorySettingScope() { SetMemorySetting(std::nullopt); }
};

DbfBuilder Numbered(int n) {
    DbfBuilder b;
    b.Add("ID", 7).Add("B", 1).Add("TEXT", 90);
    for (int i = 1; i <= n; ++i) {
        const std::string id = std::to_string(i);
        b.Record({std::string(7 - id.size(), '0') + id, std::string(1, static_cast<char>(i % 200)),
                  std::string(90, static_cast<char>(0xA0 + i % 16))},
                 i % 5 ? ' ' : '*');
    }
    return b;
}

TEST(MemoryLimit, ALoadThatMeetsTheMemoryLimitKeepsAnExactPrefix) {
    TempDir dir;
    const int n = 20000;
    Numbered(n).WriteTo(dir / "t.dbf");
    auto whole = LoadForm(dir / "t.dbf");
    ASSERT_TRUE(whole->Messages().isEmpty());
    const std::size_t full = whole->Table().CellBytes();

    for (std::uint64_t limit :
         {std::uint64_t{0}, std::uint64_t{full / 3}, std::uint64_t{full * 2 / 3}}) {
        MemorySettingScope scope(limit);
        auto f = LoadForm(dir / "t.dbf");
        // Within one step of a page's growth.
        EXPECT_LE(f->Table().CellBytes(), limit + 256 * 1024) << limit;
        int shown = 0;
        while (shown < n && !f->Grid->Cell(0, shown + 1).empty())
            ++shown;
        EXPECT_LT(shown, n) << limit;
        if (limit > 0) {
            EXPECT_GT(shown, n / 10) << limit;
        }
        for (int r = 1; r <= n + 1; ++r) {
            for (int c = 0; c <= 3; ++c) {
                const std::string_view want =
                    r <= shown ? whole->Grid->Cell(c, r) : std::string_view();
                ASSERT_EQ(f->Grid->Cell(c, r), want)
                    << "row " << r << " col " << c << " limit " << limit;
            }
        }
        EXPECT_EQ(f->Grid->RowCount(), n + 1);
        ASSERT_EQ(f->Messages().size(), 1);
        EXPECT_TRUE(f->Messages()[0].contains(QString("%1 из %2").arg(shown).arg(n)))
            << f->Messages()[0].toStdString();
    }
}

TEST(MemoryLimit, ARefreshThatMeetsTheMemoryLimitKeepsWhatItWroteAndSaysSo) {
    TempDir dir;
    const int n = 20000;
    Numbered(n).WriteTo(dir / "t.dbf");
    const std::size_t full = LoadForm(dir / "t.dbf")->Table().CellBytes();
    const std::string winText(90, '\xE3'); // record 3's text, "г", converted

    BoxCatcher boxes;
    auto f = [&] {
        MemorySettingScope scope(full / 2);
        return LoadForm(dir / "t.dbf");
    }();
    f->show();
    f->ShowMessages();
    ASSERT_EQ(boxes.texts.size(), 1);
    int loaded = 0;
    while (loaded < n && !f->Grid->Cell(0, loaded + 1).empty())
        ++loaded;

    // Under the same limit the refresh rewrites the rows it can and stops
    // where the cells would outgrow it: the rows below stay as they were.
    {
        MemorySettingScope scope(full / 2);
        f->RadioButton2->click();
    }
    ASSERT_EQ(boxes.texts.size(), 2);
    int done = 0;
    while (done < n && f->Grid->Cell(2, done + 1).size() == 90 &&
           static_cast<unsigned char>(f->Grid->Cell(2, done + 1)[0]) < 0xB0)
        ++done;
    EXPECT_GT(done, n / 4);
    EXPECT_LT(done, n);
    EXPECT_TRUE(boxes.texts[1].contains(QString("%1 из %2").arg(done).arg(n)))
        << boxes.texts[1].toStdString();
    for (int r = done + 1; r <= n; ++r) {
        const std::string_view cell = f->Grid->Cell(2, r);
        ASSERT_TRUE(r <= loaded ? cell.size() == 90 && static_cast<unsigned char>(cell[0]) >= 0xE0
                                : cell.empty())
            << "row " << r << " was not kept as it was";
    }
    EXPECT_TRUE(f->Messages().isEmpty());

    // With memory enough, the next refresh writes every row (those past the
    // screen stream in).
    f->RadioButton1->click();
    f->FinishLoad();
    EXPECT_EQ(f->Grid->Cell(0, n), std::to_string(n).insert(0, 7 - std::to_string(n).size(), '0'));
    EXPECT_EQ(f->Grid->Cell(2, 3), winText);
    EXPECT_EQ(boxes.texts.size(), 2);
}

} // namespace
