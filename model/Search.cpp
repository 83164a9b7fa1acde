#include "model/Search.h"

#include "text/CodePage.h"
#include "text/FoldedSearch.h"
#include "text/Lib1.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

bool FoldedQuery(std::u16string_view typed, CodePage page, std::string &query) {
    if (!EncodeInPage(page, typed, query)) return false;
    if (page == CodePage::Utf8) {
        std::string folded;
        SearchFoldUtf8(query, folded);
        query = std::move(folded);
    } else {
        const std::array<std::uint8_t, 256> &up = SearchFold(page);
        for (char &c : query)
            c = static_cast<char>(up[static_cast<std::uint8_t>(c)]);
    }
    return true;
}

namespace {

// Calls use(finder) with the finder that suits the query and the page.
template <class Use> auto WithFinder(const std::string &query, CodePage page, Use &&use) {
    if (page == CodePage::Utf8) {
        // Characters beyond ASCII are bytes above it, which an ASCII query
        // never meets: such a query goes at the single-byte search's speed.
        if (AsciiQueryInUtf8(query)) return use(FoldedFinder(query, AsciiUpperTable()));
        return use(Utf8Finder(query));
    }
    return use(FoldedFinder(query, SearchFold(page)));
}

// The shown rows a search looks at, in the order it looks at them: those
// after the current one and then, wrapping, those before it (or the other way
// round backwards), and at last the current row itself.
class ShownPath {
  public:
    ShownPath(std::int64_t current, std::int64_t lastRow, bool backwards, bool wrap)
        : FBackwards(backwards) {
        const Span before{1, std::min(current - 1, lastRow)};
        const Span after{std::max<std::int64_t>(current + 1, 1), lastRow};
        FSpans[0] = backwards ? before : after;
        if (wrap) {
            FSpans[1] = backwards ? after : before;
            if (current >= 1 && current <= lastRow) FSpans[2] = {current, current};
        }
        for (const Span &s : FSpans)
            FSize += s.Size();
    }
    std::int64_t Size() const { return FSize; }
    // The i-th row looked at, 0 <= i < Size().
    int At(std::int64_t i) const {
        for (const Span &s : FSpans) {
            if (i < s.Size()) return static_cast<int>(FBackwards ? s.Last - i : s.First + i);
            i -= s.Size();
        }
        return -1;
    }

  private:
    struct Span {
        std::int64_t First = 1, Last = 0;
        std::int64_t Size() const { return std::max<std::int64_t>(0, Last - First + 1); }
    };
    bool FBackwards;
    Span FSpans[3];
    std::int64_t FSize = 0;
};

// The column of a stored row's first cell holding the text, -1 for none.
template <class Finder> class RowHits {
  public:
    RowHits(const OpenTable &table, const Finder &finder)
        : FCells(table.Cells()), FFinder(finder), FCols(table.ColCount()),
          FEnds(static_cast<std::size_t>(FCols)) {}
    int operator()(int stored) {
        std::string_view text;
        if (FCells.RowText(stored, FCols, text, FEnds.data()))
            return FFinder.InRow(text, FEnds.data(), FCols);
        for (int col = 0; col < FCols; ++col)
            if (FFinder.InCell(FCells.Get(col, stored))) return col;
        return -1;
    }

  private:
    // The store itself, read directly: the table's forwarding cost a load a row.
    const CellStore &FCells;
    const Finder &FFinder;
    int FCols;
    std::vector<std::uint32_t> FEnds;
};

template <class Finder>
SearchHit FindRowBy(const OpenTable &table, const Finder &finder, int current, bool backwards,
                    bool wrap, std::int64_t inOrder, JobProgress &progress) {
    RowHits<Finder> storedHitIn(table, finder);
    // Rows past the last one ever written hold only empty cells, which match nothing.
    const ShownPath path(current, table.ShownRecordRows(), backwards, wrap);
    progress.Begin(JobProgress::Job::Search, path.Size());
    // Sorted rows (and an index's) lie all over memory, so that reading them in the order shown
    // waits on memory at nearly every row. The rows near the current one are
    // read in that order all the same, as the hit is mostly among them; the
    // rest are each read in the order they are stored and marked when they
    // hold the text, and the first marked one in the order shown is the hit.
    const bool scattered =
        table.HasRowOrder() && (table.View().SortDirection != 0 || table.View().Keyed);
    const std::int64_t near =
        scattered ? std::min(path.Size(), std::max(inOrder, path.Size() / 256)) : path.Size();
    for (std::int64_t i = 0; i < near; ++i) {
        if (!progress.Going(i)) return {SearchEnd::Stopped};
        const int row = path.At(i);
        if (const int col = storedHitIn(table.StoredRow(row)); col >= 0)
            return {SearchEnd::Found, row, col};
    }
    if (near == path.Size()) return {SearchEnd::Missed};
    std::vector<std::uint64_t> marks(static_cast<std::size_t>(table.RecordRows()) / 64 + 1);
    for (std::int64_t i = near; i < path.Size(); ++i) {
        const auto stored = static_cast<std::size_t>(table.StoredRow(path.At(i)));
        if (stored / 64 >= marks.size()) marks.resize(stored / 64 + 1);
        marks[stored / 64] |= std::uint64_t{1} << (stored % 64);
    }
    std::int64_t done = near;
    for (std::size_t w = 0; w < marks.size(); ++w) {
        for (std::uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
            if (!progress.Going(done++)) return {SearchEnd::Stopped};
            const int bit = std::countr_zero(bits);
            if (storedHitIn(static_cast<int>(w * 64) + bit) < 0)
                marks[w] &= ~(std::uint64_t{1} << bit);
        }
    }
    for (std::int64_t i = near; i < path.Size(); ++i) {
        const int row = path.At(i);
        const auto stored = static_cast<std::size_t>(table.StoredRow(row));
        if (marks[stored / 64] >> (stored % 64) & 1)
            return {SearchEnd::Found, row, storedHitIn(static_cast<int>(stored))};
    }
    return {SearchEnd::Missed};
}

} // namespace

SearchHit FindRow(const OpenTable &table, const std::string &query, int current, bool backwards,
                  bool wrap, std::int64_t inOrder, JobProgress &progress) {
    return WithFinder(query, table.Page(), [&](const auto &finder) {
        return FindRowBy(table, finder, current, backwards, wrap, inOrder, progress);
    });
}

bool CollectRowsWith(const OpenTable &table, std::u16string_view typed, int last,
                     std::vector<std::uint32_t> &rows, JobProgress &progress) {
    std::string query;
    if (!FoldedQuery(typed, table.Page(), query)) return true;
    progress.Begin(JobProgress::Job::Filter, last);
    return WithFinder(query, table.Page(), [&](const auto &finder) {
        RowHits hitIn(table, finder);
        for (int row = 1; row <= last; ++row) {
            if (!progress.Going(row - 1)) return false;
            if (hitIn(row) >= 0) rows.push_back(static_cast<std::uint32_t>(row));
        }
        return true;
    });
}
