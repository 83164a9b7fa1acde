// The real tables with their index files, where the machine has them (the
// folder is not part of the project and CI machines lack it): the orders
// and counts their makers' notes give.
#include "index/IndexCheck.h"
#include "index/IndexFiles.h"
#include "index/KeyCompare.h"
#include "index/RecordKeys.h"
#include "table/dbf1.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const char *const kFolder = "/work/shared/realworld-index";

// A file of the folder; built in steps, as GCC 12 misreads a sum of strings.
std::string InFolder(const std::string &name) {
    std::string path = kFolder;
    path += '/';
    path += name;
    return path;
}

// Opens the table shared and reads the indexes that belong to it. The facts go back to the caller
// as well, because CheckTag later needs their RecordCount; the table itself is closed to the
// caller.
std::vector<IndexFileRead> IndexesOf(const std::string &table, TableForIndexes &facts) {
    Tdbf dbf;
    dbf.FFileName = InFolder(table);
    dbf.OpenShared();
    facts = TableFacts(dbf);
    return ReadTableIndexes(facts);
}

// Gives the first tag with exactly this name, in the same letter case, or null. The pointer leads
// into files, so it must not be used after files is assigned anew.
const IndexTag *TagNamed(const std::vector<IndexFileRead> &files, const std::string &name) {
    for (const auto &f : files)
        for (const auto &t : f.Tags)
            if (t.Name == name) return &t;
    return nullptr;
}

} // namespace

TEST(RealIndexes, OrdersAndCountsTheirNotesGive) {
    if (!std::filesystem::exists(kFolder)) GTEST_SKIP() << "no real tables on this machine";
    TableForIndexes facts;
    auto files = IndexesOf("jdbfdriver/TEST.DBF", facts);
    ASSERT_NE(TagNamed(files, "TEST1"), nullptr);
    // Order lists record numbers by rising key: record 3 has the least key, then 1, then 2.
    EXPECT_EQ(TagNamed(files, "TEST1")->Order, (std::vector<std::uint32_t>{3, 1, 2}));
    const IndexTag *test2 = TagNamed(files, "TEST2");
    ASSERT_NE(test2, nullptr);
    // Only the first pair spells out its type; the braced ones after it take the element type from
    // it.
    for (const auto &[value, record] :
         {std::pair<const char *, std::uint32_t>{"10", 1}, {"15", 3}, {"20", 2}}) {
        // Seek gives a position in Order, not a record number, and position 0 is a valid hit, so
        // the optional is tested rather than its value. For "15" the position leads to record 3.
        const auto at = test2->Seek(*KeyForSeek(*test2, IndexFormat::Mdx, value));
        ASSERT_TRUE(at) << value;
        EXPECT_EQ(test2->Order[*at], record) << value;
    }

    // Replaces the vector that test2 points into; from here on tags are looked up again.
    files = IndexesOf("dbd-xbase/rooms.dbf", facts);
    for (const auto &[tag, keys] : {std::pair<const char *, std::size_t>{"AUDIO", 13},
                                    {"FILM", 6},
                                    {"MAIN", 21},
                                    {"ROOMNAME", 42}}) {
        ASSERT_NE(TagNamed(files, tag), nullptr) << tag;
        EXPECT_EQ(TagNamed(files, tag)->Order.size(), keys) << tag;
    }

    files = IndexesOf("codebase/examples-DATA/INFO.DBF", facts);
    ASSERT_NE(TagNamed(files, "INF_NAME"), nullptr);
    EXPECT_EQ(TagNamed(files, "INF_NAME")->Order.size(), 6u);
    // A sound tag for contrast with the corrupt one below: its entries agree with the record
    // count.
    EXPECT_EQ(CheckTag(*TagNamed(files, "INF_NAME"), facts.RecordCount).Wrong(), 0u);

    files = IndexesOf("xsharp/CdxValidator-corrupt/Corrupt1.DBF", facts); // CORRUPT1.CDX
    ASSERT_NE(TagNamed(files, "UID"), nullptr);
    EXPECT_EQ(TagNamed(files, "UID")->Order.size(), 3886u);
    // A damaged index can still be read to its full 3886 entries; the damage shows only when
    // CheckTag holds them against the table.
    EXPECT_GT(CheckTag(*TagNamed(files, "UID"), facts.RecordCount).Wrong(), 0u);

    files = IndexesOf("xbasej/test.dbf", facts);
    ASSERT_EQ(files.size(), 1u);
    // An index without tags is a valid result and not a reading problem.
    EXPECT_EQ(files[0].Problem, IndexProblem::None);
    EXPECT_TRUE(files[0].Tags.empty());
}

