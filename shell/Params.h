// The program's command line as the shell reads it: the table to load is the
// first argument, which main hands to the window. main sets argv, tests
// their own arguments.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// The argument at index i (0 is the program), with enclosing double quotes
// removed; empty when there is none. File names are bytes, not always UTF-8,
// so the bytes are what the program keeps.
std::string ParamBytes(int i);
// The same as text (bytes that are not UTF-8 do not survive this).
QString ParamStr(int i);
// Replaces the command line ParamBytes reads.
void SetParamBytes(std::vector<std::string> params);
void SetParams(const QStringList &params);
