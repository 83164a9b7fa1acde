// The index figures: a 1M-key tag opened and its whole order walked (NDX and
// CDX) beside the first sort of the same column, the bytes a key its order
// costs, a seek on a 10M-key tag, and a table opened with a 16-tag CDX.
//
//   bench_index DIR
//
// DIR holds the tables dbfgen writes with their indexes (the same seed, so
// the same records): n1m.dbf (--records 1000000 --index ndx), c1m.dbf (1M,
// --index cdx), c10m.dbf (10M, --index cdx), t16.dbf (1M, --index cdx16)
// and p1m.dbf (1M, no index); n10m.dbf (10M, --index ndx) when there is one.
// Figures are medians of five runs.
#include "Timing.h"
#include "index/IndexFiles.h"
#include "sort/RowSort.h"
#include "table/dbf1.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;

TableForIndexes Facts(const std::string &path) {
    Tdbf dbf;
    dbf.FFileName = path;
    dbf.OpenShared();
    return TableFacts(dbf);
}

// Every record's NAME (the first field, 30 bytes), read as the load would.
std::vector<std::string> Names(const std::string &path, std::size_t most = SIZE_MAX) {
    std::vector<std::string> names;
    Tdbf dbf;
    dbf.FFileName = path;
    dbf.OpenShared();
    while (names.size() < most && dbf.Next())
        names.emplace_back(dbf.FieldBytes(0));
    return names;
}

void OpenAndWalk(const std::string &dir, const char *table, const char *index, IndexFormat format,
                 double sortMs) {
    const std::string path = dir + "/" + index;
    Figures open;
    std::size_t keys = 0, bytes = 0;
    for (int run = 0; run < kRuns; ++run)
        open.v.push_back(Ms([&] {
            const IndexFileRead read = ReadIndexFile(path, format, {});
            keys = read.Tags.empty() ? 0 : read.Tags[0].Order.size();
            bytes = read.Tags.empty() ? 0 : read.Tags[0].OrderBytes();
        }));
    std::printf("open and walk a tag of %zu keys (%s, %s): median %.1f ms, best %.1f ms; "
                "%.2f x the first sort by NAME\n",
                keys, IndexFormatName(format), table, open.Median(), open.Best(),
                open.Median() / sortMs);
    std::printf("  its order in memory: %zu bytes, %.2f bytes a key\n", bytes,
                keys ? static_cast<double>(bytes) / static_cast<double>(keys) : 0.0);
}

double FirstSort(const std::string &path) {
    const std::vector<std::string> names = Names(path);
    Figures sort;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<std::uint32_t> rows(names.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = static_cast<std::uint32_t>(i);
        sort.v.push_back(Ms([&] {
            SortRows(rows, SortKind::Text, CodePage::Win1251, false, {',', ' '},
                     [&](std::uint32_t r) -> std::string_view { return names[r]; });
        }));
    }
    std::printf("first sort of %zu rows by NAME: median %.1f ms\n", names.size(), sort.Median());
    return sort.Median();
}

void Seeks(const std::string &dir, const char *table, const char *index, IndexFormat format) {
    const std::string path = dir + "/" + index;
    if (!std::filesystem::exists(path)) return;
    const IndexFileRead read = ReadIndexFile(path, format, {});
    if (read.Tags.empty()) return;
    const IndexTag &tag = read.Tags[0];
    const std::vector<std::string> names = Names(dir + "/" + table, 200000);
    std::mt19937 random(1);
    std::vector<double> us;
    std::size_t found = 0;
    for (int i = 0; i < 2001; ++i) {
        std::string prefix = names[random() % names.size()];
        prefix.resize(3 + random() % 10);
        const auto t0 = std::chrono::steady_clock::now();
        found += tag.Seek(prefix).has_value();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    Figures f{us};
    std::printf("seek on a tag of %zu keys (%s): median %.1f us, best %.1f us over %zu seeks "
                "(%zu found), the file opened for each\n",
                tag.Order.size(), IndexFormatName(format), f.Median(), f.Best(), us.size(), found);
}

// The table's pass over its records, as the load reads them.
void ReadAll(const std::string &path) {
    Tdbf dbf;
    dbf.FFileName = path;
    dbf.OpenShared();
    while (dbf.Next()) {
    }
}

void SixteenTags(const std::string &dir) {
    const std::string t16 = dir + "/t16.dbf", plain = dir + "/p1m.dbf";
    Figures plainRead, without, listed, alone, walked;
    std::size_t tags = 0;
    for (int run = 0; run < kRuns; ++run) {
        plainRead.v.push_back(Ms([&] { ReadAll(plain); }));
        without.v.push_back(Ms([&] { ReadAll(t16); }));
        listed.v.push_back(Ms([&] {
            ReadAll(t16);
            tags = ReadTableIndexes(Facts(t16), false, [](const std::string &) { return false; })
                       .front()
                       .Tags.size();
        }));
        alone.v.push_back(Ms([&] {
            ReadTableIndexes(Facts(t16), false, [](const std::string &) { return false; });
        }));
        walked.v.push_back(Ms([&] { ReadTableIndexes(Facts(t16)); }));
    }
    std::printf("a 1M-record table: read alone median %.1f ms (the same records without an "
                "index: %.1f ms); read and its %zu-tag CDX listed %.1f ms (%.2f x)\n",
                without.Median(), plainRead.Median(), tags, listed.Median(),
                listed.Median() / without.Median());
    std::printf("  its tags listed alone (headers, no walk): median %.2f ms; all %zu walked (16M "
                "keys): median %.1f ms\n",
                alone.Median(), tags, walked.Median());
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_index DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const char *name : {"n1m.ndx", "c1m.cdx", "c10m.cdx", "t16.cdx", "p1m.dbf"})
        if (!std::filesystem::exists(dir + "/" + name)) {
            std::fprintf(stderr, "bench_index: no %s/%s (see the comment at the top)\n",
                         dir.c_str(), name);
            return 2;
        }
    const double sortMs = FirstSort(dir + "/n1m.dbf");
    OpenAndWalk(dir, "n1m.dbf", "n1m.ndx", IndexFormat::Ndx, sortMs);
    OpenAndWalk(dir, "c1m.dbf", "c1m.cdx", IndexFormat::Cdx, sortMs);
    Seeks(dir, "c10m.dbf", "c10m.cdx", IndexFormat::Cdx);
    Seeks(dir, "n10m.dbf", "n10m.ndx", IndexFormat::Ndx);
    SixteenTags(dir);
    return 0;
}
