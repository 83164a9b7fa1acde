// "--order TAG TABLE": taken off the arguments, and the tag looked for among
// the table's index files before any window is made.
#include "shell/OrderOption.h"
#include "tests/support/DbfBuilder.h"
#include "tests/support/IndexBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(OrderOption, TakenOffTheArgumentsOnlyWhenItLeadsThem) {
    TempDir dir;
    // A bare "--order" counts as a table if a file of that name is in the working directory, so
    // the test moves to an empty directory first and keeps the old one to return to.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    using Args = std::vector<std::string>;
    const struct Case {
        Args args;
        bool given;
        std::optional<std::string> tag;
        // An option without both a tag and a table after it is Given but has no tag, and the
        // arguments stay as they were.
        Args left;
    } cases[] = {
        {{"dbfview", "--order", "name", "t.dbf"}, true, "name", {"dbfview", "t.dbf"}},
        {{"dbfview", "--order", "name", "t.dbf", "-style", "fusion"},
         true,
         "name",
         {"dbfview", "t.dbf", "-style", "fusion"}},
        {{"dbfview", "--order", "name"}, true, std::nullopt, {"dbfview", "--order", "name"}},
        {{"dbfview", "--order"}, true, std::nullopt, {"dbfview", "--order"}},
        {{"dbfview", "t.dbf", "--order", "name"},
         false,
         std::nullopt,
         {"dbfview", "t.dbf", "--order", "name"}},
        {{"dbfview"}, false, std::nullopt, {"dbfview"}},
    };
    for (const Case &c : cases) {
        // TakeOrderOption edits the list it is given, so it works on a copy and the case stays
        // whole.
        Args args = c.args;
        const OrderOption order = TakeOrderOption(args);
        EXPECT_EQ(order.Given, c.given) << c.args.size();
        EXPECT_EQ(order.Tag, c.tag);
        EXPECT_EQ(args, c.left);
    }
    // A table named "--order" is a table.
    Touch(dir / "--order");
    Args named = {"dbfview", "--order", "name", "t.dbf"};
    EXPECT_FALSE(TakeOrderOption(named).Given);
    // Go back before TempDir's destructor removes the directory, so that later tests do not run in
    // one that is gone.
    std::filesystem::current_path(before);
}

TEST(OrderOption, AnUnknownTagIsNamedWithTheTagsThereAre) {
    TempDir dir;
    DbfBuilder b;
    b.Add("NAME", 10);
    b.Record({"b"}).Record({"a"});
    b.WriteTo(dir / "t.dbf");
    // The same table under a base name that no index file shares, for the answer when there are no
    // tags.
    b.WriteTo(dir / "bare.dbf");
    index_builder::Ndx ndx;
    // In key order, with record numbers: "a" is the second record and "b" the first.
    ndx.Keys = {{index_builder::Padded("a", 10), 2}, {index_builder::Padded("b", 10), 1}};
    const index_builder::Bytes bytes = ndx.Build();
    // The name is in capitals while the table is t.dbf, so the index must be matched to it in any
    // letter case. The stream is a temporary, closed at the end of this statement, so the bytes
    // are written before the checks read them.
    std::ofstream(dir / "T.NDX", std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::string table = (dir / "t.dbf").string();
    auto problem = [](const char *tag, const std::string &at) {
        return OrderOptionProblem({true, tag}, at).toStdString();
    };
    EXPECT_EQ(problem("T", table), "");
    EXPECT_EQ(problem("t", table), "") << "any letter case";
    // NAME is the field and the index's expression, but the tag goes by the file's base name, T,
    // so NAME is unknown.
    const std::string unknown = problem("NAME", table);
    EXPECT_NE(unknown.find("«NAME»"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("теги: T."), std::string::npos) << unknown;
    EXPECT_NE(problem("T", (dir / "bare.dbf").string()).find("нет индексных тегов"),
              std::string::npos);
    // The window says why a table cannot be read; the option says nothing then.
    EXPECT_EQ(problem("T", (dir / "missing.dbf").string()), "");
    // Given without a tag, the option is answered with its usage, even though the table itself is
    // fine.
    EXPECT_NE(OrderOptionProblem({true, std::nullopt}, table).toStdString().find("--order ТЕГ"),
              std::string::npos);
    EXPECT_EQ(OrderOptionProblem({}, table), "");
}

} // namespace
