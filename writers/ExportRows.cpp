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
