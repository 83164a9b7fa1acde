#include "sort/CharWeights.h"

#include "text/CodePage.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t Primary(CharClass k, std::uint32_t place) {
    return static_cast<std::uint32_t>(k) << 21 | place;
}

constexpr CharWeight Weight(CharClass k, std::uint32_t place, int secondary = 1) {
    return CharWeight{Primary(k, place), static_cast<std::uint8_t>(secondary)};
}

// The base letters of U+00C0 to U+017F, small letters too: 'A' to 'Z', '#'
// for Thorn, which comes after Z, and ' ' for the two signs among them.
constexpr char kLatinBases[] =
    "AAAAAAACEEEEIIIIDNOOOOO OUUUUY#S"                                         // 00C0
    "AAAAAAACEEEEIIIIDNOOOOO OUUUUY#Y"                                         // 00E0
    "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIIIIIJJKKK"                // 0100
    "LLLLLLLLLLNNNNNNNNNOOOOOOOORRRRRRSSSSSSSSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS"; // 0139
static_assert(sizeof kLatinBases - 1 == 0x180 - 0xC0);

// The capital of a letter of U+00C0 to U+017F by the blocks' own pairing, so
// that the accents' order does not hang on the C library's capitals.
constexpr char32_t LatinCapital(char32_t c) {
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~char32_t{1};
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c & 1 ? c : c - 1;
    return c;
}

char LatinBase(char32_t c) {
    if (c == 0xAA) return 'A';
    if (c == 0xBA) return 'O';
    if (c == kFHook) return 'F';
    return c >= 0xC0 && c < 0x180 ? kLatinBases[c - 0xC0] : ' ';
}

// Second-level weights of the accented letters: 2 and on within each base
// letter, by the code points of their capitals.
const std::array<std::uint8_t, 0x193> &LatinSecondaries() {
    static const std::array<std::uint8_t, 0x193> table = [] {
        std::array<std::uint8_t, 0x193> t{};
        std::array<std::uint8_t, 128> next{};
        next.fill(2);
        for (char32_t c = 0xAA; c <= kFHook; ++c) {
            const char base = LatinBase(c);
            if (base == ' ' || LatinCapital(c) != c) continue;
            t[c] = next[static_cast<unsigned char>(base)]++;
        }
        for (char32_t c = 0xC0; c < 0x180; ++c)
            t[c] = t[LatinCapital(c)];
        return t;
    }();
    return table;
}

CharWeight AsciiWeight(char32_t u) {
    if (u >= '0' && u <= '9') return Weight(CharClass::Digit, u - '0');
    if (u >= 'A' && u <= 'Z') return Weight(CharClass::Latin, u - 'A');
    if (u >= 'a' && u <= 'z') return Weight(CharClass::Latin, u - 'a');
    if (u <= 0x20 || u == 0x7F) return Weight(CharClass::ControlOrBlank, u);
    return Weight(CharClass::Symbol, u);
}

// U+0080 to U+017F and the f with a hook.
CharWeight LatinWeight(char32_t u) {
    switch (u) {
    case 0xAD: // the soft hyphen shows nothing
        return Weight(CharClass::ControlOrBlank, u);
    case 0xB5: // the micro sign is a Greek mu
        return Weight(CharClass::Greek, 11);
    case 0xB9:
        return Weight(CharClass::Digit, 1, 2);
    case 0xB2:
    case 0xB3:
        return Weight(CharClass::Digit, u - 0xB0, 2);
    case 0xDE:
    case 0xFE:
        return Weight(CharClass::Latin, 26);
    default:
        break;
    }
    if (u <= 0xA0) return Weight(CharClass::ControlOrBlank, u);
    const char base = LatinBase(u);
    if (base == ' ') return Weight(CharClass::Symbol, u);
    return Weight(CharClass::Latin, static_cast<std::uint32_t>(base - 'A'),
                  LatinSecondaries()[LatinCapital(u)]);
}

// The Greek letters with their tonos and dialytika beside the plain ones.
CharWeight GreekWeight(char32_t u, bool &found) {
    found = true;
    if (u >= 0x3B1 && u <= 0x3C9) u = u == 0x3C2 ? 0x3A3 : u - 0x20;
    if (u >= 0x391 && u <= 0x3A9 && u != 0x3A2)
        return Weight(CharClass::Greek, u - 0x391 - (u > 0x3A2 ? 1 : 0));
    static constexpr std::pair<char32_t, std::uint8_t> kMarked[] = {
        {0x386, 0}, {0x3AC, 0},  {0x388, 4},  {0x3AD, 4},  {0x389, 6},  {0x3AE, 6},  {0x38A, 8},
        {0x3AF, 8}, {0x38C, 14}, {0x3CC, 14}, {0x38E, 19}, {0x3CD, 19}, {0x38F, 23}, {0x3CE, 23},
    };
    for (const auto &[c, place] : kMarked)
        if (c == u) return Weight(CharClass::Greek, place, 2);
    if (u == 0x3AA || u == 0x3CA) return Weight(CharClass::Greek, 8, 3);
    if (u == 0x3AB || u == 0x3CB) return Weight(CharClass::Greek, 19, 3);
    found = false;
    return {};
}

