// Typed values as their makers stored them: integers, doubles, currency,
// dates and date-times of Visual FoxPro and dBase 7, each from its bytes.
#include "table/FieldKinds.h"
#include "text/NumberText.h"
#include "text/ValueText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

struct Separators {
    Separators() {
        DecimalSeparator = '.';
        ThousandSeparator = ',';
        NumberDigits = 2;
    }
};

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

std::string Text(ValueKind kind, const std::string &bytes) {
    std::string out = "stale";
    ValueText(kind, reinterpret_cast<const std::uint8_t *>(bytes.data()),
              static_cast<std::int32_t>(bytes.size()), out);
    return out;
}

TEST(ValueText, EachKindFromItsBytes) {
    Separators s;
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
        {"dBase 7 double", ValueKind::DoubleFlip, Seven(-1234.5), "-1,234.50"},
        {"dBase 7 double 2", ValueKind::DoubleFlip, Seven(0.25), "0.25"},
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

TEST(ValueText, EveryDayOfYears1To9999IsItsCalendarDate) {
    // Counted a day at a time from 01.01.0001 (Julian day 1721426), the
    // simplest calendar there is, against the day numbers' arithmetic.
    Separators s;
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
    Separators s;
    EXPECT_EQ(Text(ValueKind::Int32, std::string("\x05", 1)), "5");
    EXPECT_EQ(Text(ValueKind::Currency, Le(10000, 2)), "1.0000");
    // A field past the end of its record has no bytes and no pointer.
    const struct {
        ValueKind kind;
        const char *text;
    } none[] = {{ValueKind::Text, ""},           {ValueKind::Varying, ""},
                {ValueKind::Int32, "0"},         {ValueKind::Int32Flip, "-2147483648"},
                {ValueKind::Double, ""},         {ValueKind::DoubleFlip, "???"},
                {ValueKind::Currency, "0.0000"}, {ValueKind::DateTime, ""},
                {ValueKind::Timestamp, ""},      {ValueKind::Date, ""}};
    for (const auto &c : none) {
        std::string out = "stale";
        ValueText(c.kind, nullptr, 0, out);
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
        {'Q', 10, TDbfLayout::DBase3, 0x31, ValueKind::Varying},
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
