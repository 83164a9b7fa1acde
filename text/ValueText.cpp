#include "text/ValueText.h"

#include "text/Digits.h"
#include "text/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// The Julian day numbers of 01.01.0001 and 31.12.9999 (proleptic Gregorian).
constexpr std::int64_t kFirstDay = 1'721'426;
constexpr std::int64_t kLastDay = 5'373'484;

template <class T> T LittleEndian(const std::uint8_t *p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t BigEndian(const std::uint8_t *p, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | p[i];
    return v;
}

char *TwoDigits(char *p, int v) {
    std::memcpy(p, &kDigitPairs[static_cast<std::size_t>(v) * 2], 2);
    return p + 2;
}

// "DD.MM.YYYY" at p; the end of what it wrote.
char *DateDigits(char *p, int d, int m, int y) {
    p = TwoDigits(p, d);
    *p++ = '.';
    p = TwoDigits(p, m);
    *p++ = '.';
    p = TwoDigits(p, y / 100);
    return TwoDigits(p, y % 100);
}

// "DD.MM.YYYY" of a Julian day number at p; nullptr outside years 1 to 9999.
char *JulianDate(char *p, std::int64_t day) {
    if (day < kFirstDay || day > kLastDay) return nullptr;
    // Days from 01.03 of a year far enough back that every count is
    // positive, then to the calendar by multiplications only (Neri and
    // Schneider's Euclidean affine functions); years start in March.
    constexpr std::uint32_t kCycles = 82; // of 400 years
    const auto n = static_cast<std::uint32_t>(day - 2'440'588 + 719'468 + 146'097 * kCycles);
    const std::uint32_t n1 = 4 * n + 3;
    const std::uint32_t century = n1 / 146'097;
    const std::uint32_t n2 = n1 % 146'097 | 3;
    const std::uint64_t p2 = std::uint64_t{2'939'745} * n2;
    const auto yearInCentury = static_cast<std::uint32_t>(p2 >> 32);
    const std::uint32_t dayOfYear = static_cast<std::uint32_t>(p2) / 2'939'745 / 4;
    const std::uint32_t n3 = 2'141 * dayOfYear + 197'913;
    const std::uint32_t month = n3 >> 16;
    const std::uint32_t d = (n3 & 0xFFFF) / 2'141 + 1;
    const bool janFeb = dayOfYear >= 306;
    const auto y = static_cast<int>(100 * century + yearInCentury + janFeb) - 400 * kCycles;
    return DateDigits(p, static_cast<int>(d), static_cast<int>(janFeb ? month - 12 : month), y);
}

// Day and time of day at p; the milliseconds are rounded to the nearest
// second, which may carry into the next day. Nothing for an impossible date.
char *DayAndTime(std::int64_t day, std::int64_t ms, char *p) {
    std::int64_t seconds = (ms + 500) / 1000;
    day += seconds / 86400;
    const int s = static_cast<int>(seconds % 86400);
    char *end = JulianDate(p, day);
    if (!end) return p;
    *end++ = ' ';
    end = TwoDigits(end, s / 3600);
    *end++ = ':';
    end = TwoDigits(end, s / 60 % 60);
    *end++ = ':';
    return TwoDigits(end, s % 60);
}

char *Marks(char *p) {
    std::memcpy(p, "???", 3);
    return p + 3;
}

// dBase 7's doubles keep no decimal count, nor do Visual FoxPro's of 0
// decimals, whose maker wrote them whole: the shortest text that reads back
// as the same double, fixed point from 1e-5 up to 1e16, the exponent form
// ("1e-07") elsewhere; with the user's separators, as the other numbers.
char *ShortestOrMarks(double v, const NumberFormat &format, char *out) {
    if (!std::isfinite(v)) return Marks(out);
    if (v == 0) { // -0 too
        *out = '0';
        return out + 1;
    }
    const double mag = std::fabs(v);
    const bool fixed = mag >= 1e-5 && mag < 1e16;
    char text[kValueRoom];
    const char *const end =
        std::to_chars(text, text + sizeof text, v,
                      fixed ? std::chars_format::fixed : std::chars_format::scientific)
            .ptr;
    const char *p = text;
    if (*p == '-') *out++ = *p++;
    const char *digits = p;
    while (p < end && *p >= '0' && *p <= '9')
        ++p;
    for (const char *d = digits; d < p; ++d) {
        if (d > digits && (p - d) % 3 == 0) *out++ = format.ThousandSeparator;
        *out++ = *d;
    }
    for (; p < end; ++p)
        *out++ = *p == '.' ? format.DecimalSeparator : *p;
    return out;
}

bool DigitsDate(std::string_view s, int &y, int &m, int &d) {
    if (s.size() < 8) return false;
    for (int i = 0; i < 8; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    auto num = [&](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i)
            v = v * 10 + (s[i] - '0');
        return v;
    };
    y = num(0, 4), m = num(4, 2), d = num(6, 2);
    return true;
}

int DaysIn(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Currency as exact text, grouped and separated as NumberToText does, with
// four decimals always.
char *CurrencyChars(std::int64_t v, const NumberFormat &format, char *out) {
    // The magnitude as unsigned, so that the least 64-bit value has one too.
    const bool negative = v < 0;
    const std::uint64_t mag =
        negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    if (negative) *out++ = '-';
    out = GroupedChars(mag / 10000, format.ThousandSeparator, out);
    *out++ = format.DecimalSeparator;
    return FixedDigits(mag % 10000, 4, out);
}

char *SignedChars(std::int32_t v, char *out) {
    if (v < 0) *out++ = '-';
    return UnsignedChars(v < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(v))
                               : static_cast<std::uint64_t>(v),
                         out);
}

} // namespace

