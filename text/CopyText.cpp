#include "text/CopyText.h"

#include "text/CodePage.h"

#include <algorithm>

bool NeedsQuotes(std::string_view cell) {
    return cell.find_first_of("\t\r\n") != std::string_view::npos || cell.starts_with('"');
}

std::size_t CopiedLength(std::string_view cell) {
    if (!NeedsQuotes(cell)) return cell.size();
    return cell.size() + 2 + static_cast<std::size_t>(std::count(cell.begin(), cell.end(), '"'));
}

void AppendCopiedCell(std::string_view cell, CodePage page, std::u16string &out) {
    if (!NeedsQuotes(cell)) {
        AppendPageText(page, cell, out);
        return;
    }
    out += u'"';
    for (std::size_t from = 0;;) {
        const std::size_t quote = cell.find('"', from);
        AppendPageText(page, cell.substr(from, quote - from), out);
        if (quote == std::string_view::npos) break;
        out += u"\"\"";
        from = quote + 1;
    }
    out += u'"';
}
