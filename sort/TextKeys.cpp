#include "sort/TextKeys.h"

#include "sort/CharWeights.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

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
