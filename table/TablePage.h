// The code page a table opens in, from what lies beside it and in it: the
// .cpg file of the same stem (any letter case), the header's language byte
// or dBase 7's language driver, and the character fields of its first records
// with the text of their memos.
#pragma once

#include "text/PageChoice.h"

#include <string>

class Tdbf;

// What ChoosePage decides for the table `table` has open (FFileName names it,
// and the .cpg and memo file beside it), its records read through a reader
// alongside it from where it stands: a pass about to start chooses from its
// own reader, without opening the file again. The default for a table that
// could not be read.
PageChoice ChooseTablePage(const Tdbf &table);
// The same for the table at path (bytes), opened for the choice alone.
PageChoice ChooseTablePage(const std::string &path);
