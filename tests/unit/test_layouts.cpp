// The header layouts the makers wrote: dBase II's 16-byte descriptors, dBase
// 7's 48-byte ones, the end of the field list at its terminator, and Visual
// FoxPro's hidden NULL flags. Each fixture is built byte by byte.
#include "table/dbf1.h"
#include "tests/support/DbfBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace std::string_literals;

std::string U16(int v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}

// dBase II: version, count (16 bits), date, record size (16 bits), then
// 16-byte descriptors ended by 0x0D, records from offset 521.
std::string DBase2(int count) {
    std::string h;
    h += '\x02';
    h += U16(count);
    h += "\x0C\x0F\x7E"; // a date
    h += U16(1 + 5 + 3);
    auto field = [&](const char *name, char type, int size, int decimals) {
        std::string d(16, '\0');
        std::memcpy(d.data(), name, std::strlen(name));
        d[11] = type;
        d[12] = static_cast<char>(size);
        d[13] = '\x12', d[14] = '\x34'; // an address to ignore
        d[15] = static_cast<char>(decimals);
        h += d;
    };
    field("NAME", 'C', 5, 0);
    field("QTY", 'N', 3, 0);
    h += '\x0D';
    h.resize(521, '\0');
    return h + " alpha 12*beta   7\x1A";
}

TEST(Layouts, DBaseTwoCountsInSixteenBitsAndStartsItsRecordsAt521) {
    TempDir dir;
    WriteFileBytes(dir / "t.dbf", DBase2(2));
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    EXPECT_EQ(r.FLayout, TDbfLayout::DBase2);
    EXPECT_EQ(r.FHeader.RecordCount, 2);
    EXPECT_EQ(r.FHeader.RecordSize, 9);
    EXPECT_EQ(r.FHeader.HeaderSize, 521);
    ASSERT_EQ(r.FFieldCount, 2);
    EXPECT_EQ(r.FieldName(0), "NAME");
    EXPECT_EQ(r.FieldName(1), "QTY");
    TDbfField def;
    r.GetFieldDef(1, def);
    EXPECT_EQ(def.FieldType, 'N');
    EXPECT_EQ(def.Size, 3);
    EXPECT_EQ(def.Offset, 5);
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(r.FieldText(0), "alpha");
    EXPECT_EQ(r.FieldText(1), " 12");
    ASSERT_TRUE(r.Next());
    EXPECT_TRUE(r.Deleted());
    EXPECT_EQ(r.FieldText(0), "beta ");
    EXPECT_FALSE(r.Next());
}

TEST(Layouts, DBaseTwoTakesAtMostThirtyTwoFields) {
    std::string h = "\x02" + U16(0) + "\x01\x01\x01" + U16(1 + 40);
    for (int i = 0; i < 40; ++i) {
        std::string d(16, '\0');
        d[0] = static_cast<char>('A' + i % 26);
        d[11] = 'C';
        d[12] = 1;
        h += d;
    }
    h.resize(521, '\0');
    TempDir dir;
    WriteFileBytes(dir / "t.dbf", h);
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    r.OpenShared();
    EXPECT_EQ(r.FFieldCount, 32);
}

// dBase 7: the 32-byte header, a 32-byte language driver name, then
// 48-byte descriptors with names of up to 32 bytes.
std::string DBase7() {
    const int fields = 3;
    const int headerSize = 68 + 48 * fields + 1;
    std::string h(32, '\0');
    h[0] = '\x04';
    h[4] = 1; // one record
    std::memcpy(&h[8], U16(headerSize).data(), 2);
    std::memcpy(&h[10], U16(1 + 20 + 4 + 8).data(), 2);
    std::string driver(36, '\0');
    std::memcpy(driver.data(), "DB437US0", 8);
    h += driver;
    auto field = [&](const std::string &name, char type, int size) {
        std::string d(48, '\0');
        std::memcpy(d.data(), name.data(), name.size());
        d[32] = type;
        d[33] = static_cast<char>(size);
        h += d;
    };
    field("A_RATHER_LONG_FIELD_NAME_OF_32_B", 'C', 20);
    field("COUNT", 'I', 4);
    field("PRICE", 'O', 8);
    h += '\x0D';
    return h + " twenty bytes of text" + "\x80\x00\x00\x2A"s + std::string(8, '\xC0') + "\x1A";
}

