// Loads a table into a fresh window the way the program does.
#pragma once

#include "AppShell.h"
#include "DbfBuilder.h"
#include "TForm1.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>

inline std::unique_ptr<TForm1> LoadForm(const QStringList &args) {
    SetParams(QStringList{"dbfview"} + args);
    auto form = std::make_unique<TForm1>();
    form->FormCreate(form.get());
    return form;
}

inline std::unique_ptr<TForm1> LoadForm(const std::filesystem::path &table) {
    return LoadForm(QStringList{QString::fromStdString(table.string())});
}

inline std::string Cell(const TForm1 &f, int col, int row) {
    return std::string(f.Grid->Cell(col, row));
}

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
