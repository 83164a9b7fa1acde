// Finding a table's index files, the checks of a tag against its table, and
// the key expressions a key can be made from.
#include "index/IndexCheck.h"
#include "index/IndexFiles.h"
#include "index/KeyCompare.h"
#include "index/KeyExpression.h"
#include "index/RecordKeys.h"
#include "table/dbf1.h"
#include "tests/support/DbfBuilder.h"
#include "tests/support/IndexBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
namespace ib = index_builder;

namespace {

// A scratch directory that lives as long as the object: the constructor makes it and the
// destructor removes it with everything in it. Paths returned by Write are valid only while the
// Folder is in scope.
struct Folder {
    fs::path Path;
    Folder() {
        // mkdtemp replaces the X's in place, so the template has to be a writable local array, not
        // a pointer to a literal. Each Folder gets a directory of its own.
        char name[] = "/tmp/indexfilesXXXXXX";
        Path = ::mkdtemp(name);
    }
    ~Folder() { fs::remove_all(Path); }
    std::string Write(const std::string &name, const ib::Bytes &bytes) const {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is returned. Empty bytes still create the file, with
        // length zero.
        std::ofstream(Path / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (Path / name).string();
    }
};

// Table facts filled in by hand, so the table file may be empty or absent. The fields lie at
// offsets 0, 6 and 10 with widths 6, 4 and 5, which makes a record of 15 bytes without a gap.
TableForIndexes Table(const std::string &path, std::uint8_t version, bool production) {
    TableForIndexes t;
    t.Path = path;
    t.Version = version;
    t.HasProduction = production;
    t.RecordCount = 3;
    t.Fields = {{"NAME", 'C', 0, 6, 0}, {"CITY", 'C', 6, 4, 0}, {"AMOUNT", 'N', 10, 5, 0}};
    return t;
}

// One tag over NAME, its keys padded with spaces to the key length of 6 and listed in ascending
// order. The record numbers beside them give the order 2, 3, 1 that the tests expect back.
ib::Bytes SmallCdx() {
    ib::CompactTag tag;
    tag.Name = tag.Expression = "NAME";
    tag.KeyLength = 6;
    tag.Keys = {{"ANNA  ", 2}, {"BORIS ", 3}, {"VERA  ", 1}};
    ib::Cdx cdx;
    cdx.Tags = {tag};
    return cdx.Build();
}

} // namespace

// Of the five files beside the table only two count: the .txt has no index extension, Corrupt12
// merely begins with the table's name, and other.ndx does not share it.
TEST(IndexFiles, FoundByTheTablesNameInAnyLetterCase) {
    Folder dir;
    const std::string table = dir.Write("Corrupt1.DBF", {});
    dir.Write("CORRUPT1.CDX", SmallCdx());
    dir.Write("corrupt1.ntx", {});
    dir.Write("Corrupt1.txt", {});
    dir.Write("Corrupt12.cdx", {});
    dir.Write("other.ndx", {});
    const auto found = FindIndexFiles(Table(table, 0x30, true));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(fs::path(found[0].Path).filename(), "CORRUPT1.CDX");
    EXPECT_TRUE(found[0].Production);
    EXPECT_EQ(found[0].Format, IndexFormat::Cdx);
    EXPECT_EQ(fs::path(found[1].Path).filename(), "corrupt1.ntx");
    EXPECT_FALSE(found[1].Production);

    const auto reads = ReadTableIndexes(Table(table, 0x30, true));
    ASSERT_EQ(reads.size(), 2u);
    ASSERT_EQ(reads[0].Tags.size(), 1u);
    EXPECT_EQ(reads[0].Tags[0].Order, (std::vector<std::uint32_t>{2, 3, 1}));
    // Seek takes the beginning of a key and gives a place in the tag's order, counted from 0: "BO"
    // meets "BORIS " at place 1, although that key belongs to record 3.
    EXPECT_EQ(reads[0].Tags[0].Seek("BO"), 1u);
    EXPECT_EQ(reads[1].Problem, IndexProblem::TooShort); // an empty NTX: listed, with why
}

// A missing production index is still listed, under the name it should have had. The version byte
// picks the extension: 0x8B leads to .mdx, 0x30 and 0x03 to .cdx.
TEST(IndexFiles, AProductionIndexTheHeaderNamesButIsNotThere) {
    Folder dir;
    const std::string table = dir.Write("people.dbf", {});
    for (const auto &[version, name] : {std::pair<std::uint8_t, const char *>{0x8B, "people.mdx"},
                                        {0x30, "people.cdx"},
                                        {0x03, "people.cdx"}}) {
        const auto reads = ReadTableIndexes(Table(table, version, true));
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(fs::path(reads[0].Path).filename(), name);
        EXPECT_EQ(reads[0].Problem, IndexProblem::Missing);
        EXPECT_STREQ(IndexProblemText(reads[0].Problem), "файла нет");
    }
    // Without the header's flag nothing is expected to be there, so the same empty folder gives no
    // entry at all.
    EXPECT_TRUE(ReadTableIndexes(Table(table, 0x30, false)).empty());

    // A database container's structural index is a .dcx, in any case.
    const std::string container = dir.Write("Sales.DBC", {});
    auto reads = ReadTableIndexes(Table(container, 0x30, true));
    ASSERT_EQ(reads.size(), 1u);
    // The made-up name follows the letter case of the table's own extension: .DBC gives .DCX here,
    // as .dbf gave .cdx above.
    EXPECT_EQ(fs::path(reads[0].Path).filename(), "Sales.DCX");
    EXPECT_EQ(reads[0].Problem, IndexProblem::Missing);
    dir.Write("sales.dcx", SmallCdx());
    reads = ReadTableIndexes(Table(container, 0x30, true));
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].Format, IndexFormat::Cdx);
    ASSERT_EQ(reads[0].Tags.size(), 1u);
    EXPECT_EQ(reads[0].Tags[0].Order, (std::vector<std::uint32_t>{2, 3, 1}));
}

