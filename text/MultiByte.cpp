#include "text/MultiByte.h"

#include "text/PageFacts.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr char32_t kNone = 0xFFFFFFFF;

// The East Asian pages' converters; none for UTF-8, which needs no decoding.
const char *ConverterName(CodePage page) {
    const PageFacts &facts = FactsOf(page);
    return facts.MultiByte && page != CodePage::Utf8 ? facts.Iconv : nullptr;
}

// The one character the converter reads the bytes as, or kNone when they are
// not exactly one whole character.
char32_t ReadOne(iconv_t cd, const unsigned char *bytes, std::size_t n) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[4];
    std::memcpy(in, bytes, n);
    char *inPtr = in;
    std::size_t inLeft = n;
    unsigned char outBuf[16];
    char *outPtr = reinterpret_cast<char *>(outBuf);
    std::size_t outLeft = sizeof outBuf;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0)
        return kNone;
    // A converter may hold a character back to combine it with the next.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    if (outLeft != sizeof outBuf - 4) return kNone;
    const char32_t c = outBuf[0] | outBuf[1] << 8 | outBuf[2] << 16 | char32_t{outBuf[3]} << 24;
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kNone;
    return c;
}

inline char *PutUtf8(char32_t c, char *o) {
    if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (c >> 18));
        *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return o;
}

inline char *PutChar(char32_t c, char *o) {
    if (c < 0x80) {
        *o++ = static_cast<char>(c);
        return o;
    }
    return PutUtf8(c, o);
}

// GB18030's four-byte forms: b1 81-FE, b2 30-39, b3 81-FE, b4 30-39, counted
// in one run. The Basic Multilingual Plane's characters no two-byte form has
// come first (runs 0 to 39419, a table from the converter); the other planes
// follow in order from run 189000.
constexpr std::uint32_t kGbBmpRuns = 39420;
constexpr std::uint32_t kGbPlanesRun = 189000;

std::uint32_t GbRun(const unsigned char *p) {
    return (((p[0] - 0x81u) * 10 + (p[1] - 0x30u)) * 126 + (p[2] - 0x81u)) * 10 + (p[3] - 0x30u);
}

const std::vector<char16_t> &GbBmpRuns() {
    static const std::vector<char16_t> runs = [] {
        std::vector<char16_t> t(kGbBmpRuns, 0);
        const iconv_t cd = iconv_open("UTF-32LE", "GB18030");
        if (cd == reinterpret_cast<iconv_t>(-1)) return t;
        for (std::uint32_t r = 0; r < kGbBmpRuns; ++r) {
            const unsigned char b[4] = {static_cast<unsigned char>(0x81 + r / 12600),
                                        static_cast<unsigned char>(0x30 + r / 1260 % 10),
                                        static_cast<unsigned char>(0x81 + r / 10 % 126),
                                        static_cast<unsigned char>(0x30 + r % 10)};
            const char32_t c = ReadOne(cd, b, 4);
            if (c != kNone && c < 0x10000) t[r] = static_cast<char16_t>(c);
        }
        iconv_close(cd);
        return t;
    }();
    return runs;
}

// The character of a four-byte form at p (4 bytes there), or kNone.
char32_t GbFourByte(const unsigned char *p) {
    if (p[1] < 0x30 || p[1] > 0x39 || p[2] < 0x81 || p[2] > 0xFE || p[3] < 0x30 || p[3] > 0x39)
        return kNone;
    const std::uint32_t run = GbRun(p);
    if (run < kGbBmpRuns) {
        const char16_t c = GbBmpRuns()[run];
        return c ? c : kNone;
    }
    if (run >= kGbPlanesRun && run - kGbPlanesRun <= 0xFFFFF) return 0x10000 + (run - kGbPlanesRun);
    return kNone;
}

} // namespace

struct MultiByteDecoder::Tables {
    CodePage Page = CodePage::Gbk;
    // Each two-byte character of the Basic Multilingual Plane as its UTF-8
    // bytes, the count of them in the top byte; 0 for every other pair,
    // which the slow path reads.
    std::vector<std::uint32_t> Utf8Pairs;
    std::array<char32_t, 256> Single{}; // a byte that is a character alone
    std::array<bool, 256> Lead{};       // a byte that begins a two-byte character
    std::vector<char32_t> Pairs;        // lead << 8 | trail; kNone where none
    std::vector<char32_t> Triples;      // EUC-JP's 8F b2 b3, as b2 << 8 | b3
};

