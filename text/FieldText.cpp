#include "text/FieldText.h"

#include "text/CpuFeatures.h"
#include "text/Lib1.h"

#include <bit>
#include <cstring>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

std::size_t FieldsToCellsPortable(const char *rec, const FieldSpan *spans, int count, bool oem,
                                  char *out, std::uint32_t *ends) {
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const char *in = rec + spans[i].Start;
        const void *nul = std::memchr(in, '\0', spans[i].Length);
        const std::size_t n =
            nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - in) : spans[i].Length;
        if (oem)
            OemToWinToPortable({in, n}, out + at);
        else if (n)
            std::memcpy(out + at, in, n);
        at += n;
        ends[i] = static_cast<std::uint32_t>(at);
    }
    return at;
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

// 64 bytes of a field at a time, most fields in one: a masked load, the NUL
// found in the same register, the upper half of the byte table looked up by
// a permute, and a masked store of the bytes up to the NUL. No byte outside
// a field is read or written.
template <bool Oem>
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::size_t
FieldsToCellsWide(const char *rec, const FieldSpan *spans, int count, char *out,
                  std::uint32_t *ends) {
    const std::uint8_t *table = OemToWinTable().data();
    const __m512i lower = _mm512_loadu_si512(table + 0x80);
    const __m512i upper = _mm512_loadu_si512(table + 0xC0);
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const char *in = rec + spans[i].Start;
        const std::size_t n = spans[i].Length;
        for (std::size_t k = 0; k < n;) {
            const std::size_t left = n - k;
            __mmask64 m = left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
            const __m512i x = _mm512_maskz_loadu_epi8(m, in + k);
            const __mmask64 nul = _mm512_mask_testn_epi8_mask(m, x, x);
            std::size_t take = left >= 64 ? 64 : left;
            if (nul) {
                take = static_cast<std::size_t>(std::countr_zero(nul));
                m = (__mmask64{1} << take) - 1; // take < 64: the NUL is in the register
            }
            if constexpr (Oem) {
                // Bit 6 of a byte picks the register, bits 0-5 the entry.
                const __m512i mapped = _mm512_permutex2var_epi8(lower, x, upper);
                _mm512_mask_storeu_epi8(out + at, m,
                                        _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), x, mapped));
            } else {
                _mm512_mask_storeu_epi8(out + at, m, x);
            }
            at += take;
            if (nul) break;
            k += take;
        }
        ends[i] = static_cast<std::uint32_t>(at);
    }
    return at;
}

const bool kWide = CpuHasBytePermutes();

} // namespace

std::size_t FieldsToCells(const char *rec, const FieldSpan *spans, int count, bool oem, char *out,
                          std::uint32_t *ends) {
    if (!kWide) return FieldsToCellsPortable(rec, spans, count, oem, out, ends);
    return oem ? FieldsToCellsWide<true>(rec, spans, count, out, ends)
               : FieldsToCellsWide<false>(rec, spans, count, out, ends);
}
#else
std::size_t FieldsToCells(const char *rec, const FieldSpan *spans, int count, bool oem, char *out,
                          std::uint32_t *ends) {
    return FieldsToCellsPortable(rec, spans, count, oem, out, ends);
}
#endif