TEST(IndexFiles, ATagIsPickedByItsNameOrItsFilesInAnyCase) {
    Folder dir;
    const std::string table = dir.Write("Stock.dbf", {});
    ib::CompactTag code;
    code.Name = code.Expression = "CODE";
    code.KeyLength = 6;
    code.Keys = {{"A1    ", 3}, {"B2    ", 1}, {"C3    ", 2}};
    ib::Cdx cdx;
    cdx.Tags = {code, ib::CompactTag{}};
    cdx.Tags[1].Name = cdx.Tags[1].Expression = "NAME";
    cdx.Tags[1].KeyLength = 6;
    cdx.Tags[1].Keys = {{"ANNA  ", 2}, {"BORIS ", 3}, {"VERA  ", 1}};
    dir.Write("STOCK.CDX", cdx.Build());
    // A single-tag file beside it, named after the table.
    ib::Idx idx;
    // An IDX gets no tag name here, so the reader takes it from the file's name, in capitals:
    // stock.idx becomes STOCK. Only that name and its place are checked below, not these keys.
    idx.KeyLength = 6;
    idx.Keys = {{"VERA  ", 1}, {"ANNA  ", 2}};
    dir.Write("stock.idx", idx.Build());
    const auto reads = ReadTableIndexes(Table(table, 0x30, true));
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(TagNames(reads), (std::vector<std::string>{"CODE", "NAME", "STOCK"}));

    for (const char *name : {"name", "Name", "NAME"}) {
        const auto place = FindTag(reads, name);
        ASSERT_TRUE(place) << name;
        // File is an index into the list of reads, and Tag an index into the tags of that one
        // file, so the two must be used together.
        EXPECT_EQ(place->File, 0u);
        EXPECT_EQ(reads[place->File].Tags[place->Tag].Order, (std::vector<std::uint32_t>{2, 3, 1}));
    }
    const auto single = FindTag(reads, "stock");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->File, 1u);
    // The whole name has to match: "NAM" is only the beginning of NAME, and an empty name picks
    // nothing.
    EXPECT_FALSE(FindTag(reads, "NAM"));
    EXPECT_FALSE(FindTag(reads, ""));
}

// The folder's name matches, so the entry is listed, and the failure to read it is told apart from
// an index that is not there.
TEST(IndexFiles, AFolderNamedLikeAnIndexCannotBeOpened) {
    Folder dir;
    const std::string table = dir.Write("t.dbf", {});
    fs::create_directory(dir.Path / "t.cdx");
    const auto reads = ReadTableIndexes(Table(table, 0x30, true));
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].Problem, IndexProblem::CannotOpen);
}

