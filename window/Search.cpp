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
#include <span>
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
    if (Loading() && FindRowWith(query, backwards, false)) {
        ShowSearchMissed(false);
        return;
    }
    if (!AwaitLoad()) return;
    ShowSearchMissed(!FindRowWith(query, backwards));
}

void TForm1::CollectRowsWith(const QString &typed, int last, std::vector<std::uint32_t> &rows) {
    std::string query;
    if (!QueryInPage(typed, Grid->TextPage(), query)) return;
    const int cols = Grid->ColCount();
    std::vector<std::uint32_t> ends(static_cast<std::size_t>(cols));
    PassProgress progress(last, PassProgress::Kind::Filter);
    WithFinder(query, Grid->TextPage(), [&](const auto &finder) {
        for (int row = 1; row <= last; ++row) {
            progress.Step(row);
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
    });
}

template <class Finder> bool TForm1::FindRowBy(const Finder &finder, bool backwards, bool wrap) {
    const int cols = Grid->ColCount();
    std::vector<std::uint32_t> ends(static_cast<std::size_t>(cols));
    // Rows past the last one ever written hold only empty cells, which match nothing.
    const std::int64_t lastRow = ShownRecordRows();
    auto hitIn = [&](int row) {
        std::string_view text;
        if (Grid->RowText(row, cols, text, ends.data()))
            return finder.InRow(text, ends.data(), cols);
        for (int col = 0; col < cols; ++col)
            if (finder.InCell(Grid->Cell(col, row))) return col;
        return -1;
    };
    // The data rows after and before the current one: forward goes down from
    // the current row and on from the top; backward goes up from it and on
    // from the bottom. The current row comes last, after the wrap.
    struct Span {
        std::int64_t first, last;
    };
    const std::int64_t current = Grid->Row();
    const Span before{1, std::min(current - 1, lastRow)};
    const Span after{std::max<std::int64_t>(current + 1, 1), lastRow};
    const Span order[2] = {backwards ? before : after, backwards ? after : before};
    for (const Span &span : std::span(order, wrap ? 2 : 1)) {
        for (std::int64_t i = 0; i <= span.last - span.first; ++i) {
            const int row = static_cast<int>(backwards ? span.last - i : span.first + i);
            if (const int col = hitIn(row); col >= 0) {
                Grid->SetCol(col);
                Grid->SetRow(row);
                return true;
            }
        }
    }
    // Its only hit in the current row: found there, and it stays current.
    if (wrap && current >= 1 && current <= lastRow) {
        if (const int col = hitIn(static_cast<int>(current)); col >= 0) {
            Grid->SetCol(col);
            return true;
        }
    }
    return false;
}

bool TForm1::FindRowWith(const std::string &query, bool backwards, bool wrap) {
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
