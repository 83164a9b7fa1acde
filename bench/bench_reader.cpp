// Times one full pass of the reader over a table: every record, the text of
// every field. Prints the best and the median of several passes.
//
//   bench_reader TABLE.dbf [--runs N]
#include "table/dbf1.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

struct PassResult {
    bool opened = false;
    bool failed = false; // the reader reported an error before the end
    std::int64_t records = 0, deleted = 0, textBytes = 0;
    std::uint32_t checksum = 0;
    int fields = 0;
    double ms = 0;
};

// The totals are printed, so the compiler cannot drop the field reads.
PassResult Pass(const char *path) {
    PassResult res;
    const auto start = std::chrono::steady_clock::now();
    Tdbf r;
    r.FFileName = path;
    res.opened = r.OpenShared();
    if (res.opened) {
        res.fields = r.FFieldCount;
        while (r.Next()) {
            ++res.records;
            res.deleted += r.Deleted();
            for (std::int32_t i = 0; i < r.FFieldCount; ++i) {
                const std::string text = r.FieldText(i);
                res.textBytes += static_cast<std::int64_t>(text.size());
                if (!text.empty())
                    res.checksum = res.checksum * 31 + static_cast<unsigned char>(text[0]);
            }
        }
        res.failed = r.FError;
        r.Close();
    }
    res.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return res;
}

} // namespace

int main(int argc, char **argv) {
    const char *path = nullptr;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            const char *v = argv[++i];
            const auto [p, ec] = std::from_chars(v, v + std::strlen(v), runs);
            if (ec != std::errc{} || *p != '\0' || runs < 1) path = nullptr, i = argc;
        } else if (!a.starts_with("--") && !path) {
            path = argv[i];
        } else {
            path = nullptr;
            break;
        }
    }
    if (!path) {
        std::fprintf(stderr, "usage: bench_reader TABLE.dbf [--runs N]\n");
        return 2;
    }

    std::vector<double> times;
    PassResult last;
    for (int run = 0; run < runs; ++run) {
        last = Pass(path);
        if (!last.opened || last.failed) {
            std::fprintf(stderr, "bench_reader: %s: %s\n", path,
                         last.opened ? "read error" : "cannot open as a table");
            return 1;
        }
        times.push_back(last.ms);
    }
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2
                              ? times[times.size() / 2]
                              : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("reader: %lld records, %d fields, %lld deleted, %lld text bytes, checksum %08x; "
                "best %.2f ms, median %.2f ms (%d runs)\n",
                static_cast<long long>(last.records), last.fields,
                static_cast<long long>(last.deleted), static_cast<long long>(last.textBytes),
                last.checksum, times.front(), median, runs);
    return 0;
}
