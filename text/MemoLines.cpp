#include "text/MemoLines.h"

#include "text/CpuFeatures.h"
#include "text/Lib1.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {
constexpr char kMark = '\xB6';
} // namespace

std::size_t FoldMemoLinesToPortable(std::string_view text, char *out, bool oem, char mark) {
    const char *s = text.data();
    const std::size_t n = text.size();
    const std::uint8_t *table = OemToWinTable().data();
    auto conv = [&](char c) {
        return oem ? static_cast<char>(table[static_cast<std::uint8_t>(c)]) : c;
    };
    std::size_t r = 0, w = 0;
    // The CR, LF or TAB at s[r]: CR LF is one break, a CR or an LF on its own
    // is one too; a TAB becomes a blank.
    auto foldBreak = [&] {
        if (s[r] == '\t') {
            out[w++] = ' ';
        } else {
            if (s[r] == '\r' && r + 1 < n && s[r + 1] == '\n') ++r;
            out[w++] = mark;
        }
        ++r;
    };
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes a step, stored whole; a step that holds a break stores
        // the bytes before it too, and goes on from the break. Only bytes of
        // 0x80 and above change in the conversion.
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
        auto zeroAt = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
        while (r + 8 <= n) {
            std::uint64_t v;
            std::memcpy(&v, s + r, 8);
            std::memcpy(out + w, &v, 8);
            const std::uint64_t breaks = zeroAt(v ^ (kOnes * '\r')) | zeroAt(v ^ (kOnes * '\n')) |
                                         zeroAt(v ^ (kOnes * '\t'));
            // The lowest flag is exact: the first break's byte.
            const std::size_t k =
                breaks ? static_cast<std::size_t>(std::countr_zero(breaks) >> 3) : 8;
            if (oem && (v & kHigh))
                for (std::size_t j = 0; j < k; ++j)
                    out[w + j] = conv(out[w + j]);
            r += k, w += k;
            if (breaks) foldBreak();
        }
    }
    while (r < n) {
        if (s[r] == '\r' || s[r] == '\n' || s[r] == '\t')
            foldBreak();
        else
            out[w++] = conv(s[r++]);
    }
    return w;
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

// 64 bytes a step: converted as the table conversion does, breaks and tabs
// replaced in the register, and the LF of each CR LF squeezed out.
__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt"))) std::size_t
FoldWide(std::string_view text, char *out, bool oem) {
    const std::uint8_t *table = OemToWinTable().data();
    const __m512i lower = _mm512_loadu_si512(table + 0x80);
    const __m512i upper = _mm512_loadu_si512(table + 0xC0);
    const __m512i cr = _mm512_set1_epi8('\r'), lf = _mm512_set1_epi8('\n'),
                  tab = _mm512_set1_epi8('\t');
    const __m512i mark = _mm512_set1_epi8(kMark), blank = _mm512_set1_epi8(' ');
    const char *in = text.data();
    const std::size_t n = text.size();
    std::size_t w = 0;
    __mmask64 crBefore = 0; // the step before ended in a CR
    for (std::size_t i = 0; i < n; i += 64) {
        const std::size_t k = std::min<std::size_t>(64, n - i);
        const __mmask64 m = k == 64 ? ~__mmask64{0} : (__mmask64{1} << k) - 1;
        // Bytes past the text load as 0, which is no break.
        const __m512i x = _mm512_maskz_loadu_epi8(m, in + i);
        __m512i y = x;
        if (oem)
            y = _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), x,
                                       _mm512_permutex2var_epi8(lower, x, upper));
        const __mmask64 isCr = _mm512_cmpeq_epi8_mask(x, cr), isLf = _mm512_cmpeq_epi8_mask(x, lf);
        const __mmask64 isTab = _mm512_cmpeq_epi8_mask(x, tab);
        const __mmask64 drop = isLf & (isCr << 1 | crBefore);
        crBefore = isCr >> 63;
        if (isCr | isLf | isTab) {
            y = _mm512_mask_mov_epi8(y, isCr | isLf, mark);
            y = _mm512_mask_mov_epi8(y, isTab, blank);
        }
        if (!drop) {
            _mm512_mask_storeu_epi8(out + w, m, y);
            w += k;
            continue;
        }
        const __mmask64 keep = m & ~drop;
        const auto kept = static_cast<std::size_t>(__builtin_popcountll(keep));
        _mm512_mask_storeu_epi8(out + w, (__mmask64{1} << kept) - 1,
                                _mm512_maskz_compress_epi8(keep, y));
        w += kept;
    }
    return w;
}

const bool kWide = CpuHasByteCompress();

} // namespace

std::size_t FoldMemoLinesTo(std::string_view text, char *out, bool oem, char mark) {
    // The wide steps write the usual mark only.
    return kWide && mark == kMark ? FoldWide(text, out, oem)
                                  : FoldMemoLinesToPortable(text, out, oem, mark);
}
#else
std::size_t FoldMemoLinesTo(std::string_view text, char *out, bool oem, char mark) {
    return FoldMemoLinesToPortable(text, out, oem, mark);
}
#endif

void FoldMemoLines(std::string &text) {
    std::string folded(text.size(), '\0');
    folded.resize(FoldMemoLinesTo(text, folded.data()));
    text.swap(folded);
}
