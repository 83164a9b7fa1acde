// The index files of a table as the structure window lists them: a line for
// each file, then a row for each of its tags, cells separated by tabs.
#pragma once

#include "text/CodePage.h"

#include <QStringList>

class Tdbf;

// The section below the fields, its blocks separated by empty lines; empty
// when the table has no index file. Every tag is walked to count its keys.
QStringList IndexStructureLines(const Tdbf &dbf, CodePage page);
