// The index readers against files built byte by byte: each tag's order must
// be the order its records give by their keys, its keys as they were
// written, and a seek must find the first key that starts so.
#include "index/IndexFiles.h"
#include "index/KeyCompare.h"
#include "index/NtxReader.h"
#include "tests/support/IndexBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace ib = index_builder;

namespace {

// The entries of records' keys (record n is keys[n - 1]) in key order, ties
// by record number; reversed for a descending order.
std::vector<ib::Entry> InKeyOrder(const std::vector<std::string> &keys,
                                  KeyKind kind = KeyKind::Bytes, bool descending = false) {
    std::vector<ib::Entry> e;
    for (std::size_t i = 0; i < keys.size(); ++i)
        e.emplace_back(keys[i], static_cast<std::uint32_t>(i + 1));
    // The list starts in record order and the sort is stable, so equal keys stay in rising record
    // number. Descending turns the comparison round instead of reversing the result, so ties rise
    // there too: "AB", records 3 and 9 of kNames, comes as 3 then 9 both ways.
    std::stable_sort(e.begin(), e.end(), [&](const ib::Entry &a, const ib::Entry &b) {
        const int c = CompareKey(kind, a.first, b.first);
        return descending ? c > 0 : c < 0;
    });
    return e;
}

std::vector<std::uint32_t> Records(const std::vector<ib::Entry> &e) {
    std::vector<std::uint32_t> r;
    for (const auto &x : e)
        r.push_back(x.second);
    return r;
}

std::vector<std::string> KeysOf(const std::vector<ib::Entry> &e) {
    std::vector<std::string> k;
    for (const auto &x : e)
        k.push_back(x.first);
    return k;
}

std::vector<std::string> Padded(std::vector<std::string> keys, std::size_t n, char pad = ' ') {
    for (auto &k : keys)
        k = ib::Padded(k, n, pad);
    return keys;
}

IndexFileRead Read(const ib::Bytes &bytes, IndexFormat format, char fieldType = 0) {
    IndexReadOptions options;
    // ExpectSeeks scans tag.Keys, so the keys must be asked for along with the order.
    options.Keys = true;
    // The callback gives one type whatever the expression, which suits a file of one tag. A file
    // whose tags differ in type needs options of its own, as the CDX test builds. With 0 no
    // callback is set.
    if (fieldType) options.FieldTypeOf = [fieldType](std::string_view) { return fieldType; };
    // The bytes must outlive the tags' seeks: the tests keep them.
    return ReadIndexBytes(bytes, format, options);
}

// A seek of each prefix lands where a scan of the shown keys finds the first
// key starting with it, or finds nothing when no key does.
void ExpectSeeks(const IndexTag &tag, const std::vector<std::string> &prefixes) {
    for (const std::string &p : prefixes) {
        // The plain scan is the yardstick for Seek. It counts on CompareKey giving 0 for a key
        // that begins with p, and stops at the first such key. The result is a place in tag.Keys
        // counted from 0, not a record number.
        std::optional<std::uint32_t> scan;
        for (std::size_t i = 0; i < tag.Keys.size() && !scan; ++i)
            if (CompareKey(tag.Kind, tag.Keys[i], p) == 0) scan = static_cast<std::uint32_t>(i);
        // Both sides are optionals, so one check covers the place found and the case of no match.
        // For a tag without keys the scan stays empty and Seek must find nothing either.
        EXPECT_EQ(tag.Seek(p), scan) << tag.Name << " seeking \"" << p << "\"";
    }
}

// Keys is left empty for the caller to fill. Text keys must be padded to the same length that is
// given here.
ib::MdxTag MdxTagOf(std::string name, std::string expression, char type, std::uint16_t length,
                    bool descending = false, bool unique = false) {
    ib::MdxTag t;
    t.Name = std::move(name);
    t.Expression = std::move(expression);
    t.Type = type;
    t.KeyLength = length;
    t.Descending = descending;
    t.Unique = unique;
    return t;
}

// Record n is the n-th name, 28 in all. "AB" stands twice to test ties, and names such as "A Y"
// and "A Y  Q" differ only after blanks, which padding makes hard to tell apart. Tests rely on the
// count for the depth of their trees, so a name added or taken away changes what they cover.
const std::vector<std::string> kNames = {
    "SMITH", "JONES",  "AB",       "ABC",      "AB  X",    "BROWN",  "ZED",
    "ADAMS", "AB",     "SMITHSON", "A",        "MILLER",   "DAVIS",  "WILSON",
    "AB  Y", "MOORE",  "TAYLOR",   "",         "ANDERSON", "THOMAS", "JACKSON",
    "WHITE", "HARRIS", "MARTIN",   "THOMPSON", "A XYZ",    "A Y",    "A Y  Q"};
// "Q" and "ZZ" match no name. "AB  " matches the padded "AB" and "AB  X" but not "ABC". The last
// prefix is ten bytes, a whole key where keys are 10 wide and only the start of one in the 12-byte
// MDX tags.
const std::vector<std::string> kPrefixes = {"A", "AB", "AB  ", "AB  Y", "SMITH", "SMITHS",
                                            "T", "TH", "Q",    "ZZ",    "",      "WILSON    "};

} // namespace

