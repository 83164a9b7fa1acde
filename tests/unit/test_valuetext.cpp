// Typed values as their makers stored them: integers, doubles, currency,
// dates and date-times of Visual FoxPro and dBase 7, each from its bytes.
#include "table/FieldKinds.h"
#include "text/NumberText.h"
#include "text/ValueText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::string Le(std::uint64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>(v >> (8 * i) & 0xFF);
    return s;
}
std::string Be(std::uint64_t v, int n) {
    std::string s;
    for (int i = n - 1; i >= 0; --i)
        s += static_cast<char>(v >> (8 * i) & 0xFF);
    return s;
}
// dBase 7's order-preserving doubles: the sign bit set on positives, every
// bit inverted on negatives.
std::string Seven(double d) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    bits = bits >> 63 ? ~bits : bits | std::uint64_t{1} << 63;
    return Be(bits, 8);
}
std::string DayMs(std::int32_t day, std::int32_t ms) {
    return Le(static_cast<std::uint32_t>(day), 4) + Le(static_cast<std::uint32_t>(ms), 4);
}

// Under a full stop and a comma unless told otherwise.
std::string Text(ValueKind kind, const std::string &bytes, int decimals = 2,
                 const NumberFormat &format = NumberFormat{}) {
    std::string out = "stale";
    ValueText(kind, reinterpret_cast<const std::uint8_t *>(bytes.data()),
              static_cast<std::int32_t>(bytes.size()), decimals, format, out);
    return out;
}
std::string LeDouble(double d) {
    return Le(std::bit_cast<std::uint64_t>(d), 8);
}

TEST(ValueText, EachKindFromItsBytes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char *what;
        ValueKind kind;
        std::string bytes, text;
    } cases[] = {
        {"int 0", ValueKind::Int32, Le(0, 4), "0"},
        {"int min", ValueKind::Int32, Le(0x80000000u, 4), "-2147483648"},
        {"int max", ValueKind::Int32, Le(0x7FFFFFFF, 4), "2147483647"},
        {"int -1", ValueKind::Int32, Le(0xFFFFFFFFu, 4), "-1"},
        {"dBase 7 int 1", ValueKind::Int32Flip, Be(0x80000001u, 4), "1"},
        {"dBase 7 int -1", ValueKind::Int32Flip, Be(0x7FFFFFFFu, 4), "-1"},
        {"dBase 7 int min", ValueKind::Int32Flip, Be(0, 4), "-2147483648"},
        {"double", ValueKind::Double, Le(std::bit_cast<std::uint64_t>(1234.5), 8), "1,234.50"},
        {"double NaN", ValueKind::Double, Le(std::bit_cast<std::uint64_t>(nan), 8), "???"},
        {"dBase 7 double", ValueKind::DoubleFlip, Seven(-1234.5), "-1,234.5"},
        {"dBase 7 double 2", ValueKind::DoubleFlip, Seven(0.25), "0.25"},
        {"memo block 0", ValueKind::MemoBlock, Le(0, 4), ""},
        {"memo block", ValueKind::MemoBlock, Le(1, 4), "1"},
        {"memo block, all bits", ValueKind::MemoBlock, Le(0xFFFFFFFFu, 4), "4294967295"},
        {"varbinary", ValueKind::Varbinary, std::string("\x00\x1F\xAB\n\x7F", 5), "001FAB0A7F"},
        {"varbinary empty", ValueKind::Varbinary, "", ""},
        {"currency", ValueKind::Currency, Le(180000, 8), "18.0000"},
        {"currency negative", ValueKind::Currency,
         Le(static_cast<std::uint64_t>(-12345678901LL), 8), "-1,234,567.8901"},
        {"currency least", ValueKind::Currency, Le(std::uint64_t{1} << 63, 8),
         "-922,337,203,685,477.5808"},
        {"currency small", ValueKind::Currency, Le(static_cast<std::uint64_t>(-5), 8), "-0.0005"},
        {"date-time", ValueKind::DateTime, DayMs(2451545, 0), "01.01.2000 00:00:00"},
        {"date-time last second", ValueKind::DateTime, DayMs(2451545, 86399000),
         "01.01.2000 23:59:59"},
        {"date-time rounds into the next day", ValueKind::DateTime, DayMs(2451545, 86399600),
         "02.01.2000 00:00:00"},
        {"date-time day 0", ValueKind::DateTime, DayMs(0, 0), ""},
        {"date-time past 9999", ValueKind::DateTime, DayMs(6000000, 0), ""},
        {"date-time odd milliseconds", ValueKind::DateTime, DayMs(2451545, -1), ""},
        {"timestamp", ValueKind::Timestamp,
         Be(std::bit_cast<std::uint64_t>(63082368000000.0 + 3723000), 8), "01.01.2000 01:02:03"},
        {"timestamp day 1", ValueKind::Timestamp, Be(std::bit_cast<std::uint64_t>(86400000.0), 8),
         "01.01.0001 00:00:00"},
        {"timestamp 0", ValueKind::Timestamp, Be(0, 8), ""},
        {"timestamp NaN", ValueKind::Timestamp, Be(std::bit_cast<std::uint64_t>(nan), 8), ""},
        {"date", ValueKind::Date, "20240229", "29.02.2024"},
        {"date blank", ValueKind::Date, "        ", ""},
        {"date zeros", ValueKind::Date, "00000000", ""},
        {"date impossible", ValueKind::Date, "20230229", ""},
        {"date month 13", ValueKind::Date, "20231301", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Text(c.kind, c.bytes), c.text) << c.what;
}

