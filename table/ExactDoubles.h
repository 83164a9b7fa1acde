// The doubles of Visual FoxPro fields with decimals, read again from the table
// as the shortest text that reads back as each: the grid shows them rounded
// to the field's decimals, a file written for programs wants them whole.
#pragma once

#include "text/NumberFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ExactDoubles {
  public:
    // Reads the given fields of the first `records` records of the table at
    // path (bytes); a field that is no longer a double with decimals there
    // (the table rewritten since) is not read. The texts take the format's
    // separators, as the cells have them.
    ExactDoubles(const std::string &path, const std::vector<int> &fields, std::int32_t records,
                 const NumberFormat &format);

    // The text of fields[k] in record `record` (from 1); none where the table gave none (a
    // NULL, a record past its end, a field not read).
    std::optional<std::string_view> Text(std::size_t k, std::int32_t record) const;

  private:
    struct Column {
        int Field = -1;
        bool Read = false;
        std::string Text;                 // the texts end to end
        std::vector<std::uint32_t> Ends;  // one past each record's text
        std::vector<std::uint64_t> Nulls; // bit r: record r + 1 is NULL
    };
    std::vector<Column> FColumns;
};
