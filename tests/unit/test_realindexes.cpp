// The real tables with their index files, where the machine has them (the
// folder is not part of the project and CI machines lack it): the orders
// and counts their makers' notes give.
#include "index/IndexCheck.h"
#include "index/IndexFiles.h"
#include "table/dbf1.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const char *const kFolder = "/work/shared/realworld-index";

std::vector<IndexFileRead> IndexesOf(const std::string &table, TableForIndexes &facts) {
    Tdbf dbf;
    dbf.FFileName = std::string(kFolder) + "/" + table;
    dbf.OpenShared();
    facts = TableFacts(dbf);
    return ReadTableIndexes(facts);
}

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
    EXPECT_EQ(TagNamed(files, "TEST1")->Order, (std::vector<std::uint32_t>{3, 1, 2}));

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
    EXPECT_EQ(CheckTag(*TagNamed(files, "INF_NAME"), facts.RecordCount).Wrong(), 0u);

    files = IndexesOf("xsharp/CdxValidator-corrupt/Corrupt1.DBF", facts); // CORRUPT1.CDX
    ASSERT_NE(TagNamed(files, "UID"), nullptr);
    EXPECT_EQ(TagNamed(files, "UID")->Order.size(), 3886u);
    EXPECT_GT(CheckTag(*TagNamed(files, "UID"), facts.RecordCount).Wrong(), 0u);

    files = IndexesOf("xbasej/test.dbf", facts);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].Problem, IndexProblem::None);
    EXPECT_TRUE(files[0].Tags.empty());
}
