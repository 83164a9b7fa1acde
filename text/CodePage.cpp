#include "text/CodePage.h"

#include "text/Cp1251.h"
#include "text/Lib1.h"
#include "text/MultiByte.h"
#include "text/OwnPages.h"
#include "text/PageFacts.h"

#include <algorithm>
#include <iconv.h>
#include <locale.h>
#include <memory>
#include <mutex>
#include <vector>
#include <wctype.h>

namespace {

using Table = std::array<char16_t, 256>;
using Upper = std::array<std::uint8_t, 256>;

// One byte of a page under the character it reads as. Sorted by character,
// then bytes the page defines before the ones it leaves undefined, then by
// byte, so that the first entry of a character is the byte to write for it.
struct Entry {
    char16_t Unit;
    bool Fallback;
    std::uint8_t Byte;
};

struct PageData {
    Table Chars;
    std::array<Entry, 256> Sorted;
    Upper Capitals;
};

// Case mappings come from the C library's Unicode locale, whatever locale the
// program runs in; without it only ASCII letters have capitals.
locale_t UnicodeLocale() {
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

char32_t Capital(char32_t c) {
    if (const locale_t loc = UnicodeLocale()) {
        const auto up = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc));
        // A capital that is no character would break the text it goes into.
        if (up > 0x10FFFF || (up >= 0xD800 && up <= 0xDFFF)) return c;
        return up;
    }
    return c >= U'a' && c <= U'z' ? c - 0x20 : c;
}

// Each byte of the page as the converter reads it, one byte at a time; bytes
// it rejects (and every byte, if the page is unknown to it) stay U+00XX.
void ReadWithIconv(const char *name, Table &chars, std::array<bool, 256> &defined) {
    for (int b = 0; b < 256; ++b) {
        chars[b] = static_cast<char16_t>(b);
        defined[b] = b < 0x80;
    }
    if (name == nullptr) return;
    const iconv_t cd = iconv_open("UTF-32LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    for (int b = 0x80; b < 0x100; ++b) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char in = static_cast<char>(b);
        char *inPtr = &in;
        std::size_t inLeft = 1;
        unsigned char outBuf[8];
        char *outPtr = reinterpret_cast<char *>(outBuf);
        std::size_t outLeft = sizeof outBuf;
        const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (r == static_cast<std::size_t>(-1) || inLeft != 0) continue;
        // The Hebrew and Vietnamese converters hold a letter back to combine
        // it with a mark that may follow; alone, it comes out at the flush.
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        // Exactly one character, and one a UTF-16 unit can hold.
        if (outLeft != sizeof outBuf - 4) continue;
        const char32_t c = outBuf[0] | outBuf[1] << 8 | outBuf[2] << 16 | char32_t{outBuf[3]} << 24;
        if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;
        chars[b] = static_cast<char16_t>(c);
        defined[b] = true;
    }
    iconv_close(cd);
}

std::array<Entry, 256> SortedEntries(const Table &chars, const std::array<bool, 256> &defined) {
    std::array<Entry, 256> sorted{};
    for (int b = 0; b < 256; ++b)
        sorted[b] = Entry{chars[b], !defined[b], static_cast<std::uint8_t>(b)};
    std::sort(sorted.begin(), sorted.end(), [](const Entry &x, const Entry &y) {
        if (x.Unit != y.Unit) return x.Unit < y.Unit;
        if (x.Fallback != y.Fallback) return y.Fallback;
        return x.Byte < y.Byte;
    });
    return sorted;
}

// The byte to write for c, or -1 when the page has none.
int ByteOf(const std::array<Entry, 256> &sorted, char16_t c) {
    if (c < 0x80) return c;
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), c,
                                     [](const Entry &e, char16_t u) { return e.Unit < u; });
    return it != sorted.end() && it->Unit == c ? it->Byte : -1;
}

