// "--order TAG TABLE": the window opens with the table's rows in the order of
// one of its index tags.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

struct OrderOption {
    bool Given = false;             // the arguments start with --order
    std::optional<std::string> Tag; // none when the tag or the table is left out
};

// Takes "--order TAG" off the front of args (args[0] the program), leaving
// the table first; args stay as they are when they do not start so, or when
// a file goes by the name "--order".
OrderOption TakeOrderOption(std::vector<std::string> &args);

// What stands against the option for the table, as a usage error on standard
// error (ending in a line break): no tag or table given, or no tag of that
// name among the table's index files (which it names). Empty when the table
// has the tag, or cannot be read as a table at all: the window says why.
QString OrderOptionProblem(const OrderOption &order, const std::string &table);
