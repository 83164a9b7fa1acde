// The structure window's index files: each file beside the table with its
// format and role, a row for each tag with the keys its walk counted, what
// keeps a file or a tag from being read, and all of it in the copy.
#include "tests/support/IndexBuilder.h"
#include "tests/window/FormFixture.h"
#include "tests/window/StructureFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace ib = index_builder;

std::string Text(const ib::Bytes &bytes) {
    return {bytes.begin(), bytes.end()};
}

// Four records of a name, a city and an amount; `production` sets the
// header's flag that names a production or structural index.
void WriteTable(const std::filesystem::path &path, std::uint8_t version, bool production) {
    DbfBuilder b;
    b.version = version;
    b.Add("NAME", 6).Add("CITY", 4).Add("AMOUNT", 5, 'N');
    b.Record({"VERA", "Kyiv", "   12"});
    b.Record({"ANNA", "Lviv", "    3"});
    b.Record({"BORIS", "Kyiv", "  400"});
    b.Record({"OLGA", "Rivn", "   -1"});
    std::string bytes = b.Bytes();
    bytes[28] = production ? 1 : 0;
    WriteFileBytes(path, bytes);
}

ib::CompactTag NameTag() {
    ib::CompactTag tag;
    tag.Name = "NAME";
    tag.Expression = "UPPER(NAME)";
    tag.KeyLength = 6;
    tag.PerNode = 2; // two leaves and a branch
    tag.Keys = {{"ANNA  ", 2}, {"BORIS ", 3}, {"OLGA  ", 4}, {"VERA  ", 1}};
    return tag;
}

// A descending unique tag that holds only some records.
ib::CompactTag CityTag() {
    ib::CompactTag tag;
    tag.Name = "CITY";
    tag.Expression = "CITY";
    tag.For = "CITY>\"L\"";
    tag.KeyLength = 4;
    tag.Unique = tag.Descending = true;
    tag.Keys = {{"Lviv", 2}, {"Rivn", 4}};
    return tag;
}

QStringList Lines(const QString &text) {
    return text.split('\n');
}

// The lines from the first one naming an index file to the end.
QStringList IndexPart(const QString &text) {
    const QStringList lines = Lines(text);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith("Индексный файл\t")) return lines.mid(i);
    return {};
}

const QString kTagHead = "Тег\tКлючей\tТип\tДлина\tУникальный\tПо убыванию\tКлюч\tУсловие FOR";

TEST(StructureIndexes, ListsEachFileAndItsTagsAndCopiesThemWithTheRest) {
    TempDir dir;
    WriteTable(dir / "t.dbf", 0x03, true);
    ib::Cdx cdx;
    cdx.Tags = {NameTag(), CityTag()};
    WriteFileBytes(dir / "t.cdx", Text(cdx.Build()));
    ib::Ndx ndx; // a single-tag file in capitals, named by its base name
    ndx.Expression = "AMOUNT";
    ndx.KeyLength = 8;
    ndx.Numeric = true;
    for (const auto &[v, r] : {std::pair{-1.0, 4u}, {3.0, 2u}, {12.0, 1u}, {400.0, 3u}})
        ndx.Keys.emplace_back(ib::NdxNumber(v), r);
    WriteFileBytes(dir / "T.NDX", Text(ndx.Build()));
    WriteFileBytes(dir / "t.idx", "too short");
    auto f = LoadForm(dir / "t.dbf");
    Show(*f);
    const auto [shown, copied] = StructureOf(*f, [&] { f->StructureClick(nullptr); });
    const QStringList expected = {
        "Индексный файл\tt.cdx (CDX, структурный)",
        kTagHead,
        "CITY\t2\tC символьное\t4\tда\tда\tCITY\tCITY>\"L\"",
        "NAME\t4\tC символьное\t6\tнет\tнет\tUPPER(NAME)\t",
        "",
        "Индексный файл\tT.NDX (NDX)",
        kTagHead,
        "T\t4\tN числовое\t8\tнет\tнет\tAMOUNT\t",
        "",
        "Индексный файл\tt.idx (IDX): файл короче своего заголовка",
    };
    EXPECT_EQ(IndexPart(shown), expected) << shown.toStdString();
    EXPECT_FALSE(Lines(shown).contains("Индексные файлы\tнет"));
    // Below the fields, an empty line between.
    const QStringList lines = Lines(shown);
    const qsizetype first = lines.indexOf(expected.front());
    ASSERT_GT(first, 1);
    EXPECT_EQ(lines[first - 1], "");
    EXPECT_EQ(lines[first - 2], "3\tAMOUNT\tN числовое\t5\t0\t11");
    EXPECT_EQ(copied, QString(shown).replace("\n", "\r\n"));

    // The flag names a file that is gone; then no flag and no file.
    for (const char *name : {"t.cdx", "T.NDX", "t.idx"})
        std::filesystem::remove(dir / name);
    EXPECT_EQ(IndexPart(StructureOf(*f, [&] { f->StructureClick(nullptr); }).first),
              QStringList{"Индексный файл\tt.cdx (CDX, структурный): файла нет"});
    WriteTable(dir / "t.dbf", 0x03, false);
    const QString none = StructureOf(*f, [&] { f->StructureClick(nullptr); }).first;
    EXPECT_TRUE(IndexPart(none).isEmpty()) << none.toStdString();
    EXPECT_TRUE(Lines(none).contains("Индексные файлы\tнет")) << none.toStdString();
}

