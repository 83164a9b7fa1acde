/*
 * Finds the index files that belong to a table and reads them through the reader of each format.
 * TableFacts takes what is needed from the open table, FindIndexFiles lists the candidates with
 * the production file first, and ReadTableIndexes passes each present one to ReadIndexFile with
 * shared options. The order of that list carries through to the reads, and FindTag relies on it to
 * choose between equal names. Each read gets its own Reopen, so that a tag can seek later without
 * holding the file open.
 */
#include "index/IndexFiles.h"

#include "index/CdxReader.h"
#include "index/IdxReader.h"
#include "index/KeyExpression.h"
#include "index/MdxReader.h"
#include "index/NdxReader.h"
#include "index/NtxReader.h"
#include "index/PageReader.h"
#include "table/FolderList.h"
#include "table/dbf1.h"
#include "text/PathParts.h"

#include <algorithm>

namespace {

// Cuts at the last dot only, so "cust.2020.idx" gives "cust.2020" and a name without a dot comes
// back whole. The result is a view into the argument, which must outlive it.
std::string_view BaseName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// dBase IV and later name a production MDX; FoxPro's tables a structural CDX.
bool DBaseIvOrLater(std::uint8_t version) {
    switch (version) {
    case 0x04:
    case 0x05:
    case 0x07:
    case 0x43:
    case 0x63:
    case 0x7B:
    case 0x8B:
    case 0x8C:
    case 0x8E:
    case 0xCB:
        return true;
    // A version not listed makes FindIndexFiles look for a CDX before an MDX.
    default:
        return false;
    }
}

IndexFileRead ReadFrom(ByteSource &source, IndexFormat format, const IndexReadOptions &options) {
    switch (format) {
    case IndexFormat::Ndx:
        return ReadNdx(source, options);
    case IndexFormat::Mdx:
        return ReadMdx(source, options);
    case IndexFormat::Cdx:
        return ReadCdx(source, options);
    case IndexFormat::Idx:
        return ReadIdx(source, options);
    case IndexFormat::Ntx:
        return ReadNtx(source, options);
    }
    // Reached only by a value outside the enum; the result then has no tags and Problem None.
    return {};
}

} // namespace

TableForIndexes TableFacts(const Tdbf &dbf) {
    TableForIndexes t;
    t.Path = dbf.FFileName;
    t.Version = dbf.FHeader.Version;
    t.HasProduction = (dbf.FHeader.Reserved[16] & 0x01) != 0; // byte 28
    t.RecordCount = dbf.FHeader.RecordCount;
    // Every field is copied in the table's own order, so position i here is field i of the table.
    // Key recipes refer to fields by this position, and skipping or sorting entries would break
    // that match.
    for (std::int32_t i = 0; i < dbf.FFieldCount; ++i) {
        const TDbfField &f = dbf.Fields()[i];
        t.Fields.push_back({dbf.FieldName(i), f.FieldType, f.Offset, f.Size, f.Decimals});
    }
    return t;
}

std::optional<IndexFormat> IndexFormatOfName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    // The extension is taken without its dot, as the entries below are written. A name ending in a
    // dot leaves it empty and matches none of them.
    const std::string_view ext = name.substr(dot + 1);
    static constexpr std::pair<const char *, IndexFormat> kinds[] = {{"ndx", IndexFormat::Ndx},
                                                                     {"mdx", IndexFormat::Mdx},
                                                                     {"cdx", IndexFormat::Cdx},
                                                                     {"idx", IndexFormat::Idx},
                                                                     {"ntx", IndexFormat::Ntx},
                                                                     // a database container's
                                                                     {"dcx", IndexFormat::Cdx}};
    for (const auto &[e, f] : kinds)
        if (SameIgnoringCase(ext, e)) return f;
    return std::nullopt;
}

const char *IndexFormatName(IndexFormat format) {
    switch (format) {
    case IndexFormat::Ndx:
        return "NDX";
    case IndexFormat::Mdx:
        return "MDX";
    case IndexFormat::Cdx:
        return "CDX";
    case IndexFormat::Idx:
        return "IDX";
    case IndexFormat::Ntx:
        return "NTX";
    }
    return "?";
}

std::vector<FoundIndex> FindIndexFiles(const TableForIndexes &table) {
    const PathSplit parts = SplitPath(table.Path);
    // A view into the table's name, used both for matching files and, by its length, for finding
    // the table's extension further down.
    const std::string_view base = BaseName(parts.Name);
    std::vector<std::string> names;
    const std::string folder = FolderOf(table.Path);
    ListFolder(folder.c_str(), names);
    // The folder listing's order is not relied on: sorting here is what puts the files beside the
    // table in name order. The compare is by bytes, so capitals come before small letters.
    std::sort(names.begin(), names.end());
    std::vector<FoundIndex> found;
    for (const std::string &name : names) {
        const auto format = IndexFormatOfName(name);
        // The whole base name must match, not just its start: for cust.dbf, CUST.NTX is taken and
        // cust2.ntx is not.
        if (!format || !SameIgnoringCase(BaseName(name), base)) continue;
        found.push_back({std::string(parts.Folder) + name, *format});
    }
    if (table.HasProduction) {
        // The header names one file: an MDX for dBase IV on, else a CDX.
        const IndexFormat wanted =
            DBaseIvOrLater(table.Version) ? IndexFormat::Mdx : IndexFormat::Cdx;
        auto it = std::find_if(found.begin(), found.end(),
                               [&](const FoundIndex &f) { return f.Format == wanted; });
        // With no file of the expected kind, the first MDX or CDX found stands in as the
        // production file, whatever the version byte suggested.
        if (it == found.end())
            it = std::find_if(found.begin(), found.end(), [](const FoundIndex &f) {
                return f.Format == IndexFormat::Mdx || f.Format == IndexFormat::Cdx;
            });
        if (it != found.end()) {
            // The mark has to be set before the rotate, since afterwards the iterator's place
            // holds another file.
            it->Production = true;
            // Moves one entry to the front and keeps the rest in order: cdx, idx, mdx with the mdx
            // chosen becomes mdx, cdx, idx. Swapping with the first entry would lose the name
            // order.
            std::rotate(found.begin(), it, it + 1);
        } else {
            // A database container (.dbc) keeps its structural index in a .dcx.
            const bool container = SameIgnoringCase(parts.Name.substr(base.size()), ".dbc");
            const BesideTable beside =
                NameBesideTable(table.Path, wanted == IndexFormat::Mdx ? ".mdx"
                                            : container                ? ".dcx"
                                                                       : ".cdx");
            // The flag promises a file that was not found, so an entry is made for it with
            // Production true and Present false. ReadTableIndexes reports it as Missing without
            // trying to open it.
            found.insert(found.begin(), {beside.Folder + beside.Name, wanted, true, false});
        }
    }
    return found;
}

