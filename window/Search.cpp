// The search: the next or the previous row holding the text, without regard
// to letter case.
#include "window/TForm1.h"

#include "text/CodePage.h"
#include "text/FoldedSearch.h"
#include "text/Lib1.h"
#include "window/PassProgress.h"

#include <QLineEdit>

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace {

// The search box's background while the text it holds was not found.
const QColor kSearchMissed(255, 220, 220);

} // namespace

void TForm1::SpeedButton1Click(QObject *) {
    FindNext(false);
}

void TForm1::SearchBackClick(QObject *) {
    FindNext(true);
}

namespace {

// The search text in the cells' code page, folded as the search folds the
// cells (in capitals, Greek without accents); false when a
// character of it has no place in the page, so that no cell can hold it.
bool QueryInPage(const QString &typed, CodePage page, std::string &query) {
    if (!EncodeInPage(page,
                      {reinterpret_cast<const char16_t *>(typed.utf16()),
                       static_cast<std::size_t>(typed.size())},
                      query))
        return false;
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

// Holds the streaming pass back while a command reads the cells.
class StreamHeld {
  public:
    explicit StreamHeld(bool &awaiting)
        : FAwaiting(awaiting), FWas(std::exchange(awaiting, true)) {}
    ~StreamHeld() { FAwaiting = FWas; }
    StreamHeld(const StreamHeld &) = delete;
    StreamHeld &operator=(const StreamHeld &) = delete;

  private:
    bool &FAwaiting;
    bool FWas;
};

} // namespace

void TForm1::FindNext(bool backwards) {
    const QString typed = Edit1->text();
    if (typed.isEmpty()) return;
    std::string query;
    if (!QueryInPage(typed, Grid->TextPage(), query)) {
        ShowSearchMissed(true);
        return;
    }
    // While the table streams in, the rows already there are looked at
    // first; only what lies past them (or the wrap) waits for the rest.
    if (Loading()) {
        const SearchEnd early = FindRowWith(query, backwards, false);
        if (early == SearchEnd::Stopped) return;
        if (early == SearchEnd::Found) {
            ShowSearchMissed(false);
            return;
        }
    }
    if (!AwaitLoad()) return;
    const SearchEnd end = FindRowWith(query, backwards);
    if (end != SearchEnd::Stopped) ShowSearchMissed(end == SearchEnd::Missed);
}

bool TForm1::CollectRowsWith(const QString &typed, int last, std::vector<std::uint32_t> &rows,
                             bool cancellable) {
    std::string query;
    if (!QueryInPage(typed, Grid->TextPage(), query)) return true;
    const int cols = Grid->ColCount();
    std::vector<std::uint32_t> ends(static_cast<std::size_t>(cols));
    PassProgress progress(last, PassProgress::Kind::Filter, cancellable);
    progress.Show(0);
    return WithFinder(query, Grid->TextPage(), [&](const auto &finder) {
        for (int row = 1; row <= last; ++row) {
            progress.Step(row);
            if (progress.Cancelled()) return false;
            std::string_view text;
            bool hit = false;
            if (Grid->StoredRowText(row, cols, text, ends.data())) {
                hit = finder.InRow(text, ends.data(), cols) >= 0;
            } else {
                for (int col = 0; col < cols && !hit; ++col)
                    hit = finder.InCell(Grid->StoredCell(col, row));
            }
            if (hit) rows.push_back(static_cast<std::uint32_t>(row));
        }
        return true;
    });
}

template <class Finder>
TForm1::SearchEnd TForm1::FindRowBy(const Finder &finder, bool backwards, bool wrap) {
    const int cols = Grid->ColCount();
    std::vector<std::uint32_t> ends(static_cast<std::size_t>(cols));
    // Rows past the last one ever written hold only empty cells, which match nothing.
    const std::int64_t lastRow = ShownRecordRows();
    auto storedHitIn = [&](int stored) {
        std::string_view text;
        if (Grid->StoredRowText(stored, cols, text, ends.data()))
            return finder.InRow(text, ends.data(), cols);
        for (int col = 0; col < cols; ++col)
            if (finder.InCell(Grid->StoredCell(col, stored))) return col;
        return -1;
    };
    // The data rows after and before the current one: forward goes down from
    // the current row and on from the top; backward goes up from it and on
    // from the bottom. The current row comes last, after the wrap.
    const std::int64_t current = Grid->Row();
    const ShownPath path(current, lastRow, backwards, wrap);
    auto found = [&](int row, int col) {
        Grid->SetCol(col);
        Grid->SetRow(row);
        return SearchEnd::Found;
    };
    // Nothing may write the cells while the progress window takes events.
    const StreamHeld held(FAwaiting);
    PassProgress progress(path.Size(), PassProgress::Kind::Search);
    progress.Show(0);
    // Sorted rows lie all over memory, so that reading them in the order shown
    // waits on memory at nearly every row. The rows near the current one are
    // read in that order all the same, as the hit is mostly among them; the
    // rest are each read in the order they are stored and marked when they
    // hold the text, and the first marked one in the order shown is the hit.
    const bool scattered = Grid->HasRowOrder() && FSortDirection != 0;
    const std::int64_t near =
        scattered ? std::min(path.Size(), std::max(SearchedInOrder, path.Size() / 256))
                  : path.Size();
    for (std::int64_t i = 0; i < near; ++i) {
        progress.Step(i);
        if (progress.Cancelled()) return SearchEnd::Stopped;
        const int row = path.At(i);
        if (const int col = storedHitIn(Grid->StoredRow(row)); col >= 0) return found(row, col);
    }
    if (near == path.Size()) return SearchEnd::Missed;
    std::vector<std::uint64_t> marks(static_cast<std::size_t>(FRecordRows) / 64 + 1);
    for (std::int64_t i = near; i < path.Size(); ++i) {
        const auto stored = static_cast<std::size_t>(Grid->StoredRow(path.At(i)));
        if (stored / 64 >= marks.size()) marks.resize(stored / 64 + 1);
        marks[stored / 64] |= std::uint64_t{1} << (stored % 64);
    }
    std::int64_t done = near;
    for (std::size_t w = 0; w < marks.size(); ++w) {
        for (std::uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
            progress.Step(done++);
            if (progress.Cancelled()) return SearchEnd::Stopped;
            const int bit = std::countr_zero(bits);
            if (storedHitIn(static_cast<int>(w * 64) + bit) < 0)
                marks[w] &= ~(std::uint64_t{1} << bit);
        }
    }
    for (std::int64_t i = near; i < path.Size(); ++i) {
        const int row = path.At(i);
        const auto stored = static_cast<std::size_t>(Grid->StoredRow(row));
        if (marks[stored / 64] >> (stored % 64) & 1) return found(row, storedHitIn(int(stored)));
    }
    return SearchEnd::Missed;
}

TForm1::SearchEnd TForm1::FindRowWith(const std::string &query, bool backwards, bool wrap) {
    return WithFinder(query, Grid->TextPage(),
                      [&](const auto &finder) { return FindRowBy(finder, backwards, wrap); });
}

void TForm1::ShowSearchMissed(bool missed) {
    // Only the base colour is set, so clearing it gives the box back the
    // colours it inherits.
    QPalette pal;
    if (missed) pal.setColor(QPalette::Base, kSearchMissed);
    Edit1->setPalette(pal);
}
