#include "text/Cp1251.h"

#include <string>

namespace {

// 0x80..0xBF; 0x98 has no character in the page and passes through as U+0098.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

constexpr std::array<char16_t, 256> MakeTable() {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 0x80; ++b)
        t[b] = static_cast<char16_t>(b);
    for (int b = 0x80; b < 0xC0; ++b)
        t[b] = kHigh[b - 0x80];
    for (int b = 0xC0; b < 0x100; ++b)
        t[b] = static_cast<char16_t>(0x0410 + (b - 0xC0));
    return t;
}

constexpr auto kTable = MakeTable();

} // namespace

const std::array<char16_t, 256> &Cp1251ToUnicodeTable() {
    return kTable;
}

void AppendCp1251AsUtf16(std::string_view s, std::u16string &out) {
    const std::size_t at = out.size();
    out.resize(at + s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        out[at + i] = kTable[static_cast<unsigned char>(s[i])];
}

bool Utf16ToCp1251(std::u16string_view s, std::string &out) {
    out.clear();
    out.reserve(s.size());
    for (char16_t ch : s) {
        if (ch < 0x80) {
            out.push_back(static_cast<char>(ch));
            continue;
        }
        int found = -1;
        for (int b = 0x80; b < 0x100 && found < 0; ++b)
            if (kTable[b] == ch) found = b;
        if (found < 0) return false;
        out.push_back(static_cast<char>(found));
    }
    return true;
}
