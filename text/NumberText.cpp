#include "text/NumberText.h"

#include "text/Digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// 5^0 to 5^27: 5^27 times a 53-bit mantissa still fits 128 bits.
constexpr std::array<unsigned __int128, 28> kFives = [] {
    std::array<unsigned __int128, 28> f{};
    f[0] = 1;
    for (std::size_t i = 1; i < f.size(); ++i)
        f[i] = f[i - 1] * 5;
    return f;
}();

// A magnitude whose decimal expansion is short, as n / 10^fraction exactly,
// from its bits: m * 2^t is m * 5^-t / 10^-t. False when that is not cheap.
bool ExactDecimal(double mag, unsigned __int128 &n, int &fraction) {
    const auto bits = std::bit_cast<std::uint64_t>(mag);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    if (biased == 0 || biased == 0x7FF) return false;
    std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    int t = biased - 1075; // mag = m * 2^t
    if (t < 0) {
        const int drop = std::min(std::countr_zero(m), -t);
        m >>= drop;
        t += drop;
    }
    if (t >= 0) {
        if (t > 11) return false; // past 2^64: rarely short
        n = static_cast<unsigned __int128>(m) << t;
        fraction = 0;
        return true;
    }
    if (-t >= static_cast<int>(kFives.size())) return false;
    n = m * kFives[-t];
    fraction = -t;
    return true;
}

// SignificantDigits for a short expansion: exact when it has at most 18
// significant digits, which is then exactly what rounding to 18 gives.
bool ExactDigits(double mag, char (&digits)[18], int &e) {
    unsigned __int128 n;
    int fraction;
    if (!ExactDecimal(mag, n, fraction)) return false;
    char text[48];
    char *end;
    if (n >> 64 == 0) {
        end = UnsignedChars(static_cast<std::uint64_t>(n), text);
    } else {
        constexpr std::uint64_t kTen19 = 10'000'000'000'000'000'000u;
        end = UnsignedChars(static_cast<std::uint64_t>(n / kTen19), text);
        end = FixedDigits(static_cast<std::uint64_t>(n % kTen19), 19, end);
    }
    const int length = static_cast<int>(end - text);
    int significant = length;
    while (text[significant - 1] == '0')
        --significant;
    if (significant > 18) return false;
    std::memcpy(digits, text, static_cast<std::size_t>(significant));
    std::memset(digits + significant, '0', static_cast<std::size_t>(18 - significant));
    e = length - fraction;
    return true;
}

template <std::uint64_t Unit> std::uint64_t DividedBy(std::uint64_t n) {
    return n / Unit + (n % Unit >= Unit / 2 ? 1 : 0);
}

// n / 10^cut rounded half up; the usual cuts by constants, which compile to
// multiplications rather than divisions.
std::uint64_t DividedRounded(std::uint64_t n, int cut) {
    switch (cut) {
    case 1:
        return DividedBy<10>(n);
    case 2:
        return DividedBy<100>(n);
    case 3:
        return DividedBy<1000>(n);
    case 4:
        return DividedBy<10000>(n);
    case 5:
        return DividedBy<100000>(n);
    case 6:
        return DividedBy<1000000>(n);
    default: {
        const std::uint64_t unit = kPowersOfTen[static_cast<std::size_t>(cut)];
        return n / unit + (n % unit >= unit / 2 ? 1 : 0);
    }
    }
}

// The fixed-point text of a short expansion, written straight from its
// integer: what the general path gives when no digit is lost to the
// precision, which is all that is checked here. Nothing written when false.
bool ExactFixed(double x, double mag, int places, const NumberFormat &format, char *&p) {
    unsigned __int128 wide;
    int fraction;
    if (places > 18 || format.NumberPrecision > 18 || !ExactDecimal(mag, wide, fraction) ||
        wide >> 64 != 0)
        return false;
    const auto n = static_cast<std::uint64_t>(wide);
    // Up to 18 digits the general path's digits are exact too, and so is
    // its rounding; and a carry into one more integer digit must stay fixed.
    const int length = DigitCount(n);
    if (length > 18) return false;
    const int e = length - fraction;
    if (e + places >= format.NumberPrecision) return false;
    std::uint64_t q; // the value times 10^places, rounded half up
    if (fraction > places) {
        const int cut = fraction - places;
        if (cut >= static_cast<int>(kPowersOfTen.size())) return false;
        q = DividedRounded(n, cut);
    } else {
        q = n * kPowersOfTen[static_cast<std::size_t>(places - fraction)];
    }
    if (x < 0 && q != 0) *p++ = '-';
    const std::uint64_t unit = kPowersOfTen[static_cast<std::size_t>(places)];
    p = GroupedChars(q / unit, format.ThousandSeparator, p);
    if (places > 0) {
        *p++ = format.DecimalSeparator;
        p = FixedDigits(q % unit, places, p);
    }
    return true;
}

} // namespace

