// The options of the command line besides a table's path.
#pragma once

#include <QString>

#include <string>

enum class StartMode {
    Table,   // the argument (or none) as the table, as it always was
    Choose,  // --choose: the file dialog first, then the table chosen in it
    Help,    // --help: a short usage on standard output
    Version, // --version: the version on standard output
};

// What the first argument asks for. An option is one only when no file goes
// by its name: a table named "--help" still opens.
StartMode StartModeOf(const std::string &first);
// The texts --help and --version print, each ending in a line break.
QString UsageText();
QString VersionText();
// The line on standard error when there is no display to show the window on.
QString NoDisplayText();
