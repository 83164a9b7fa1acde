/*
 * Holds the list of stored rows and finds the way back from a stored row to its shown one. Set
 * wraps its list and passes it to Share, so both end in the same state.
 */
#include "model/RowOrder.h"

#include <algorithm>
#include <utility>

void RowOrder::Set(std::vector<std::uint32_t> rows, int tailFrom) {
    Share(std::make_shared<const std::vector<std::uint32_t>>(std::move(rows)), tailFrom);
}

void RowOrder::Share(std::shared_ptr<const std::vector<std::uint32_t>> rows, int tailFrom) {
    FRows = std::move(rows);
    FTailFrom = tailFrom;
    FOrdered = true;
}

void RowOrder::Clear() {
    FOrdered = false;
    FRows.reset();
}

int RowOrder::Shown(int storedRow, int shownRows) const {
    if (!FOrdered || storedRow < 1)
        return storedRow >= 0 && storedRow <= shownRows ? storedRow : -1;
    const std::int64_t listed = Listed();
    if (FRows) {
        // A linear search, so each call costs up to the list's length.
        const auto hit =
            std::find(FRows->begin(), FRows->end(), static_cast<std::uint32_t>(storedRow));
        if (hit != FRows->end()) return 1 + static_cast<int>(hit - FRows->begin());
    }
    // With 3 listed, 5 shown and FTailFrom 10, stored rows 10 and 11 show as 4 and 5, and 12 gives
    // -1.
    const std::int64_t tail = std::int64_t{shownRows} - listed;
    if (storedRow >= FTailFrom && storedRow - std::int64_t{FTailFrom} < tail)
        return static_cast<int>(1 + listed + (storedRow - FTailFrom));
    return -1;
}