TEST(NdxReader, TextKeysFollowTheirRecordsThroughThreeLevels) {
    ib::Ndx ndx;
    ndx.KeyLength = 10;
    ndx.Keys = InKeyOrder(Padded(kNames, 10));
    const ib::Bytes bytes = ndx.Build(); // 28 keys, 3 a leaf: 10 leaves, 3 branches, a root
    const IndexFileRead read = Read(bytes, IndexFormat::Ndx);
    ASSERT_EQ(read.Tags.size(), 1u);
    const IndexTag &tag = read.Tags[0];
    EXPECT_EQ(tag.Problem, IndexProblem::None);
    EXPECT_EQ(tag.KeyExpression, "NAME");
    EXPECT_EQ(tag.KeyType, 'C');
    EXPECT_EQ(tag.Order, Records(ndx.Keys));
    EXPECT_EQ(tag.Keys, KeysOf(ndx.Keys));
    ExpectSeeks(tag, kPrefixes);
}

TEST(NdxReader, NumbersAndDatesAreDoublesOrderedByValue) {
    // By value the records run 5 (-250.25), 2 (-2), 9 (-0.001), 4 (0), 1 (3.5), 6 and 7 (both 7),
    // 10 (42), 3 (100), 8 (1e6), which is the order expected below.
    const std::vector<double> values = {3.5, -2, 100, 0, -250.25, 7, 7, 1e6, -1e-3, 42};
    std::vector<std::string> keys;
    for (double v : values)
        keys.push_back(ib::NdxNumber(v));
    ib::Ndx ndx;
    ndx.KeyLength = 8;
    ndx.Numeric = true;
    // The kind matters here: compared as plain bytes, doubles do not sort by value, negative ones
    // least of all.
    ndx.Keys = InKeyOrder(keys, KeyKind::Double);
    const ib::Bytes bytes = ndx.Build();
    // The same bytes are read twice, so the difference between a number and a date can come only
    // from the field type the callback gives.
    for (const char field : {'N', 'D'}) {
        const IndexFileRead read = Read(bytes, IndexFormat::Ndx, field);
        ASSERT_EQ(read.Tags.size(), 1u);
        const IndexTag &tag = read.Tags[0];
        EXPECT_EQ(tag.KeyType, field);
        EXPECT_EQ(tag.Kind, KeyKind::Double);
        EXPECT_EQ(tag.Order, (std::vector<std::uint32_t>{5, 2, 9, 4, 1, 6, 7, 10, 3, 8}));
        if (field == 'D') {
            EXPECT_FALSE(KeyForSeek(tag, IndexFormat::Ndx, "7")); // a date is YYYYMMDD
            continue;
        }
        const auto seven = KeyForSeek(tag, IndexFormat::Ndx, "7");
        ASSERT_TRUE(seven);
        // Seek gives a place in Order counted from 0. Five values lie below 7, so the place is 5,
        // which holds record 6, the first of the two sevens. The seek for 8 below must find
        // nothing rather than settle on the next larger key, 42.
        EXPECT_EQ(tag.Seek(*seven), 5u);
        EXPECT_FALSE(tag.Seek(*KeyForSeek(tag, IndexFormat::Ndx, "8")));
    }
}

