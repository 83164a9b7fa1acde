// The body of the index readers' fuzzers: reads the input as an index file of
// one format, with its keys, then checks its tags and seeks in them. Any
// read past the input, a walk without end or a seek outside the order fails.
#pragma once

#include "index/IndexCheck.h"
#include "index/IndexFiles.h"

#include <cstdlib>
#include <span>

inline int FuzzIndex(const std::uint8_t *data, std::size_t size, IndexFormat format) {
    IndexReadOptions options;
    options.Keys = true;
    // Some expressions taken for a number field, so that both paddings are met.
    options.FieldTypeOf = [](std::string_view e) { return e.size() % 2 ? 'N' : 'C'; };
    const IndexFileRead read = ReadIndexBytes(std::span(data, size), format, options);
    // Seeks in the first tags only: a directory of hundreds of tags would
    // spend the fuzzer's time on seeks that all take the same path.
    std::size_t sought = 0;
    for (const IndexTag &tag : read.Tags) {
        if (tag.Keys.size() != tag.Order.size()) std::abort();
        CheckTag(tag, 1000);
        if (++sought > 8) continue;
        std::vector<std::string> targets = {
            std::string(reinterpret_cast<const char *>(data), std::min<std::size_t>(size, 3))};
        if (!tag.Keys.empty()) {
            targets.push_back(tag.Keys.front().substr(0, 2));
            targets.push_back(tag.Keys[tag.Keys.size() / 2]);
            targets.push_back(tag.Keys.back());
        }
        for (const std::string &t : targets)
            if (const auto at = tag.Seek(t); at && *at >= tag.Order.size()) std::abort();
    }
    return 0;
}
