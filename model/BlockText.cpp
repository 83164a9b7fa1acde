#include "model/BlockText.h"

#include "text/CopyText.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// `unit` `times` over, in copies of what is there already: a few long copies
// rather than millions of short ones.
void AppendRepeated(std::u16string &text, std::u16string_view unit, std::int64_t times) {
    if (times <= 0) return;
    const std::size_t from = text.size();
    text += unit;
    for (std::int64_t done = 1; done < times;) {
        const std::int64_t more = std::min(done, times - done);
        text.append(text, from, static_cast<std::size_t>(more) * unit.size());
        done += more;
    }
}

} // namespace

std::optional<std::u16string> BlockText(const OpenTable &table, CellBlock sel, bool withNames,
                                        std::size_t most) {
    // The field names lead the block unless it already begins with them.
    const bool names = withNames && sel.Top > 0;
    // A table of names alone has its current cell past them: no row to copy.
    sel.Bottom = std::min(sel.Bottom, table.ShownRows());
    // Rows past the last one written hold only empty cells, which are never
    // quoted: count them at once, so that a selection down a lying header's
    // two billion rows is refused without walking it.
    const std::size_t perEmptyRow = static_cast<std::size_t>(sel.Right - sel.Left) + 2;
    auto rowLength = [&](int y) {
        std::size_t n = perEmptyRow;
        for (int x = sel.Left; x <= sel.Right; ++x)
            n += CopiedLength(table.Cell(x, y));
        return n;
    };
    const std::int64_t written =
        std::min<std::int64_t>(sel.Bottom, table.ShownRecordRows()) - sel.Top + 1;
    const std::int64_t empty =
        std::int64_t{sel.Bottom} - sel.Top + 1 - std::max<std::int64_t>(written, 0);
    std::size_t total = static_cast<std::size_t>(empty) * perEmptyRow + (names ? rowLength(0) : 0);
    for (std::int64_t y = sel.Top; y < sel.Top + written && total <= most; ++y)
        total += rowLength(static_cast<int>(y));
    if (total > most) return std::nullopt;

    std::u16string text;
    text.reserve(total);
    auto appendRow = [&](int y) {
        for (int x = sel.Left; x <= sel.Right; ++x) {
            AppendCopiedCell(table.Cell(x, y), table.Page(), text);
            if (x != sel.Right) text += u'\t';
        }
    };
    if (names) {
        appendRow(0);
        if (sel.Top <= sel.Bottom) text += u"\r\n";
    }
    const std::int64_t lastWritten = sel.Top + std::max<std::int64_t>(written, 0) - 1;
    for (std::int64_t y = sel.Top; y <= std::min<std::int64_t>(sel.Bottom, lastWritten); ++y) {
        appendRow(static_cast<int>(y));
        if (y != sel.Bottom) text += u"\r\n";
    }
    // The empty rows below them are their tabs alone: millions of them under
    // a lying header go without a look at their cells.
    const std::size_t tabs = static_cast<std::size_t>(sel.Right - sel.Left);
    AppendRepeated(text, std::u16string(tabs, u'\t') + u"\r\n", sel.Bottom - lastWritten - 1);
    if (lastWritten < sel.Bottom) text.append(tabs, u'\t');
    return text;
}
