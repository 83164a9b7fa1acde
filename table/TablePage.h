// The code page a table opens in, from what lies beside it and in it: the
// .cpg file of the same stem (any letter case), the header's language byte
// or dBase 7's language driver, and the character fields of its first records
// with the text of their memos.
#pragma once

#include "text/PageChoice.h"

#include <string>

// What ChoosePage decides for the table at path (bytes); the default for a
// table that cannot be read.
PageChoice ChooseTablePage(const std::string &path);