TEST(ValueText, VisualFoxProDoublesShowTheFieldsDecimalsOrAllTheirDigitsAndNeverABlank) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {987.654, 4, "987.6540"},
        {0, 4, "0.0000"},
        {-0.0, 2, "0.00"},
        {1e-9, 2, "0.00"},      // the number view's blank below 1e-8 is not for fields
        {-0.004, 2, "0.00"},    // rounded to zero: no sign
        {0.00006, 4, "0.0001"}, // the carry out of the last decimal
        {2500.55, 2, "2,500.55"},
        {1234567.891, 0, "1,234,567.891"}, // no decimals: whole, as dBase 7's
        {105.539, 0, "105.539"},
        {-1e-7, 0, "-1e-07"},
        {-1234.5, 1, "-1,234.5"},
        {1.0 / 3, 12, "0.333333333333"}, // more decimals than the number view offers
        {9.09090909090909e18, 2, "9.09090909090909E18"}, // past the precision, as numbers are
        {std::numeric_limits<double>::quiet_NaN(), 2, "???"},
        {std::numeric_limits<double>::quiet_NaN(), 0, "???"},
        {inf, 2, "???"},
        {-inf, 4, "???"},
        {inf, 0, "???"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Text(ValueKind::Double, LeDouble(c.value), c.decimals), c.text)
            << c.value << " with " << c.decimals;
    // The user's separators; the decimals setting of the number view plays no part.
    const NumberFormat user{7, 16, ',', ' '};
    EXPECT_EQ(Text(ValueKind::Double, LeDouble(1234.5), 2, user), "1 234,50");
    EXPECT_EQ(Text(ValueKind::Double, LeDouble(0), 0, user), "0");
}

TEST(ValueText, DBase7DoublesShowTheShortestTextThatReadsBack) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {-1234.5, "-1,234.5"},
        {1.0 / 3, "0.3333333333333333"},
        {123456.789, "123,456.789"},
        {1e-5, "0.00001"}, // fixed from here on
        {9.99e-6, "9.99e-06"},
        {1e-7, "1e-07"},
        {9999999999999998.0, "9,999,999,999,999,998"},
        {1e16, "1e+16"}, // the exponent from here on
        {-1.5e300, "-1.5e+300"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "???"},
        {inf, "???"},
        {-inf, "???"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Text(ValueKind::DoubleFlip, Seven(c.value)), c.text) << c.value;
    const NumberFormat other{2, 16, ',', '.'};
    EXPECT_EQ(Text(ValueKind::DoubleFlip, Seven(1234.25), 2, other), "1.234,25");
    EXPECT_EQ(Text(ValueKind::DoubleFlip, Seven(1.5e-7), 2, other), "1,5e-07");
}

