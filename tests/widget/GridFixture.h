// A shown, focused grid of a fixed size on the offscreen platform, counting
// its OnClick calls, and the input helpers the grid tests share.
#pragma once

#include "grid/StringGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

class GridFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        grid = std::make_unique<StringGrid>();
        grid->resize(420, 260);
        grid->show();
        grid->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->setFocus();
        grid->OnClick = [this] { ++clicks; };
    }

    QWidget *View() { return grid->viewport(); }

    QPoint Center(int col, int row) {
        const TRect r = grid->CellRect(col, row);
        EXPECT_LT(r.Left, r.Right) << "cell " << col << "," << row << " is not on screen";
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    void Press(const QPoint &p, Qt::KeyboardModifiers mods = {},
               Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(View(), b, mods, p);
    }
    void Release(const QPoint &p, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(View(), b, {}, p);
    }
    // A move with the left button held (or none), sent as is so the buttons are certain.
    void Move(const QPoint &p, Qt::MouseButtons held = Qt::LeftButton) {
        QMouseEvent e(QEvent::MouseMove, p, View()->mapToGlobal(p), Qt::NoButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(View(), &e);
    }
    void Wheel(int angle) {
        const QPoint p = Center(grid->Col(), grid->Row());
        QWheelEvent e(p, View()->mapToGlobal(p), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &e);
    }

    // The selection as one comparable value.
    static std::tuple<int, int, int, int> Sel(const TGridRect &r) {
        return {r.Left, r.Top, r.Right, r.Bottom};
    }
    std::tuple<int, int, int, int> Sel() const { return Sel(grid->Selection()); }

    std::unique_ptr<StringGrid> grid;
    int clicks = 0;
};
