// The keys a table's records give for a key expression the recogniser
// knows, read in one pass over the table: what a tag's keys are checked
// against.
#pragma once

#include "index/KeyExpression.h"

#include <optional>
#include <string>
#include <vector>

class Tdbf;

// Record r's key at [r - 1], for a tag whose key is made of the table's
// character fields and fills the key's length exactly (a key of other
// bytes, such as the mark a nullable field adds, cannot be made so);
// nullopt otherwise. upper tells whether the key upper-cases. The reader
// is read from its first record on.
struct RecordKeyList {
    std::vector<std::string> Keys;
    bool Upper = false;
};
std::optional<RecordKeyList> RecordKeys(Tdbf &dbf, const TableForIndexes &table,
                                        const IndexTag &tag);
