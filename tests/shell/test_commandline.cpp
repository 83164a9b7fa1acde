// The options of the command line.
#include "shell/CommandLine.h"
#include "tests/support/DbfBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(CommandLine, OptionsAreOptionsOnlyWhenNoFileGoesByTheirName) {
    TempDir dir;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    struct Case {
        std::string arg;
        StartMode mode;
    } cases[] = {
        {"--help", StartMode::Help},     {"--version", StartMode::Version},
        {"--choose", StartMode::Choose}, {"", StartMode::Table},
        {"t.dbf", StartMode::Table},     {"--other", StartMode::Table},
        {"-help", StartMode::Table},     {"--HELP", StartMode::Table},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StartModeOf(c.arg), c.mode) << c.arg;
    for (const char *name : {"--help", "--version", "--choose"}) {
        Touch(dir / name);
        EXPECT_EQ(StartModeOf(name), StartMode::Table) << name << " names a file";
    }
    std::filesystem::current_path(before);
}

} // namespace
