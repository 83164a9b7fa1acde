// The export's command line: its usage errors as a table of cases, and an
// export in an index tag's order (a FOR tag's fewer records), with a tag the
// table has not named among those it has.
#include "shell/ExportCommand.h"
#include "support/DbfBuilder.h"
#include "support/IndexBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ib = index_builder;

// The option functions take the whole command line, program name first, so a case lists only what
// follows "dbfview".
std::vector<std::string> Args(std::vector<std::string> rest) {
    rest.insert(rest.begin(), "dbfview");
    return rest;
}

TEST(ExportOptions, AskedOnlyByExportAmongTheOptions) {
    TempDir dir;
    // The file lies in the scratch directory and the working directory is not changed, so it is
    // the case with the full path that names this file; the bare words stay options or values.
    Touch(dir / "--export");
    struct Case {
        std::vector<std::string> Rest;
        bool Asked;
    };
    const Case cases[] = {
        {{"--export", "o.csv", "t.dbf"}, true},
        {{"--format", "csv", "--export=-", "t.dbf"}, true},
        {{"--order", "--export", "t.dbf"}, false}, // the tag's name, not the option
        {{"--", "--export"}, false},
        {{(dir / "--export").string(), "x"}, false}, // a file of that name is a table
        {{"t.dbf"}, false},
        {{"--order", "NAME", "t.dbf"}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExportAsked(Args(c.Rest)), c.Asked) << c.Rest.front();
}

TEST(ExportOptions, WhatIsAskedAndWhatIsWrong) {
    // No --format is given, so the Sqlite expected below has to come from the ending of "o.DB",
    // capitals and all. The values come in both spellings, joined by "=" and as the next argument.
    const ExportParse good = ParseExportOptions(
        Args({"--deleted=mark", "--page", "dos-866", "--order", "name", "--export", "o.DB", "t"}));
    // The checks after this dereference Request, so a failed parse must stop the test here, with
    // the parser's own message shown.
    ASSERT_TRUE(good.Request) << good.Error.toStdString();
    EXPECT_EQ(good.Request->Out, "o.DB");
    EXPECT_EQ(good.Request->Table, "t");
    EXPECT_EQ(good.Request->Format, ExportFormat::Sqlite);
    EXPECT_EQ(good.Request->Page, CodePage::Dos866);
    EXPECT_EQ(good.Request->Order, "name");
    EXPECT_EQ(good.Request->Deleted, DeletedRows::Mark);
    // "-" has no ending to tell a format by, so --format must name it, here in capitals. The "--"
    // ends the options, which lets "-t" be a table.
    const ExportParse out =
        ParseExportOptions(Args({"--export", "-", "--format", "JSON", "--", "-t"}));
    ASSERT_TRUE(out.Request);
    EXPECT_EQ(out.Request->Format, ExportFormat::Json);
    EXPECT_EQ(out.Request->Table, "-t");
    // A page that was not asked for stays unset instead of becoming some default, so the two can
    // be told apart.
    EXPECT_FALSE(out.Request->Page);
    EXPECT_EQ(out.Request->Deleted, DeletedRows::Keep);

    // Each wrong, and a word of its line naming what.
    const std::pair<std::vector<std::string>, const char *> wrong[] = {
        {{"--export"}, "--export"},
        {{"--export", "o.csv"}, "таблица"},
        {{"--export", "o.txt", "t"}, "o.txt"},
        {{"--export", "-", "t"}, "--format"},
        {{"--export", "o.csv", "--format", "xml", "t"}, "xml"},
        {{"--export", "o.csv", "--deleted", "drop", "t"}, "drop"},
        {{"--export", "o.csv", "--page", "klingon", "t"}, "klingon"},
        {{"--export", "o.csv", "--export", "p.csv", "t"}, "--export"},
        {{"--export", "o.csv", "t", "u"}, "одна"},
        {{"--export", "o.csv", "--frobnicate", "t"}, "--frobnicate"},
        {{"--export", "o.csv", "--order=", "t"}, "--order"},
    };
    // A wrong line must give no request at all, and its message must hold the word, so that the
    // user sees which argument is meant.
    for (const auto &[rest, word] : wrong) {
        const ExportParse p = ParseExportOptions(Args(rest));
        EXPECT_FALSE(p.Request) << rest.back();
        EXPECT_TRUE(p.Error.contains(QString::fromUtf8(word))) << p.Error.toStdString();
    }
}

// A Visual FoxPro table with its structural CDX: CODE orders every record
// (3, 1, 2, 4), NAME only records 4 and 2, as a FOR tag would.
std::filesystem::path Indexed(const std::filesystem::path &dir) {
    DbfBuilder b;
    b.version = 0x30;
    b.Add("CODE", 2).Add("NAME", 4);
    b.Record({"B2", "vera"})
        .Record({"C3", "anna"}, '*')
        .Record({"A1", "ivan"})
        .Record({"D4", "bob"});
    std::string bytes = b.Bytes();
    // The builder has no field for offset 28 and leaves it zero, so the flag is patched into the
    // finished bytes.
    bytes[28] = 1; // the structural index is there
    WriteFileBytes(dir / "stock.dbf", bytes);
    ib::CompactTag code;
    code.Name = code.Expression = "CODE";
    code.KeyLength = 2;
    // Pairs of key and record number, already ascending, since the builder writes them as given.
    // With three keys a leaf, the four make leaves of 3 and 1 under a branch, so following this
    // order crosses from one leaf to the next.
    code.Keys = {{"A1", 3}, {"B2", 1}, {"C3", 2}, {"D4", 4}};
    ib::CompactTag name;
    name.Name = name.Expression = "NAME";
    // The builder stores this text without evaluating it; which records the tag holds is decided
    // by Keys alone.
    name.For = "LEN(TRIM(NAME)) < 4";
    name.KeyLength = 4;
    // "bob " carries its blank because the builder reads KeyLength bytes, here 4, of each key.
    name.Keys = {{"anna", 2}, {"bob ", 4}};
    ib::Cdx cdx;
    cdx.Tags = {code, name};
    const ib::Bytes built = cdx.Build();
    WriteFileBytes(dir / "stock.cdx", std::string(built.begin(), built.end()));
    return dir / "stock.dbf";
}

TEST(ExportCommand, RecordsGoInTheTagsOrder) {
    TempDir dir;
    const std::string table = Indexed(dir.path).string();
    struct Case {
        std::string Tag;
        DeletedRows Deleted;
        std::string Csv;
    };
    // Tags are asked for in other letter cases than they are stored in. Record 2 (C3) is the
    // deleted one: Keep writes it like the rest, Mark puts "*" in an added first column, and Skip
    // drops it, so "name" with records 2 and 4 leaves D4 alone.
    const Case cases[] = {
        {"code", DeletedRows::Keep, "CODE,NAME\r\nA1,ivan\r\nB2,vera\r\nC3,anna\r\nD4,bob\r\n"},
        {"CODE", DeletedRows::Mark,
         "DELETED,CODE,NAME\r\n,A1,ivan\r\n,B2,vera\r\n*,C3,anna\r\n,D4,bob\r\n"},
        {"Name", DeletedRows::Keep, "CODE,NAME\r\nC3,anna\r\nD4,bob\r\n"},
        {"name", DeletedRows::Skip, "CODE,NAME\r\nD4,bob\r\n"},
    };
    // All the cases write to the same o.csv, so each export also has to replace the whole file
    // left by the one before.
    for (const Case &c : cases) {
        ExportRequest request;
        request.Out = (dir.path / "o.csv").string();
        request.Table = table;
        request.Order = c.Tag;
        request.Deleted = c.Deleted;
        EXPECT_EQ(RunExport(request), 0) << c.Tag;
        EXPECT_EQ(FileBytes(dir.path / "o.csv"), c.Csv) << c.Tag;
    }
}

// A single-tag file beside the table stores no name: its tag goes by the
// file's base name.
TEST(ExportCommand, ASingleTagFileGoesByItsName) {
    TempDir dir;
    const std::string table = Indexed(dir.path).string();
    ib::Ndx ndx;
    ndx.Expression = "NAME";
    ndx.KeyLength = 4;
    // The expected rows follow this stored order, B2, A1, D4, which is neither the record order
    // nor ascending by name. Record 2 (anna) is deleted and goes out through Skip.
    ndx.Keys = {{"vera", 1}, {"ivan", 3}, {"bob ", 4}, {"anna", 2}}; // descending, as stored
    const ib::Bytes built = ndx.Build();
    WriteFileBytes(dir.path / "stock.ndx", std::string(built.begin(), built.end()));
    ExportRequest request;
    request.Out = (dir.path / "o.csv").string();
    request.Table = table;
    // The capital letter shows that a tag named after its file is also found in any letter case.
    request.Order = "Stock";
    request.Deleted = DeletedRows::Skip;
    ASSERT_EQ(RunExport(request), 0);
    EXPECT_EQ(FileBytes(dir.path / "o.csv"), "CODE,NAME\r\nB2,vera\r\nA1,ivan\r\nD4,bob\r\n");
}

TEST(ExportCommand, ATagTheTableHasNotIsAUsageErrorNamingTheTags) {
    TempDir dir;
    const std::string table = Indexed(dir.path).string();
    ExportRequest request;
    request.Out = (dir.path / "o.json").string();
    request.Format = ExportFormat::Json;
    request.Table = table;
    request.Order = "CITY";
    // The capture has to begin before the export runs; GetCapturedStderr ends it and hands over
    // the text.
    testing::internal::CaptureStderr();
    // A usage error returns 2, where the exports that succeed above return 0.
    EXPECT_EQ(RunExport(request), 2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("CITY"), std::string::npos) << said;
    EXPECT_NE(said.find("CODE, NAME"), std::string::npos) << said;
    EXPECT_NE(said.find("--export"), std::string::npos) << said; // the usage
    // The export must leave neither o.json nor a partial file behind when the tag is refused. The
    // names compare as a list because FolderNames sorts them.
    EXPECT_EQ(FolderNames(dir.path), (std::vector<std::string>{"stock.cdx", "stock.dbf"}));
}

} // namespace
