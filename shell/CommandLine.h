// The options of the command line besides a table's path.
#pragma once

#include <QString>

#include <string>

enum class StartMode {
    Table,      // the argument (or none) as the table, as it always was
    Choose,     // --choose: the file dialog first, then the table chosen in it
    Help,       // --help: a short usage on standard output
    Version,    // --version: the version on standard output
    EndOptions, // "--": the next argument is the table, whatever it looks like
    Wrong,      // "-x" that is no option and no file: the usage on standard error
};

// What the first argument asks for. An option is one only when no file goes
// by its name: a table named "--help" still opens. Qt's own options count as
// the table's place: Qt takes them out before the table is looked for.
StartMode StartModeOf(const std::string &first);
// The texts --help and --version print, each ending in a line break.
QString UsageText();
QString VersionText();
// What a wrong first argument gets on standard error: a line naming it and
// the usage without the keys.
QString WrongArgumentText(const std::string &argument);
// The exit status after a wrong argument, as usage errors have it.
constexpr int kWrongArgumentStatus = 2;
// The line on standard error when there is no display to show the window on.
QString NoDisplayText();