namespace {

// Gives a tag without a stored name the file's base name, so that FindTag can pick it. Only a to z
// are raised; other bytes stay as they are, since their capitals depend on a code page.
void NameSingleTags(IndexFileRead &read) {
    const std::string_view base = BaseName(SplitPath(read.Path).Name);
    for (IndexTag &tag : read.Tags)
        if (tag.Name.empty()) {
            tag.Name = std::string(base);
            for (char &c : tag.Name)
                c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
}

} // namespace

IndexFileRead ReadIndexFile(const std::string &path, IndexFormat format,
                            const IndexReadOptions &options) {
    IndexProblem why = IndexProblem::None;
    std::unique_ptr<FileSource> file = FileSource::Open(path, why);
    IndexFileRead read;
    if (file) {
        IndexReadOptions withReopen = options;
        // The lambda keeps its own copy of the path because tags can be sought in long after this
        // call returns, when the caller's string may be gone. It replaces any Reopen already in
        // the caller's options, on a copy, so one options object can serve many files.
        withReopen.Reopen = [path]() -> std::unique_ptr<ByteSource> {
            IndexProblem ignored;
            return FileSource::Open(path, ignored);
        };
        read = ReadFrom(*file, format, withReopen);
    } else {
        // The function still goes on to set the path and format, so a file that did not open can
        // be listed like the others.
        read.Problem = why;
    }
    read.Path = path;
    read.Format = format;
    // Has to follow the setting of read.Path, from which the base name is taken.
    NameSingleTags(read);
    return read;
}

IndexFileRead ReadIndexBytes(std::span<const std::uint8_t> bytes, IndexFormat format,
                             const IndexReadOptions &options) {
    MemorySource source(bytes);
    IndexReadOptions withReopen = options;
    // Only the span is captured, not the bytes, so the caller must keep the buffer alive for as
    // long as a tag from this read may seek. Path stays empty here, and nameless tags are not
    // given a name.
    withReopen.Reopen = [bytes]() -> std::unique_ptr<ByteSource> {
        return std::make_unique<MemorySource>(bytes);
    };
    IndexFileRead read = ReadFrom(source, format, withReopen);
    read.Format = format;
    return read;
}

// The key limit is twice the record count plus 1,048,576: a table of 1,000 records allows
// 1,050,576 keys, and a negative count is treated as zero.
IndexReadOptions TableIndexOptions(const TableForIndexes &table, bool keys,
                                   std::function<bool(const std::string &)> walkTag) {
    IndexReadOptions options;
    options.Keys = keys;
    options.WalkTag = std::move(walkTag);
    // Room for a tag that lies about its table, not for one that packs a key
    // in every byte of a damaged file.
    options.MostKeys =
        static_cast<std::uint64_t>(std::max<std::int64_t>(table.RecordCount, 0)) * 2 +
        (std::uint64_t{1} << 20);
    // The table is captured by reference, so it must outlive the options and any copy of them.
    options.FieldTypeOf = [&table](std::string_view expression) {
        return KeyFieldType(table, expression);
    };
    return options;
}

std::vector<IndexFileRead> ReadTableIndexes(const TableForIndexes &table, bool keys,
                                            std::function<bool(const std::string &)> walkTag) {
    // One set of options serves all the files; ReadIndexFile copies it before adding the Reopen of
    // its own file.
    const IndexReadOptions options = TableIndexOptions(table, keys, std::move(walkTag));
    std::vector<IndexFileRead> reads;
    for (const FoundIndex &f : FindIndexFiles(table)) {
        if (!f.Present) {
            IndexFileRead missing;
            missing.Path = f.Path;
            missing.Format = f.Format;
            missing.Problem = IndexProblem::Missing;
            reads.push_back(std::move(missing));
            continue;
        }
        reads.push_back(ReadIndexFile(f.Path, f.Format, options));
    }
    return reads;
}

// The first match wins, by file and then by tag within the file. The list must therefore stay in
// the order FindIndexFiles gave for the production file's tag to come first.
std::optional<TagPlace> FindTag(const std::vector<IndexFileRead> &files, std::string_view name) {
    for (std::size_t f = 0; f < files.size(); ++f)
        for (std::size_t t = 0; t < files[f].Tags.size(); ++t)
            if (SameIgnoringCase(files[f].Tags[t].Name, name)) return TagPlace{f, t};
    return std::nullopt;
}

std::vector<std::string> TagNames(const std::vector<IndexFileRead> &files) {
    std::vector<std::string> names;
    for (const IndexFileRead &file : files)
        for (const IndexTag &tag : file.Tags)
            names.push_back(tag.Name);
    return names;
}