// The tag holds record 3 twice, a record past the table, and leaves out
// records 2 and 5 of five.
TEST(IndexCheck, RecordNumbersThatLie) {
    struct Case {
        const char *what;
        std::vector<std::uint32_t> order;
        std::string forExpression;
        bool unique;
        std::uint32_t past, repeated, missing;
    };
    // In "lying", 9 and 0 are both outside records 1 to 5, so two are past the table; the second 3
    // is one repeat; 2 and 5 never appear, so two are missing, and Wrong() gives 5. A tag with a
    // FOR condition or a unique one may rightly leave records out, so nothing counts as missing
    // there.
    const Case cases[] = {
        {"honest", {5, 1, 3, 2, 4}, "", false, 0, 0, 0},
        {"stale", {1, 3, 4}, "", false, 0, 0, 2},
        {"lying", {4, 3, 9, 1, 3, 0}, "", false, 2, 1, 2},
        {"with FOR", {1, 3}, "AMOUNT>0", false, 0, 0, 0},
        {"unique", {2, 4}, "", true, 0, 0, 0},
    };
    for (const Case &c : cases) {
        IndexTag tag;
        tag.Order = c.order;
        tag.ForExpression = c.forExpression;
        tag.Unique = c.unique;
        const TagCheck check = CheckTag(tag, 5);
        EXPECT_EQ(check.PastTable, c.past) << c.what;
        EXPECT_EQ(check.Repeated, c.repeated) << c.what;
        EXPECT_EQ(check.Missing, c.missing) << c.what;
        EXPECT_EQ(check.Wrong(), c.past + c.repeated + c.missing) << c.what;
    }
}

TEST(IndexCheck, KeysThatDifferFromTheirRecords) {
    IndexTag tag;
    // Keys run parallel to Order, while the records' keys are indexed by record number less one.
    // Key 0 belongs to record 2 and is compared with records[1], "ANNA"; only record 3 differs,
    // "IL  " against "OH  ".
    tag.Order = {2, 1, 3};
    tag.Keys = {"ANNA", "BORIS", "IL  "};
    const std::vector<std::string> records = {"BORIS", "ANNA", "OH  "};
    TagCheck check = CheckTag(tag, 3);
    // CompareKeys adds its result to the check that CheckTag has already filled, so Wrong() then
    // covers both record numbers and keys.
    CompareKeys(tag, records, false, check);
    EXPECT_TRUE(check.KeysCompared);
    EXPECT_EQ(check.KeysDiffer, 1u);
    EXPECT_EQ(check.Wrong(), 1u);
}

