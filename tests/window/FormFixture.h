// Loads a table into a fresh window the way the program does.
#pragma once

#include "shell/DesktopWindow.h"
#include "shell/Params.h"
#include "tests/support/DbfBuilder.h"
#include "window/MessageBoxes.h"
#include "window/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The whole table read, as once its streaming is over.
// Numbers are written as given (by default, as no locale was taken).
inline std::unique_ptr<TForm1> LoadForm(const QStringList &args,
                                        const NumberFormat &numbers = NumberFormat{}) {
    SetParams(QStringList{"dbfview"} + args);
    auto form = std::make_unique<TForm1>();
    form->SetStartTable(ParamBytes(1));
    form->SetNumbers(numbers);
    DressWindow(*form);
    form->FormCreate(form.get());
    form->FinishLoad();
    return form;
}

// Only the first records read, the rest to stream in from the event loop.
inline std::unique_ptr<TForm1> StreamingForm(const std::filesystem::path &table) {
    SetParams(QStringList{"dbfview", QString::fromStdString(table.string())});
    auto form = std::make_unique<TForm1>();
    form->SetStartTable(ParamBytes(1));
    DressWindow(*form);
    form->FormCreate(form.get());
    return form;
}

// The same for a path given as bytes, which need not be text.
inline std::unique_ptr<TForm1> LoadFormBytes(const std::string &path) {
    SetParamBytes({"dbfview", path});
    auto form = std::make_unique<TForm1>();
    form->SetStartTable(ParamBytes(1));
    DressWindow(*form);
    form->FormCreate(form.get());
    form->FinishLoad();
    return form;
}

inline std::unique_ptr<TForm1> LoadForm(const std::filesystem::path &table,
                                        const NumberFormat &numbers = NumberFormat{}) {
    return LoadForm(QStringList{QString::fromStdString(table.string())}, numbers);
}

// Column col shown as the context menu's view item says, as a user chooses it.
inline void ChooseView(TForm1 &f, int col, QAction *item) {
    f.Grid->SetCol(col);
    emit f.PopupMenu1->aboutToShow();
    ASSERT_TRUE(item->isVisible());
    item->trigger();
}

inline std::string Cell(const TForm1 &f, int col, int row) {
    return std::string(f.Grid->Cell(col, row));
}

// The focused cell, read and set.
struct At {
    int col, row;
    bool operator==(const At &) const = default;
};
inline At Pos(const TForm1 &f) {
    return {f.Grid->Col(), f.Grid->Row()};
}
inline void MoveTo(TForm1 &f, At at) {
    f.Grid->SetCol(at.col);
    f.Grid->SetRow(at.row);
}

// A key pressed in a control, and the current row it is to leave.
struct KeyStep {
    QWidget *target;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int row;
};

// Accepts every message box that comes up while it lives, keeping the texts.
struct BoxCatcher {
    QStringList texts;
    QTimer timer;
    BoxCatcher() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        timer.start(5);
    }
};

// The text of the message box that `action` brings up, closed again; empty
// when none comes.
inline QString MessageOf(const std::function<void()> &action) {
    QString message;
    QObject watch; // a box that never comes leaves no timer behind
    QTimer::singleShot(0, &watch, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    action();
    return message;
}

// Shown and active, so that the window's shortcuts answer keys.
inline void Show(TForm1 &f) {
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
}

// Loaded and shown, once the window system has shown it.
inline std::unique_ptr<TForm1> ShownForm(const std::filesystem::path &table) {
    auto f = LoadForm(table);
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    return f;
}
