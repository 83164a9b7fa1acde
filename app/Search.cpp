// The search: the next or the previous row holding the text, without regard
// to letter case.
#include "TForm1.h"

#include "Cp1251.h"
#include "Lib1.h"

#include <QLineEdit>

#include <algorithm>
#include <cstring>

namespace {

// The search box's background while the text it holds was not found.
const QColor kSearchMissed(255, 220, 220);

// Finds an upper-cased query in cell text, folding the text byte by byte as it
// goes rather than making an upper-cased copy of every cell.
class FoldedFinder {
  public:
    explicit FoldedFinder(std::string_view query) : FQuery(query), FUp(UpperWinTable()) {
        for (int b = 0; b < 256; ++b)
            if (!query.empty() && FUp[b] == static_cast<std::uint8_t>(query[0]))
                FFirst.push_back(static_cast<char>(b));
    }

    bool MatchesAt(const char *s) const {
        for (std::size_t k = 0; k < FQuery.size(); ++k)
            if (FUp[static_cast<std::uint8_t>(s[k])] != static_cast<std::uint8_t>(FQuery[k])) return false;
        return true;
    }

    bool InCell(std::string_view cell) const {
        if (FQuery.empty() || cell.size() < FQuery.size()) return false;
        for (std::size_t p = 0; p + FQuery.size() <= cell.size(); ++p)
            if (MatchesAt(cell.data() + p)) return true;
        return false;
    }

    // The leftmost cell holding the query in a row laid end to end, or -1.
    // The first byte's few spellings are found with memchr; a hit must lie
    // wholly inside one cell.
    int InRow(std::string_view text, const std::uint32_t *ends, int cols) const {
        const std::size_t m = FQuery.size(), n = text.size();
        if (m == 0 || n < m) return -1;
        const char *base = text.data();
        std::size_t next[256];
        auto find = [&](char v, std::size_t from) -> std::size_t {
            const void *hit = from < n ? std::memchr(base + from, v, n - from) : nullptr;
            return hit ? static_cast<std::size_t>(static_cast<const char *>(hit) - base) : n;
        };
        for (std::size_t i = 0; i < FFirst.size(); ++i) next[i] = find(FFirst[i], 0);
        for (;;) {
            const std::size_t p = *std::min_element(next, next + FFirst.size());
            if (p + m > n) return -1;
            if (MatchesAt(base + p)) {
                const int col = static_cast<int>(std::upper_bound(ends, ends + cols, p) - ends);
                if (col < cols && p + m <= ends[col]) return col;
            }
            for (std::size_t i = 0; i < FFirst.size(); ++i)
                if (next[i] == p) next[i] = find(FFirst[i], p + 1);
        }
    }

  private:
    std::string_view FQuery;
    const std::array<std::uint8_t, 256> &FUp;
    std::vector<char> FFirst; // the bytes that upper-case to the query's first
};

} // namespace

void TForm1::SpeedButton1Click(QObject *) { FindNext(false); }

void TForm1::SearchBackClick(QObject *) { FindNext(true); }

void TForm1::FindNext(bool backwards) {
    const QString typed = Edit1->text();
    if (typed.isEmpty()) return;
    // A character the page does not have cannot occur in any cell.
    std::string query;
    bool found = false;
    if (Utf16ToCp1251({reinterpret_cast<const char16_t *>(typed.utf16()), static_cast<std::size_t>(typed.size())},
                      query)) {
        UpperWinInPlace(query);
        found = FindRowWith(query, backwards);
    }
    ShowSearchMissed(!found);
}

bool TForm1::FindRowWith(const std::string &query, bool backwards) {
    const FoldedFinder finder(query);
    const int cols = Grid->ColCount();
    std::vector<std::uint32_t> ends(static_cast<std::size_t>(cols));
    // Rows past the last one ever written hold only empty cells, which match nothing.
    const std::int64_t lastRow = std::min(Grid->RowCount() - 1, FLastDataRow);
    auto hitIn = [&](int row) {
        std::string_view text;
        if (Grid->RowText(row, cols, text, ends.data())) return finder.InRow(text, ends.data(), cols);
        for (int col = 0; col < cols; ++col)
            if (finder.InCell(Grid->Cell(col, row))) return col;
        return -1;
    };
    // The data rows before and after the current one, which is never searched.
    // Forward goes down from the current row and on from the top; backward
    // goes up from it and on from the bottom.
    struct Span {
        std::int64_t first, last;
    };
    const std::int64_t current = Grid->Row();
    const Span before{1, std::min(current - 1, lastRow)};
    const Span after{std::max<std::int64_t>(current + 1, 1), lastRow};
    const Span order[2] = {backwards ? before : after, backwards ? after : before};
    for (const Span &span : order) {
        for (std::int64_t i = 0; i <= span.last - span.first; ++i) {
            const int row = static_cast<int>(backwards ? span.last - i : span.first + i);
            if (const int col = hitIn(row); col >= 0) {
                Grid->SetCol(col);
                Grid->SetRow(row);
                return true;
            }
        }
    }
    return false;
}

void TForm1::ShowSearchMissed(bool missed) {
    // Only the base colour is set, so clearing it gives the box back the
    // colours it inherits.
    QPalette pal;
    if (missed) pal.setColor(QPalette::Base, kSearchMissed);
    Edit1->setPalette(pal);
}
