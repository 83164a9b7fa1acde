#include "text/FileNameText.h"

#include "text/CodePage.h"
#include "text/Cp1251.h"
#include "text/Lib1.h"

#include <array>

namespace {

// KOI8-U, 0x80..0xFF.
constexpr char16_t kKoi8High[128] = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, // 80
    0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590, // 88
    0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248, // 90
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, // 98
    0x2550, 0x2551, 0x2552, 0x0451, 0x0454, 0x2554, 0x0456, 0x0457, // A0
    0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x0491, 0x255D, 0x255E, // A8
    0x255F, 0x2560, 0x2561, 0x0401, 0x0404, 0x2563, 0x0406, 0x0407, // B0
    0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x0490, 0x256C, 0x00A9, // B8
    0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433, // C0
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, // C8
    0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432, // D0
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A, // D8
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413, // E0
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, // E8
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412, // F0
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A, // F8
};

using Page = std::array<char16_t, 256>;

Page OemPage() {
    Page p = Cp1251ToUnicodeTable();
    for (int b = 0x80; b < 0x100; ++b) {
        char c = static_cast<char>(b);
        OemCharToWin(c);
        p[b] = Cp1251ToUnicodeTable()[static_cast<unsigned char>(c)];
    }
    return p;
}

Page Koi8Page() {
    Page p = Cp1251ToUnicodeTable();
    for (int b = 0x80; b < 0x100; ++b)
        p[b] = kKoi8High[b - 0x80];
    return p;
}

// In the order a tie is settled: DOS names first, as most of these tables
// come from DOS programs.
const std::array<Page, 3> &Pages() {
    static const std::array<Page, 3> pages{OemPage(), Cp1251ToUnicodeTable(), Koi8Page()};
    return pages;
}

bool IsCyrillicLetter(char16_t c) {
    return c >= 0x0400 && c <= 0x04FF;
}
bool IsUpper(char16_t c) {
    return (c >= 0x0400 && c <= 0x042F) || c == 0x0490;
}

// How much a decoding reads like Cyrillic words: letters count, the common
// ones more, and a capital right after a small letter or a stray symbol
// counts against it.
int Score(std::u16string_view s) {
    static const std::u16string_view common = u"оеаинтсрвлкмдпуяызбгчОЕАИНТСРВЛКМДПУЯЫЗБГЧіІ";
    int score = 0;
    char16_t prev = 0;
    for (char16_t c : s) {
        if (IsCyrillicLetter(c)) {
            score += common.find(c) != std::u16string_view::npos ? 3 : 1;
            if (IsUpper(c) && IsCyrillicLetter(prev) && !IsUpper(prev)) score -= 4;
        } else if (c >= 0x80) {
            score -= 2;
        }
        prev = c;
    }
    return score;
}

void AppendComponent(std::string_view bytes, std::string &out) {
    if (IsUtf8(bytes)) {
        out += bytes;
        return;
    }
    std::u16string best;
    int bestScore = 0;
    for (const Page &page : Pages()) {
        std::u16string s;
        for (char b : bytes)
            s += page[static_cast<unsigned char>(b)];
        const int score = Score(s);
        if (best.empty() || score > bestScore) best = std::move(s), bestScore = score;
    }
    // Single-byte pages hold no surrogates.
    for (char16_t c : best)
        AppendUtf8(c, out);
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
