// The structure window as the tests see it: what it shows and what Ctrl+C
// in it copies, and whether its text fits.
#pragma once

#include "window/TForm1.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QtMath>

#include <functional>
#include <utility>

// The text the structure window shows, and what Ctrl+C in it copies.
inline std::pair<QString, QString> StructureOf(TForm1 &f, const std::function<void()> &open) {
    QString shown, copied;
    QTimer::singleShot(0, [&] {
        auto *window = QApplication::activeModalWidget();
        if (!window) return;
        if (auto *view = window->findChild<QPlainTextEdit *>()) shown = view->toPlainText();
        QApplication::clipboard()->clear();
        if (auto *view = window->findChild<QPlainTextEdit *>())
            QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
        window->close();
    });
    open();
    static_cast<void>(f);
    return {shown, copied};
}

// How the structure window's text fits it once shown: how far it scrolls
// sideways (0 when nothing is cut), the view's width and the text's, and
// where its columns start.
struct StructureFit {
    int Cut = -1, ViewWidth = 0, TextWidth = 0;
    QList<qreal> Tabs;
};
inline StructureFit StructureFitOf(TForm1 &f) {
    StructureFit fit;
    QTimer::singleShot(0, [&] {
        auto *window = QApplication::activeModalWidget();
        if (!window) return;
        auto *view = window->findChild<QPlainTextEdit *>();
        if (view && QTest::qWaitForWindowExposed(window)) {
            QApplication::processEvents();
            fit.Cut = view->horizontalScrollBar()->maximum();
            fit.ViewWidth = view->viewport()->width();
            fit.TextWidth = qCeil(view->document()->documentLayout()->documentSize().width());
            for (const QTextOption::Tab &tab : view->document()->defaultTextOption().tabs())
                fit.Tabs << tab.position;
        }
        window->close();
    });
    f.StructureClick(f.Grid);
    return fit;
}
