// A Visual FoxPro table with a field of every type the writers map, and its
// memo file, built byte by byte: three records (the second deleted) with
// padding, NULLs, empty and impossible dates, stars of an overflow, a comma
// decimal, text in the DOS Cyrillic page and memo text with line breaks.
// The read-back checks of every format expect what this table holds.
#pragma once

#include "support/DbfBuilder.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace every_type {

inline std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}

// An .fpt of 64-byte blocks with a text memo at block 8 and one at block 10.
inline std::string MemoFileBytes() {
    std::string bytes(512, '\0');
    bytes.replace(0, 4, Be32(12));
    bytes[7] = 64;
    auto block = [&](std::uint32_t at, const std::string &text) {
        bytes.resize(at * 64, '\0');
        bytes += Be32(1) + Be32(static_cast<std::uint32_t>(text.size())) + text;
        bytes.resize((at + 2) * 64, '\0');
    };
    block(8, "line one\r\nline two");
    block(10, "\xF0\xAB\xAA\xA0"); // "Ёлка" in the DOS page
    return bytes;
}

inline std::string Text(std::string s, std::size_t size) {
    s.resize(size, ' ');
    return s;
}

struct Stamp {
    std::int32_t Day, Ms;
};

inline std::string Record(char flag, const std::string &name, const std::string &qty,
                          const std::string &cnt, const std::string &big, const std::string &ratio,
                          const std::string &born, char ok, std::int32_t note, std::int32_t count,
                          std::int64_t price, double rate, Stamp stamp, std::int32_t maybe,
                          const std::string &bin, char nullFlags) {
    std::string r(1, flag);
    r += Text(name, 10) + Text(qty, 8) + Text(cnt, 5) + Text(big, 12) + Text(ratio, 10);
    r += Text(born, 8) + std::string(1, ok);
    r += RawBytes(note) + RawBytes(count) + RawBytes(price) + RawBytes(rate);
    r += RawBytes(stamp.Day) + RawBytes(stamp.Ms) + RawBytes(maybe) + bin;
    r += std::string(1, nullFlags);
    return r;
}

// Writes t.dbf and t.fpt into dir; the table's path.
inline std::filesystem::path Write(const std::filesystem::path &dir,
                                   const std::string &stem = "every") {
    DbfBuilder b;
    b.version = 0x30;
    b.Add("NAME", 10).Add("QTY", 8, 'N').Add("CNT", 5, 'N').Add("BIG", 12, 'N');
    b.Add("RATIO", 10, 'F').Add("BORN", 8, 'D').Add("OK", 1, 'L').Add("NOTE", 4, 'M');
    b.Add("COUNT", 4, 'I').Add("PRICE", 8, 'Y').Add("RATE", 8, 'B').Add("STAMP", 8, 'T');
    b.Add("MAYBE", 4, 'I', 0x02).Add("BIN", 4, 'Q').Add("_NullFlags", 1, '0');
    // "  007 Прив" in the DOS page.
    b.records.push_back(Record(' ', "  007 \x8F\xE0\xA8\xA2", "   12.50", "  042", "123456789012",
                               "    -3.250", "20240131", 'T', 8, -7, 12345678, 1.5,
                               {2460341, 45296000}, 5, std::string("\x00\x01\xAB\xFF", 4), 0));
    b.records.push_back(Record('*', "a\"b\\c\td", "", "*****", "", "       1,5", "", '?', 0, 0, -1,
                               -0.25, {0, 0}, 0, std::string("\x0A\x09\x5C\x00", 4), 1));
    b.records.push_back(Record(' ', "", "   -0.05", "    0", "-00000000001", "   1.5E+03",
                               "00000000", 'n', 10, INT32_MIN, 0, 1234567.891, {2460341, 0}, 0,
                               "\xFF\xFF\xFF\xFF", 0));
    std::string bytes = b.Bytes();
    // The decimal counts (byte 17 of a descriptor): QTY 2, RATIO 3, RATE 2.
    bytes[32 * 2 + 17] = 2;
    bytes[32 * 5 + 17] = 3;
    bytes[32 * 11 + 17] = 2;
    const std::filesystem::path table = dir / (stem + ".dbf");
    WriteFileBytes(table, bytes);
    WriteFileBytes(dir / (stem + ".fpt"), MemoFileBytes());
    return table;
}

} // namespace every_type
