/*
 * Checks a tag's order, and its keys when they were read, against the table, gathering the results
 * in a TagCheck. CheckTag starts a fresh result from the record numbers alone; CompareKeys adds to
 * the result it is handed.
 */
#include "index/IndexCheck.h"

#include "index/KeyCompare.h"

namespace {

bool SameKey(const std::string &a, const std::string &b, bool upper) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // With upper set, byte 0xE9 passes against 'E', but 'a' still differs from 'A'.
        if (x == y || (upper && (x >= 0x80 || y >= 0x80))) continue;
        return false;
    }
    return true;
}

} // namespace

TagCheck CheckTag(const IndexTag &tag, std::int64_t recordCount) {
    TagCheck check;
    // A negative count is taken as zero, so each record number then counts as past the table.
    const std::uint64_t count = recordCount > 0 ? static_cast<std::uint64_t>(recordCount) : 0;
    std::vector<bool> seen(count);
    std::uint64_t distinct = 0;
    for (const std::uint32_t r : tag.Order) {
        if (r == 0 || r > count) {
            ++check.PastTable;
        } else if (seen[r - 1]) {
            ++check.Repeated;
        } else {
            seen[r - 1] = true;
            ++distinct;
        }
    }
    // Only a tag read whole can say which records it leaves out.
    if (tag.ForExpression.empty() && !tag.Unique && tag.Problem == IndexProblem::None)
        check.Missing = static_cast<std::uint32_t>(count - distinct);
    return check;
}

void CompareKeys(const IndexTag &tag, const std::vector<std::string> &recordKeys, bool upper,
                 TagCheck &check) {
    // Keys pair with Order by position. A read without keys normally stops here, and KeysCompared
    // stays false to tell that from finding no differences.
    if (tag.Keys.size() != tag.Order.size()) return;
    check.KeysCompared = true;
    for (std::size_t i = 0; i < tag.Order.size(); ++i) {
        const std::uint32_t r = tag.Order[i];
        if (r == 0 || r > recordKeys.size()) continue; // counted as past the table
        const std::string &made = recordKeys[r - 1];
        if (made.empty()) continue;
        const bool same = tag.Kind == KeyKind::Bytes ? SameKey(tag.Keys[i], made, upper)
                                                     : CompareKey(tag.Kind, tag.Keys[i], made) == 0;
        if (!same) ++check.KeysDiffer;
    }
}
