// The rules every writer reads cells by: numbers, dates, logicals, names,
// and each field type's class and column types.
#include "writers/ExportValues.h"
#include "writers/JsonWriter.h"
#include "writers/PgScriptWriter.h"
#include "writers/SqliteWriter.h"
#include "writers/TypedCells.h"
#include "writers/XlsxWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The decimal mark comes first, then the group mark. The default pair is for text as the file
// stores it, where no group mark is accepted.
constexpr NumberMarks kStored{};
constexpr NumberMarks kRussian{',', ' '};
constexpr NumberMarks kEnglish{'.', ','};
constexpr NumberMarks kGerman{',', '.'};

// A number comes out in one plain form whatever the cell's marks: a point for the decimal, no
// groups, no plus sign, no needless leading zeros. Decimals stay as written, so 12.50 keeps its
// last zero.
TEST(PlainNumber, ReadsTheTextOfNumberFieldsAndTypedValues) {
    struct Case {
        const char *cell;
        NumberMarks marks;
        std::optional<std::string> plain;
    };
    // The same character reads differently by the marks. The comma of "1,5" is a decimal in stored
    // text, but a group mark in the English "1,234.5". The point of "1.234" is a group mark in
    // German, giving 1234, while in the Russian "1.5" it is no group mark and so stays the
    // decimal.
    const Case cases[] = {
        {"   12.50", kStored, "12.50"},
        {"", kStored, std::nullopt},         // an empty N field
        {"        ", kStored, std::nullopt}, // blanks
        {"*****", kStored, std::nullopt},    // an overflow
        {"***.**", kStored, std::nullopt},
        {"1,5", kStored, "1.5"}, // a comma decimal
        {"   -0.05", kStored, "-0.05"},
        {"  042", kStored, "42"},
        {"000", kStored, "0"},
        {"-0", kStored, "0"},
        {"-00000000001", kStored, "-1"},
        {".5", kStored, "0.5"},
        {"-.5", kStored, "-0.5"},
        {"5.", kStored, "5"},
        {"+3", kStored, "3"},
        {"1.5E+03", kStored, "1.5e+03"},
        {"1e-07", kStored, "1e-07"},
        {"1e", kStored, std::nullopt},
        {"12 34", kStored, std::nullopt}, // no groups in stored text
        {"1.2.3", kStored, std::nullopt},
        {"-", kStored, std::nullopt},
        {".", kStored, std::nullopt},
        {"abc", kStored, std::nullopt},
        {"12abc", kStored, std::nullopt},
        {"???", kRussian, std::nullopt}, // a value that cannot be shown
        {"1 234,5678", kRussian, "1234.5678"},
        {"-1 234 567,89", kRussian, "-1234567.89"},
        {"0,0000", kRussian, "0.0000"},
        {"1,234.5", kEnglish, "1234.5"},
        {"1.234,5", kGerman, "1234.5"},
        {"1.234", kGerman, "1234"}, // a point that is a group mark
        {"1.5", kRussian, "1.5"},   // a full stop still reads as the point
    };
    std::string scratch;
    for (const Case &c : cases) {
        // Scratch is shared by all the cases and the result is only a view, so it is copied into a
        // string of its own for the comparison.
        const std::optional<std::string_view> got = PlainNumber(c.cell, c.marks, scratch);
        EXPECT_EQ(got ? std::optional<std::string>(std::string(*got)) : std::nullopt, c.plain)
            << '"' << c.cell << '"';
    }
}

