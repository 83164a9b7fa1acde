// A path's folder and name, as bytes.
#include "text/PathParts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(PathParts, FolderOfAPath) {
    // A path without a slash has the folder ".", and a file in the root keeps "/". \xF2 before a
    // slash is no valid UTF-8, so the last row holds only if bytes are kept as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"/a/b/t.dbf", "/a/b"}, {"a/t.dbf", "a"},         {"t.dbf", "."},
        {"/t.dbf", "/"},        {"/a/\xF2/t", "/a/\xF2"},
    };
    for (const auto &[path, folder] : cases)
        EXPECT_EQ(FolderOf(path), folder) << path;
}

TEST(PathParts, SplitKeepsTheSlashWithTheFolder) {
    // Folder and Name joined give back the path in each row; without a slash the folder is empty
    // here, not ".".
    const struct {
        std::string path, folder, name;
    } cases[] = {
        {"/a/b/t.dbf", "/a/b/", "t.dbf"},
        {"t.dbf", "", "t.dbf"},
        {"/t.dbf", "/", "t.dbf"},
        {"a/", "a/", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        const PathSplit split = SplitPath(c.path);
        EXPECT_EQ(split.Folder, c.folder) << c.path;
        EXPECT_EQ(split.Name, c.name) << c.path;
    }
}

} // namespace