TEST(MdxReader, TagsOfTextPackedNumbersAndDates) {
    ib::Mdx mdx;
    ib::MdxTag name = MdxTagOf("NAME", "UPPER(NAME)", 'C', 12);
    name.Keys = InKeyOrder(Padded(kNames, 12));
    ib::MdxTag down = MdxTagOf("DOWN", "NAME", 'C', 12, true);
    // The sort direction here must agree with the tag's Descending flag set above. Ties still rise
    // by record, and the reader must give them back as stored.
    down.Keys = InKeyOrder(Padded(kNames, 12), KeyKind::Bytes, true); // kept descending
    const std::vector<long long> amounts = {15, -3, 1200, 0, 10, 20, -40, 99999, 7, 15};
    std::vector<std::string> packed;
    for (long long v : amounts)
        packed.push_back(ib::MdxNumber(v));
    ib::MdxTag amount = MdxTagOf("AMOUNT", "AMOUNT", 'N', 12);
    amount.Keys = InKeyOrder(packed, KeyKind::Bcd);
    std::vector<std::string> days;
    // Dates are kept as day numbers in doubles. They are listed out of order on purpose: sorted,
    // they are records 3 (1899), 1 (1999), 4 (2000) and 2 (2024), so the seek for 20000101 further
    // down lands on place 2.
    for (const char *d : {"19990101", "20240229", "18991231", "20000101"})
        days.push_back(ib::NdxNumber(static_cast<double>(JulianDay(d))));
    ib::MdxTag when = MdxTagOf("WHEN", "HIRED", 'D', 8, false, true);
    when.Keys = InKeyOrder(days, KeyKind::Double);
    mdx.Tags = {name, down, amount, when};
    const ib::Bytes bytes = mdx.Build();
    const IndexFileRead read = Read(bytes, IndexFormat::Mdx);
    ASSERT_EQ(read.Problem, IndexProblem::None);
    ASSERT_EQ(read.Tags.size(), 4u);
    // The tags come back in the order they were put in, which is not alphabetical, so both lists
    // can share the index t. A CDX file's tags come back by name instead.
    for (std::size_t t = 0; t < 4; ++t) {
        const IndexTag &tag = read.Tags[t];
        EXPECT_EQ(tag.Problem, IndexProblem::None) << tag.Name;
        EXPECT_EQ(tag.Name, mdx.Tags[t].Name);
        EXPECT_EQ(tag.KeyExpression, mdx.Tags[t].Expression);
        EXPECT_EQ(tag.Order, Records(mdx.Tags[t].Keys)) << tag.Name;
    }
    EXPECT_TRUE(read.Tags[1].Descending);
    EXPECT_TRUE(read.Tags[3].Unique);
    EXPECT_EQ(read.Tags[2].Order, (std::vector<std::uint32_t>{7, 2, 4, 9, 5, 1, 10, 6, 3, 8}));
    EXPECT_EQ(read.Tags[3].Order, (std::vector<std::uint32_t>{3, 1, 4, 2}));
    ExpectSeeks(read.Tags[0], kPrefixes);
    ExpectSeeks(read.Tags[1], kPrefixes);
    // Below 15 lie -40, -3, 0, 7 and 10, so the place is 5, the first of the two fifteens (records
    // 1 and 10). No field type was passed to Read, so the seek's conversion rests on what the file
    // says of the tag.
    EXPECT_EQ(read.Tags[2].Seek(*KeyForSeek(read.Tags[2], IndexFormat::Mdx, "15")), 5u);
    EXPECT_EQ(read.Tags[3].Seek(*KeyForSeek(read.Tags[3], IndexFormat::Mdx, "20000101")), 2u);
}

TEST(MdxReader, AProductionIndexWithoutTagsHasNone) {
    // A file with no tags at all is no error. A tag that is there but holds no keys is another
    // case, tested in EmptyTagsInEveryFormat.
    const ib::Bytes bytes = ib::Mdx{}.Build();
    const IndexFileRead read = Read(bytes, IndexFormat::Mdx);
    EXPECT_EQ(read.Problem, IndexProblem::None);
    EXPECT_TRUE(read.Tags.empty());
}

namespace {

// The name serves as the expression too, until a caller sets another. The length sets both the
// padding and KeyLength, so the two cannot drift apart. Keys are sorted ascending whatever flags
// the caller sets later.
ib::CompactTag Compact(std::string name, std::vector<std::string> keys, std::uint16_t length) {
    ib::CompactTag t;
    t.Name = name;
    t.Expression = name;
    t.KeyLength = length;
    t.Keys = InKeyOrder(Padded(std::move(keys), length));
    return t;
}

} // namespace