Upper CapitalsOf(const Table &chars, const std::array<Entry, 256> &sorted) {
    Upper up{};
    for (int b = 0; b < 256; ++b) {
        up[b] = static_cast<std::uint8_t>(b);
        const char32_t cap = Capital(chars[b]);
        if (cap == chars[b] || cap > 0xFFFF) continue;
        const int to = ByteOf(sorted, static_cast<char16_t>(cap));
        if (to >= 0) up[b] = static_cast<std::uint8_t>(to);
    }
    return up;
}

const PageData &Data(CodePage page);

PageData Build(CodePage page) {
    PageData d{};
    std::array<bool, 256> defined{};
    const PageFacts &facts = FactsOf(page);
    switch (facts.Convert) {
    case Converter::ReaderOem: {
        // The characters the reader's own conversion to Windows-1251 gives.
        const Table &win = Cp1251ToUnicodeTable();
        for (int b = 0; b < 256; ++b) {
            char c = static_cast<char>(b);
            OemCharToWin(c);
            d.Chars[b] = win[static_cast<unsigned char>(c)];
        }
        // Bytes the conversion leaves as they are read as the Windows letter
        // of the same number; a character is written as the DOS letter first.
        for (int b = 0; b < 256; ++b)
            defined[b] = b < 0x80 || OemToWinTable()[b] != b;
        break;
    }
    case Converter::Mazovia:
    case Converter::Kamenicky:
        d.Chars = facts.Convert == Converter::Mazovia ? MazoviaTable() : KamenickyTable();
        defined.fill(true);
        break;
    case Converter::Iconv:
        ReadWithIconv(facts.Iconv, d.Chars, defined);
        break;
    }
    d.Sorted = SortedEntries(d.Chars, defined);
    if (facts.Convert == Converter::ReaderOem) {
        // Its cells hold Windows-1251, so the capitals are that page's.
        d.Capitals = Data(CodePage::Win1251).Capitals;
    } else {
        d.Capitals = CapitalsOf(d.Chars, d.Sorted);
        // The search was written against the reader's Windows-1251 capitals;
        // should the converter's page differ from them, they win.
        if (page == CodePage::Win1251 && d.Capitals != UpperWinTable())
            d.Capitals = UpperWinTable();
    }
    return d;
}

// Each page is read from the converter once, at its first use.
const PageData &Data(CodePage page) {
    static std::array<std::once_flag, kCodePageCount> once;
    static std::array<std::unique_ptr<PageData>, kCodePageCount> data;
    auto i = static_cast<std::size_t>(page);
    if (i >= data.size() || page == CodePage::Utf8) i = static_cast<std::size_t>(CodePage::Win1251);
    std::call_once(once[i],
                   [i] { data[i] = std::make_unique<PageData>(Build(static_cast<CodePage>(i))); });
    return *data[i];
}

inline char *EncodeUtf8(char32_t c, char *o) {
    if (c < 0x80) {
        *o++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (c >> 18));
        *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return o;
}

// The capitals of the whole Basic Multilingual Plane, so that upper-casing
// every cell of a table asks the locale nothing.
const std::vector<char32_t> &BmpCapitals() {
    static const std::vector<char32_t> table = [] {
        std::vector<char32_t> t(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c)
            t[c] = Capital(c);
        return t;
    }();
    return table;
}

bool ComposingPage(CodePage page) {
    return page == CodePage::Win1255 || page == CodePage::Win1258;
}

// Appends the text in the converter's page; false when a character has no
// place in it.
bool AppendWithIconv(const char *name, std::u16string_view text, std::string &out) {
    if (name == nullptr) return false;
    const iconv_t cd = iconv_open(name, "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in;
    for (const char16_t c : text) {
        in.push_back(static_cast<char>(c & 0xFF));
        in.push_back(static_cast<char>(c >> 8));
    }
    std::string buf(4 * text.size() + 16, '\0');
    char *inPtr = in.data();
    std::size_t inLeft = in.size();
    char *outPtr = buf.data();
    std::size_t outLeft = buf.size();
    bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
              iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok || inLeft != 0) return false;
    out.append(buf.data(), static_cast<std::size_t>(outPtr - buf.data()));
    return true;
}

} // namespace

const char *CodePageName(CodePage page) {
    return FactsOf(page).Name;
}