void SignificantDigits(double mag, char (&digits)[18], int &e) {
    if (ExactDigits(mag, digits, e)) return;
    // The general case: printf's "%.17e", at a fraction of its cost.
    char buf[40];
    const auto end =
        std::to_chars(buf, buf + sizeof buf - 1, mag, std::chars_format::scientific, 17).ptr;
    *end = '\0';
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, 17);
    e = std::atoi(buf + 20) + 1;
}

char *NumberChars(double x, const NumberFormat &format, char *out) {
    if (std::isnan(x)) throw EInvalidOp();
    if (std::fabs(x) < 1e-8) return out;
    if (std::isinf(x)) {
        std::memcpy(out, "INF", 3);
        return out + 3;
    }
    return FixedChars(x, format.NumberDigits, format, out);
}

char *FixedChars(double x, int decimals, const NumberFormat &format, char *out) {
    const double mag = std::fabs(x);
    // The room the caller gives holds at most this many decimals.
    const int places = std::clamp(decimals, 0, kMostPlaces);
    char *p = out;
    if (places == decimals && ExactFixed(x, mag, places, format, p)) return p;

    char digits[18];
    int e;
    SignificantDigits(mag, digits, e);
    const int k = std::min({e + decimals, format.NumberPrecision, 17});
    char kept[18]; // the significant digits that survive rounding
    int kn = 0;
    if (k >= 0) {
        std::memcpy(kept, digits, static_cast<std::size_t>(k));
        kn = k;
        if (digits[k] >= '5') {
            int i = k - 1;
            while (i >= 0 && kept[i] == '9')
                kept[i--] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                // The carry out of d1: a 1 before the zeros, as many digits as before.
                if (kn == 0) kn = 1;
                std::memmove(kept + 1, kept, static_cast<std::size_t>(kn - 1));
                kept[0] = '1';
                ++e;
            }
        }
    }
    const bool zero = std::all_of(kept, kept + kn, [](char c) { return c == '0'; });
    if (x < 0 && !zero) *p++ = '-';

    if (!zero && e > format.NumberPrecision) {
        int last = kn - 1;
        while (kept[last] == '0')
            --last;
        *p++ = kept[0];
        if (last > 0) {
            *p++ = format.DecimalSeparator;
            std::memcpy(p, kept + 1, static_cast<std::size_t>(last));
            p += last;
        }
        *p++ = 'E';
        return std::to_chars(p, p + 8, e - 1).ptr;
    }

    auto digitAt = [&](int pos) { // pos 0 is d1; zeros outside the kept digits
        return !zero && pos >= 0 && pos < kn ? kept[pos] : '0';
    };
    const int intDigits = zero ? 0 : std::max(e, 0);
    if (intDigits == 0) *p++ = '0';
    for (int i = 0; i < intDigits; ++i) {
        if (i > 0 && (intDigits - i) % 3 == 0) *p++ = format.ThousandSeparator;
        *p++ = digitAt(i);
    }
    if (places > 0) {
        *p++ = format.DecimalSeparator;
        for (int i = 0; i < places; ++i)
            *p++ = digitAt(e + i);
    }
    return p;
}

std::string NumberToText(double x, const NumberFormat &format) {
    char text[kNumberRoom];
    return std::string(text, NumberChars(x, format, text));
}

char *RawNumberChars(const std::uint8_t *raw, std::int32_t size, const NumberFormat &format,
                     char *out) {
    switch (size) {
    case 1:
        return std::to_chars(out, out + kNumberRoom, raw[0]).ptr;
    case 2: {
        std::uint16_t v;
        std::memcpy(&v, raw, 2);
        return std::to_chars(out, out + kNumberRoom, v).ptr;
    }
    case 4: {
        std::int32_t v;
        std::memcpy(&v, raw, 4);
        return std::to_chars(out, out + kNumberRoom, v).ptr;
    }
    case 8: {
        double v;
        std::memcpy(&v, raw, 8);
        return NumberChars(v, format, out);
    }
    default:
        return out;
    }
}

void RawNumberText(const std::uint8_t *raw, std::int32_t size, const NumberFormat &format,
                   std::string &out) {
    char text[kNumberRoom];
    out.assign(text, RawNumberChars(raw, size, format, text));
}
