#include "text/PageDetector.h"

#include <uchardet.h>

#include <algorithm>
#include <locale.h>
#include <memory>
#include <string>
#include <utility>
#include <wctype.h>

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

locale_t UnicodeLocale() {
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

} // namespace

std::optional<CodePage> PageOfDetectorName(std::string_view name) {
    // The ISO pages read as the Windows pages that hold the same letters at
    // the same places where ours lack the ISO page (8859-8, -9, -11, -13).
    static constexpr std::pair<std::string_view, CodePage> kNames[] = {
        {"UTF-8", CodePage::Utf8},
        {"SHIFT_JIS", CodePage::ShiftJis},
        {"EUC-JP", CodePage::EucJp},
        {"GB18030", CodePage::Gbk},
        {"BIG5", CodePage::Big5},
        {"EUC-KR", CodePage::Win949},
        {"UHC", CodePage::Win949},
        {"ISO-8859-1", CodePage::Win1252},
        {"WINDOWS-1252", CodePage::Win1252},
        {"ISO-8859-15", CodePage::Iso8859_15},
        {"ISO-8859-2", CodePage::Iso8859_2},
        {"WINDOWS-1250", CodePage::Win1250},
        {"IBM852", CodePage::Dos852},
        {"ISO-8859-5", CodePage::Iso8859_5},
        {"WINDOWS-1251", CodePage::Win1251},
        {"KOI8-R", CodePage::Koi8R},
        {"IBM866", CodePage::Dos866},
        {"IBM855", CodePage::Dos855},
        {"ISO-8859-7", CodePage::Iso8859_7},
        {"WINDOWS-1253", CodePage::Win1253},
        {"ISO-8859-9", CodePage::Win1254},
        {"WINDOWS-1254", CodePage::Win1254},
        {"ISO-8859-8", CodePage::Win1255},
        {"WINDOWS-1255", CodePage::Win1255},
        {"WINDOWS-1256", CodePage::Win1256},
        {"TIS-620", CodePage::Win874},
        {"ISO-8859-11", CodePage::Win874},
        {"WINDOWS-1258", CodePage::Win1258},
        {"ISO-8859-13", CodePage::Win1257},
        {"WINDOWS-1257", CodePage::Win1257},
    };
    for (const auto &[n, page] : kNames)
        if (SameIgnoringCase(n, name)) return page;
    return std::nullopt;
}

int ReadsAsLetters(CodePage page, std::string_view text) {
    std::size_t beyond = 0;
    for (const char c : text)
        beyond += static_cast<unsigned char>(c) >= 0x80;
    if (beyond == 0) return 0;
    std::u16string chars;
    AppendPageText(page, text, chars);
    const locale_t loc = UnicodeLocale();
    std::size_t good = 0;
    if (IsMultiBytePage(page)) {
        // Characters of the block that holds the script's common letters
        // (the first level of the national character sets, the kana and
        // the Hangul syllables): nine in ten of a text's, few of noise's.
        std::size_t i = 0;
        const auto *p = reinterpret_cast<const unsigned char *>(text.data());
        while (i < text.size()) {
            const unsigned lead = p[i];
            if (lead < 0x80) {
                ++i;
                continue;
            }
            const unsigned trail = i + 1 < text.size() ? p[i + 1] : 0;
            const bool high = trail >= 0xA1 && trail <= 0xFE;
            bool common = false;
            switch (page) {
            case CodePage::Gbk:
                common = lead >= 0xB0 && lead <= 0xF7 && high;
                break;
            case CodePage::Big5:
                common = lead >= 0xA4 && lead <= 0xC6 && ((trail >= 0x40 && trail <= 0x7E) || high);
                break;
            case CodePage::Win949:
                common = lead >= 0xB0 && lead <= 0xC8 && high;
                break;
            case CodePage::EucJp:
                common = (lead == 0xA4 || lead == 0xA5 || (lead >= 0xB0 && lead <= 0xCF)) && high;
                break;
            case CodePage::ShiftJis:
                common = (lead >= 0x82 && lead <= 0x83) || (lead >= 0x88 && lead <= 0x9F);
                break;
            default:
                break;
            }
            if (common) good += 2;
            i += 2;
        }
        good = std::min(good, beyond);
    } else {
        const std::array<char16_t, 256> &table = PageTable(page);
        for (const char c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80) continue;
            const auto u = static_cast<wint_t>(table[b]);
            // Letters, and the marks and vowel signs of the scripts that
            // write them apart (Thai, Hebrew, Arabic, Vietnamese).
            const bool letter = loc != static_cast<locale_t>(nullptr)
                                    ? iswalpha_l(u, loc) != 0 || (u >= 0x0300 && u <= 0x036F) ||
                                          (u >= 0x0591 && u <= 0x05C7) ||
                                          (u >= 0x064B && u <= 0x065F) ||
                                          (u >= 0x0E31 && u <= 0x0E4E)
                                    : u >= 0xC0;
            good += letter && !(u >= 0x80 && u <= 0x9F);
        }
    }
    return static_cast<int>(100 * good / beyond);
}

std::optional<DetectedPage> DetectPage(std::string_view text, int minConfidence) {
    if (text.empty()) return std::nullopt;
    const std::unique_ptr<uchardet, decltype(&uchardet_delete)> det(uchardet_new(),
                                                                    &uchardet_delete);
    if (!det || uchardet_handle_data(det.get(), text.data(), text.size()) != 0) return std::nullopt;
    uchardet_data_end(det.get());
    const char *name = uchardet_get_charset(det.get());
    if (name == nullptr) return std::nullopt;
    const std::optional<CodePage> page = PageOfDetectorName(name);
    if (!page) return std::nullopt;
    const int confidence = ReadsAsLetters(*page, text);
    if (confidence < minConfidence) return std::nullopt;
    return DetectedPage{*page, confidence};
}