namespace {

std::unique_ptr<MultiByteDecoder::Tables> Build(CodePage page) {
    auto t = std::make_unique<MultiByteDecoder::Tables>();
    t->Page = page;
    t->Single.fill(kNone);
    t->Pairs.assign(0x10000, kNone);
    for (int b = 0; b < 0x80; ++b)
        t->Single[b] = static_cast<char32_t>(b);
    const iconv_t cd = iconv_open("UTF-32LE", ConverterName(page));
    if (cd == reinterpret_cast<iconv_t>(-1)) return t;
    for (int lead = 0x80; lead < 0x100; ++lead) {
        unsigned char b[3] = {static_cast<unsigned char>(lead), 0, 0};
        t->Single[lead] = ReadOne(cd, b, 1);
        // No page has a second byte below 0x30 (GB18030's four-byte forms
        // start there, and are read apart).
        for (int trail = 0x30; trail < 0x100; ++trail) {
            b[1] = static_cast<unsigned char>(trail);
            const char32_t c = ReadOne(cd, b, 2);
            t->Pairs[lead << 8 | trail] = c;
            if (c != kNone) t->Lead[lead] = true;
        }
    }
    if (page == CodePage::EucJp) {
        // JIS X 0212, after the byte 8F.
        t->Triples.assign(0x10000, kNone);
        t->Lead[0x8F] = true;
        for (int b2 = 0xA1; b2 < 0xFF; ++b2)
            for (int b3 = 0xA1; b3 < 0xFF; ++b3) {
                const unsigned char b[3] = {0x8F, static_cast<unsigned char>(b2),
                                            static_cast<unsigned char>(b3)};
                t->Triples[b2 << 8 | b3] = ReadOne(cd, b, 3);
            }
    }
    if (page == CodePage::Gbk)
        for (int lead = 0x81; lead < 0xFF; ++lead)
            t->Lead[lead] = true;
    iconv_close(cd);
    t->Utf8Pairs.assign(0x10000, 0);
    for (std::size_t pair = 0; pair < 0x10000; ++pair) {
        const char32_t c = t->Pairs[pair];
        if (c == kNone || c < 0x80 || c >= 0x10000 || !t->Lead[pair >> 8]) continue;
        char bytes[4];
        const auto n = static_cast<std::uint32_t>(PutUtf8(c, bytes) - bytes);
        std::uint32_t packed = n << 24;
        for (std::uint32_t k = 0; k < n; ++k)
            packed |= std::uint32_t{static_cast<unsigned char>(bytes[k])} << (8 * k);
        t->Utf8Pairs[pair] = packed;
    }
    return t;
}

} // namespace

bool DecodedToUtf8(CodePage page) {
    return ConverterName(page) != nullptr;
}

const MultiByteDecoder *DecoderOf(CodePage page) {
    if (!DecodedToUtf8(page)) return nullptr;
    static std::array<std::once_flag, kCodePageCount> once;
    static std::array<std::unique_ptr<MultiByteDecoder::Tables>, kCodePageCount> tables;
    static std::array<std::unique_ptr<MultiByteDecoder>, kCodePageCount> decoders;
    const auto i = static_cast<std::size_t>(page);
    std::call_once(once[i], [i, page] {
        tables[i] = Build(page);
        decoders[i] = std::make_unique<MultiByteDecoder>(*tables[i]);
    });
    return decoders[i].get();
}

std::size_t MultiByteDecoder::Decode(std::string_view text, char *out) const {
    const Tables &t = FTables;
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    char *o = out;
    std::size_t i = 0;
    while (i < n) {
        // The common case in one loop: ASCII bytes, eight at a time where
        // they run that long, and whole two-byte characters, each written as
        // its bytes of UTF-8 at once (the room allows a fourth).
        while (i + 1 < n) {
            const unsigned char a = p[i];
            if (a < 0x80) {
                std::uint64_t word;
                if (i + 8 <= n && (std::memcpy(&word, p + i, 8), !(word & 0x8080808080808080u))) {
                    std::memcpy(o, &word, 8);
                    o += 8;
                    i += 8;
                } else {
                    *o++ = static_cast<char>(a);
                    ++i;
                }
                continue;
            }
            const std::uint32_t packed = t.Utf8Pairs[a << 8 | p[i + 1]];
            if (packed == 0) break;
            std::memcpy(o, &packed, 4);
            o += packed >> 24;
            i += 2;
        }
        if (i == n) break;
        const unsigned char b = p[i];
        if (b < 0x80) {
            // The last byte.
            *o++ = static_cast<char>(b);
            ++i;
            continue;
        }
        if (!t.Lead[b]) {
            o = PutChar(t.Single[b] != kNone ? t.Single[b] : 0xFFFD, o);
            ++i;
            continue;
        }
        char32_t c = kNone;
        std::size_t len = 2;
        if (i + 1 < n) {
            const unsigned char b2 = p[i + 1];
            if (b == 0x8F && !t.Triples.empty()) {
                len = 3;
                if (i + 2 < n) c = t.Triples[b2 << 8 | p[i + 2]];
            } else if (t.Page == CodePage::Gbk && b2 >= 0x30 && b2 <= 0x39) {
                len = 4;
                if (i + 3 < n) c = GbFourByte(p + i);
            } else {
                c = t.Pairs[b << 8 | b2];
            }
        }
        if (c != kNone) {
            o = PutChar(c, o);
            i += len;
            continue;
        }
        // A lead byte that begins no character, or one cut at the end. Its
        // second byte goes with it unless that is ASCII, which reads as itself.
        o = PutUtf8(0xFFFD, o);
        i += i + 1 < n && p[i + 1] >= 0x80 ? 2 : 1;
    }
    return static_cast<std::size_t>(o - out);
}

void MultiByteDecoder::Append(std::string_view in, std::string &out) const {
    const std::size_t at = out.size();
    out.resize(at + DecodedRoom(in.size()));
    out.resize(at + Decode(in, out.data() + at));
}