// A key's shared prefix may reach into the blanks the key before it left
// out ("A XYZ", "A Y", then "A Y  Q" sharing "A Y  "): the key must be whole
// again, blanks and all, before the next one takes its prefix.
TEST(CdxReader, PrefixesReachingIntoTrailingBlanksAndTagsOfEveryKind) {
    ib::CompactTag plain = Compact("NAME", kNames, 10);
    ib::CompactTag down = Compact("DOWN", kNames, 10);
    // Only the flag is set: the stored keys stay ascending, and the reader has to turn them round.
    down.Descending = true;
    ib::CompactTag once = Compact("ONCE", {"B", "A", "C", "A2"}, 4);
    once.Unique = true;
    // "X" does not meet the condition set on the next line, yet it is stored and must be listed,
    // giving the order 2, 3, 1. The reader reports the condition's text and does not apply it to
    // the keys.
    ib::CompactTag some = Compact("SOME", {"X", "ABC", "ABD"}, 10);
    some.For = "LEFT(NAME,1)=\"A\"";
    ib::CompactTag none = Compact("NONE", {}, 10);
    std::vector<std::string> numbers;
    for (double v : {5.0, -1.0, 0.0, 3.25, -7.5, 5.0, 1e9})
        numbers.push_back(FoxNumberKey(v));
    ib::CompactTag amount;
    amount.Name = amount.Expression = "AMOUNT";
    amount.KeyLength = 8;
    // A leaf leaves out the pad bytes at the end of a key. For numbers these are NULs, and putting
    // blanks back instead would change the values.
    amount.Pad = '\0';
    // Plain byte order is enough here, unlike for NDX numbers: FoxNumberKey gives bytes that sort
    // as the numbers do.
    amount.Keys = InKeyOrder(numbers);
    ib::Cdx cdx;
    cdx.Tags = {plain, down, once, some, none, amount};
    const ib::Bytes bytes = cdx.Build();
    IndexReadOptions options;
    options.Keys = true;
    options.FieldTypeOf = [](std::string_view e) { return e == "AMOUNT" ? 'N' : 'C'; };
    const IndexFileRead read = ReadIndexBytes(bytes, IndexFormat::Cdx, options);
    ASSERT_EQ(read.Problem, IndexProblem::None);
    ASSERT_EQ(read.Tags.size(), 6u);
    std::vector<std::string> names;
    for (const IndexTag &t : read.Tags)
        names.push_back(t.Name);
    // The tags come back sorted by name, not in the order of cdx.Tags, so the checks below look
    // them up by name. The name asked for must be one of these.
    EXPECT_EQ(names, (std::vector<std::string>{"AMOUNT", "DOWN", "NAME", "NONE", "ONCE", "SOME"}));
    const auto tag = [&](const char *n) -> const IndexTag & {
        return *std::find_if(read.Tags.begin(), read.Tags.end(),
                             [&](const IndexTag &t) { return t.Name == n; });
    };
    EXPECT_EQ(tag("NAME").Keys, KeysOf(plain.Keys));
    EXPECT_EQ(tag("NAME").Order, Records(plain.Keys));
    // The whole list is turned round, ties included: "AB" comes as 9 then 3. Sorting with the
    // descending flag would give 3 then 9 and not match.
    std::vector<std::uint32_t> reversed = Records(plain.Keys);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_TRUE(tag("DOWN").Descending);
    EXPECT_EQ(tag("DOWN").Order, reversed);
    EXPECT_TRUE(tag("ONCE").Unique);
    EXPECT_EQ(tag("ONCE").Order, (std::vector<std::uint32_t>{2, 4, 1, 3}));
    EXPECT_EQ(tag("SOME").ForExpression, some.For);
    EXPECT_EQ(tag("SOME").Order, (std::vector<std::uint32_t>{2, 3, 1}));
    EXPECT_TRUE(tag("NONE").Order.empty());
    EXPECT_EQ(tag("NONE").Problem, IndexProblem::None);
    EXPECT_EQ(tag("AMOUNT").Order, (std::vector<std::uint32_t>{5, 2, 3, 4, 1, 6, 7}));
    EXPECT_EQ(tag("AMOUNT").Keys, KeysOf(amount.Keys)); // trailing NULs put back
    EXPECT_EQ(FoxNumberValue(tag("AMOUNT").Keys.back()), 1e9);
    for (const char *n : {"NAME", "DOWN", "NONE"}) {
        for (const IndexTag &t : read.Tags)
            EXPECT_EQ(t.Problem, IndexProblem::None) << t.Name;
        ExpectSeeks(tag(n), kPrefixes);
    }
    // Four values lie below 5 (-7.5, -1, 0 and 3.25), so the seek lands on place 4, record 1, the
    // first of the two fives.
    EXPECT_EQ(tag("AMOUNT").Seek(*KeyForSeek(tag("AMOUNT"), IndexFormat::Cdx, "5")), 4u);
}

