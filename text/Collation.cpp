#include "text/Collation.h"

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

constexpr char32_t kFHook = 0x192; // a letter of 437, 850 and 1252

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

namespace {

// A character as the key bytes hold it. Bits 0 to 7: a byte from 1 to 254
// that orders the page's usual characters by first-level weight. Bit 8: the
// character's weight has no byte of its own, so the byte is that of the
// nearest lower weight, followed by 0xFF and the weight in four bytes of 1 to
// 64, which keeps keys in order bytewise. Bits 16 to 23: the second-level
// weight.
using KeyCode = std::uint32_t;

std::uint8_t KeyByte(KeyCode k) {
    return static_cast<std::uint8_t>(k);
}
bool KeyEscaped(KeyCode k) {
    return (k & 0x100) != 0;
}
std::uint8_t KeySecondary(KeyCode k) {
    return static_cast<std::uint8_t>(k >> 16);
}
constexpr int kEscapedKeyBytes = 6;

// The first-level weights that get key bytes of their own: at most 254,
// sorted, the least of all weights (U+0000's) first.
struct KeyBytes {
    std::vector<std::uint32_t> Primaries;

    KeyCode CodeOf(char32_t c) const {
        const CharWeight w = WeightOf(c);
        const auto at = std::upper_bound(Primaries.begin(), Primaries.end(), w.Primary) - 1;
        const auto byte = static_cast<KeyCode>(at - Primaries.begin() + 1);
        return byte | (*at != w.Primary ? 0x100u : 0u) | KeyCode{w.Secondary} << 16;
    }
};

constexpr std::size_t kMostKeyBytes = 254;

// The characters' weights, those of lower `rank` kept first when they are
// too many for a byte.
template <class Rank> KeyBytes Fit(const std::vector<char32_t> &chars, Rank rank) {
    std::vector<std::pair<int, std::uint32_t>> ranked{{-1, 0}};
    for (char32_t c : chars)
        ranked.emplace_back(rank(c), WeightOf(c).Primary);
    std::sort(ranked.begin(), ranked.end(), [](const auto &x, const auto &y) {
        return x.second < y.second || (x.second == y.second && x.first < y.first);
    });
    ranked.erase(std::unique(ranked.begin(), ranked.end(),
                             [](const auto &x, const auto &y) { return x.second == y.second; }),
                 ranked.end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    if (ranked.size() > kMostKeyBytes) ranked.resize(kMostKeyBytes);
    KeyBytes k;
    for (const auto &r : ranked)
        k.Primaries.push_back(r.second);
    std::sort(k.Primaries.begin(), k.Primaries.end());
    return k;
}

std::array<KeyCode, 256> BuildPageCodes(CodePage page) {
    const auto &table = PageTable(page);
    const std::vector<char32_t> chars(table.begin(), table.end());
    // Case pairs of ASCII alone leave at most 230 weights, so all fit.
    const KeyBytes k = Fit(chars, [](char32_t) { return 0; });
    std::array<KeyCode, 256> codes{};
    for (int b = 0; b < 256; ++b)
        codes[b] = k.CodeOf(table[b]);
    return codes;
}

// UTF-8 text may hold any character: bytes of their own for the letters and
// signs of the single-byte pages' alphabets, the rest escaped.
const KeyBytes &Utf8KeyBytes() {
    static const KeyBytes k = [] {
        std::vector<char32_t> chars;
        auto add = [&](char32_t from, char32_t to) {
            for (char32_t c = from; c <= to; ++c)
                chars.push_back(c);
        };
        add(0, 0x17F);
        add(kFHook, kFHook);
        add(0x2C6, 0x2DD);
        add(0x384, 0x3CE);
        add(0x400, 0x45F);
        add(0x490, 0x491);
        add(0x2010, 0x203A);
        for (char32_t c : {0x20ACu, 0x2116u, 0x2122u, 0xFFFDu})
            chars.push_back(c);
        return Fit(chars, [](char32_t c) {
            const auto k = static_cast<CharClass>(WeightOf(c).Primary >> 21);
            if (k == CharClass::ControlOrBlank) return c == U' ' ? 0 : 2;
            return k == CharClass::Symbol && c > 0xFF ? 1 : 0;
        });
    }();
    return k;
}

const std::array<KeyCode, 256> &PageKeyCodes(CodePage page) {
    static std::array<std::once_flag, kCodePageCount> once;
    static std::array<std::array<KeyCode, 256>, kCodePageCount> codes;
    const auto i = static_cast<std::size_t>(page);
    std::call_once(once[i], [&] { codes[i] = BuildPageCodes(page); });
    return codes[i];
}

const KeyCode *Utf8BmpKeyCodes() {
    static const std::vector<KeyCode> table = [] {
        const KeyBytes &k = Utf8KeyBytes();
        std::vector<KeyCode> t(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c)
            t[c] = k.CodeOf(c);
        return t;
    }();
    return table.data();
}

KeyCode Utf8KeyCode(char32_t c) {
    return c < 0x10000 ? Utf8BmpKeyCodes()[c] : Utf8KeyBytes().CodeOf(c);
}

// The key bytes of character c at the level at out; how many.
int CharKeyBytes(KeyCode k, char32_t c, int level, std::uint8_t (&out)[kEscapedKeyBytes]) {
    if (level) {
        out[0] = KeySecondary(k);
        return 1;
    }
    if (!KeyEscaped(k)) {
        out[0] = KeyByte(k);
        return 1;
    }
    const std::uint32_t w = WeightOf(c).Primary;
    out[0] = KeyByte(k);
    out[1] = 0xFF;
    for (int i = 0; i < 4; ++i)
        out[2 + i] = static_cast<std::uint8_t>((w >> (18 - 6 * i) & 63) + 1);
    return kEscapedKeyBytes;
}

int KeyBytesOf(KeyCode k, int level) {
    return level || !KeyEscaped(k) ? 1 : kEscapedKeyBytes;
}

} // namespace

TextKeys::TextKeys(CodePage page)
    : FCodes(page == CodePage::Utf8 ? nullptr : PageKeyCodes(page).data()),
      FBmp(page == CodePage::Utf8 ? Utf8BmpKeyCodes() : nullptr) {}

// f(code, c, pos, len, whole) for each character of UTF-8 text s from byte
// pos on, until f returns false; a malformed byte is no whole character.
template <class F> void TextKeys::ForEachFrom(std::string_view s, std::size_t pos, F f) const {
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    while (pos < s.size()) {
        char32_t c = p[pos];
        std::size_t len = 1;
        bool whole = true;
        if (c >= 0xC2 && c <= 0xDF && pos + 1 < s.size() && (p[pos + 1] & 0xC0) == 0x80) {
            // Two bytes, as the Cyrillic, Greek and accented Latin letters are.
            c = (c & 0x1F) << 6 | (p[pos + 1] & 0x3F);
            len = 2;
        } else if (c >= 0x80) {
            len = Utf8CharAt(p + pos, s.size() - pos, c);
            if (len == 0) {
                len = 1;
                c = 0xFFFD;
                whole = false;
            }
        }
        if (!f(c < 0x10000 ? FBmp[c] : Utf8KeyCode(c), c, pos, len, whole)) return;
        pos += len;
    }
}

std::uint64_t TextKeys::Chunk(std::string_view s, int level, const Cursor &from, std::uint32_t at,
                              int n) const {
    std::uint64_t out = 0;
    int got = 0;
    if (FCodes) {
        for (std::size_t i = at; got < n && i < s.size(); ++i, ++got) {
            const KeyCode k = FCodes[static_cast<unsigned char>(s[i])];
            out = out << 8 | (level ? KeySecondary(k) : KeyByte(k));
        }
    } else {
        std::uint32_t key = level ? from.Chars : from.Key;
        ForEachFrom(s, from.Raw, [&](KeyCode k, char32_t c, std::size_t, std::size_t, bool) {
            const int m = KeyBytesOf(k, level);
            if (key + static_cast<std::uint32_t>(m) <= at) {
                key += static_cast<std::uint32_t>(m);
                return true;
            }
            std::uint8_t bytes[kEscapedKeyBytes];
            CharKeyBytes(k, c, level, bytes);
            for (int j = 0; j < m && got < n; ++j)
                if (key++ >= at) out = out << 8 | bytes[j], ++got;
            return got < n;
        });
    }
    return got == 0 ? 0 : out << (8 * (n - got));
}

// Key bytes gathered a few characters at a time rather than a byte at a time.
class KeyOut {
  public:
    KeyOut(std::string &out, std::size_t limit) : FOut(out), FLeft(limit) {}
    ~KeyOut() { FOut.append(FBuffer, FCount); }