// The merged Ukrainian and Russian alphabet, each Serbian or Macedonian
// letter of Windows-1251 right after the letter it comes nearest to.
constexpr char16_t kCyrillicOrder[] = u"АБВГЃҐДЂЕЄЖЗЅИІЇЙЈКЌЛЉМНЊОПРСТЋУФХЦЧЏШЩЪЫЬЭЮЯ";
constexpr std::pair<char16_t, char16_t> kCyrillicBeside[] = {{u'Ё', u'Е'}, {u'Ў', u'У'}};

CharWeight CyrillicWeight(char32_t u, bool &found) {
    if (u >= 0x430 && u <= 0x44F) u -= 0x20;
    if (u >= 0x450 && u <= 0x45F) u -= 0x50;
    if (u == 0x491) u = 0x490;
    int secondary = 1;
    for (const auto &[marked, plain] : kCyrillicBeside)
        if (marked == u) {
            u = plain;
            secondary = 2;
        }
    for (std::uint32_t i = 0; kCyrillicOrder[i]; ++i)
        if (kCyrillicOrder[i] == u) {
            found = true;
            return Weight(CharClass::Cyrillic, i, secondary);
        }
    found = false;
    return {};
}

bool IsControlOrBlank(char32_t u) {
    return u == 0x1680 || u == 0x180E || (u >= 0x2000 && u <= 0x200F) ||
           (u >= 0x2028 && u <= 0x202F) || (u >= 0x205F && u <= 0x206F) || u == 0x3000 ||
           u == 0xFEFF;
}

bool IsSymbol(char32_t u) {
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x2B0, 0x2FF},   {0x374, 0x375},   {0x37E, 0x37E},   {0x384, 0x385},     {0x387, 0x387},
        {0x2010, 0x2027}, {0x2030, 0x205E}, {0x2070, 0x2BFF}, {0x2E00, 0x2E7F},   {0x3001, 0x303F},
        {0xFE10, 0xFE1F}, {0xFE30, 0xFE6F}, {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20},   {0xFF3B, 0xFF40},
        {0xFF5B, 0xFF65}, {0xFFE0, 0xFFEE}, {0xFFF9, 0xFFFD}, {0x1F000, 0x1FAFF},
    };
    for (const auto &[from, to] : kRanges)
        if (u >= from && u <= to) return true;
    return false;
}

} // namespace

CharWeight WeightOf(char32_t c) {
    const char32_t u = UpperChar(c);
    if (u < 0x80) return AsciiWeight(u);
    if (u < 0x180 || u == kFHook) return LatinWeight(u);
    bool found = false;
    if (u >= 0x386 && u <= 0x3CE) {
        const CharWeight w = GreekWeight(u, found);
        if (found) return w;
    }
    if ((u >= 0x400 && u <= 0x45F) || u == 0x490 || u == 0x491) {
        const CharWeight w = CyrillicWeight(u, found);
        if (found) return w;
    }
    if (IsControlOrBlank(u)) return Weight(CharClass::ControlOrBlank, u);
    if (IsSymbol(u)) return Weight(CharClass::Symbol, u);
    return Weight(CharClass::Other, u);
}

std::string_view WithoutTrailingBlanks(std::string_view s) {
    std::size_t n = s.size();
    // Eight at a time: the cells of wide fields are mostly padding.
    constexpr std::uint64_t kBlanks = 0x2020202020202020u;
    while (n >= 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + n - 8, 8);
        if (word != kBlanks) break;
        n -= 8;
    }
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return s.substr(0, n);
}

namespace {

// The characters of a text of the page, its trailing blanks left out.
class CharReader {
  public:
    CharReader(CodePage page, std::string_view s)
        : FChars(page == CodePage::Utf8 ? nullptr : &PageTable(page)),
          FText(WithoutTrailingBlanks(s)) {}

    bool Next(char32_t &c) {
        if (FPos >= FText.size()) return false;
        const auto *p = reinterpret_cast<const unsigned char *>(FText.data()) + FPos;
        if (FChars) {
            c = (*FChars)[*p];
            ++FPos;
            return true;
        }
        std::size_t n = Utf8CharAt(p, FText.size() - FPos, c);
        if (n == 0) {
            c = 0xFFFD;
            n = 1;
        }
        FPos += n;
        return true;
    }

  private:
    const std::array<char16_t, 256> *FChars;
    std::string_view FText;
    std::size_t FPos = 0;
};

} // namespace

int CompareText(CodePage page, std::string_view a, std::string_view b) {
    for (int level = 0; level < 2; ++level) {
        CharReader x(page, a), y(page, b);
        char32_t cx, cy;
        for (;;) {
            const bool more = x.Next(cx), moreB = y.Next(cy);
            if (!more || !moreB) {
                if (more != moreB) return more ? 1 : -1;
                break;
            }
            const CharWeight wx = WeightOf(cx), wy = WeightOf(cy);
            const std::uint32_t vx = level == 0 ? wx.Primary : wx.Secondary;
            const std::uint32_t vy = level == 0 ? wy.Primary : wy.Secondary;
            if (vx != vy) return vx < vy ? -1 : 1;
        }
    }
    return 0;
}