// dBase IV's production MDX, one that declares no tags, and a tag whose walk
// stops: the reason, and the keys it read before.
TEST(StructureIndexes, SaysWhatKeepsAFileOrATagFromBeingRead) {
    ib::MdxTag amount;
    amount.Name = "AMOUNT";
    amount.Expression = "AMOUNT";
    amount.Type = 'N';
    amount.KeyLength = 12;
    amount.Descending = true; // kept in the file's order: largest first
    for (const auto &[v, r] : {std::pair{400LL, 3u}, {12LL, 1u}, {3LL, 2u}, {-1LL, 4u}})
        amount.Keys.emplace_back(ib::MdxNumber(v), r);
    ib::MdxTag name;
    name.Name = "NAME";
    name.Expression = "NAME";
    name.KeyLength = 6;
    name.Unique = true;
    name.Keys = {{"ANNA  ", 2}, {"BORIS ", 3}, {"OLGA  ", 4}, {"VERA  ", 1}};
    ib::Mdx mdx;
    mdx.Tags = {amount, name};

    ib::Cdx looping;
    looping.Tags = {NameTag()};
    ib::Bytes loop = looping.Build();
    // The tag's first leaf, right after its header, links on to itself.
    const std::size_t leaf = looping.HeaderAt[0] + 1024;
    ib::Put32(loop, leaf + 8, static_cast<std::uint32_t>(leaf));

    const struct {
        const char *what;
        std::uint8_t version;
        const char *file;
        std::string bytes;
        QStringList lines;
    } cases[] = {
        {"dBase IV's production MDX",
         0x8B,
         "t.mdx",
         Text(mdx.Build()),
         {"Индексный файл\tt.mdx (MDX, производственный)", kTagHead,
          "AMOUNT\t4\tN числовое\t12\tнет\tда\tAMOUNT\t",
          "NAME\t4\tC символьное\t6\tда\tнет\tNAME\t"}},
        {"an MDX of no tags",
         0x8B,
         "T.MDX",
         Text(ib::Mdx{}.Build()),
         {"Индексный файл\tT.MDX (MDX, производственный): тегов нет"}},
        {"dBase IV's production MDX missing",
         0x8B,
         nullptr,
         {},
         {"Индексный файл\tt.mdx (MDX, производственный): файла нет"}},
        {"a CDX leaf linking to itself",
         0x03,
         "t.cdx",
         Text(loop),
         {"Индексный файл\tt.cdx (CDX, структурный)", kTagHead,
          "NAME\t2\tC символьное\t6\tнет\tнет\tUPPER(NAME)\t\tпрочитан не весь: страницы "
          "ссылаются по кругу"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteTable(dir / "t.dbf", c.version, true);
        if (c.file) WriteFileBytes(dir / c.file, c.bytes);
        auto f = LoadForm(dir / "t.dbf");
        Show(*f);
        const auto [shown, copied] = StructureOf(*f, [&] { f->StructureClick(nullptr); });
        EXPECT_EQ(IndexPart(shown), c.lines) << shown.toStdString();
        EXPECT_EQ(copied, QString(shown).replace("\n", "\r\n"));
    }
}

// Long key and FOR expressions come last on their rows: the columns before
// them keep their widths, and the window widens for them up to the screen's
// width (the test screen is 800 pixels wide).
TEST(StructureIndexes, LongExpressionsWidenTheWindowAndLeaveTheColumnsBeforeThemAlone) {
    TempDir dir;
    WriteTable(dir / "t.dbf", 0x03, true);
    auto f = LoadForm(dir / "t.dbf");
    Show(*f);
    auto fitWith = [&](const std::string &key, const std::string &condition) {
        ib::CompactTag tag = NameTag();
        tag.Expression = key;
        tag.For = condition;
        ib::Cdx cdx;
        cdx.Tags = {tag};
        WriteFileBytes(dir / "t.cdx", Text(cdx.Build()));
        return StructureFitOf(*f);
    };
    const StructureFit plain = fitWith("NAME", "");
    const StructureFit wide =
        fitWith("UPPER(NAME)+UPPER(CITY)+STR(AMOUNT,5)+DTOS(DATE())+SPACE(20)",
                "!DELETED() .AND. AMOUNT>0 .AND. UPPER(CITY)<>\"KYIV\" .AND. LEN(TRIM(NAME))>2");
    EXPECT_EQ(plain.Cut, 0) << "the text is " << plain.TextWidth << " wide, the view "
                            << plain.ViewWidth;
    EXPECT_LE(plain.TextWidth, plain.ViewWidth);
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    EXPECT_GT(wide.TextWidth, screen->availableGeometry().width());
    EXPECT_GT(wide.ViewWidth, plain.ViewWidth);
    EXPECT_GE(wide.ViewWidth, screen->availableGeometry().width() - 40) << "as wide as it can be";
    ASSERT_EQ(plain.Tabs.size(), 7) << "a stop after each of the tag's columns but its FOR";
    ASSERT_EQ(wide.Tabs.size(), 7);
    EXPECT_EQ(plain.Tabs.mid(0, 6), wide.Tabs.mid(0, 6));
    EXPECT_LT(plain.Tabs[6], wide.Tabs[6]);
}

} // namespace
