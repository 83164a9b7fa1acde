#include "text/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>

std::int32_t NumberDigits = 2;
std::int32_t NumberPrecision = 16;
char DecimalSeparator = '.';
char ThousandSeparator = ',';

namespace {

// A locale separator as one Windows-1251 byte: ASCII as is, the no-break
// spaces some locales use as U+00A0 or U+202F; anything else is not taken.
bool SeparatorByte(const char *s, char &out) {
    if (!s || !*s) return false;
    if (std::strlen(s) == 1 && static_cast<unsigned char>(s[0]) < 0x80) {
        out = s[0];
        return true;
    }
    if (std::strcmp(s, "\xC2\xA0") == 0 || std::strcmp(s, "\xE2\x80\xAF") == 0) {
        out = '\xA0';
        return true;
    }
    return false;
}

} // namespace

void LoadSeparatorsFromLocale() {
    const std::lconv *lc = std::localeconv();
    char c;
    if (SeparatorByte(lc->decimal_point, c)) DecimalSeparator = c;
    if (SeparatorByte(lc->thousands_sep, c)) ThousandSeparator = c;
}

std::string NumberToText(double x) {
    if (std::isnan(x)) throw EInvalidOp();
    const double mag = std::fabs(x);
    if (mag < 1e-8) return {};
    if (std::isinf(x)) return "INF";

    // The magnitude as 0.d1d2...d18 times 10^e, exactly rounded to 18 digits.
    // Exactly printf's "%.17e", at a fraction of its cost.
    char buf[40];
    const auto end =
        std::to_chars(buf, buf + sizeof buf - 1, mag, std::chars_format::scientific, 17).ptr;
    *end = '\0';
    char digits[18];
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, 17);
    int e = std::atoi(buf + 20) + 1;

    const int k = std::min(e + NumberDigits, NumberPrecision);
    std::string kept; // the significant digits that survive rounding
    if (k >= 0) {
        kept.assign(digits, static_cast<std::size_t>(k));
        if (digits[k] >= '5') {
            int i = k - 1;
            while (i >= 0 && kept[i] == '9')
                kept[i--] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                kept.insert(kept.begin(), '1'); // the carry out of d1
                kept.pop_back();
                ++e;
                if (kept.empty()) kept = "1";
            }
        }
    }
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    const bool negative = x < 0 && !zero;
    std::string out = negative ? "-" : "";

    if (!zero && e > NumberPrecision) {
        const std::size_t last = kept.find_last_not_of('0');
        out += kept[0];
        if (last > 0) {
            out += DecimalSeparator;
            out.append(kept, 1, last);
        }
        out += 'E';
        out += std::to_string(e - 1);
        return out;
    }

    auto digitAt = [&](int pos) { // pos 0 is d1; zeros outside the kept digits
        return !zero && pos >= 0 && pos < static_cast<int>(kept.size()) ? kept[pos] : '0';
    };
    const int intDigits = zero ? 0 : std::max(e, 0);
    if (intDigits == 0) out += '0';
    for (int i = 0; i < intDigits; ++i) {
        if (i > 0 && (intDigits - i) % 3 == 0) out += ThousandSeparator;
        out += digitAt(i);
    }
    if (NumberDigits > 0) {
        out += DecimalSeparator;
        for (int i = 0; i < NumberDigits; ++i)
            out += digitAt(e + i);
    }
    return out;
}

void RawNumberText(const std::uint8_t *raw, std::int32_t size, std::string &out) {
    switch (size) {
    case 1:
        out = std::to_string(raw[0]);
        break;
    case 2: {
        std::uint16_t v;
        std::memcpy(&v, raw, 2);
        out = std::to_string(v);
        break;
    }
    case 4: {
        std::int32_t v;
        std::memcpy(&v, raw, 4);
        out = std::to_string(v);
        break;
    }
    case 8: {
        double v;
        std::memcpy(&v, raw, 8);
        out = NumberToText(v);
        break;
    }
    default:
        out.clear();
    }
}