TEST(ValueText, DBase7DoublesReadBackAsTheirOwnBits) {
    // Bit patterns spread over every exponent: each text, its group
    // separators left out, reads back as the very same double.
    std::uint64_t bits = 0x9E3779B97F4A7C15u;
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 6364136223846793005u + 1442695040888963407u;
        const double v = std::bit_cast<double>(bits);
        if (!std::isfinite(v)) continue;
        std::string text = Text(ValueKind::DoubleFlip, Seven(v));
        std::erase(text, ',');
        const double back = std::strtod(text.c_str(), nullptr);
        if (std::bit_cast<std::uint64_t>(back) != std::bit_cast<std::uint64_t>(v) && v != 0 &&
            ++wrong <= 5)
            ADD_FAILURE() << text << " reads back as " << back;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ValueText, EveryDayOfYears1To9999IsItsCalendarDate) {
    // Counted a day at a time from 01.01.0001 (Julian day 1721426), the
    // simplest calendar there is, against the day numbers' arithmetic.
    int y = 1, m = 1, d = 1;
    const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int wrong = 0;
    for (std::int32_t day = 1721426; y <= 9999; ++day) {
        char expected[64]; // room for any int, which the compiler counts on
        std::snprintf(expected, sizeof expected, "%02d.%02d.%04d 12:00:00", d, m, y);
        const std::string got = Text(ValueKind::DateTime, DayMs(day, 43200000));
        if (got != expected && ++wrong <= 5)
            ADD_FAILURE() << day << ": " << got << ", not " << expected;
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        if (++d > kDays[m - 1] + (m == 2 && leap)) {
            d = 1;
            if (++m > 12) m = 1, ++y;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Text(ValueKind::DateTime, DayMs(1721425, 0)), "") << "the day before 01.01.0001";
    EXPECT_EQ(Text(ValueKind::DateTime, DayMs(5373484 + 1, 0)), "") << "the day after 31.12.9999";
    EXPECT_EQ(Text(ValueKind::DateTime, DayMs(5373484, 86399600)), "") << "rounded past 31.12.9999";
}

TEST(ValueText, ShortFieldsReadAsIfPaddedWithZeros) {
    EXPECT_EQ(Text(ValueKind::Int32, std::string("\x05", 1)), "5");
    EXPECT_EQ(Text(ValueKind::Currency, Le(10000, 2)), "1.0000");
    // A field past the end of its record has no bytes and no pointer.
    const struct {
        ValueKind kind;
        const char *text;
    } none[] = {{ValueKind::Text, ""},           {ValueKind::Varying, ""},
                {ValueKind::Int32, "0"},         {ValueKind::Int32Flip, "-2147483648"},
                {ValueKind::Double, "0.00"},     {ValueKind::DoubleFlip, "???"},
                {ValueKind::MemoBlock, ""},      {ValueKind::Varbinary, ""},
                {ValueKind::Currency, "0.0000"}, {ValueKind::DateTime, ""},
                {ValueKind::Timestamp, ""},      {ValueKind::Date, ""}};
    for (const auto &c : none) {
        std::string out = "stale";
        ValueText(c.kind, nullptr, 0, 2, NumberFormat{}, out);
        EXPECT_EQ(out, c.text) << static_cast<int>(c.kind);
    }
}

TEST(FieldKinds, TheTypeLetterCountsOnlyWhereItsMakerUsesIt) {
    auto field = [](char type, int size) {
        TDbfField f{};
        f.FieldType = type;
        f.Size = static_cast<std::uint8_t>(size);
        return f;
    };
    const struct {
        char type;
        int size;
        TDbfLayout layout;
        std::uint8_t version;
        ValueKind kind;
    } cases[] = {
        {'I', 4, TDbfLayout::DBase3, 0x30, ValueKind::Int32},
        {'I', 4, TDbfLayout::DBase3, 0x03, ValueKind::Int32},
        {'I', 4, TDbfLayout::DBase7, 0x04, ValueKind::Int32Flip},
        {'+', 4, TDbfLayout::DBase7, 0x04, ValueKind::Int32Flip},
        {'I', 2, TDbfLayout::DBase3, 0x30, ValueKind::Text}, // an odd size stays text
        {'B', 8, TDbfLayout::DBase3, 0x30, ValueKind::Double},
        {'B', 10, TDbfLayout::DBase3, 0x8B, ValueKind::Text}, // a binary memo elsewhere
        {'B', 8, TDbfLayout::DBase3, 0xF5, ValueKind::Text},
        {'O', 8, TDbfLayout::DBase7, 0x04, ValueKind::DoubleFlip},
        {'Y', 8, TDbfLayout::DBase3, 0x30, ValueKind::Currency},
        {'T', 8, TDbfLayout::DBase3, 0x30, ValueKind::DateTime},
        {'@', 8, TDbfLayout::DBase7, 0x04, ValueKind::Timestamp},
        {'V', 10, TDbfLayout::DBase3, 0x30, ValueKind::Varying},
        {'Q', 10, TDbfLayout::DBase3, 0x31, ValueKind::Varbinary},
        {'O', 8, TDbfLayout::DBase3, 0x30, ValueKind::Text}, // no maker's type there
        {'M', 4, TDbfLayout::DBase3, 0x30, ValueKind::MemoBlock},
        {'G', 4, TDbfLayout::DBase3, 0x32, ValueKind::MemoBlock},
        {'P', 4, TDbfLayout::DBase3, 0x30, ValueKind::MemoBlock},
        {'W', 4, TDbfLayout::DBase3, 0x32, ValueKind::MemoBlock},
        {'M', 10, TDbfLayout::DBase3, 0x30, ValueKind::Text},
        {'M', 10, TDbfLayout::DBase3, 0x83, ValueKind::Text}, // ten digits of text
        {'M', 4, TDbfLayout::DBase3, 0x83, ValueKind::Text},
        {'G', 10, TDbfLayout::DBase3, 0xF5, ValueKind::Text},
        {'V', 10, TDbfLayout::DBase3, 0x03, ValueKind::Text},
        {'C', 8, TDbfLayout::DBase3, 0x30, ValueKind::Text},
        {'N', 8, TDbfLayout::DBase3, 0x30, ValueKind::Text},
        {'D', 8, TDbfLayout::DBase3, 0x30, ValueKind::Text},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StoredKind(field(c.type, c.size), c.layout, c.version), c.kind)
            << c.type << c.size << " in version " << int(c.version);
}

} // namespace
