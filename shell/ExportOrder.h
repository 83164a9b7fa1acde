// The order an index tag gives the records of an export: only that tag's
// order is read, so that no other tag's takes memory.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Tdbf;

struct TagOrderRead {
    std::optional<int> Status; // the exit status when the order is not there
    QString Error;             // and why, naming the tags there are or the file
};

// The record numbers of the table's tag in its key order (a FOR tag's
// fewer) into order. A tag the table has not is a usage error (2); a tag
// that cannot be read whole is a failure (1). The index readers' words in
// Russian or English.
TagOrderRead ReadTagOrder(const Tdbf &dbf, const std::string &tag, bool russian,
                          std::vector<std::uint32_t> &order);
