// The index files of a table: the production MDX or structural CDX its
// header's flag names, and any .ndx, .ntx, .idx, .cdx or .mdx beside it
// under its base name, in any letter case. Nothing here writes a file.
#pragma once

#include "index/IndexTag.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Tdbf;

// What the finder and the checks need of the table.
struct TableForIndexes {
    std::string Path;
    std::uint8_t Version = 0;
    bool HasProduction = false; // bit 0 of the header's byte 28
    std::int64_t RecordCount = 0;
    struct Field {
        std::string Name;
        char Type;
        std::uint32_t Offset; // in the record, after the deletion byte
        std::uint8_t Size;
        std::uint8_t Decimals;
    };
    std::vector<Field> Fields;
};
TableForIndexes TableFacts(const Tdbf &dbf);

struct FoundIndex {
    std::string Path;
    IndexFormat Format;
    bool Production = false; // named by the header's flag
    bool Present = true;     // false: the flag names a file that is not there
};
// In the order the window lists them: the production file first, then the
// others by name.
std::vector<FoundIndex> FindIndexFiles(const TableForIndexes &table);

// The format an extension names (ndx, mdx, cdx, idx, ntx, any case; dcx, a
// database container's structural index, is a CDX).
std::optional<IndexFormat> IndexFormatOfName(std::string_view name);
const char *IndexFormatName(IndexFormat format);

// Reads one index file of any format; a file that cannot be opened gives an
// IndexFileRead with its problem and no tags. Single-tag files without a
// stored name take the file's base name.
IndexFileRead ReadIndexFile(const std::string &path, IndexFormat format,
                            const IndexReadOptions &options);
// Reads the bytes of any format (tests and fuzzers); seeks read them again.
IndexFileRead ReadIndexBytes(std::span<const std::uint8_t> bytes, IndexFormat format,
                             const IndexReadOptions &options);

// The options ReadTableIndexes reads the table's files with: keys when asked,
// the tags walkTag names walked, the key types the table's fields tell, and
// room for a tag that lies about the table's count.
IndexReadOptions TableIndexOptions(const TableForIndexes &table, bool keys,
                                   std::function<bool(const std::string &name)> walkTag);

// Every index file of the table, read; a missing or unreadable one is
// listed with its problem. Keys are read only when asked; walkTag, when
// set, names the tags whose orders are walked (see IndexReadOptions).
std::vector<IndexFileRead>
ReadTableIndexes(const TableForIndexes &table, bool keys = false,
                 std::function<bool(const std::string &name)> walkTag = {});

// Where a tag sits among the files ReadTableIndexes gave.
struct TagPlace {
    std::size_t File = 0, Tag = 0;
};
// The tag a name picks, in any letter case: a tag of a multi-tag file by its
// own name, a single-tag file by its base name. The production file is looked
// in first, so its tag wins over a file beside it of the same name.
std::optional<TagPlace> FindTag(const std::vector<IndexFileRead> &files, std::string_view name);
// Every tag's name, in the order the files are listed, for a message that
// says which tags there are.
std::vector<std::string> TagNames(const std::vector<IndexFileRead> &files);