TEST(KeyExpression, RecognisedFormsAndTheKeysTheyMake) {
    const TableForIndexes t = Table("x.dbf", 3, false);
    const std::string record = "anna  Kiev00012";
    struct Case {
        const char *expression;
        const char *key; // nullptr: not recognised
        std::size_t length;
    };
    // Keys come out at the full length asked for: UPPER(TRIM(NAME)) trims "anna  " and is padded
    // back to six characters. TRIM is accepted around a whole key but not on one part of a sum,
    // where it would shift the fields after it.
    const Case cases[] = {
        {"NAME", "anna  ", 6},
        {"name", "anna  ", 6},
        {"t->NAME", "anna  ", 6},
        {"FIELD->name", "anna  ", 6},
        {"UPPER(NAME)", "ANNA  ", 6},
        {"upper(name+city)", "ANNA  KIEV", 10},
        {"NAME + CITY", "anna  Kiev", 10},
        {"TRIM(UPPER(CITY))", "KIEV", 4},
        {"UPPER(TRIM(NAME))", "ANNA  ", 6},
        {"TRIM(NAME)+CITY", nullptr, 0},
        {"AMOUNT", nullptr, 0},
        {"STR(AMOUNT,5)", nullptr, 0},
        {"NAME+", nullptr, 0},
        {"NOSUCH", nullptr, 0},
        {"LOWER(NAME)", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case &c : cases) {
        const auto recipe = RecogniseKey(t, c.expression);
        ASSERT_EQ(recipe.has_value(), c.key != nullptr) << c.expression;
        if (recipe) {
            EXPECT_EQ(KeyOfRecord(*recipe, t, record, c.length), c.key) << c.expression;
        }
    }
    // A single field gives its type even inside upper(), and even where RecogniseKey refuses it,
    // as with AMOUNT. Two fields joined have no single type and give 0.
    EXPECT_EQ(KeyFieldType(t, "AMOUNT"), 'N');
    EXPECT_EQ(KeyFieldType(t, "upper(city)"), 'C');
    EXPECT_EQ(KeyFieldType(t, "NAME+CITY"), 0);
}

// Number and date keys made from their records in each format's own form:
// one record changed after the index was written is the one key that differs.
TEST(RecordKeys, NumbersAndDatesInEachFormatsForm) {
    Folder dir;
    DbfBuilder table;
    table.Add("AMOUNT", 8, 'N').Add("BORN", 8, 'D');
    const std::vector<std::pair<double, const char *>> values = {
        {12.5, "19990101"}, {-3.25, "20240229"}, {0, "        "}, {1200, "18991231"}};
    for (const auto &[v, d] : values) {
        char text[16];
        std::snprintf(text, sizeof text, "%8.2f", v);
        table.Record({text, d});
    }
    const std::string path = (dir.Path / "t.dbf").string();
    std::string bytes = table.Bytes();
    // The file header takes 32 bytes, and byte 17 of a field descriptor holds its decimals; AMOUNT
    // is the first field. The value agrees with the "%8.2f" text in the records and with the NTX
    // keys made below.
    bytes[32 + 17] = 2; // AMOUNT's decimals
    WriteFileBytes(path, bytes);
    Tdbf dbf;
    dbf.FFileName = path;
    dbf.OpenShared();
    const TableForIndexes facts = TableFacts(dbf);
    // The index's keys as each format writes them, record 2's from another value.
    const auto keyOf = [&](IndexFormat f, bool date, std::size_t r) -> std::string {
        // r counts from 0, so r == 1 is record 2: its index key is made from 99.0 while the table
        // holds -3.25, and for dates from 20000101 instead of 20240229.
        const double v = r == 1 ? 99.0 : values[r].first;
        const double day = static_cast<double>(JulianDay(r == 1 ? "20000101" : values[r].second));
        switch (f) {
        case IndexFormat::Ndx:
            return ib::NdxNumber(date ? day : v);
        case IndexFormat::Mdx:
            return date ? ib::NdxNumber(day) : BcdKey(v);
        case IndexFormat::Cdx:
            return FoxNumberKey(date ? day : v);
        // Only NTX gets here in this test. Its date keys are the eight characters of the field,
        // and its numbers are text of width 8 with 2 decimals.
        default:
            return date ? std::string(r == 1 ? "20000101" : values[r].second)
                        : ib::NtxNumber(v, 8, 2);
        }
    };
    for (const IndexFormat f :
         {IndexFormat::Ndx, IndexFormat::Mdx, IndexFormat::Cdx, IndexFormat::Ntx}) {
        for (const bool date : {false, true}) {
            IndexTag tag;
            tag.KeyExpression = date ? "BORN" : "amount";
            tag.KeyType = date ? 'D' : 'N';
            tag.KeyLength = 8;
            // The kind has to agree with the bytes keyOf makes: doubles for NDX and for MDX dates,
            // BCD for MDX numbers, plain bytes for CDX and NTX.
            tag.Kind = f == IndexFormat::Ndx || (f == IndexFormat::Mdx && date) ? KeyKind::Double
                       : f == IndexFormat::Mdx                                  ? KeyKind::Bcd
                                                                                : KeyKind::Bytes;
            for (std::size_t r = 0; r < values.size(); ++r) {
                // Records go in by number, not sorted by key: 12.5, -3.25, 0, 1200. That is enough
                // here, since each key is compared with the record its Order entry names.
                tag.Order.push_back(static_cast<std::uint32_t>(r + 1));
                tag.Keys.push_back(keyOf(f, date, r));
            }
            const auto made = RecordKeys(dbf, facts, tag, f);
            ASSERT_TRUE(made) << IndexFormatName(f);
            TagCheck check = CheckTag(tag, 4);
            CompareKeys(tag, made->Keys, made->Upper, check);
            EXPECT_TRUE(check.KeysCompared);
            // Record 3's blank date gives no key to compare.
            EXPECT_EQ(check.KeysDiffer, 1u) << IndexFormatName(f) << (date ? " date" : " number");
        }
    }
}
