// One export of a table, for the export benchmark (bench/run_export.sh): the
// table read through its pass and written in the format the output's name
// gives, then the time it took and the process's peak memory printed.
//   bench_export TABLE OUT [THREADS]
// THREADS: the threads converting beside the pass (default: as the cores allow).
#include "Timing.h"

#include "writers/ExportFormats.h"
#include "writers/TableExport.h"

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

int main(int argc, char **argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: bench_export TABLE OUT [THREADS]\n");
        return 2;
    }
    const std::optional<ExportFormat> format = FormatOfName(argv[2]);
    if (!format) {
        std::fprintf(stderr, "bench_export: no format by the name of %s\n", argv[2]);
        return 2;
    }
    ExportSettings settings;
    if (argc == 4) settings.Threads = std::atoi(argv[3]);
    std::int64_t rows = 0;
    try {
        const double ms =
            Ms([&] { rows = ExportTableFile(argv[1], *MakeWriter(*format, argv[2]), settings); });
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("rows %lld  ms %.0f  peak_rss_mb %.1f\n", static_cast<long long>(rows), ms,
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
    } catch (const ExportError &e) {
        std::fprintf(stderr, "bench_export: %s\n", e.what());
        return 1;
    }
    return 0;
}
