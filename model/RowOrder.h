// The rows shown in another order, or fewer of them, as a list of stored
// rows: shown data row 1 + i shows stored row Rows[i], and the rows after
// those show stored rows TailFrom, TailFrom + 1, ... (the empty rows a header
// claims past the file's end). Row 0, the field names, is always itself.
// Without an order every stored row shows in its place. An index tag's
// order, shown as the tag lists it, is the tag's own list, shared.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class RowOrder {
  public:
    bool Ordered() const { return FOrdered; }
    void Set(std::vector<std::uint32_t> rows, int tailFrom);
    // The list of another, kept as it is: no copy of a tag's million keys.
    void Share(std::shared_ptr<const std::vector<std::uint32_t>> rows, int tailFrom);
    void Clear();
    // The rows the order lists, the tail not counted.
    std::int64_t Listed() const { return FRows ? static_cast<std::int64_t>(FRows->size()) : 0; }
    // Whether shown data row 1 + i shows (*rows)[i] for every i: the list shared.
    bool Shares(const std::vector<std::uint32_t> *rows) const {
        return FOrdered && rows && FRows.get() == rows;
    }

    // The stored row a shown row shows.
    int Stored(int row) const {
        if (!FOrdered || row < 1) return row;
        const std::size_t i = static_cast<std::size_t>(row - 1);
        const std::size_t listed = FRows ? FRows->size() : 0;
        if (i < listed) return static_cast<int>((*FRows)[i]);
        return static_cast<int>(std::int64_t{FTailFrom} + static_cast<std::int64_t>(i - listed));
    }
    // The shown row of a stored row among `shownRows` data rows, -1 when it
    // is not shown.
    int Shown(int storedRow, int shownRows) const;

  private:
    bool FOrdered = false;
    std::shared_ptr<const std::vector<std::uint32_t>> FRows;
    int FTailFrom = 0;
};
