// Writes the seed corpus: small tables, each showing one quirk of the format;
// with MEMO_DIR also fuzz_memo's seeds, one memo file of each kind in each;
// with WINDOW_DIR also fuzz_window's, tables of each memo kind with their memo files.
// Usage: make_corpus DIR [MEMO_DIR [WINDOW_DIR]]
#include "tests/support/DbfBuilder.h"

#include <cmath>
#include <iostream>
#include <limits>

namespace {

std::string Bytes8(double v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}
template <class T> std::string Raw(T v) {
    std::string s(sizeof v, '\0');
    std::memcpy(s.data(), &v, sizeof v);
    return s;
}

DbfBuilder Plain() {
    DbfBuilder b;
    b.Add("NAME", 10).Add("CITY", 6);
    b.Record({"Ivan", "Kyiv"});
    b.Record({"Olena", "Lviv"}, '*');
    b.Record({"\x80\xa0\xf2\xf3", "\xf4\xf5"}); // DOS Cyrillic and Ukrainian letters
    return b;
}

// A fuzz_memo input: the selector byte (bit 0: a 4-byte field, bit 1: an .fpt,
// 2-3: the table's version, 4: the file's last byte repeated past 2 MiB, 6: the
// name in upper case, 7: reads reaching the middle fail), the memo field, the memo file.
std::string MemoSeed(int selector, const std::string &field, const std::string &file) {
    return std::string(1, static_cast<char>(selector)) + field + file;
}

std::string Be32(std::uint32_t v) {
    const std::string le = Raw(v);
    return std::string(le.rbegin(), le.rend());
}

// A 512-byte memo file header with the given bytes at the given offset, and a block after it.
std::string MemoFileBytes(std::size_t at, const std::string &field, const std::string &block) {
    std::string head(512, '\0');
    head.replace(at, field.size(), field);
    return head + block;
}

void PutMemoSeeds(const std::filesystem::path &dir) {
    std::filesystem::create_directories(dir);
    const std::string dbt4Head = "\xFF\xFF\x08" + std::string(1, '\0');
    const std::string fptSize64 = std::string(1, '\0') + "\x40";
    const std::string seeds[][2] = {
        {"fpt_text", MemoSeed(2, "         8",
                              MemoFileBytes(6, fptSize64, Be32(1) + Be32(11) + "Hello, memo"))},
        {"fpt_picture",
         MemoSeed(2, "         8", MemoFileBytes(6, fptSize64, Be32(0) + Be32(3) + "GIF"))},
        {"fpt_long_length",
         MemoSeed(16 | 2, "         8",
                  MemoFileBytes(6, fptSize64, Be32(1) + Be32(0xFFFFFFFF) + "long"))},
        {"dbt4_text", MemoSeed(0, "         1",
                               MemoFileBytes(20, Raw<std::uint16_t>(512),
                                             dbt4Head + Raw<std::uint32_t>(18) + "dBase IV\r\n"))},
        {"dbt4_size_0",
         MemoSeed(1, Raw<std::uint32_t>(1),
                  MemoFileBytes(20, "", dbt4Head + Raw<std::uint32_t>(12) + "four"))},
        {"dbt3_text",
         MemoSeed(0, "1         ",
                  MemoFileBytes(0, Raw<std::uint32_t>(2), "Line one\r\nLine two\x1A\x1A"))},
        {"dbt3_no_marker", MemoSeed(16, "         1", MemoFileBytes(0, "", "no end marker"))},
        {"dbt3_read_fails", MemoSeed(128 | 16, "         1", MemoFileBytes(0, "", "no end"))},
        {"fpt_read_fails",
         MemoSeed(128 | 2, "         1",
                  MemoFileBytes(
                      6, fptSize64 + std::string(56, '\0') + Be32(1) + Be32(400) + "in the header",
                      ""))},
        {"fpt_upper_name",
         MemoSeed(64 | 8 | 2, "         1",
                  MemoFileBytes(6, Raw<std::uint16_t>(0x0002), Be32(1) + Be32(6) + "FoxPro"))},
        {"blank_pointer", MemoSeed(0, "          ", MemoFileBytes(0, "", "x\x1A"))},
    };
    for (const auto &[name, bytes] : seeds) {
        std::ofstream f(dir / (name + ".memo"), std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

// A fuzz_window input: the choice bytes, the table's length (two bytes, little
// endian), the table, then its memo file.
std::string WindowSeed(const std::string &choices, const std::string &table,
                       const std::string &memo) {
    const auto n = static_cast<std::uint16_t>(table.size());
    return choices + Raw(n) + table + memo;
}

// fuzz_window's seeds: a table of each memo kind with its memo file, and some
// of the tables in `tables` (the corpus written before) with none.
void PutWindowSeeds(const std::filesystem::path &dir, const std::filesystem::path &tables) {
    std::filesystem::create_directories(dir);
    auto put = [&](const std::string &name, const std::string &bytes) {
        std::ofstream f(dir / (name + ".window"), std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    // A text of two lines, in the DOS page.
    const std::string note = "\x8f\xe0\xa8\r\nline two\tend";
    DbfBuilder three;
    three.version = 0x83;
    three.Add("NAME", 6).Add("NOTE", 10, 'M').Add("BORN", 8, 'D').Add("QTY", 4, 'N');
    three.Record({"Ivan", "         1", "20261215", "  12"})
        .Record({"Olena", "         2", "19991301", "-3.5"}, '*')
        .Record({"Taras", "        99", "        ", "abcd"})
        .Record({"", "12x", "2026", "   0"});
    const std::string dbt3 = MemoFileBytes(
        0, Raw<std::uint32_t>(3),
        note + "\x1A\x1A" + std::string(512 - note.size() - 2, ' ') + "second\x1A\x1A");
    DbfBuilder four = three;
    four.version = 0x8B;
    const std::string dbt4Head = "\xFF\xFF\x08" + std::string(1, '\0');
    const std::string dbt4 = MemoFileBytes(
        20, Raw<std::uint16_t>(512),
        dbt4Head + Raw<std::uint32_t>(8 + static_cast<std::uint32_t>(note.size())) + note);

    // FoxPro: memo and picture fields in a file of 64-byte blocks, the first at 512.
    DbfBuilder fox;
    fox.version = 0xF5;
    fox.Add("NAME", 6).Add("NOTE", 10, 'M').Add("PIC", 10, 'G').Add("N2", 2, 'B');
    fox.Record({"a", "         8", "         9", "\x01\x80"})
        .Record({"b", "         9", "         0", "\xFF\xFF"}, '*')
        .Record({"c", "        40", "", "  "});
    auto fptBlock = [](std::uint32_t type, const std::string &text) {
        std::string b = Be32(type) + Be32(static_cast<std::uint32_t>(text.size())) + text;
        b.resize((b.size() + 63) / 64 * 64, '\0');
        return b;
    };
    const std::string fptSize64 = std::string(1, '\0') + "\x40";
    const std::string fpt = MemoFileBytes(6, fptSize64, fptBlock(1, note) + fptBlock(0, "GIF89a"));

    // Visual FoxPro: binary block numbers, typed values and NULLs beside them.
    DbfBuilder visual;
    visual.version = 0x30;
    visual.Add("NOTE", 4, 'M', 0x02).Add("I", 4, 'I').Add("T", 8, 'T').Add("Y", 8, 'Y');
    visual.Add("_NullFlags", 1, '0');
    visual.headerSize = 32 * 6 + 1 + 263;
    visual.records = {" " + Raw<std::int32_t>(8) + Raw<std::int32_t>(-7) +
                          Raw<std::int32_t>(2451545) + Raw<std::int32_t>(43200000) +
                          Raw<std::int64_t>(123456) + std::string(1, '\0'),
                      "*" + Raw<std::int32_t>(9) + Raw<std::int32_t>(INT32_MAX) +
                          std::string(8, '\0') + Raw<std::int64_t>(-1) + "\x01"};

    const std::string choices[] = {std::string("\x00\x01\x21\x35", 4),
                                   std::string("\xE5\x02\x13\x9A", 4)};
    const struct {
        const char *name;
        const DbfBuilder &table;
        std::string memo;
    } seeds[] = {
        {"dbase3_dbt", three, dbt3},        {"dbase4_dbt", four, dbt4},  {"foxpro_fpt", fox, fpt},
        {"visual_foxpro_fpt", visual, fpt}, {"no_memo_file", three, ""},
    };
    for (const auto &seed : seeds)
        for (std::size_t i = 0; i < std::size(choices); ++i)
            put(seed.name + std::string(i ? "_shown" : ""),
                WindowSeed(choices[i], seed.table.Bytes(), seed.memo));
    for (const char *name : {"count_max", "count_above_records", "dbase7", "zero_fields",
                             "nan_and_infinity", "page_gbk"}) {
        std::ifstream f(tables / (std::string(name) + ".dbf"), std::ios::binary);
        const std::string table{std::istreambuf_iterator<char>(f), {}};
        put(name, WindowSeed(choices[1], table, ""));
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: make_corpus DIR [MEMO_DIR [WINDOW_DIR]]\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    auto put = [&](const std::string &name, const DbfBuilder &b) {
        b.WriteTo(dir / (name + ".dbf"));
    };
    auto putBytes = [&](const std::string &name, const std::string &bytes) {
        std::ofstream f(dir / (name + ".dbf"), std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };

    put("plain", Plain());
    // A table per script, in the page its language byte names (0: none), with
    // a character cut by its field's end and bytes the page has no character for.
    const struct {
        const char *name;
        std::uint8_t language;
        std::string text, cut;
    } scripts[] = {
        {"page_gbk", 0x4D, "\xB1\xB1\xBE\xA9\x81\x30\x84\x36\x95\x32\x82\x36", "\xA3\xC1\xB1"},
        {"page_gbk_four_cut", 0x7A, "\x81\x30\x84\xFF\x80", "ab\x81\x30\x84"},
        {"page_shiftjis", 0x13, "\x93\x8C\x8B\x9E\xB6\xC0\x87\x40", "\x81 \x93"},
        {"page_eucjp", 0, "\xC5\xEC\xB5\xFE\x8E\xB6\x8F\xB0\xA1", "\x8F\xB0"},
        {"page_big5", 0x4F, "\xA5\x78\xA5\x5F", "\xA5\x78\xA5"},
        {"page_949", 0x4E, "\xBC\xAD\xBF\xEF\x8C\x63", "\xBC\xAD\xBC"},
        {"page_1253", 0xCB, "\xC1\xE8\xDE\xED\xE1 \xF2", "\xE1\xE2\xE3\xAA"},
        {"page_737", 0x6A, "\x80\x98\x99\x9A", "\xE0\xE1"},
        {"page_1254", 0xCA, "\xDD\xF0\xFE\xE7", "\xD0\xFD"},
        {"page_1257", 0xCC, "\xE0\xE8\xEB\xC0", "\xD0\xF0"},
        {"page_mazovia", 0x69, "\x86\x8D\x91\x92\x9E\xA7", "\x8F\x95\x9C"},
        {"page_kamenicky", 0x68, "\x87\x88\xA9\x96\x91", "\x80\x9E\xA6"},
        {"page_1255", 0x7D, "\xF9\xD1\xE0\xC8", "\xE1\xC9\xFF"},
        {"page_1256", 0x7E, "\xC7\xE1\xDA\xD1\xC8\xED\xC9", "\xC7\xE1"},
        {"page_874", 0x50, "\xA1\xD2\xC3\xE8", "\xBA\xD2\xFC"},
        {"page_1258", 0, "Vi\xEA\xF2t Nam \xEC\xEC", "\xD2\xDE"},
        {"page_koi8", 0, "\xF0\xD2\xC9\xD7\xC5\xD4", "\xA3\xB3"},
        {"page_utf8_cut", 0, "\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1"},
    };
    for (const auto &s : scripts) {
        DbfBuilder b;
        b.language = s.language;
        b.Add("NAME", 12).Add("CUT", static_cast<int>(s.cut.size()));
        b.Record({s.text, s.cut});
        b.Record({s.cut + s.text, s.text.substr(0, s.cut.size())}, '*');
        put(s.name, b);
    }
    {
        auto b = Plain();
        b.terminator = false;
        put("no_terminator", b);
    }
    {
        auto b = Plain();
        b.endMarker = false;
        put("no_end_marker", b);
    }
    {
        auto b = Plain();
        b.endMarker = false;
        b.tail = " Taras";
        put("short_record", b);
    }
    {
        auto b = Plain();
        b.recordCount = 40;
        put("count_above_records", b);
    }
    {
        auto b = Plain();
        b.recordCount = 1;
        put("count_below_records", b);
    }
    {
        auto b = Plain();
        b.recordCount = -3;
        put("count_negative", b);
    }
    {
        auto b = Plain();
        b.recordCount = 0x7fffffff;
        put("count_max", b);
    }
    {
        DbfBuilder b;
        b.records = {" ", "*"};
        put("zero_fields", b);
    }
    {
        auto b = Plain();
        b.recordSize = 0;
        put("zero_record_size", b);
    }
    {
        auto b = Plain();
        b.headerSize = 16;
        put("header_below_32", b);
    }
    { // Exactly the 32-byte header: no descriptors, the records right behind it.
        DbfBuilder b;
        b.terminator = false;
        b.recordSize = 3;
        b.records = {" ab", "*cd"};
        put("header_exactly_32", b);
    }
    {
        auto b = Plain();
        b.headerSize = 50;
        put("header_not_multiple_of_32", b);
    }
    { // The header claims 20 descriptors; the file ends after the first one.
        auto b = Plain();
        b.headerSize = 32 * 21 + 1;
        putBytes("descriptors_past_end", b.Bytes().substr(0, 70));
    }
    { // Field sizes adding up to more than the record holds.
        DbfBuilder b;
        b.Add("WIDE", 200).Add("PAST", 255);
        b.recordSize = 12;
        b.records = {" abcdefghijk", "*lmnopqrstuv"};
        put("fields_past_record", b);
    }
    {
        DbfBuilder b;
        b.Add("name", 4).Add("NAME", 4).Add(" Name", 4).Add("name\0x", 3).Add("", 2);
        b.Record({"a", "b", "c", "d", "e"});
        b.Record({"\0\0\0\0", "ef", "gh", "ij", "kl"});
        put("lowercase_and_duplicate_names", b);
    }
    { // 8-byte numbers that have no ordinary text, beside the other number sizes.
        DbfBuilder b;
        b.Add("D8", 8, 'B').Add("I4", 4, 'I').Add("U2", 2, 'B').Add("U1", 1, 'B');
        const double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::max(),
                                   -1e300,
                                   -0.0,
                                   1697692.6};
        for (double v : specials)
            b.records.push_back(" " + Bytes8(v) + Raw<std::int32_t>(INT32_MIN) +
                                Raw<std::uint16_t>(65535) + std::string(1, '\xff'));
        put("nan_and_infinity", b);
    }
    { // A long header with one descriptor, and one field of the largest size.
        DbfBuilder b;
        b.Add("BIG", 255);
        b.headerSize = 32 * 40 + 1;
        b.Record({std::string(255, 'x')});
        put("long_header_largest_field", b);
    }
    { // Visual FoxPro: every type it adds, NULLs and lengths in the hidden flags field.
        DbfBuilder b;
        b.version = 0x30;
        b.Add("N", 4, 'I', 0x02).Add("Y", 8, 'Y').Add("T", 8, 'T').Add("B", 8, 'B');
        b.Add("V", 5, 'V', 0x02).Add("Q", 4, 'Q').Add("_NullFlags", 1, '0');
        b.headerSize = 32 * 8 + 1 + 263;
        const std::string when = Raw<std::int32_t>(2451545) + Raw<std::int32_t>(86399600);
        b.records = {" " + Raw<std::int32_t>(INT32_MIN) + Raw<std::int64_t>(INT64_MIN) + when +
                         Bytes8(std::numeric_limits<double>::quiet_NaN()) + "ab\0\0\x02" +
                         "\xff\xff\xff\x09" + "\x0f",
                     "*" + Raw<std::int32_t>(7) + Raw<std::int64_t>(-5) + std::string(8, '\xff') +
                         Bytes8(0.25) + "abcde" + "wxyz" + "\xf0"};
        put("visual_foxpro_types", b);
    }
    { // dBase 7: long names, big-endian integers, ordered doubles, timestamps.
        std::string h(32, '\0');
        h[0] = 0x04;
        h[4] = 1;
        h[8] = static_cast<char>(68 + 48 * 3 + 1);
        h[10] = 1 + 4 + 8 + 8;
        h += std::string("DB437US0") + std::string(28, '\0');
        auto field = [&](const std::string &name, char type, int size) {
            std::string d(48, '\0');
            d.replace(0, name.size(), name);
            d[32] = type;
            d[33] = static_cast<char>(size);
            h += d;
        };
        field("A_NAME_OF_ALL_THIRTY_TWO_BYTES__", 'I', 4);
        field("PRICE", 'O', 8);
        field("STAMP", '@', 8);
        h += '\x0D';
        putBytes("dbase7",
                 h + " \x80\0\0\x2A" + std::string(8, '\xC0') + std::string(8, '\x42') + "\x1A");
    }
    { // dBase II: 16-bit counts, 16-byte descriptors, records from offset 521.
        std::string h = std::string("\x02\x02\0\x0C\x0F\x7E", 6) + Raw<std::uint16_t>(9);
        auto field = [&](const std::string &name, char type, int size) {
            std::string d(16, '\0');
            d.replace(0, name.size(), name);
            d[11] = type;
            d[12] = static_cast<char>(size);
            h += d;
        };
        field("NAME", 'C', 5);
        field("QTY", 'N', 3);
        h += '\x0D';
        h.resize(521, '\0');
        putBytes("dbase2", h + " alpha 12*beta   7\x1A");
    }
    putBytes("empty", "");
    putBytes("header_only_part", Plain().Bytes().substr(0, 20));
    if (argc >= 3) PutMemoSeeds(argv[2]);
    if (argc == 4) PutWindowSeeds(argv[3], dir);
    std::cout << "corpus written to " << dir << "\n";
    return 0;
}
