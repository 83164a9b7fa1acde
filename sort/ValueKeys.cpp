#include "sort/ValueKeys.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The significant digits of a decimal number, as many as a double can use
// and one more that stands for any nonzero digits dropped after them.
struct DecimalDigits {
    static constexpr int kKept = 40;
    char Digits[kKept + 1];
    int Count = 0;
    int Exponent = 0; // the value is the digits' integer times 10^Exponent
    bool Dropped = false;

    void Add(char d, bool fraction) {
        if (Count == 0 && d == '0') {
            Exponent -= fraction;
        } else if (Count < kKept) {
            Digits[Count++] = d;
            Exponent -= fraction;
        } else {
            Exponent += !fraction;
            Dropped = Dropped || d != '0';
        }
    }

    double Value(bool negative) {
        static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        double v = 0;
        if (Count > 0 && Count <= 15 && Exponent >= -22 && Exponent <= 22) {
            // Both exact, so one rounding: the value read correctly.
            std::uint64_t m = 0;
            for (int i = 0; i < Count; ++i)
                m = m * 10 + static_cast<std::uint64_t>(Digits[i] - '0');
            v = Exponent >= 0 ? static_cast<double>(m) * kExact[Exponent]
                              : static_cast<double>(m) / kExact[-Exponent];
        } else if (Count > 0) {
            if (Dropped) Digits[Count++] = '1', --Exponent;
            char text[kKept + 16];
            std::memcpy(text, Digits, static_cast<std::size_t>(Count));
            char *end = text + Count;
            *end++ = 'e';
            end = std::to_chars(end, text + sizeof text, Exponent).ptr;
            if (std::from_chars(text, end, v).ec == std::errc::result_out_of_range)
                v = Count + Exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
        return negative ? -v : v;
    }
};

bool Infinity(std::string_view s) {
    auto is = [&](std::string_view word) {
        return s.size() == word.size() &&
               std::equal(s.begin(), s.end(), word.begin(),
                          [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 32 : a) == b; });
    };
    return is("INF") || is("INFINITY");
}

// A number with the given decimal point and group separator (0: none), the
// groups being three digits each; false when s is none.
bool ReadNumber(std::string_view s, char point, char group, double &value) {
    const char *p = s.data(), *end = p + s.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (Infinity(std::string_view(p, static_cast<std::size_t>(end - p)))) {
        value = negative ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
        return true;
    }
    DecimalDigits d;
    bool any = false, grouped = false;
    int run = 0; // digits since the last group separator
    for (; p < end; ++p) {
        if (IsDigit(*p)) {
            d.Add(*p, false);
            any = true;
            ++run;
        } else if (group && *p == group) {
            if (run == 0 || (grouped ? run != 3 : run > 3)) return false;
            grouped = true;
            run = 0;
        } else {
            break;
        }
    }
    if (grouped && run != 3) return false;
    if (p < end && *p == point)
        for (++p; p < end && IsDigit(*p); ++p) {
            d.Add(*p, true);
            any = true;
        }
    if (!any) return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool below = false;
        if (p < end && (*p == '-' || *p == '+')) below = *p++ == '-';
        if (p == end) return false;
        int e = 0;
        for (; p < end && IsDigit(*p); ++p)
            e = std::min(e * 10 + (*p - '0'), 100'000);
        d.Exponent += below ? -e : e;
    }
    if (p != end) return false;
    value = d.Value(negative);
    return true;
}

// The double's bits made to order as the numbers do (0 and -0 alike).
} // namespace

std::uint64_t NumberKey(std::string_view s, SortSeparators separators) {
    s = Trimmed(s);
    if (s.empty()) return kEmpty;
    const char group = separators.Group == separators.Decimal ? 0 : separators.Group;
    double v;
    if (!ReadNumber(s, separators.Decimal, group, v) &&
        (separators.Decimal == '.' || !ReadNumber(s, '.', 0, v)))
        return kNoValue;
    if (v == 0) v = 0;
    const auto bits = std::bit_cast<std::uint64_t>(v);
    // The least, -INF, is 0x000FFFFFFFFFFFFF: clear of the classes below values.
    return bits >> 63 ? ~bits : bits | std::uint64_t{1} << 63;
}

namespace {

bool Digits(std::string_view s, std::size_t at, std::size_t n, int &v) {
    v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (!IsDigit(s[i])) return false;
        v = v * 10 + (s[i] - '0');
    }
    return true;
}

int DaysIn(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Days from 01.03 of year 0 to a date of years 1 to 9999.
std::uint32_t DayNumber(int y, int m, int d) {
    y -= m <= 2;
    const int era = y / 400, yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    return static_cast<std::uint32_t>(era * 146'097 + yearOfEra * 365 + yearOfEra / 4 -
                                      yearOfEra / 100 + dayOfYear);
}

} // namespace

// The day (past the classes) in the top 22 bits, the second of the day in
// the 17 below: 39 bits, the rest zero.
std::uint64_t DateKey(std::string_view s) {
    constexpr std::uint64_t kUnreadable = kNoValue;
    s = Trimmed(s);
    if (s.empty()) return kEmpty;
    int y, m, d, seconds = 0;
    if (s.size() == 8) {
        if (!Digits(s, 0, 4, y) || !Digits(s, 4, 2, m) || !Digits(s, 6, 2, d)) return kUnreadable;
    } else if (s.size() >= 10 && s[2] == '.' && s[5] == '.' && Digits(s, 0, 2, d) &&
               Digits(s, 3, 2, m) && Digits(s, 6, 4, y)) {
        if (s.size() > 10) {
            int hh, mm, ss = 0;
            if ((s.size() != 16 && s.size() != 19) || s[10] != ' ' || s[13] != ':' ||
                !Digits(s, 11, 2, hh) || !Digits(s, 14, 2, mm) ||
                (s.size() == 19 && (s[16] != ':' || !Digits(s, 17, 2, ss))) || hh > 23 || mm > 59 ||
                ss > 59)
                return kUnreadable;
            seconds = hh * 3600 + mm * 60 + ss;
        }
    } else {
        return kUnreadable;
    }
    if (y == 0 && m == 0 && d == 0 && seconds == 0) return kEmpty;
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m)) return kUnreadable;
    return std::uint64_t{DayNumber(y, m, d) + 2} << 42 | std::uint64_t(seconds) << 25;
}