TEST(PlainNumber, WholeNumbersAndDecimalFits) {
    // Both ends of the 64-bit range must read exactly, and one past the top gives nothing instead
    // of wrapping round. A fraction or an exponent is refused as well, even where the value is
    // whole, as in 1e3.
    EXPECT_EQ(WholeNumber("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(WholeNumber("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(WholeNumber("9223372036854775808"), std::nullopt);
    EXPECT_EQ(WholeNumber("1.5"), std::nullopt);
    EXPECT_EQ(WholeNumber("1e3"), std::nullopt);
    EXPECT_EQ(WholeNumber("-"), std::nullopt);
    // The arguments are the digits in all and those after the point. Size 5 with 2 decimals leaves
    // three places before the point: 123.45 fills them, while 1234.5 needs four. The sign takes no
    // place, and an exponent never fits, although 1000 would go into (8,2).
    EXPECT_TRUE(FitsDecimal("123.45", 5, 2));
    EXPECT_TRUE(FitsDecimal("-0.05", 3, 2));
    EXPECT_FALSE(FitsDecimal("1234.5", 5, 2));
    EXPECT_FALSE(FitsDecimal("1e3", 8, 2));
}

TEST(DateValue, ReadsStoredDatesShownDatesAndDateTimes) {
    struct Case {
        const char *cell;
        const char *iso; // nullptr: no date
    };
    // Two layouts are read: eight digits as year, month, day, and the shown day.month.year with an
    // optional time. Both are checked against the calendar, so 29 February passes in 2024 and
    // fails in 2023. Text already in ISO form is not one of them and gives no date.
    const Case cases[] = {
        {"20240131", "2024-01-31"},
        {"20240229", "2024-02-29"},
        {"20230229", nullptr}, // no such day
        {"20241301", nullptr},
        {"00010101", "0001-01-01"},
        {"        ", nullptr}, // an empty date
        {"00000000", nullptr},
        {"", nullptr},
        {"31.01.2024", "2024-01-31"},
        {"31.01.2024 12:34:56", "2024-01-31 12:34:56"},
        {"31.01.2024 24:00:00", nullptr},
        {"2024-01-31", nullptr},
        {"2024013", nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<CivilTime> t = DateValue(c.cell);
        if (!c.iso) {
            EXPECT_FALSE(t) << c.cell;
            continue;
        }
        // An ASSERT and not an EXPECT, because the value is dereferenced just below; a failure
        // here ends the test and leaves the later cases unchecked.
        ASSERT_TRUE(t) << c.cell;
        std::string iso;
        // The separator is written only when the cell had a time; a plain date ends after its day.
        // AppendIso adds to the string, hence a fresh one for each case.
        AppendIso(*t, ' ', iso);
        EXPECT_EQ(iso, c.iso);
    }
    std::string iso;
    // Day and month are both possible as either here, so this also pins the order: 01.02 is the
    // first of February.
    AppendIso(*DateValue("01.02.2003 04:05:06"), 'T', iso);
    EXPECT_EQ(iso, "2003-02-01T04:05:06");
}

TEST(LogicalValue, ReadsEveryLetterDBaseWrites) {
    for (const char *t : {"T", "t", "Y", "y"})
        EXPECT_EQ(LogicalValue(t), true) << t;
    for (const char *f : {"F", "f", "N", "n"})
        EXPECT_EQ(LogicalValue(f), false) << f;
    // The cell must be exactly one known letter. "TT" is not read by its first character, and a
    // question mark or a blank is an unknown value, not false.
    for (const char *none : {"?", " ", "", "TT", "1"})
        EXPECT_EQ(LogicalValue(none), std::nullopt) << '"' << none << '"';
}

TEST(TargetNames, NamesDifferInAnyLetterCaseAndNoneIsEmpty) {
    ExportTable table;
    // The last name below is given as bytes of this page, so the page must be set for it to come
    // out as UTF-8.
    table.Page = CodePage::Win1251;
    for (const char *name : {"NAME", "name", "", "NAME_2", "\xC8\xCC\xDF  "}) {
        ExportColumn c;
        c.Name = name;
        table.Columns.push_back(c);
    }
    // Names are settled from left to right. "name" clashes with "NAME" and becomes name_2, and the
    // empty third one is called after its position. The real NAME_2 then meets the name_2 just
    // made, so it gets a suffix in turn. Trailing blanks are cut from the last.
    const std::vector<std::string> want = {"NAME", "name_2", "FIELD3", "NAME_2_2", "ИМЯ"};
    EXPECT_EQ(TargetNames(table), want);
}

// One row a field type: the class of value its cells are read as, and the
// column type each format gives it.
TEST(TypeMapping, EachFieldTypeHasItsClassAndColumnTypes) {
    struct Case {
        char type;
        int size, decimals;
        ValueKind kind;
        bool binary;
        ValueClass cls;
        const char *pg, *sqlite;
    };
    using K = ValueKind;
    using V = ValueClass;
    // For whole N fields the width picks the type. Nine digits always fit 32 bits, ten may not, 18
    // still fit 64 bits, and 20 fit neither, so that field becomes a NUMERIC without decimals. Any
    // decimals make an N field a Decimal.
    const Case cases[] = {
        {'C', 10, 0, K::Text, false, V::Text, "VARCHAR(10)", "TEXT"},
        {'N', 8, 2, K::Text, false, V::Decimal, "NUMERIC(8,2)", "NUMERIC"},
        {'N', 5, 0, K::Text, false, V::Integer, "INTEGER", "INTEGER"},
        {'N', 9, 0, K::Text, false, V::Integer, "INTEGER", "INTEGER"},
        {'N', 10, 0, K::Text, false, V::Integer, "BIGINT", "INTEGER"},
        {'N', 18, 0, K::Text, false, V::Integer, "BIGINT", "INTEGER"},
        {'N', 20, 0, K::Text, false, V::Decimal, "NUMERIC(20,0)", "NUMERIC"},
        {'F', 10, 3, K::Text, false, V::Float, "DOUBLE PRECISION", "REAL"},
        {'D', 8, 0, K::Text, false, V::Date, "DATE", "TEXT"},
        {'D', 8, 0, K::Date, false, V::Date, "DATE", "TEXT"}, // the date view
        {'L', 1, 0, K::Text, false, V::Logical, "BOOLEAN", "INTEGER"},
        {'M', 10, 0, K::Text, false, V::Memo, "TEXT", "TEXT"},
        {'I', 4, 0, K::Int32, false, V::Integer, "INTEGER", "INTEGER"},
        {'+', 4, 0, K::Int32Flip, false, V::Integer, "INTEGER", "INTEGER"},
        {'Y', 8, 4, K::Currency, false, V::Decimal, "NUMERIC(19,4)", "NUMERIC"},
        {'B', 8, 2, K::Double, false, V::Float, "DOUBLE PRECISION", "REAL"},
        {'O', 8, 0, K::DoubleFlip, false, V::Float, "DOUBLE PRECISION", "REAL"},
        {'T', 8, 0, K::DateTime, false, V::DateTime, "TIMESTAMP", "TEXT"},
        {'@', 8, 0, K::Timestamp, false, V::DateTime, "TIMESTAMP", "TEXT"},
        {'V', 20, 0, K::Varying, false, V::Text, "VARCHAR(20)", "TEXT"},
        {'Q', 6, 0, K::Varbinary, true, V::Binary, "BYTEA", "BLOB"},
        {'G', 4, 0, K::Text, true, V::Binary, "BYTEA", "BLOB"}, // an object's bytes
        {'P', 10, 0, K::Text, true, V::Binary, "BYTEA", "BLOB"},
        {'I', 3, 0, K::Text, false, V::Text, "TEXT", "TEXT"}, // an odd size: its text
    };
    // The failure message gives type and size only, so the two D rows, which differ in kind, print
    // alike.
    for (const Case &c : cases) {
        ExportColumn col;
        col.Type = c.type;
        col.Size = c.size;
        col.Decimals = c.decimals;
        col.Kind = c.kind;
        col.Binary = c.binary;
        EXPECT_EQ(ClassOf(col), c.cls) << c.type << c.size;
        EXPECT_EQ(PgType(col), c.pg) << c.type << c.size;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(SqliteType(col), c.sqlite) << c.type << c.size;
    }
}

TEST(Escapes, JsonCopyAndIdentifiers) {
    std::string json;
    AppendJsonText("a\"b\\c\td\r\n\x01\x1F\xD0\x81/", json);
    EXPECT_EQ(json, "a\\\"b\\\\c\\td\\r\\n\\u0001\\u001f\xD0\x81/");
    std::string copy;
    // In COPY text a tab ends a column and a line feed ends a row, so either one left bare would
    // split the cell. Quotes mean nothing there and stay as they are.
    AppendCopyText("a\\b\tc\nd\re\bf\fg\vh\"'", copy);
    EXPECT_EQ(copy, "a\\\\b\\tc\\nd\\re\\bf\\fg\\vh\"'");
    EXPECT_EQ(QuotedName("a\"b"), "\"a\"\"b\"");
    // Doubling the inner quote keeps the whole text inside one identifier; the semicolon and the
    // dashes need no change.
    EXPECT_EQ(QuotedName("x\"; DROP TABLE t; --"), "\"x\"\"; DROP TABLE t; --\"");
}

TEST(XlsxLayout, SheetNamesAndColumnWidths) {
    // The second argument is the sheet's number: the first sheet has the bare name, later ones
    // carry their number in brackets.
    EXPECT_EQ(SheetName("orders", 1), "orders");
    EXPECT_EQ(SheetName("orders", 2), "orders (2)");
    EXPECT_EQ(SheetName("a[b]:c*d?e/f\\g", 1), "a_b__c_d_e_f_g");
    EXPECT_EQ(SheetName("", 1), "Sheet");
    EXPECT_EQ(SheetName("'quoted'", 1), "_quoted_");
    const std::string longName(40, 'x');
    // Excel allows a sheet name 31 characters. The suffix counts towards them, so for sheet 12 the
    // name is cut to 26 to leave room for the five of " (12)".
    EXPECT_EQ(SheetName(longName, 1).size(), 31u);
    std::string twelfth(26, 'x');
    twelfth += " (12)";
    EXPECT_EQ(SheetName(longName, 12), twelfth);
    // Cyrillic names are cut by characters, never inside one.
    std::string cyrillic;
    for (int i = 0; i < 40; ++i)
        cyrillic += "\xD0\x96";
    // 31 letters of two bytes each: the limit counts characters, while size() counts bytes.
    EXPECT_EQ(SheetName(cyrillic, 1).size(), 62u);
    ExportColumn c;
    c.Size = 30;
    // One more than the field's size, or than its name's length if that is longer, and at most 80.
    // A date is wider than its stored eight digits, since it is shown with ten characters.
    EXPECT_EQ(ColumnWidth(c, "NAME"), 31);
    c.Size = 2;
    EXPECT_EQ(ColumnWidth(c, "LONGNAME"), 9); // as wide as its name
    c.Size = 254;
    EXPECT_EQ(ColumnWidth(c, "N"), 80);
    c.Type = 'D';
    c.Size = 8;
    EXPECT_EQ(ColumnWidth(c, "D"), 11);
}

} // namespace

namespace {

// Each class's cells as the writers are given them: what reads as a value of
// the column's class and what as NULL.
TEST(CellReader, CellsReadAsTheirColumnsClassOrNull) {
    struct Case {
        char type;
        int size, decimals;
        ValueKind kind;
        const char *cell;
        TypedCell::Kind what;
        const char *text; // the text, the plain number, or the ISO date
    };
    using K = ValueKind;
    using T = TypedCell::Kind;
    // A cell its column cannot hold becomes NULL, never a rounded or cut value: 4.5 in a whole
    // column, or 123456 in (6,2), which has four places before the point. 1e999 is beyond a
    // double. Blank text stays an empty string, while a blank number is NULL.
    const Case cases[] = {
        {'C', 10, 0, K::Text, "  007 \xCF\xF0  ", T::Text, "  007 Пр"}, // padding cut, lead kept
        {'C', 10, 0, K::Text, "          ", T::Text, ""},
        {'M', 10, 0, K::Text, "a\r\nb  ", T::Text, "a\r\nb  "}, // memo text whole
        {'N', 5, 0, K::Text, "  042", T::Number, "42"},
        {'N', 5, 0, K::Text, "  4.5", T::Null, ""}, // no fraction in a whole column
        {'N', 5, 0, K::Text, "*****", T::Null, ""},
        {'N', 5, 0, K::Text, "     ", T::Null, ""},
        {'N', 6, 2, K::Text, " 12.50", T::Number, "12.50"},
        {'N', 6, 2, K::Text, "123456", T::Null, ""}, // more digits than NUMERIC(6,2) holds
        {'F', 10, 0, K::Text, "  1e999   ", T::Null, ""},
        {'F', 10, 0, K::Text, "  -2,5", T::Number, "-2.5"},
        {'Y', 8, 4, K::Currency, "-1 234,5000", T::Number, "-1234.5000"},
        {'I', 4, 0, K::Int32, "-2 147 483 648", T::Number, "-2147483648"},
        {'B', 8, 2, K::Double, "???", T::Null, ""},
        {'D', 8, 0, K::Text, "20240229", T::Date, "2024-02-29"},
        {'D', 8, 0, K::Text, "20230229", T::Null, ""},
        {'D', 8, 0, K::Date, "29.02.2024", T::Date, "2024-02-29"},
        {'T', 8, 0, K::DateTime, "31.01.2024 12:34:56", T::Date, "2024-01-31 12:34:56"},
        {'T', 8, 0, K::DateTime, "", T::Null, ""},
        {'L', 1, 0, K::Text, "y", T::Logical, "true"},
        {'L', 1, 0, K::Text, "?", T::Null, ""},
        {'Q', 2, 0, K::Varbinary, "0AFF", T::Bytes, "\x0A\xFF"},
    };
    // The expected text is a C string, so a case whose bytes include a zero would be compared only
    // up to it.
    for (const Case &c : cases) {
        ExportTable table;
        table.Page = CodePage::Win1251;
        ExportColumn col;
        col.Type = c.type;
        col.Size = c.size;
        col.Decimals = c.decimals;
        col.Kind = c.kind;
        col.Binary = c.kind == K::Varbinary;
        table.Columns = {col};
        ExportBatch rows(1);
        rows.AddCell(c.cell);
        rows.EndRow(false);
        // The separators of a Russian desktop, which the typed values are shown with.
        table.Numbers.DecimalSeparator = ',';
        table.Numbers.ThousandSeparator = ' ';
        // Made only now, when the table has its page, column and separators: the reader is given
        // nothing else to learn them from.
        CellReader reader(table);
        const TypedCell got = reader.Read(rows, 0, 0);
        EXPECT_EQ(got.What, c.what) << c.type << " \"" << c.cell << '"';
        std::string text;
        // What tells which member holds the value: Time for a date, Truth for a logical, Text for
        // the rest. A NULL goes the last way too, so its Text must be empty.
        if (got.What == T::Date)
            AppendIso(got.Time, ' ', text);
        else if (got.What == T::Logical)
            text = got.Truth ? "true" : "false";
        else
            text = got.Text;
        EXPECT_EQ(text, c.text) << c.type << " \"" << c.cell << '"';
    }
    // A NULL mark wins over whatever the cell holds.
    ExportTable table;
    table.Columns = {ExportColumn{}};
    ExportBatch rows(1);
    // The cell gets both a text and the mark, so that the result can come only from the mark.
    rows.AddCell("text", true);
    rows.EndRow(false);
    CellReader reader(table);
    EXPECT_EQ(reader.Read(rows, 0, 0).What, T::Null);
}

} // namespace