void ValueText(ValueKind kind, const std::uint8_t *raw, std::int32_t size, int decimals,
               const NumberFormat &format, std::string &out) {
    // A field lying past its record has no bytes at all, and no pointer either.
    const std::size_t n = size > 0 && raw ? static_cast<std::size_t>(size) : 0;
    if (kind == ValueKind::Text || kind == ValueKind::Varying) {
        if (n)
            out.assign(reinterpret_cast<const char *>(raw), n);
        else
            out.clear();
        return;
    }
    if (kind == ValueKind::Varbinary) {
        out.resize(2 * n);
        if (n) HexChars(raw, n, out.data());
        return;
    }
    char text[kValueRoom];
    out.assign(text, ValueChars(kind, raw, size, decimals, format, text));
}

bool FormattedKind(ValueKind kind) {
    return kind != ValueKind::Text && kind != ValueKind::Varying && kind != ValueKind::Varbinary;
}

char *HexChars(const std::uint8_t *raw, std::size_t n, char *out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < n; ++i) {
        *out++ = kHex[raw[i] >> 4];
        *out++ = kHex[raw[i] & 0xF];
    }
    return out;
}

char *ValueChars(ValueKind kind, const std::uint8_t *raw, std::int32_t size, int decimals,
                 const NumberFormat &format, char *out) {
    if (size <= 0 || !raw) size = 0;
    // The usual sizes copied as whole words; a shorter field padded with zeros.
    std::uint8_t b[8] = {};
    if (size >= 8) {
        std::memcpy(b, raw, 8);
    } else if (size >= 4) {
        std::memcpy(b, raw, 4);
        for (int i = 4; i < size; ++i)
            b[i] = raw[i];
    } else {
        for (int i = 0; i < size; ++i)
            b[i] = raw[i];
    }
    switch (kind) {
    case ValueKind::Text:
    case ValueKind::Varying:
    case ValueKind::Varbinary:
        return out;
    case ValueKind::Int32:
        return SignedChars(LittleEndian<std::int32_t>(b), out);
    case ValueKind::Int32Flip:
        return SignedChars(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(BigEndian(b, 4)) ^ 0x80000000u),
            out);
    case ValueKind::Double: {
        // Visual FoxPro's doubles with decimals: fixed point with the field's
        // own, as the number view writes its numbers, but never blank.
        const double v = LittleEndian<double>(b);
        if (decimals <= 0 || !std::isfinite(v)) return ShortestOrMarks(v, format, out);
        return FixedChars(v, decimals, format, out);
    }
    case ValueKind::DoubleFlip: {
        std::uint64_t bits = BigEndian(b, 8);
        bits = bits >> 63 ? bits & ~(std::uint64_t{1} << 63) : ~bits;
        return ShortestOrMarks(std::bit_cast<double>(bits), format, out);
    }
    case ValueKind::MemoBlock: {
        const std::uint32_t block = LittleEndian<std::uint32_t>(b);
        return block ? UnsignedChars(block, out) : out;
    }
    case ValueKind::Currency:
        return CurrencyChars(LittleEndian<std::int64_t>(b), format, out);
    case ValueKind::DateTime: {
        const std::int32_t day = LittleEndian<std::int32_t>(b);
        const std::int32_t ms = LittleEndian<std::int32_t>(b + 4);
        return day != 0 && ms >= 0 && ms < kMsPerDay ? DayAndTime(day, ms, out) : out;
    }
    case ValueKind::Timestamp: {
        const double ms = std::bit_cast<double>(BigEndian(b, 8));
        // Past year 9999 or not a number: no date at all.
        if (ms == 0 || !(ms >= 0 && ms < 3.2e14)) return out;
        const auto seconds = static_cast<std::int64_t>(std::floor(ms / 1000 + 0.5));
        return DayAndTime(seconds / 86400 + kFirstDay - 1, seconds % 86400 * 1000, out);
    }
    case ValueKind::Date: {
        int y, m, d;
        const std::string_view s(reinterpret_cast<const char *>(raw),
                                 static_cast<std::size_t>(size));
        if (!DigitsDate(s, y, m, d) || y == 0 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m))
            return out;
        return DateDigits(out, d, m, y);
    }
    }
    return out;
}
