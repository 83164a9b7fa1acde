// Whether a tag tells the truth about its table: every record number in the
// table, each record at most once, a tag without FOR holding every record,
// and (where the key can be made from the record) each key its record's.
#pragma once

#include "index/IndexTag.h"

#include <cstdint>
#include <string>
#include <vector>

struct TagCheck {
    std::uint32_t PastTable = 0; // record numbers 0 or past the table's count
    std::uint32_t Repeated = 0;  // a record held a second time
    std::uint32_t Missing = 0;   // records a tag without FOR leaves out
    std::uint32_t KeysDiffer = 0;
    bool KeysCompared = false;
    std::uint32_t Wrong() const { return PastTable + Repeated + Missing + KeysDiffer; }
};

// The record numbers' checks. A unique tag or one with a FOR condition may
// hold fewer records than the table.
TagCheck CheckTag(const IndexTag &tag, std::int64_t recordCount);

// Compares the tag's keys (read with them) with recordKeys[r - 1], the key
// record r gives (an empty one is not compared); numbers by value, text byte
// by byte, passing over bytes 0x80 and up where the key upper-cases (their
// capitals depend on the code page).
void CompareKeys(const IndexTag &tag, const std::vector<std::string> &recordKeys, bool upper,
                 TagCheck &check);