TEST(Layouts, DBaseSevenHasLongNamesAndNoBogusColumns) {
    TempDir dir;
    WriteFileBytes(dir / "t.dbf", DBase7());
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    EXPECT_EQ(r.FLayout, TDbfLayout::DBase7);
    ASSERT_EQ(r.FFieldCount, 3);
    EXPECT_EQ(r.FieldName(0), "A_RATHER_LONG_FIELD_NAME_OF_32_B");
    EXPECT_EQ(r.FieldName(1), "COUNT");
    TDbfField def;
    r.GetFieldDef(2, def);
    EXPECT_EQ(def.FieldType, 'O');
    EXPECT_EQ(def.Size, 8);
    EXPECT_EQ(def.Offset, 24);
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(r.FieldText(0), "twenty bytes of text");
}

TEST(Layouts, TheFieldListEndsAtItsTerminator) {
    TempDir dir;
    // A Visual FoxPro table: the 263-byte link to its database follows the terminator.
    DbfBuilder b;
    b.version = 0x30;
    b.Add("NAME", 4).Add("N", 2);
    b.headerSize = 32 * 3 + 1 + 263;
    b.tail = "";
    b.Record({"abcd", "12"});
    std::string bytes = b.Bytes();
    std::memcpy(&bytes[32 * 3 + 1], "..\\northwind.dbc", 16);
    WriteFileBytes(dir / "t.dbf", bytes);
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    EXPECT_EQ(r.FFieldCount, 2) << "not the 10 the header size would hold";
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(r.FieldText(1), "12");

    // Without a terminator the header size still bounds the list, as before.
    DbfBuilder plain;
    plain.Add("A", 1).Add("B", 1);
    plain.terminator = false;
    plain.Record({"x", "y"});
    plain.WriteTo(dir / "p.dbf");
    Tdbf p;
    p.FFileName = (dir / "p.dbf").string();
    ASSERT_TRUE(p.OpenShared());
    EXPECT_EQ(p.FFieldCount, 2);
}

// Visual FoxPro: a nullable integer, a varchar, a nullable varchar and the
// hidden flags field. Bits in field order: I's null 0, V's length 1, then
// VN's length 2 and null 3.
DbfBuilder Nullable() {
    DbfBuilder b;
    b.version = 0x30;
    b.Add("I", 4, 'I', 0x02).Add("V", 6, 'V').Add("VN", 6, 'V', 0x02).Add("_NullFlags", 1, '0');
    return b;
}

std::string Row(const std::string &i, const std::string &v, const std::string &vn, char flags) {
    return " " + i + v + vn + std::string(1, flags);
}

TEST(Layouts, TheNullFlagsFieldLeavesTheListAndMarksNullsAndLengths) {
    TempDir dir;
    DbfBuilder b = Nullable();
    const std::string seven("\x07\0\0\0", 4);
    b.records = {
        Row(seven, "abcdef", "xy\0\0\0\x02"s, '\x04'),                // V whole, VN 2 bytes long
        Row(std::string(4, '\0'), "ab\0\0\0\x02"s, "zzzzzz", '\x03'), // V short, I NULL
        Row(seven, "abcdef", std::string(6, '\0'), '\x08'),           // VN NULL
    };
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    ASSERT_EQ(r.FFieldCount, 3) << "_NullFlags is no column";
    EXPECT_EQ(r.FieldName(2), "VN");
    EXPECT_TRUE(r.HoldsNulls());
    ASSERT_TRUE(r.Next());
    EXPECT_FALSE(r.IsNull(0));
    EXPECT_EQ(r.ValueBytes(1), "abcdef");
    EXPECT_EQ(r.ValueBytes(2), "xy");
    ASSERT_TRUE(r.Next());
    EXPECT_TRUE(r.IsNull(0));
    EXPECT_EQ(r.ValueBytes(1), "ab");
    EXPECT_EQ(r.ValueBytes(2), "zzzzzz");
    ASSERT_TRUE(r.Next());
    EXPECT_TRUE(r.IsNull(2));
    EXPECT_FALSE(r.IsNull(0));
    EXPECT_FALSE(r.IsNull(1));
}

TEST(Layouts, OtherVersionsKeepTheirFieldsAsDBase3Reads) {
    TempDir dir;
    DbfBuilder b = Nullable();
    b.version = 0xF5; // FoxPro: no hidden field, a '0' field shows like any other
    b.records = {Row("abcd", "efghij", "klmnop", 'q')};
    b.WriteTo(dir / "t.dbf");
    Tdbf r;
    r.FFileName = (dir / "t.dbf").string();
    ASSERT_TRUE(r.OpenShared());
    EXPECT_EQ(r.FFieldCount, 4);
    EXPECT_FALSE(r.HoldsNulls());
    ASSERT_TRUE(r.Next());
    EXPECT_FALSE(r.IsNull(0));
    EXPECT_EQ(r.ValueBytes(2), "klmnop");
}

} // namespace
