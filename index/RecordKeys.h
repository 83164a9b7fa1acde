// The keys a table's records give for a key expression the recogniser
// knows, read in one pass over the table: what a tag's keys are checked
// against.
#pragma once

#include "index/KeyExpression.h"

#include <optional>
#include <string>
#include <vector>

class Tdbf;

// Record r's key at Keys[r - 1] (empty where the record's value gives no
// key to compare, such as a blank date). Made for a key of the table's
// character fields that fills the key's length exactly (a key of other
// bytes, such as the mark a nullable field adds, cannot be made so), and for
// one number or date field, in the form the index's format stores it;
// nullopt for any other key. Upper tells whether the key upper-cases. The
// reader is read from its first record on.
struct RecordKeyList {
    std::vector<std::string> Keys;
    bool Upper = false;
};
std::optional<RecordKeyList> RecordKeys(Tdbf &dbf, const TableForIndexes &table,
                                        const IndexTag &tag, IndexFormat format);
