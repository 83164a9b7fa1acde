// Records made into grid rows: each row's cells laid end to end, the way the
// grid takes a row at once. Cleared and refilled without allocating.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class RowBatch {
  public:
    void Clear() {
        FLength = 0;
        FEnds.clear();
        FRows.clear();
    }
    void BeginRow(bool deleted) { FRows.push_back({FLength, FEnds.size(), deleted}); }
    void Append(std::string_view s) {
        if (!s.empty()) std::memcpy(Room(s.size()), s.data(), s.size());
        CloseCell(s.size());
    }
    void AppendOem(std::string_view s);

    int Rows() const { return static_cast<int>(FRows.size()); }
    bool Deleted(int row) const { return FRows[row].deleted; }
    int Cells(int row) const {
        const std::size_t end = Last(row) ? FEnds.size() : FRows[row + 1].ends;
        return static_cast<int>(end - FRows[row].ends);
    }
    std::string_view Text(int row) const {
        const std::size_t end = Last(row) ? FLength : FRows[row + 1].text;
        return {FText.data() + FRows[row].text, end - FRows[row].text};
    }
    // Where each cell of the row ends, counted from the start of Text(row).
    const std::uint32_t *Ends(int row) const { return FEnds.data() + FRows[row].ends; }

  private:
    struct Row {
        std::size_t text, ends;
        bool deleted;
    };
    bool Last(int row) const { return static_cast<std::size_t>(row) + 1 == FRows.size(); }
    char *Room(std::size_t n) {
        if (FText.size() < FLength + n) FText.resize(2 * (FLength + n));
        return FText.data() + FLength;
    }
    void CloseCell(std::size_t n) {
        FLength += n;
        FEnds.push_back(static_cast<std::uint32_t>(FLength - FRows.back().text));
    }

    std::string FText;
    std::size_t FLength = 0;
    std::vector<std::uint32_t> FEnds;
    std::vector<Row> FRows;
};