TEST(IdxReader, CompactAndOlderFormsGiveTheSameOrder) {
    const std::vector<ib::Entry> keys = InKeyOrder(Padded(kNames, 10));
    ib::CompactTag compact = Compact("", kNames, 10);
    // Compact took the empty name as the expression too, so it is set here for both forms to show
    // the same one.
    compact.Expression = "NAME";
    ib::Bytes compactBytes;
    compact.Write(compactBytes);
    // KeyLength is left to the builder, so the padding of 10 has to agree with its default. The
    // condition goes into this form alone, which is why it is checked after the loop.
    ib::Idx older;
    older.Keys = keys;
    older.For = "NAME>\"B\"";
    const ib::Bytes olderBytes = older.Build();
    for (const ib::Bytes *bytes : std::vector<const ib::Bytes *>{&compactBytes, &olderBytes}) {
        const IndexFileRead read = Read(*bytes, IndexFormat::Idx);
        ASSERT_EQ(read.Tags.size(), 1u);
        const IndexTag &tag = read.Tags[0];
        EXPECT_EQ(tag.Problem, IndexProblem::None);
        EXPECT_EQ(tag.KeyExpression, "NAME");
        EXPECT_EQ(tag.Order, Records(keys));
        EXPECT_EQ(tag.Keys, KeysOf(keys));
        ExpectSeeks(tag, kPrefixes);
    }
    EXPECT_EQ(Read(olderBytes, IndexFormat::Idx).Tags[0].ForExpression, older.For);
}

TEST(NtxReader, KeysInBranchesComeBetweenTheirChildren) {
    ib::Ntx ntx;
    ntx.Name = "BYNAME";
    ntx.Keys = InKeyOrder(Padded(kNames, 10));
    ntx.MostItems = 2; // 28 keys: three levels
    const ib::Bytes bytes = ntx.Build();
    const IndexFileRead read = Read(bytes, IndexFormat::Ntx);
    ASSERT_EQ(read.Tags.size(), 1u);
    const IndexTag &tag = read.Tags[0];
    EXPECT_EQ(tag.Problem, IndexProblem::None);
    EXPECT_EQ(tag.Name, "BYNAME");
    // An NTX branch holds keys of its own, not copies of keys in its leaves. The walk must give a
    // child's keys, then the branch's key, then the next child's; leaving the branch keys out
    // would make this list too short.
    EXPECT_EQ(tag.Order, Records(ntx.Keys));
    EXPECT_EQ(tag.Keys, KeysOf(ntx.Keys));
    ExpectSeeks(tag, kPrefixes);
}

// Writers keep a descending tag's keys either way round in the file: the
// order shown is descending both ways, and a seek finds the first key of it.
TEST(IndexReaders, DescendingTagsKeptEitherWayRound) {
    const std::vector<ib::Entry> up = InKeyOrder(Padded(kNames, 10));
    const std::vector<ib::Entry> down = InKeyOrder(Padded(kNames, 10), KeyKind::Bytes, true);
    // Both passes set the same Descending flag, so the flag cannot tell which way the keys lie.
    // Read backwards, the ascending list gives "AB" as records 9 then 3, while the descending one
    // holds 3 then 9.
    for (const std::vector<ib::Entry> *stored : {&up, &down}) {
        ib::Ntx ntx;
        ntx.Descending = true;
        ntx.MostItems = 2;
        ntx.Keys = *stored;
        ib::Mdx mdx;
        ib::MdxTag tag = MdxTagOf("DOWN", "NAME", 'C', 10, true);
        tag.Keys = *stored;
        mdx.Tags = {tag};
        // The two buffers are named because the tags still seek in them inside the loop; a
        // temporary would be gone by then.
        const ib::Bytes ntxBytes = ntx.Build(), mdxBytes = mdx.Build();
        for (const IndexFileRead &read :
             {Read(ntxBytes, IndexFormat::Ntx), Read(mdxBytes, IndexFormat::Mdx)}) {
            ASSERT_EQ(read.Tags.size(), 1u);
            const IndexTag &t = read.Tags[0];
            EXPECT_TRUE(t.Descending);
            EXPECT_EQ(t.Problem, IndexProblem::None);
            // Ties keep the order the file gives them: compare the keys.
            EXPECT_EQ(t.Keys, KeysOf(down)) << IndexFormatName(read.Format);
            ExpectSeeks(t, kPrefixes);
        }
    }
}

