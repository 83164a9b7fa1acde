#include "text/Lib1.h"

#include "text/CpuFeatures.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

constexpr std::array<std::uint8_t, 256> MakeOemToWin() {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = static_cast<std::uint8_t>(b);
    for (int b = 0x80; b <= 0xAF; ++b)
        t[b] = static_cast<std::uint8_t>(b + 0x40); // А..п
    for (int b = 0xE0; b <= 0xEF; ++b)
        t[b] = static_cast<std::uint8_t>(b + 0x10); // р..я
    // Box drawing, as plain lines the Windows page can show.
    constexpr std::uint8_t box[][2] = {
        {0xB3, 0x7C}, {0xB4, 0x7C}, {0xBF, 0x2D}, {0xC0, 0x2D}, {0xC1, 0x97}, {0xC2, 0x97},
        {0xC3, 0x7C}, {0xC4, 0x97}, {0xC5, 0x2B}, {0xD9, 0x2D}, {0xDA, 0x2D}, {0xFE, 0x95},
    };
    // Letters and signs both pages have: Ё ё Ґ ґ Є є І і Ї ї · № ¤ and no-break space.
    constexpr std::uint8_t same[][2] = {
        {0xF0, 0xA8}, {0xF1, 0xB8}, {0xF2, 0xA5}, {0xF3, 0xB4}, {0xF4, 0xAA},
        {0xF5, 0xBA}, {0xF6, 0xB2}, {0xF7, 0xB3}, {0xF8, 0xAF}, {0xF9, 0xBF},
        {0xFA, 0xB7}, {0xFC, 0xB9}, {0xFD, 0xA4}, {0xFF, 0xA0},
    };
    for (auto &p : box)
        t[p[0]] = p[1];
    for (auto &p : same)
        t[p[0]] = p[1];
    return t;
}

constexpr std::array<std::uint8_t, 256> MakeUpperWin() {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = static_cast<std::uint8_t>(b);
    for (int b = 0xE0; b <= 0xFF; ++b)
        t[b] = static_cast<std::uint8_t>(b - 0x20); // а..я
    for (int b = 0x61; b <= 0x7A; ++b)
        t[b] = static_cast<std::uint8_t>(b - 0x20); // a..z
    // The remaining lower-case letters of the page: є ї і ё ґ ў ѓ ђ љ њ ќ ћ џ ј ѕ.
    constexpr std::uint8_t pairs[][2] = {
        {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2}, {0xB8, 0xA8}, {0xB4, 0xA5},
        {0xA2, 0xA1}, {0x83, 0x81}, {0x90, 0x80}, {0x9A, 0x8A}, {0x9C, 0x8C},
        {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F}, {0xBC, 0xA3}, {0xBE, 0xBD},
    };
    for (auto &p : pairs)
        t[p[0]] = p[1];
    return t;
}

constexpr auto kOemToWin = MakeOemToWin();
constexpr auto kUpperWin = MakeUpperWin();

inline char Map(const std::array<std::uint8_t, 256> &t, char c) {
    return static_cast<char>(t[static_cast<std::uint8_t>(c)]);
}

} // namespace

const std::array<std::uint8_t, 256> &UpperWinTable() {
    return kUpperWin;
}
const std::array<std::uint8_t, 256> &OemToWinTable() {
    return kOemToWin;
}

void UpCaseWinChar(char &c) {
    c = Map(kUpperWin, c);
}

void UpperWinInPlace(std::string &s) {
    for (char &c : s)
        c = Map(kUpperWin, c);
}

std::string UpperWin(std::string_view s) {
    std::string r(s);
    UpperWinInPlace(r);
    return r;
}

void OemCharToWin(char &c) {
    c = Map(kOemToWin, c);
}

// Bytes below 0x80 map to themselves, so one pass over the table converts
// every byte exactly once.
void OemToWinInPlace(std::string &s) {
    OemToWinTo(s, s.data());
}

std::string OemToWin(std::string_view s) {
    std::string r(s);
    OemToWinInPlace(r);
    return r;
}

// Runs of ASCII, such as blank padding and digits, are copied eight bytes at a
// time; only the other bytes go through the table.
void OemToWinToPortable(std::string_view s, char *out) {
    const char *in = s.data();
    std::size_t n = s.size(), i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, in + i, 8);
        if ((chunk & 0x8080808080808080ull) == 0) {
            std::memcpy(out + i, &chunk, 8);
        } else {
            for (std::size_t k = i; k < i + 8; ++k)
                out[k] = Map(kOemToWin, in[k]);
        }
    }
    for (; i < n; ++i)
        out[i] = Map(kOemToWin, in[i]);
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

// Processors with byte permutes look up the table's upper half, held in two
// registers, for 64 bytes at once; a field shorter than that is one masked
// load and store, with no byte outside it touched.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void OemToWinWide(std::string_view s,
                                                                         char *out) {
    const __m512i lower = _mm512_loadu_si512(kOemToWin.data() + 0x80);
    const __m512i upper = _mm512_loadu_si512(kOemToWin.data() + 0xC0);
    const char *in = s.data();
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; i += 64) {
        const std::size_t k = std::min<std::size_t>(64, n - i);
        const __mmask64 m = k == 64 ? ~__mmask64{0} : (__mmask64{1} << k) - 1;
        const __m512i x = _mm512_maskz_loadu_epi8(m, in + i);
        // Bit 6 of a byte picks the register, bits 0-5 the entry.
        const __m512i mapped = _mm512_permutex2var_epi8(lower, x, upper);
        const __m512i r = _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), x, mapped);
        _mm512_mask_storeu_epi8(out + i, m, r);
    }
}

const bool kWide = CpuHasBytePermutes();

} // namespace

void OemToWinTo(std::string_view s, char *out) {
    if (kWide)
        OemToWinWide(s, out);
    else
        OemToWinToPortable(s, out);
}
#else
void OemToWinTo(std::string_view s, char *out) {
    OemToWinToPortable(s, out);
}
#endif
