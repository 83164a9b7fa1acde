/*
 * Keeps a batch's cells in one string, with each cell's end offset and NULL flag in parallel
 * vectors. A cell begins where the one before it ends, and cells past the closed rows belong to
 * the open row.
 */
#include "writers/ExportRows.h"

void ExportBatch::Clear() {
    FText.clear();
    FEnds.clear();
    FNull.clear();
    FDeleted.clear();
}

void ExportBatch::AddCell(std::string_view bytes, bool null) {
    FText.append(bytes);
    FEnds.push_back(FText.size());
    FNull.push_back(null ? 1 : 0);
}

void ExportBatch::AddCells(std::string_view text, const std::uint32_t *ends, int count) {
    // The ends given count from the start of text, so they are shifted: with 10 bytes held, ends 3
    // and 5 become 13 and 15.
    const std::size_t base = FText.size();
    FText.append(text.substr(0, count > 0 ? ends[count - 1] : 0));
    const std::size_t at = FEnds.size();
    FEnds.resize(at + static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        FEnds[at + static_cast<std::size_t>(k)] = base + ends[k];
    FNull.resize(FEnds.size(), 0);
}

void ExportBatch::Rewrite(int col, std::string_view sameLength) {
    const std::size_t i = ClosedCells() + static_cast<std::size_t>(col);
    const std::size_t from = i > 0 ? FEnds[i - 1] : 0;
    // Another length would shift the ends of later cells, so then nothing is changed.
    if (FEnds[i] - from == sameLength.size()) FText.replace(from, sameLength.size(), sameLength);
}

void ExportBatch::DropRow() {
    const std::size_t closed = ClosedCells();
    // Cutting back to the last closed cell's end leaves the earlier rows as they were.
    FText.resize(closed > 0 ? FEnds[closed - 1] : 0);
    FEnds.resize(closed);
    FNull.resize(closed);
}

void ExportBatch::EndRow(bool deleted) {
    // A row short of cells (a sink that gave fewer) is made whole with NULLs.
    while (FEnds.size() < static_cast<std::size_t>(Rows() + 1) * static_cast<std::size_t>(FColumns))
        AddCell({}, true);
    FDeleted.push_back(deleted ? 1 : 0);
}

std::string_view ExportBatch::Cell(int row, int col) const {
    const std::size_t i = Index(row, col);
    const std::size_t from = i > 0 ? FEnds[i - 1] : 0;
    return std::string_view(FText).substr(from, FEnds[i] - from);
}