// Clipper writes a negative number's digits complemented, so that the text
// sorts as the numbers do.
TEST(NtxReader, NegativeNumbersInComplementForm) {
    const std::vector<double> values = {411, -411, 0, -0.5, 12.25, -1200, 99.99, -3};
    std::vector<std::string> keys;
    for (double v : values)
        keys.push_back(ib::NtxNumber(v, 10, 2));
    // 411 in 13 places with 2 decimals is 0000000411.00. Each digit is swapped for a character
    // that falls as the digit rises: 0 gives ',', 1 gives '+', 4 gives '('. All of them sort below
    // '0', so negative numbers come before the others, the largest amounts first.
    EXPECT_EQ(ib::NtxNumber(-411, 13, 2), ",,,,,,,(++.,,");
    ib::Ntx ntx;
    ntx.KeyLength = 10;
    ntx.Decimals = 2;
    ntx.Expression = "-AMOUNT";
    ntx.Keys = InKeyOrder(keys);
    const ib::Bytes bytes = ntx.Build();
    const IndexFileRead read = Read(bytes, IndexFormat::Ntx);
    ASSERT_EQ(read.Tags.size(), 1u);
    EXPECT_EQ(read.Tags[0].Order, (std::vector<std::uint32_t>{6, 2, 8, 4, 3, 5, 7, 1}));
    std::vector<double> decoded;
    for (const auto &k : read.Tags[0].Keys)
        decoded.push_back(NtxNumberValue(k));
    EXPECT_EQ(decoded, (std::vector<double>{-1200, -411, -3, -0.5, 0, 12.25, 99.99, 411}));
}

