#include "text/FieldText.h"
#include "text/Lib1.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each field cut at its first NUL and converted byte by byte, the cells laid
// end to end.
std::string Expected(const std::string &rec, const std::vector<FieldSpan> &spans, bool oem,
                     std::vector<std::uint32_t> &ends) {
    std::string text;
    for (const FieldSpan &f : spans) {
        std::string_view field(rec.data() + f.Start, f.Length);
        field = field.substr(0, field.find('\0'));
        for (const char c : field)
            text += oem ? static_cast<char>(OemToWinTable()[static_cast<std::uint8_t>(c)]) : c;
        ends.push_back(static_cast<std::uint32_t>(text.size()));
    }
    return text;
}

using Maker = std::size_t (*)(const char *, const FieldSpan *, int, bool, char *, std::uint32_t *);

// Fields of every length around the 64 bytes taken at once, with a NUL at any
// place or none, in both directions of the conversion and in any order in the
// record; the bytes past the room stay as they were.
TEST(FieldsToCells, CutsAtTheFirstNulAndConvertsEveryField) {
    std::mt19937 rng(20270102);
    const Maker makers[] = {&FieldsToCells, &FieldsToCellsPortable};
    for (int round = 0; round < 3000; ++round) {
        const int count = static_cast<int>(rng() % 14);
        std::vector<FieldSpan> spans;
        std::size_t at = 1, room = 0;
        for (int i = 0; i < count; ++i) {
            static constexpr std::size_t kLengths[] = {0,  1,  2,  7,   8,   9,   30,
                                                       63, 64, 65, 127, 128, 129, 254};
            const std::size_t len = round % 2 ? kLengths[rng() % std::size(kLengths)] : rng() % 140;
            spans.push_back({at, len});
            at += len;
            room += len;
        }
        if (round % 5 == 0 && count > 1) std::swap(spans.front(), spans.back());
        std::string rec(at, '\0');
        for (char &c : rec)
            c = static_cast<char>(rng() % 4 ? rng() % 256 : rng() % 3 ? ' ' : 'a');
        // Most bytes are not NUL; then a NUL in some fields, at any place.
        for (char &c : rec)
            if (c == '\0') c = '\x01';
        for (const FieldSpan &f : spans)
            if (f.Length && rng() % 3 == 0) rec[f.Start + rng() % f.Length] = '\0';
        for (const bool oem : {true, false}) {
            std::vector<std::uint32_t> want;
            const std::string text = Expected(rec, spans, oem, want);
            for (const Maker make : makers) {
                std::string out(room + 3, '#');
                std::vector<std::uint32_t> ends(spans.size(), 7);
                const std::size_t n =
                    make(rec.data(), spans.data(), count, oem, out.data(), ends.data());
                ASSERT_EQ(n, text.size()) << "round " << round << " oem " << oem;
                ASSERT_EQ(out.substr(0, n), text) << "round " << round << " oem " << oem;
                ASSERT_EQ(ends, want) << "round " << round;
                // Past what was written nothing changed, up to the room's end and beyond.
                ASSERT_EQ(out.substr(n), std::string(room + 3 - n, '#')) << "round " << round;
            }
        }
    }
}

// A field that is all NULs is an empty cell; one with no NUL is whole.
TEST(FieldsToCells, EmptyAndWholeFields) {
    std::string rec("\0\0\0\x8F\xE0\xA8", 6);
    rec.append(70, '\x80');
    const std::vector<FieldSpan> spans{{0, 3}, {3, 3}, {6, 70}, {0, 0}};
    std::string out(76, '#');
    std::uint32_t ends[4];
    const std::size_t n = FieldsToCells(rec.data(), spans.data(), 4, true, out.data(), ends);
    EXPECT_EQ(n, 73u);
    EXPECT_EQ(out.substr(0, 3), "\xCF\xF0\xE8"); // "При"
    EXPECT_EQ(out.substr(3, 70), std::string(70, '\xC0'));
    EXPECT_EQ((std::vector<std::uint32_t>(ends, ends + 4)),
              (std::vector<std::uint32_t>{0, 3, 73, 73}));
}

} // namespace
