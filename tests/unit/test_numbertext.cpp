#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

struct Separators {
    char decimal, thousand;
    int digits;
    Separators(char d, char t, int n)
        : decimal(DecimalSeparator), thousand(ThousandSeparator), digits(NumberDigits) {
        DecimalSeparator = d;
        ThousandSeparator = t;
        NumberDigits = n;
    }
    ~Separators() {
        DecimalSeparator = decimal;
        ThousandSeparator = thousand;
        NumberDigits = digits;
    }
};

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
            Separators s(decimal, thousand, c.digits);
            const std::string expected = std::string(c.text).find('E') != std::string::npos
                                             ? Localised(c.text, decimal, '?')
                                             : Localised(c.text, decimal, thousand);
            EXPECT_EQ(NumberToText(c.value), expected)
                << c.value << " with " << c.digits << " decimals, separators " << decimal
                << thousand;
        }
    }
}

TEST(NumberToText, NaNIsAnInvalidOperation) {
    EXPECT_THROW(NumberToText(std::nan("")), EInvalidOp);
    EXPECT_THROW(NumberToText(-std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
}

TEST(NumberToText, ReadsTheDigitsSettingAtEveryCall) {
    Separators s('.', ',', 2);
    EXPECT_EQ(NumberToText(1.23456), "1.23");
    NumberDigits = 4;
    EXPECT_EQ(NumberToText(1.23456), "1.2346");
    EXPECT_EQ(NumberPrecision, 16);
}

} // namespace

TEST(RawNumberText, EachSizeReadsItsOwnKindOfNumber) {
    const std::uint8_t ff[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    const std::uint8_t low[8] = {0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0};
    double half = 1234.5;
    std::uint8_t b8[8];
    std::memcpy(b8, &half, 8);
    const char oldDecimal = DecimalSeparator, oldThousand = ThousandSeparator;
    DecimalSeparator = '.';
    ThousandSeparator = ',';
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
        RawNumberText(c.raw, c.size, out);
        EXPECT_EQ(out, c.text) << c.size;
    }
    std::string out;
    EXPECT_THROW(RawNumberText(ff, 8, out), EInvalidOp) << "all bits set but the sign: a NaN";
    DecimalSeparator = oldDecimal;
    ThousandSeparator = oldThousand;
}
