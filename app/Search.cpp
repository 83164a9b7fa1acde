// The search: the next row holding the text, without regard to letter case.
#include "TForm1.h"

#include "Cp1251.h"
#include "Lib1.h"

#include <QLineEdit>

namespace {

// Whether the upper-cased cell contains the (already upper-cased) query,
// folding the cell byte by byte instead of making an upper-cased copy.
bool ContainsFolded(std::string_view cell, std::string_view query,
                    const std::array<std::uint8_t, 256> &up) {
    const std::size_t m = query.size();
    if (m == 0 || m > cell.size()) return false;
    const auto *c = reinterpret_cast<const std::uint8_t *>(cell.data());
    const auto *q = reinterpret_cast<const std::uint8_t *>(query.data());
    const std::size_t last = cell.size() - m;
    for (std::size_t p = 0; p <= last; ++p) {
        if (up[c[p]] != q[0]) continue;
        std::size_t k = 1;
        while (k < m && up[c[p + k]] == q[k]) ++k;
        if (k == m) return true;
    }
    return false;
}

} // namespace

void TForm1::SpeedButton1Click(QObject *) {
    const QString typed = Edit1->text();
    std::string query;
    // A character the page does not have cannot occur in any cell.
    if (!Utf16ToCp1251({reinterpret_cast<const char16_t *>(typed.utf16()),
                        static_cast<std::size_t>(typed.size())},
                       query))
        return;
    UpperWinInPlace(query);
    if (query.empty()) return;

    const auto &up = UpperWinTable();
    const int cols = Grid->ColCount();
    // Rows past the last one ever written hold only empty cells, which match nothing.
    const int lastRow = std::min(Grid->RowCount() - 1, FLastDataRow);
    auto hitIn = [&](int row) {
        for (int col = 0; col < cols; ++col)
            if (ContainsFolded(Grid->Cell(col, row), query, up)) return col;
        return -1;
    };
    auto found = [&](int col, int row) {
        Grid->SetCol(col);
        Grid->SetRow(row);
    };
    const int current = Grid->Row();
    for (int row = current + 1; row <= lastRow && row > 0; ++row)
        if (const int col = hitIn(row); col >= 0) return found(col, row);
    for (int row = 1; row < current && row <= lastRow; ++row)
        if (const int col = hitIn(row); col >= 0) return found(col, row);
}
