/*
 * Converts numbers and dates between their values and the byte forms index keys use, and compares
 * keys in those forms. KeyForSeek goes from typed text to a value and then to the layout the tag's
 * kind and format call for, while CompareKey turns packed or double keys back into values before
 * ordering them. An encoder and its decoder must change together, or a sought key will no longer
 * match the stored ones.
 */
#include "index/KeyCompare.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

double LeDouble(std::string_view key) {
    double v = 0;
    // A key of any other length reads as 0. The bytes are copied as they stand, which takes a
    // little-endian machine for granted.
    if (key.size() == 8) std::memcpy(&v, key.data(), 8);
    return v;
}

int Sign(double a, double b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

double BcdValue(std::string_view key) {
    if (key.size() < 3) return 0;
    const auto *p = reinterpret_cast<const std::uint8_t *>(key.data());
    // Byte 0 is the exponent with 0x34 added, and the top bit of byte 1 is the sign. Two digits
    // follow in each byte, high half first.
    const int exponent = static_cast<int>(p[0]) - 0x34;
    const bool negative = (p[1] & 0x80) != 0;
    double v = 0;
    for (std::size_t i = 2; i < key.size(); ++i) {
        v = v * 10 + (p[i] >> 4);
        v = v * 10 + (p[i] & 0x0f);
    }
    const int digits = static_cast<int>(key.size() - 2) * 2;
    // The digits were gathered as a whole number, so their count is taken off the exponent to put
    // the point before the first one. For 0x37 with digits 1235 and 16 zeros, that is 1235 and 16
    // zeros times 10 to the power 3 - 20, or 123.5.
    v *= std::pow(10.0, exponent - digits);
    return negative ? -v : v;
}

std::string BcdKey(double value) {
    std::string key(12, '\0');
    const bool negative = value < 0;
    value = std::fabs(value);
    char digits[64];
    // Twenty significant digits at most; the exponent counts those before the point.
    std::snprintf(digits, sizeof digits, "%.19e", value);
    // The printed form has one digit before its point and the packed form none, hence the 1 added:
    // 123.5 prints with e+02 and gets exponent 3, so byte 0 is 0x37, byte 1 is 0x11 and the digits
    // begin 0x12 0x35.
    int exponent = std::atoi(std::strchr(digits, 'e') + 1) + 1;
    std::string mantissa;
    for (const char *c = digits; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') mantissa += *c;
    while (!mantissa.empty() && mantissa.back() == '0')
        mantissa.pop_back();
    // Zero loses all its digits above, and is given a fixed exponent of 0.
    if (mantissa.empty()) exponent = 0;
    key[0] = static_cast<char>(0x34 + exponent);
    key[1] = static_cast<char>((mantissa.size() << 2) | 1 | (negative ? 0x80 : 0));
    for (std::size_t i = 0; i < mantissa.size() && i < 20; ++i) {
        const int d = mantissa[i] - '0';
        key[2 + i / 2] = static_cast<char>(key[2 + i / 2] | (i % 2 ? d : d << 4));
    }
    return key;
}

std::string FoxNumberKey(double value) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    // Setting the top bit puts positive numbers after negative ones, and inverting a negative puts
    // larger magnitudes first. So 1.0 starts with BF F0 and -1.0 with 40 0F, in the right order
    // byte by byte.
    bits = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
    std::string key(8, '\0');
    for (int i = 0; i < 8; ++i)
        key[static_cast<std::size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
    return key;
}

double FoxNumberValue(std::string_view key) {
    if (key.size() != 8) return 0;
    std::uint64_t bits = 0;
    for (char c : key)
        bits = bits << 8 | static_cast<std::uint8_t>(c);
    // The top bit now marks a positive number, the reverse of a double's sign bit, so the test
    // picks which step to undo.
    bits = (bits >> 63) ? bits & ~(std::uint64_t{1} << 63) : ~bits;
    return std::bit_cast<double>(bits);
}

int CompareKey(KeyKind kind, std::string_view key, std::string_view target) {
    switch (kind) {
    case KeyKind::Double:
        return Sign(LeDouble(key), LeDouble(target));
    case KeyKind::Bcd:
        return Sign(BcdValue(key), BcdValue(target));
    case KeyKind::Bytes:
        break;
    }
    const std::size_t n = std::min(key.size(), target.size());
    const int c = n ? std::memcmp(key.data(), target.data(), n) : 0;
    if (c) return c;
    // A key that runs out before the target sorts before it; a longer key that starts with the
    // target counts as equal.
    return key.size() < target.size() ? -1 : 0;
}

long JulianDay(std::string_view s) {
    if (s.size() != 8) return 0;
    int y = 0, m = 0, d = 0;
    if (std::from_chars(s.data(), s.data() + 4, y).ptr != s.data() + 4 ||
        std::from_chars(s.data() + 4, s.data() + 6, m).ptr != s.data() + 6 ||
        std::from_chars(s.data() + 6, s.data() + 8, d).ptr != s.data() + 8 || m < 1 || m > 12 ||
        d < 1 || d > 31)
        return 0;
    // The civil calendar's day count, shifted to the Julian day of 4713 BC.
    const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    // Years are counted from March, so the leap day falls at the end. For 20000101, a is 1, yy is
    // 6799 and mm is 10, which gives 2451545.
    return d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

std::optional<std::string> KeyForSeek(const IndexTag &tag, IndexFormat format,
                                      std::string_view text) {
    if (tag.KeyType == 'C' || tag.KeyType == 0) return std::string(text);
    double value = 0;
    if (tag.KeyType == 'D') {
        const long day = JulianDay(text);
        // Day 0 is JulianDay's sign for text that is no date.
        if (!day) return std::nullopt;
        value = static_cast<double>(day);
    } else {
        const std::string s(text);
        char *end = nullptr;
        value = std::strtod(s.c_str(), &end);
        if (s.empty() || *end) return std::nullopt;
    }
    switch (tag.Kind) {
    case KeyKind::Double: {
        std::string key(8, '\0');
        std::memcpy(key.data(), &value, 8);
        return key;
    }
    case KeyKind::Bcd:
        return BcdKey(value);
    case KeyKind::Bytes:
        break;
    }
    // Only 8-byte keys of these two formats take the sortable double form.
    if ((format == IndexFormat::Cdx || format == IndexFormat::Idx) && tag.KeyLength == 8)
        return FoxNumberKey(value);
    return std::string(text); // NTX's digits: typed as the key holds them
}