// Damaged files: each gives a reason and what could be read, never a read
// past the file or a walk without end.
TEST(IndexReaders, DamagedFilesGiveAReason) {
    ib::Ndx ndx;
    ndx.Keys = InKeyOrder(Padded(kNames, 10));
    const ib::Bytes good = ndx.Build();
    // The field "file" is the problem expected of the whole file, "tag" that of its first tag. The
    // latter is looked at only when the file itself has no problem, so the other cases leave it as
    // {}.
    struct Case {
        const char *what;
        IndexFormat format;
        ib::Bytes bytes;
        IndexProblem file, tag;
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", IndexFormat::Ndx, {}, IndexProblem::TooShort, {}});
    cases.push_back({"header cut",
                     IndexFormat::Ndx,
                     ib::Bytes(good.begin(), good.begin() + 300),
                     IndexProblem::TooShort,
                     {}});
    // 2048 bytes keep the 512-byte header and three pages. The header is whole, so the tag is
    // still listed and the problem belongs to its walk.
    cases.push_back({"tree cut", IndexFormat::Ndx, ib::Bytes(good.begin(), good.begin() + 2048),
                     IndexProblem::None, IndexProblem::PastFile});
    ib::Bytes loop = good;
    // The header starts with the root's page number, low byte first; two bytes are enough for so
    // small a file. Pages are 512 bytes, and each starts with a 4-byte count followed by the first
    // entry's child, hence the offset 4 below.
    const std::uint32_t root = loop[0] | loop[1] << 8;
    ib::Put32(loop, root * 512 + 4, root); // the root's first child: itself
    cases.push_back({"page pointing to itself", IndexFormat::Ndx, loop, IndexProblem::None,
                     IndexProblem::Loop});
    ib::Bytes count = good;
    ib::Put32(count, 512, 1000); // a leaf's count past its block
    cases.push_back({"count past the block", IndexFormat::Ndx, count, IndexProblem::None,
                     IndexProblem::BadPage});
    ib::Bytes far = good;
    // Times 512 this page number gives an offset of about 1.1e12, more than 32 bits hold, and the
    // answer must still be PastFile.
    ib::Put32(far, 0, 0x7FFFFFFF);
    cases.push_back(
        {"root past the file", IndexFormat::Ndx, far, IndexProblem::None, IndexProblem::PastFile});

    ib::Ntx ntx;
    ntx.Keys = InKeyOrder(Padded(kNames, 10));
    const ib::Bytes ntxGood = ntx.Build();
    ib::Bytes ntxLoop = ntxGood;
    const std::uint32_t ntxRoot = ntxLoop[4] | ntxLoop[5] << 8 | ntxLoop[6] << 16;
    // An NTX root is a byte offset, not a page number. After the page's 2-byte count comes a table
    // of item offsets counted from the start of the page, and an item starts with its child, so
    // writing there redirects the first child.
    const std::uint16_t item = ntxLoop[ntxRoot + 2] | ntxLoop[ntxRoot + 3] << 8;
    ib::Put32(ntxLoop, ntxRoot + item, ntxRoot);
    cases.push_back({"NTX child is its page", IndexFormat::Ntx, ntxLoop, IndexProblem::None,
                     IndexProblem::Loop});
    ib::Bytes ntxItem = ntxGood;
    // An item at 1020 has 4 bytes left of its 1024-byte page, too few for its child and record
    // number, let alone its key.
    ib::Put16(ntxItem, ntxRoot + 2, 1020); // an item reaching past its page
    cases.push_back({"NTX item past its page", IndexFormat::Ntx, ntxItem, IndexProblem::None,
                     IndexProblem::BadPage});

    ib::Cdx cdx;
    cdx.Tags = {Compact("NAME", kNames, 10)};
    const ib::Bytes cdxGood = cdx.Build();
    // Two headers of 1024 bytes put the first leaf at 2048. The four bytes at 8 within it are the
    // link to the next leaf.
    ib::Bytes cdxLoop = cdxGood;
    // The tag's first leaf (right after its header) links to itself.
    ib::Put32(cdxLoop, 1024 + 1024 + 8, 1024 + 1024);
    cases.push_back({"CDX leaf linking to itself", IndexFormat::Cdx, cdxLoop, IndexProblem::None,
                     IndexProblem::Loop});
    ib::Bytes cdxDup = cdxGood;
    cdxDup[1024 + 1024 + 21] = 20; // bit fields wider than the entries
    cases.push_back({"CDX leaf packing that cannot be", IndexFormat::Cdx, cdxDup,
                     IndexProblem::None, IndexProblem::BadPage});
    // 700 bytes end within the first 1024-byte header, so the file as a whole fails and no tag is
    // checked.
    cases.push_back({"CDX cut in its directory",
                     IndexFormat::Cdx,
                     ib::Bytes(cdxGood.begin(), cdxGood.begin() + 700),
                     IndexProblem::TooShort,
                     {}});

    ib::Mdx mdx;
    mdx.Tags = {MdxTagOf("NAME", "NAME", 'C', 10)};
    mdx.Tags[0].Keys = InKeyOrder(Padded(kNames, 10));
    ib::Bytes mdxMany = mdx.Build();
    // This file stays out of the cases because all its tags are checked, not just the first. Tag 0
    // is the real one and must be read in full although the 39 others are not there.
    ib::Put16(mdxMany, 28, 40); // forty tags, one there
    const IndexFileRead many = Read(mdxMany, IndexFormat::Mdx);
    EXPECT_EQ(many.Tags.size(), 40u);
    for (std::size_t t = 1; t < many.Tags.size(); ++t)
        EXPECT_NE(many.Tags[t].Problem, IndexProblem::None);
    EXPECT_EQ(many.Tags[0].Order, Records(mdx.Tags[0].Keys));

    // Two tags of one file sharing a tree: the second says so, and the
    // file's walks together stay within its pages.
    ib::Cdx two;
    two.Tags = {Compact("A", kNames, 10), Compact("B", kNames, 10)};
    ib::Bytes shared = two.Build();
    // A tag's header starts with the offset of its root, so copying four bytes gives B the tree of
    // A. HeaderAt is read after Build, which lays out the headers. A is walked first and keeps its
    // keys; B gets the problem.
    std::memcpy(shared.data() + two.HeaderAt[1], shared.data() + two.HeaderAt[0], 4);
    const IndexFileRead sharing = Read(shared, IndexFormat::Cdx);
    ASSERT_EQ(sharing.Tags.size(), 2u);
    EXPECT_EQ(sharing.Tags[0].Problem, IndexProblem::None);
    EXPECT_EQ(sharing.Tags[1].Problem, IndexProblem::Shared);

    // More keys than the reader was told a tag can hold: what fits is kept.
    IndexReadOptions few;
    few.MostKeys = 10;
    // Built again because mdxMany was changed in place.
    const ib::Bytes mdxGood = mdx.Build();
    ib::Idx idx;
    idx.Keys = InKeyOrder(Padded(kNames, 10));
    const ib::Bytes idxGood = idx.Build();
    for (const auto &[bytes, format] : {std::pair{&good, IndexFormat::Ndx},
                                        {&ntxGood, IndexFormat::Ntx},
                                        {&cdxGood, IndexFormat::Cdx},
                                        {&mdxGood, IndexFormat::Mdx},
                                        {&idxGood, IndexFormat::Idx}}) {
        const IndexFileRead read = ReadIndexBytes(*bytes, format, few);
        ASSERT_EQ(read.Tags.size(), 1u);
        EXPECT_EQ(read.Tags[0].Problem, IndexProblem::TooMany) << IndexFormatName(format);
        // Each file holds 28 keys. The check asks for no more than 10, not exactly 10, so a reader
        // may stop short of the limit.
        EXPECT_LE(read.Tags[0].Order.size(), 10u);
    }

    for (const Case &c : cases) {
        const IndexFileRead read = Read(c.bytes, c.format);
        EXPECT_EQ(read.Problem, c.file) << c.what;
        if (c.file != IndexProblem::None) continue;
        ASSERT_FALSE(read.Tags.empty()) << c.what;
        EXPECT_EQ(read.Tags[0].Problem, c.tag) << c.what;
        // At most the 28 keys written: a walk that goes round a loop must not list records over
        // again.
        EXPECT_LT(read.Tags[0].Order.size(), kNames.size() + 1) << c.what;
    }
}

// A tag left unwalked keeps its header's facts and costs no read of its
// pages: even a damaged tree gives no problem until it is walked.
TEST(IndexReaders, TagsNotAskedForAreNotWalked) {
    ib::CompactTag a = Compact("A", kNames, 10), b = Compact("B", kNames, 10);
    b.Expression = "UPPER(NAME)";
    ib::Cdx cdx;
    cdx.Tags = {a, b};
    ib::Bytes bytes = cdx.Build();
    ib::Put32(bytes, 1024 + 1024 + 8, 1024 + 1024); // tag A's first leaf links to itself
    IndexReadOptions options;
    // Tag A is damaged below and left out here, so any read of its leaf would show as a problem. B
    // has an expression of its own, so its header's facts cannot be mistaken for A's.
    options.WalkTag = [](const std::string &name) { return name == "B"; };
    const IndexFileRead read = ReadIndexBytes(bytes, IndexFormat::Cdx, options);
    ASSERT_EQ(read.Tags.size(), 2u);
    EXPECT_FALSE(read.Tags[0].Walked);
    EXPECT_TRUE(read.Tags[0].Order.empty());
    EXPECT_EQ(read.Tags[0].Problem, IndexProblem::None);
    EXPECT_TRUE(read.Tags[1].Walked);
    EXPECT_EQ(read.Tags[1].KeyExpression, "UPPER(NAME)");
    EXPECT_EQ(read.Tags[1].Order.size(), kNames.size());
    // With the callback cleared the same bytes give Loop, which shows that A had no problem above
    // only because it was not walked.
    options.WalkTag = nullptr;
    EXPECT_EQ(ReadIndexBytes(bytes, IndexFormat::Cdx, options).Tags[0].Problem, IndexProblem::Loop);
}

// An index of an empty table: one empty leaf, no problem, no key to find.
TEST(IndexReaders, EmptyTagsInEveryFormat) {
    ib::Mdx mdx;
    mdx.Tags = {MdxTagOf("NAME", "NAME", 'C', 10)};
    ib::Cdx cdx;
    cdx.Tags = {Compact("NAME", {}, 10)};
    ib::Bytes compact;
    Compact("", {}, 10).Write(compact);
    // Six files for five formats, as IDX has a compact and an older form. The list owns the bytes,
    // so they last through the seeks.
    const std::vector<std::pair<ib::Bytes, IndexFormat>> files = {
        {ib::Ndx{}.Build(), IndexFormat::Ndx}, {mdx.Build(), IndexFormat::Mdx},
        {cdx.Build(), IndexFormat::Cdx},       {compact, IndexFormat::Idx},
        {ib::Idx{}.Build(), IndexFormat::Idx}, {ib::Ntx{}.Build(), IndexFormat::Ntx}};
    for (const auto &[bytes, format] : files) {
        const IndexFileRead read = Read(bytes, format);
        ASSERT_EQ(read.Tags.size(), 1u) << IndexFormatName(format);
        EXPECT_EQ(read.Tags[0].Problem, IndexProblem::None) << IndexFormatName(format);
        // Walked tells an empty tag from one passed over, which also shows an empty order and no
        // problem.
        EXPECT_TRUE(read.Tags[0].Walked);
        EXPECT_TRUE(read.Tags[0].Order.empty()) << IndexFormatName(format);
        EXPECT_FALSE(read.Tags[0].Seek("A")) << IndexFormatName(format);
    }
}
