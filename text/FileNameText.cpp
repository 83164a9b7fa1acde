#include "text/FileNameText.h"

#include "text/CodePage.h"
#include "text/CyrillicWords.h"

namespace {

void AppendComponent(std::string_view bytes, std::string &out) {
    if (IsUtf8(bytes)) {
        out += bytes;
        return;
    }
    const CodePage page = PageOfReading(HeaviestReading(CountCyrillicWords(bytes, true)));
    // Single-byte pages hold no surrogates.
    for (const char b : bytes)
        AppendUtf8(PageTable(page)[static_cast<unsigned char>(b)], out);
}

} // namespace

bool IsUtf8(std::string_view bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    char32_t c;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = Utf8CharAt(p + i, bytes.size() - i, c);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string ReadableFileName(std::string_view bytes) {
    std::string out;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t slash = bytes.find('/', start);
        if (slash == std::string_view::npos) slash = bytes.size();
        AppendComponent(bytes.substr(start, slash - start), out);
        if (slash < bytes.size()) out += '/';
        start = slash + 1;
    }
    return out;
}