bool IsDosPage(CodePage page) {
    return FactsOf(page).Side == Switch::Dos;
}

CodePage WindowsPartner(CodePage page) {
    const PageFacts &facts = FactsOf(page);
    return facts.Side == Switch::Dos ? facts.Pair : page;
}

bool IsMultiBytePage(CodePage page) {
    return FactsOf(page).MultiByte;
}

CodePage CellPage(CodePage page) {
    if (DecodedToUtf8(page)) return CodePage::Utf8;
    return FactsOf(page).Convert == Converter::ReaderOem ? CodePage::Win1251 : page;
}

const std::array<char16_t, 256> &PageTable(CodePage page) {
    return Data(page).Chars;
}

const std::array<std::uint8_t, 256> &PageUpper(CodePage page) {
    static constexpr Upper identity = [] {
        Upper t{};
        for (int b = 0; b < 256; ++b)
            t[b] = static_cast<std::uint8_t>(b);
        return t;
    }();
    return page == CodePage::Utf8 ? identity : Data(page).Capitals;
}

void AppendPageText(CodePage page, std::string_view bytes, std::u16string &out) {
    if (const MultiByteDecoder *decoder = DecoderOf(page)) {
        std::string utf8;
        decoder->Append(bytes, utf8);
        AppendPageText(CodePage::Utf8, utf8, out);
        return;
    }
    if (page != CodePage::Utf8) {
        const Table &chars = Data(page).Chars;
        const std::size_t at = out.size();
        out.resize(at + bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[at + i] = chars[static_cast<unsigned char>(bytes[i])];
        return;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    out.reserve(out.size() + n);
    for (std::size_t i = 0; i < n;) {
        char32_t cp;
        const std::size_t len = Utf8CharAt(p + i, n - i, cp);
        if (len == 0) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
}

bool EncodeInPage(CodePage page, std::u16string_view text, std::string &out) {
    out.clear();
    if (DecodedToUtf8(page)) return AppendWithIconv(FactsOf(page).Iconv, text, out);
    if (page != CodePage::Utf8) {
        const std::array<Entry, 256> &sorted = Data(page).Sorted;
        out.reserve(text.size());
        for (char16_t c : text) {
            const int b = ByteOf(sorted, c);
            if (b >= 0) {
                out.push_back(static_cast<char>(b));
                continue;
            }
            // Hebrew and Vietnamese write many a letter as a letter and a
            // mark, which their converters know how to take apart.
            if (!ComposingPage(page) || !AppendWithIconv(FactsOf(page).Iconv, {&c, 1}, out))
                return false;
        }
        return true;
    }
    out.resize(text.size() * 3);
    char *o = out.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c > 0xDBFF || i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        o = EncodeUtf8(c, o);
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return true;
}

void AppendUtf8(char32_t c, std::string &out) {
    char bytes[4];
    out.append(bytes, EncodeUtf8(c, bytes));
}

char32_t UpperChar(char32_t c) {
    return c < 0x10000 ? BmpCapitals()[c] : Capital(c);
}

void UpperUtf8(std::string_view text, std::string &out) {
    const std::vector<char32_t> &bmp = BmpCapitals();
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    // No capital takes more than twice the bytes of its letter.
    out.resize(2 * n);
    char *o = out.data();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *o++ = static_cast<char>(static_cast<unsigned>(b - 'a') < 26u ? b - 0x20 : b);
            ++i;
            continue;
        }
        char32_t cp;
        const std::size_t len = Utf8CharAt(p + i, n - i, cp);
        if (len == 0) {
            *o++ = static_cast<char>(b);
            ++i;
            continue;
        }
        o = EncodeUtf8(cp < 0x10000 ? bmp[cp] : Capital(cp), o);
        i += len;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

std::size_t Utf8CharAt(const unsigned char *p, std::size_t n, char32_t &cp) {
    if (n == 0) return 0;
    const unsigned b = p[0];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    std::size_t len;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (n < len) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (p[i] & 0x3F);
    }
    if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    return len;
}
