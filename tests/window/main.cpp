// Widget tests of the window run on Qt's offscreen platform.
#include "table/ValuesAhead.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the window keeps between starts goes to this run's own folder, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Typed values and number views go through the second reader on every
    // table, however small, as they do on long ones.
    ValuesAhead::MinRecords = 0;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