namespace {

// Checks one named NTX index against its table in two steps: CheckTag goes by the record count,
// then CompareKeys adds to the same result what the keys computed from the records show. The
// second step is left out when RecordKeys gives nothing, which is why callers also assert
// KeysCompared.
TagCheck Checked(const std::string &table, const std::string &index) {
    Tdbf dbf;
    dbf.FFileName = InFolder(table);
    dbf.OpenShared();
    const TableForIndexes facts = TableFacts(dbf);
    IndexReadOptions options;
    options.Keys = true;
    const IndexFileRead read = ReadIndexFile(InFolder(index), IndexFormat::Ntx, options);
    EXPECT_EQ(read.Tags.size(), 1u) << index;
    // The expectation above does not stop the function, and Tags[0] must not be read from an empty
    // vector.
    if (read.Tags.empty()) return {};
    TagCheck check = CheckTag(read.Tags[0], facts.RecordCount);
    if (const auto keys = RecordKeys(dbf, facts, read.Tags[0], IndexFormat::Ntx))
        CompareKeys(read.Tags[0], keys->Keys, keys->Upper, check);
    return check;
}

} // namespace

// Stale indexes: two appends the index missed; a tag whose keys are all one
// state while the table holds fifty.
TEST(RealIndexes, StaleIndexesAreSaid) {
    if (!std::filesystem::exists(kFolder)) GTEST_SKIP() << "no real tables on this machine";
    const TagCheck orders =
        Checked("xsharp/TypedSDK-Explorer/Orders.dbf", "xsharp/TypedSDK-Explorer/Ordcust.ntx");
    EXPECT_EQ(orders.Missing, 2u);
    const TagCheck state =
        Checked("xsharp/rdd-tests-dbfs/TEST10K.DBF", "xsharp/rdd-tests-dbfs/10kState.ntx");
    EXPECT_TRUE(state.KeysCompared);
    // A lower bound, as records whose state happens to be the indexed one do not differ.
    EXPECT_GT(state.KeysDiffer, 9000u);
    // The same table with a current index is the counterpart: nothing may be reported wrong. Its
    // extension does not matter, since Checked passes the format itself.
    const TagCheck name =
        Checked("xsharp/rdd-tests-dbfs/TEST10K.DBF", "xsharp/rdd-tests-dbfs/10kName.xxx");
    EXPECT_TRUE(name.KeysCompared);
    EXPECT_EQ(name.Wrong(), 0u);
}

// Every index file beside every real table reads whole.
TEST(RealIndexes, EveryFileReadsWhole) {
    if (!std::filesystem::exists(kFolder)) GTEST_SKIP() << "no real tables on this machine";
    std::size_t tags = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(kFolder)) {
        const std::string ext = entry.path().extension().string();
        // Only these two spellings count as tables; a mixed one such as ".Dbf" is passed over.
        if (ext != ".dbf" && ext != ".DBF") continue;
        Tdbf dbf;
        dbf.FFileName = entry.path().string();
        dbf.OpenShared();
        for (const IndexFileRead &file : ReadTableIndexes(TableFacts(dbf))) {
            EXPECT_EQ(file.Problem, IndexProblem::None) << file.Path;
            for (const IndexTag &tag : file.Tags) {
                EXPECT_EQ(tag.Problem, IndexProblem::None) << file.Path << " " << tag.Name;
                ++tags;
            }
        }
    }
    // Without this floor the test would pass when the walk found no tables or no tags at all.
    EXPECT_GT(tags, 100u);
}