    bool Full() const { return FLeft == 0; }
    void Put(std::uint8_t b) {
        FBuffer[FCount++] = static_cast<char>(b);
        --FLeft;
        if (FCount == sizeof FBuffer) {
            FOut.append(FBuffer, FCount);
            FCount = 0;
        }
    }

  private:
    std::string &FOut;
    std::size_t FLeft;
    char FBuffer[64];
    std::size_t FCount = 0;
};

void TextKeys::Append(std::string_view s, int level, const Cursor &from, std::uint32_t at,
                      std::size_t limit, std::string &out) const {
    if (FCodes) {
        if (at >= s.size()) return;
        const std::size_t start = out.size(), n = std::min(limit, s.size() - at);
        out.resize(start + n);
        char *o = out.data() + start;
        for (std::size_t i = at; i < at + n; ++i) {
            const KeyCode k = FCodes[static_cast<unsigned char>(s[i])];
            *o++ = static_cast<char>(level ? KeySecondary(k) : KeyByte(k));
        }
        return;
    }
    KeyOut o(out, limit);
    std::uint32_t key = level ? from.Chars : from.Key;
    ForEachFrom(s, from.Raw, [&](KeyCode k, char32_t c, std::size_t, std::size_t, bool) {
        const auto m = static_cast<std::uint32_t>(KeyBytesOf(k, level));
        if (key + m <= at) {
            key += m;
            return true;
        }
        std::uint8_t bytes[kEscapedKeyBytes];
        CharKeyBytes(k, c, level, bytes);
        for (std::uint32_t j = 0; j < m && !o.Full(); ++j)
            if (key++ >= at) o.Put(bytes[j]);
        return !o.Full();
    });
}

void TextKeys::AppendBoth(std::string_view s, const Cursor &from, std::uint32_t at,
                          std::size_t limit, std::string &out, std::string &scratch) const {
    const std::size_t start = out.size();
    if (FCodes) {
        Append(s, 0, from, at, limit, out);
        if (out.size() - start == limit) return;
        out.push_back('\0');
        Append(s, 1, from, from.Chars, limit - (out.size() - start), out);
        return;
    }
    // One reading for both levels: the second level's bytes wait in scratch.
    scratch.clear();
    {
        KeyOut o(out, limit);
        std::uint32_t key = from.Key;
        ForEachFrom(s, from.Raw, [&](KeyCode k, char32_t c, std::size_t, std::size_t, bool) {
            if (scratch.size() < limit) scratch.push_back(static_cast<char>(KeySecondary(k)));
            const auto m = static_cast<std::uint32_t>(KeyBytesOf(k, 0));
            if (key + m <= at) {
                key += m;
                return true;
            }
            std::uint8_t bytes[kEscapedKeyBytes];
            CharKeyBytes(k, c, 0, bytes);
            for (std::uint32_t j = 0; j < m && !o.Full(); ++j)
                if (key++ >= at) o.Put(bytes[j]);
            return !o.Full();
        });
    }
    const std::size_t used = out.size() - start;
    if (used == limit) return;
    out.push_back('\0');
    out.append(scratch, 0, std::min(scratch.size(), limit - used - 1));
}

TextKeys::Cursor TextKeys::Advance(std::string_view s, Cursor c, std::size_t shared) const {
    if (FCodes) {
        c.Raw = c.Chars = c.Key = static_cast<std::uint32_t>(shared);
        return c;
    }
    ForEachFrom(s, c.Raw, [&](KeyCode k, char32_t, std::size_t pos, std::size_t len, bool whole) {
        // A malformed byte may start a whole character in a longer text: the
        // texts agree on it only when they share all the bytes that decided it.
        if (pos + (whole ? len : 4) > shared) return false;
        ++c.Chars;
        c.Key += static_cast<std::uint32_t>(KeyBytesOf(k, 0));
        c.Raw = static_cast<std::uint32_t>(pos + len);
        return true;
    });
    return c;
}
