// Answers every dialog the window brings up, as soon as its own event loop
// runs, so that a command never waits for a user: a message box is accepted,
// the record number is typed in, the structure window is copied and closed.
// Progress windows are left alone: they close with their job. A box saying
// that a handler failed inside the program is a fault, not an answer.
#pragma once

#include "window/MessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

class DialogAnswers : public QObject {
  public:
    // What the record number dialog is answered with.
    QString RecordNumber;
    int BoxesSeen = 0;

    DialogAnswers() { QCoreApplication::instance()->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *e) override {
        if (e->type() != QEvent::Show) return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isWindow() || dialog->findChild<QProgressBar *>()) return false;
        QTimer::singleShot(0, dialog, [this, dialog] { Answer(*dialog); });
        return false;
    }

  private:
    void Answer(QDialog &dialog) {
        if (!dialog.isVisible()) return;
        if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            ++BoxesSeen;
            if (box->text() == PlainErrorText(nullptr)) __builtin_trap();
            box->accept();
            return;
        }
        if (auto *input = qobject_cast<QInputDialog *>(&dialog)) {
            input->setTextValue(RecordNumber);
            input->accept();
            return;
        }
        // The structure window: Ctrl+C copies its text, never nothing, then it is closed.
        if (auto *view = dialog.findChild<QPlainTextEdit *>()) {
            QApplication::clipboard()->clear();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
            QCoreApplication::sendEvent(view, &press);
            if (QApplication::clipboard()->text().isEmpty()) __builtin_trap();
        }
        dialog.reject();
    }
};
