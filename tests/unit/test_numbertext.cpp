#include "text/NumberText.h"

#include "text/Digits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct Case {
    double value;
    int digits;
    const char *text; // with ',' for thousands and '.' for decimals
};

const double kBelowThreshold = std::nextafter(1e-8, 0.0);
const double kInf = std::numeric_limits<double>::infinity();

const Case kCases[] = {
    {0.0, 2, ""},
    {-0.0, 2, ""},
    {1e-9, 2, ""},
    {kBelowThreshold, 2, ""},
    {1e-8, 2, "0.00"},
    {0.004, 2, "0.00"},
    {-0.004, 2, "0.00"},
    {-0.005, 2, "-0.01"},
    {0.125, 2, "0.13"},
    {2.675, 2, "2.67"},
    {1234567.891, 2, "1,234,567.89"},
    {-1234.5, 2, "-1,234.50"},
    {999.995, 2, "1,000.00"},
    {9999999999999998.0, 2, "9,999,999,999,999,998.00"},
    {1e16, 2, "1E16"},
    {1.5e20, 2, "1.5E20"},
    {-1.5e20, 2, "-1.5E20"},
    {kInf, 2, "INF"},
    {-kInf, 2, "INF"},
    {2.5, 0, "3"},
    {1234567.891, 0, "1,234,568"},
    {1e-8, 7, "0.0000000"},
    {0.0123, 2, "0.01"},
    {123.0, 2, "123.00"},
    {1234.5, 2, "1,234.50"},
    {999999.5, 0, "1,000,000"},
    {0.5, 0, "1"},
    {0.4, 0, "0"},
    {1.0 / 3.0, 7, "0.3333333"},
    {std::numeric_limits<double>::denorm_min(), 2, ""},
    {std::numeric_limits<double>::max(), 2, "1.797693134862316E308"},
};

std::string Localised(const char *text, char decimal, char thousand) {
    std::string s = text;
    for (char &c : s)
        c = c == '.' ? decimal : c == ',' ? thousand : c;
    return s;
}

TEST(NumberToText, CasesWithEitherSeparatorConvention) {
    // Comma for thousands with full stop for decimals, and the other way round.
    for (auto [decimal, thousand] : {std::pair{'.', ','}, std::pair{',', '.'}}) {
        for (const Case &c : kCases) {
            const NumberFormat format{c.digits, 16, decimal, thousand};
            const std::string expected = std::string(c.text).find('E') != std::string::npos
                                             ? Localised(c.text, decimal, '?')
                                             : Localised(c.text, decimal, thousand);
            EXPECT_EQ(NumberToText(c.value, format), expected)
                << c.value << " with " << c.digits << " decimals, separators " << decimal
                << thousand;
        }
    }
}

TEST(NumberToText, NaNIsAnInvalidOperation) {
    EXPECT_THROW(NumberToText(std::nan(""), NumberFormat{}), EInvalidOp);
    EXPECT_THROW(NumberToText(-std::numeric_limits<double>::quiet_NaN(), NumberFormat{}),
                 EInvalidOp);
}

TEST(NumberToText, ReadsTheFormatsDigitsAtEveryCall) {
    NumberFormat format; // as the program starts: two decimals, sixteen digits
    EXPECT_EQ(NumberToText(1.23456, format), "1.23");
    format.NumberDigits = 4;
    EXPECT_EQ(NumberToText(1.23456, format), "1.2346");
    EXPECT_EQ(format.NumberPrecision, 16);
}

// The digits and exponent printf's "%.17e" gives, in SignificantDigits' terms.
std::string PrintfDigits(double mag) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17e", mag);
    return std::string(1, buf[0]) + std::string(buf + 2, 17) + " e" +
           std::to_string(std::atoi(buf + 20) + 1);
}

std::string OurDigits(double mag) {
    char digits[18];
    int e = 0;
    SignificantDigits(mag, digits, e);
    std::string text(digits, 18);
    text += " e";
    text += std::to_string(e);
    return text;
}

TEST(SignificantDigits, AreThoseOfPrintfForEveryKindOfDouble) {
    // Short expansions are written from the bits, the rest by the general
    // conversion: both must give printf's digits, at the border between them too.
    std::mt19937_64 rng(20261216);
    std::vector<double> values = {1e-8,
                                  0.125,
                                  999.995,
                                  2.675,
                                  1.0 / 3.0,
                                  9007199254740991.0,
                                  9007199254740993.0,
                                  1e19,
                                  18446744073709551616.0,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min()};
    for (int k = -80; k <= 80; ++k)
        values.push_back(std::ldexp(1.0, k));
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t r = rng();
        // Any bits; integers of any size scaled by 2^-k (the short fractions
        // stored binary numbers hold); and decimal fractions, which are not short.
        const double bits = std::fabs(std::bit_cast<double>(r));
        if (std::isfinite(bits) && bits > 0) values.push_back(bits);
        const int k = static_cast<int>(rng() % 40);
        values.push_back(std::ldexp(static_cast<double>(r >> (rng() % 64)), -k));
        values.push_back(static_cast<double>(r % 100'000'000) / 100.0);
    }
    int differences = 0;
    for (double v : values) {
        if (!(v > 0)) continue;
        const std::string expected = PrintfDigits(v), got = OurDigits(v);
        if (got != expected && ++differences <= 10)
            ADD_FAILURE() << std::hexfloat << v << ": " << got << ", printf " << expected;
    }
    EXPECT_EQ(differences, 0);
}

