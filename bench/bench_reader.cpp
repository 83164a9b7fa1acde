// Times one full pass of the reader over a table: every record, the text of
// every field. Prints the best and the median of several passes. With --sort,
// times instead the sort of 1,000,000 rows by synthetic cells of each kind.
//
//   bench_reader TABLE.dbf [--runs N]
//   bench_reader --sort [--runs N]
#include "sort/RowSort.h"
#include "table/dbf1.h"
#include "text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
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

double BestOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.front();
}

double MedianOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.size() % 2 ? times[times.size() / 2]
                            : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
}

// Names as a Ukrainian register holds them: few endings, many shared starts,
// some repeated and some empty.
std::vector<std::string> NameCells(std::size_t n, std::mt19937 &random) {
    static const char *const kStarts[] = {"Ко",  "Ва",  "Лен", "Шев", "Чен", "Бой", "Мар", "Ти",
                                          "Гон", "Дід", "Пет", "Сид", "Іва", "Єр",  "Ґал", "Ол"};
    static const char *const kMiddles[] = {"ко", "ва", "лен", "ри", "чу", "ни", "ро", "ди"};
    static const char *const kEnds[] = {"енко", "ук", "ський", "ов", "ич", "ишин", "ак"};
    static const char *const kGiven[] = {"Іван",  "Петро", "Олена", "Марія", "Андрій", "Юлія",
                                         "Ольга", "Тарас", "Ганна", "Євген", "Ярослав"};
    std::vector<std::string> cells;
    cells.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (random() % 20 == 0) {
            cells.emplace_back();
            continue;
        }
        std::string s = kStarts[random() % std::size(kStarts)];
        for (unsigned k = random() % 3; k > 0; --k)
            s += kMiddles[random() % std::size(kMiddles)];
        s += kEnds[random() % std::size(kEnds)];
        s += ' ';
        s += kGiven[random() % std::size(kGiven)];
        cells.push_back(std::move(s));
    }
    return cells;
}

// A column of few values: runs of tens of thousands of equal texts.
std::vector<std::string> TownCells(std::size_t n, std::mt19937 &random) {
    static const char *const kTowns[] = {
        "Київ",     "Харків",  "Одеса",  "Дніпро",  "Запоріжжя", "Львів",    "Кривий Ріг",
        "Миколаїв", "Вінниця", "Херсон", "Полтава", "Чернігів",  "Черкаси",  "Житомир",
        "Суми",     "Рівне",   "Луцьк",  "Ужгород", "Чернівці",  "Тернопіль"};
    std::vector<std::string> cells;
    cells.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        cells.emplace_back(kTowns[random() % std::size(kTowns)]);
    return cells;
}

std::vector<std::string> InPage(const std::vector<std::string> &utf8, CodePage page,
                                std::size_t width) {
    std::vector<std::string> cells;
    cells.reserve(utf8.size());
    std::u16string text;
    for (const std::string &s : utf8) {
        text.clear();
        AppendPageText(CodePage::Utf8, s, text);
        std::string bytes;
        EncodeInPage(page, text, bytes);
        if (bytes.size() < width) bytes.resize(width, ' '); // a C field's padding
        cells.push_back(std::move(bytes));
    }
    return cells;
}

// Amounts as NumberToText writes them, many of them repeated prices.
std::vector<std::string> NumberCells(std::size_t n, std::mt19937 &random) {
    const NumberFormat format{2, 16, ',', ' '};
    std::vector<std::string> cells;
    cells.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned pick = random() % 20;
        const double v = pick == 0  ? 0.0
                         : pick < 5 ? static_cast<double>(random() % 100) * 9.99
                                    : static_cast<double>(random() % 200'000'000) / 100 - 500'000;
        cells.push_back(NumberToText(v, format));
    }
    return cells;
}

std::vector<std::string> DateCells(std::size_t n, std::mt19937 &random) {
    std::vector<std::string> cells;
    cells.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        char text[16] = "";
        if (random() % 20 != 0)
            std::snprintf(text, sizeof text, "%02u.%02u.%04u",
                          static_cast<unsigned>(1 + random() % 28),
                          static_cast<unsigned>(1 + random() % 12),
                          static_cast<unsigned>(1990 + random() % 35));
        cells.emplace_back(text);
    }
    return cells;
}

int SortBench(int runs) {
    constexpr std::size_t kRows = 1'000'000;
    std::mt19937 random(1);
    const std::vector<std::string> names = NameCells(kRows, random);
    struct Column {
        const char *name;
        SortKind kind;
        CodePage page;
        std::vector<std::string> cells;
    };
    const Column columns[] = {
        {"text 1251, C(40) padded", SortKind::Text, CodePage::Win1251,
         InPage(names, CodePage::Win1251, 40)},
        {"text UTF-8", SortKind::Text, CodePage::Utf8, names},
        {"text UTF-8, 20 towns", SortKind::Text, CodePage::Utf8, TownCells(kRows, random)},
        {"number", SortKind::Number, CodePage::Win1251, NumberCells(kRows, random)},
        {"date", SortKind::Date, CodePage::Win1251, DateCells(kRows, random)},
    };
    for (const Column &column : columns)
        for (bool descending : {false, true}) {
            std::vector<double> times, cpuTimes;
            std::uint32_t firstRow = 0;
            for (int run = 0; run < runs; ++run) {
                std::vector<std::uint32_t> rows(kRows);
                for (std::size_t i = 0; i < kRows; ++i)
                    rows[i] = static_cast<std::uint32_t>(i);
                // The processor time too: the machine may be busy with others.
                const std::clock_t cpuStart = std::clock();
                const auto start = std::chrono::steady_clock::now();
                SortRows(rows, column.kind, column.page, descending, {',', ' '},
                         [&](std::uint32_t row) -> std::string_view { return column.cells[row]; });
                times.push_back(std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
                cpuTimes.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) /
                                   CLOCKS_PER_SEC);
                firstRow = rows.front();
            }
            std::printf("sort: %u rows by %s, %s (first row %u): best %.1f ms, median %.1f ms; "
                        "processor best %.1f ms (%d runs)\n",
                        static_cast<unsigned>(kRows), column.name,
                        descending ? "descending" : "ascending", firstRow, BestOf(times),
                        MedianOf(times), BestOf(cpuTimes), runs);
        }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const char *path = nullptr;
    int runs = 5;
    bool sort = false, bad = false;
    for (int i = 1; i < argc && !bad; ++i) {
        const std::string_view a = argv[i];
        if (a == "--sort") {
            sort = true;
        } else if (a == "--runs" && i + 1 < argc) {
            const char *v = argv[++i];
            const auto [p, ec] = std::from_chars(v, v + std::strlen(v), runs);
            bad = ec != std::errc{} || *p != '\0' || runs < 1;
        } else if (!a.starts_with("--") && !path) {
            path = argv[i];
        } else {
            bad = true;
        }
    }
    if (!bad && sort && !path) return SortBench(runs);
    if (bad || !path || sort) {
        std::fprintf(stderr, "usage: bench_reader TABLE.dbf [--runs N]\n"
                             "       bench_reader --sort [--runs N]\n");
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
