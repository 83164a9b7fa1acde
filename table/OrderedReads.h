// A table file read with its records in an order given by their numbers (an
// index's key order): a reader opened through these file operations sees
// the records listed one after another, as if the file held them so, read
// by positioned reads, runs of neighbouring records at once. Nothing of the
// table is kept but the order. One such file is open at a time.
#pragma once

#include "table/dbf1.h"

#include <cstdint>
#include <string>
#include <vector>

class OrderedReads {
  public:
    // The file at path whose header is headerSize bytes and whose records
    // are recordSize bytes each; order lists record numbers from 1, and one
    // past the file's records is left out. Throws std::logic_error while
    // another is in use.
    OrderedReads(const std::string &path, const std::vector<std::uint32_t> &order,
                 std::int64_t headerSize, std::int64_t recordSize);
    ~OrderedReads();
    OrderedReads(const OrderedReads &) = delete;
    OrderedReads &operator=(const OrderedReads &) = delete;

    // For a reader of the file: an open of the path (and no other) reads in
    // the order while this object lives.
    static const DbfFileOps &Ops();
    // The records the reader will see.
    std::size_t Records() const { return FOrder->size(); }

    // For the operations: whether an open of path is one of this file, and
    // a read of the ordered file at `at`.
    bool Matches(const char *path) const;
    ssize_t Read(int fd, void *buf, std::size_t count, off_t at) const;

  private:
    std::string FPath;
    std::vector<std::uint32_t> FKept; // the order without records the file lacks, if it had any
    const std::vector<std::uint32_t> *FOrder;
    std::int64_t FHeaderSize, FRecordSize;
};