// NumberToText spelled out the plainest way, from printf's digits: the
// reference the fast paths are held to.
std::string ReferenceText(double x, const NumberFormat &f) {
    const std::int32_t NumberDigits = f.NumberDigits, NumberPrecision = f.NumberPrecision;
    const char DecimalSeparator = f.DecimalSeparator, ThousandSeparator = f.ThousandSeparator;
    const double mag = std::fabs(x);
    if (mag < 1e-8) return {};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17e", mag);
    const std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 17);
    int e = std::atoi(buf + 20) + 1;
    const int k = std::min(e + NumberDigits, NumberPrecision);
    std::string kept;
    if (k >= 0) {
        kept = digits.substr(0, static_cast<std::size_t>(k));
        if (digits[static_cast<std::size_t>(k)] >= '5') {
            int i = k - 1;
            while (i >= 0 && kept[i] == '9')
                kept[i--] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                kept = "1" + kept;
                kept.pop_back();
                if (kept.empty()) kept = "1";
                ++e;
            }
        }
    }
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string out = x < 0 && !zero ? "-" : "";
    if (!zero && e > NumberPrecision) {
        const std::size_t last = kept.find_last_not_of('0');
        out += kept[0];
        if (last > 0) out += DecimalSeparator + kept.substr(1, last);
        return out + "E" + std::to_string(e - 1);
    }
    auto at = [&](int i) {
        return !zero && i >= 0 && i < static_cast<int>(kept.size()) ? kept[i] : '0';
    };
    const int whole = zero ? 0 : std::max(e, 0);
    if (whole == 0) out += '0';
    for (int i = 0; i < whole; ++i) {
        if (i > 0 && (whole - i) % 3 == 0) out += ThousandSeparator;
        out += at(i);
    }
    if (NumberDigits > 0) out += DecimalSeparator;
    for (int i = 0; i < NumberDigits; ++i)
        out += at(e + i);
    return out;
}

TEST(NumberToText, IsTheReferenceTextForEveryKindOfDoubleAndDecimals) {
    // Binary fractions of every size take the short way; the rest and the
    // borders (a carry into another digit, the precision, half-way values)
    // the general one. Both must write the same text.
    std::mt19937_64 rng(161226);
    std::vector<double> values = {0.005,
                                  0.0049999,
                                  0.125,
                                  0.375,
                                  2.5,
                                  999.995,
                                  999.999,
                                  9.9951171875,
                                  99999999999999.99,
                                  999999999999999.9,
                                  9999999999999998.0,
                                  1e15,
                                  1e16,
                                  5e-9,
                                  1.5e-8,
                                  0.015625,
                                  1e-3};
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t r = rng();
        values.push_back(
            std::ldexp(static_cast<double>(r >> (rng() % 64)), -static_cast<int>(rng() % 30)));
        values.push_back(static_cast<double>(static_cast<std::int32_t>(r >> 32)) / 64.0);
        values.push_back(std::bit_cast<double>(r));
        values.push_back(static_cast<double>(r % 1'000'000) / 1000.0);
    }
    int wrong = 0;
    for (int digits : {0, 2, 4, 7}) {
        const NumberFormat format{digits, 16, '.', ','};
        for (double v : values)
            for (double x : {v, -v}) {
                if (std::isnan(x) || std::isinf(x)) continue;
                const std::string got = NumberToText(x, format),
                                  expected = ReferenceText(x, format);
                if (got != expected && ++wrong <= 10)
                    ADD_FAILURE() << std::hexfloat << x << " with " << digits
                                  << " decimals: " << got << ", not " << expected;
            }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace

TEST(RawNumberText, EachSizeReadsItsOwnKindOfNumber) {
    const std::uint8_t ff[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    const std::uint8_t low[8] = {0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0};
    double half = 1234.5;
    std::uint8_t b8[8];
    std::memcpy(b8, &half, 8);
    const NumberFormat format{2, 16, '.', ','};
    struct Case {
        const std::uint8_t *raw;
        std::int32_t size;
        const char *text;
    } cases[] = {
        {ff, 1, "255"},      {ff, 2, "65535"}, {ff, 4, "-1"}, {low, 4, "-2147483648"},
        {b8, 8, "1,234.50"}, {ff, 3, ""},      {ff, 0, ""},   {ff, 10, ""},
    };
    for (const Case &c : cases) {
        std::string out = "stale";
        RawNumberText(c.raw, c.size, format, out);
        EXPECT_EQ(out, c.text) << c.size;
    }
    std::string out;
    EXPECT_THROW(RawNumberText(ff, 8, format, out), EInvalidOp)
        << "all bits set but the sign: a NaN";
}

namespace {

// Every digit count's edges, and the grouping at each: beside the plain
// decimal text of the standard library.
TEST(Digits, CountAndGroupAtEveryPowerOfTen) {
    std::vector<std::uint64_t> values = {0, 1, std::numeric_limits<std::uint64_t>::max()};
    for (std::uint64_t p = 10;; p *= 10) {
        values.insert(values.end(), {p - 1, p, p + 1});
        if (p > std::numeric_limits<std::uint64_t>::max() / 10) break;
    }
    for (int bit = 0; bit < 64; ++bit)
        values.push_back(std::uint64_t{1} << bit);
    for (const std::uint64_t v : values) {
        const std::string plain = std::to_string(v);
        EXPECT_EQ(DigitCount(v), static_cast<int>(plain.size())) << v;
        std::string grouped;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            if (i > 0 && (plain.size() - i) % 3 == 0) grouped += ' ';
            grouped += plain[i];
        }
        char out[32];
        EXPECT_EQ(std::string(out, GroupedChars(v, ' ', out)), grouped) << v;
    }
}

} // namespace
