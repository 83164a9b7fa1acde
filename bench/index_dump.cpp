// Lists a table's index files and tags with what the checks find: the tool
// for checking real tables by hand. Usage: index_dump TABLE [-v]
// (-v prints each tag's first record numbers and keys). Index files named
// after the table are found; others can be named after it.
#include "index/IndexCheck.h"
#include "index/IndexFiles.h"
#include "index/KeyCompare.h"
#include "index/KeyExpression.h"
#include "index/RecordKeys.h"
#include "table/dbf1.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Pairs of neighbours out of the tag's order (read from the keys).
int OutOfOrder(const IndexTag &tag) {
    int n = 0;
    for (std::size_t i = 1; i < tag.Keys.size(); ++i) {
        const int c = CompareKey(tag.Kind, tag.Keys[i - 1], tag.Keys[i]);
        if (tag.Descending ? c < 0 : c > 0) ++n;
    }
    return n;
}

// Seeks every 97th key's first half and checks it lands on the first key
// of the order that starts so; the number of seeks that did not.
int SeekMisses(const IndexTag &tag) {
    int misses = 0;
    for (std::size_t i = 0; i < tag.Keys.size(); i += 97) {
        std::string prefix = tag.Keys[i];
        if (tag.Kind == KeyKind::Bytes && prefix.size() > 1) prefix.resize(prefix.size() / 2);
        std::size_t expected = 0;
        while (expected < tag.Keys.size() && CompareKey(tag.Kind, tag.Keys[expected], prefix) != 0)
            ++expected;
        const auto got = tag.Seek(prefix);
        if (!got || *got != expected) ++misses;
    }
    return misses;
}

std::string Shown(const std::string &key) {
    std::string s;
    for (const unsigned char c : key) {
        if (c >= 0x20 && c < 0x7f) {
            s += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            s += hex;
        }
    }
    return s;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: index_dump TABLE [-v] [INDEX...]\n");
        return 2;
    }
    bool verbose = false;
    std::vector<std::string> named;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "-v")
            verbose = true;
        else
            named.push_back(argv[i]);
    }
    Tdbf dbf;
    dbf.FFileName = argv[1];
    dbf.OpenShared();
    const TableForIndexes table = TableFacts(dbf);
    std::printf("%s: %lld records, production flag %d\n", argv[1],
                static_cast<long long>(table.RecordCount), table.HasProduction);
    std::vector<IndexFileRead> files = ReadTableIndexes(table, true);
    IndexReadOptions options;
    options.Keys = true;
    options.FieldTypeOf = [&table](std::string_view e) { return KeyFieldType(table, e); };
    for (const std::string &path : named)
        if (const auto format = IndexFormatOfName(path))
            files.push_back(ReadIndexFile(path, *format, options));
        else // any other extension is taken for an NTX, as Clipper would open it
            files.push_back(ReadIndexFile(path, IndexFormat::Ntx, options));
    for (const IndexFileRead &file : files) {
        std::printf("  %s %s: %zu tags%s%s\n", IndexFormatName(file.Format), file.Path.c_str(),
                    file.Tags.size(), file.Problem == IndexProblem::None ? "" : ", ",
                    file.Problem == IndexProblem::None ? ""
                                                       : IndexProblemText(file.Problem, false));
        for (const IndexTag &tag : file.Tags) {
            TagCheck check = CheckTag(tag, table.RecordCount);
            if (const auto keys = RecordKeys(dbf, table, tag, file.Format))
                CompareKeys(tag, keys->Keys, keys->Upper, check);
            std::printf(
                "    %-10s key %s%s%s | %c%u%s%s | %zu keys, wrong %u (past %u, twice %u, "
                "missing %u, keys %s %u), out of order %d, seek misses %d%s%s\n",
                tag.Name.c_str(), tag.KeyExpression.c_str(),
                tag.ForExpression.empty() ? "" : " FOR ", tag.ForExpression.c_str(), tag.KeyType,
                tag.KeyLength, tag.Unique ? " unique" : "", tag.Descending ? " descending" : "",
                tag.Order.size(), check.Wrong(), check.PastTable, check.Repeated, check.Missing,
                check.KeysCompared ? "differ" : "not compared", check.KeysDiffer, OutOfOrder(tag),
                SeekMisses(tag), tag.Problem == IndexProblem::None ? "" : ", ",
                tag.Problem == IndexProblem::None ? "" : IndexProblemText(tag.Problem, false));
            if (verbose)
                for (std::size_t i = 0; i < tag.Order.size() && i < 12; ++i)
                    std::printf("      %u %s\n", tag.Order[i], Shown(tag.Keys[i]).c_str());
        }
    }
    return 0;
}
