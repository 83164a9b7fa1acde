#include "text/ValueText.h"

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
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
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
    // From the Julian day number to the Gregorian calendar (Richards' algorithm).
    const std::int64_t f = day + 1401 + (((4 * day + 274277) / 146097) * 3) / 4 - 38;
    const std::int64_t e = 4 * f + 3;
    const std::int64_t g = e % 1461 / 4;
    const std::int64_t h = 5 * g + 2;
    const int d = static_cast<int>(h % 153 / 5 + 1);
    const int m = static_cast<int>((h / 153 + 2) % 12 + 1);
    return DateDigits(p, d, m, static_cast<int>(e / 1461 - 4716 + (12 + 2 - m) / 12));
}

// Day and time of day into out; the milliseconds are rounded to the nearest
// second, which may carry into the next day. Empty for an impossible date.
void DayAndTime(std::int64_t day, std::int64_t ms, std::string &out) {
    std::int64_t seconds = (ms + 500) / 1000;
    day += seconds / 86400;
    seconds %= 86400;
    char buf[20];
    char *p = JulianDate(buf, day);
    if (!p) return;
    *p++ = ' ';
    p = TwoDigits(p, static_cast<int>(seconds / 3600));
    *p++ = ':';
    p = TwoDigits(p, static_cast<int>(seconds / 60 % 60));
    *p++ = ':';
    p = TwoDigits(p, static_cast<int>(seconds % 60));
    out.assign(buf, static_cast<std::size_t>(p - buf));
}

std::string NumberOrMarks(double v) {
    try {
        return NumberToText(v);
    } catch (const EInvalidOp &) {
        return "???";
    }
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

} // namespace

std::string CurrencyText(std::int64_t v) {
    std::string out;
    AppendCurrency(v, out);
    return out;
}

void AppendCurrency(std::int64_t v, std::string &out) {
    // Written from the right; the magnitude as unsigned, so that the least
    // 64-bit value has one too.
    const bool negative = v < 0;
    std::uint64_t mag =
        negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char buf[40];
    char *p = buf + sizeof buf;
    for (int i = 0; i < 4; ++i, mag /= 10)
        *--p = static_cast<char>('0' + mag % 10);
    *--p = DecimalSeparator;
    for (int n = 0; n == 0 || mag > 0; ++n, mag /= 10) {
        if (n > 0 && n % 3 == 0) *--p = ThousandSeparator;
        *--p = static_cast<char>('0' + mag % 10);
    }
    if (negative) *--p = '-';
    out.append(p, static_cast<std::size_t>(buf + sizeof buf - p));
}

std::string JulianDayText(std::int64_t day) {
    char buf[10];
    const char *end = JulianDate(buf, day);
    return end ? std::string(buf, static_cast<std::size_t>(end - buf)) : std::string();
}

void ValueText(ValueKind kind, const std::uint8_t *raw, std::int32_t size, std::string &out) {
    out.clear();
    // A field lying past its record has no bytes at all, and no pointer either.
    if (size <= 0 || !raw) {
        size = 0;
        raw = nullptr;
    }
    std::uint8_t b[8] = {};
    if (size > 0) std::memcpy(b, raw, static_cast<std::size_t>(std::min(size, 8)));
    switch (kind) {
    case ValueKind::Text:
    case ValueKind::Varying:
        if (size > 0)
            out.assign(reinterpret_cast<const char *>(raw), static_cast<std::size_t>(size));
        break;
    case ValueKind::Int32:
        out = std::to_string(LittleEndian<std::int32_t>(b));
        break;
    case ValueKind::Int32Flip:
        out = std::to_string(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(BigEndian(b, 4)) ^ 0x80000000u));
        break;
    case ValueKind::Double:
        out = NumberOrMarks(LittleEndian<double>(b));
        break;
    case ValueKind::DoubleFlip: {
        std::uint64_t bits = BigEndian(b, 8);
        bits = bits >> 63 ? bits & ~(std::uint64_t{1} << 63) : ~bits;
        out = NumberOrMarks(std::bit_cast<double>(bits));
        break;
    }
    case ValueKind::Currency:
        AppendCurrency(LittleEndian<std::int64_t>(b), out);
        break;
    case ValueKind::DateTime: {
        const std::int32_t day = LittleEndian<std::int32_t>(b);
        const std::int32_t ms = LittleEndian<std::int32_t>(b + 4);
        if (day != 0 && ms >= 0 && ms < kMsPerDay) DayAndTime(day, ms, out);
        break;
    }
    case ValueKind::Timestamp: {
        const double ms = std::bit_cast<double>(BigEndian(b, 8));
        // Past year 9999 or not a number: no date at all.
        if (ms == 0 || !(ms >= 0 && ms < 3.2e14)) break;
        const auto seconds = static_cast<std::int64_t>(std::floor(ms / 1000 + 0.5));
        DayAndTime(seconds / 86400 + kFirstDay - 1, seconds % 86400 * 1000, out);
        break;
    }
    case ValueKind::Date: {
        int y, m, d;
        const std::string_view s(reinterpret_cast<const char *>(raw),
                                 static_cast<std::size_t>(std::max(size, 0)));
        if (!DigitsDate(s, y, m, d) || y == 0 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m))
            break;
        char buf[10];
        out.assign(buf, static_cast<std::size_t>(DateDigits(buf, d, m, y) - buf));
        break;
    }
    }
}
