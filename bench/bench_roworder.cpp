// Times the rows shown on a table, in process on the offscreen platform: a
// sort by a text, a number and a date column (each with the memory it keeps
// and the most it took on the way), the filter by a word that is in no record
// and one that is in many, beside the search for the same words; then the
// search for the word in no record in record order, sorted and filtered.
// Usage: bench_roworder TABLE [--runs N] [--miss WORD] [--hit WORD] [--views-only]
//                       [--tag NAME]
// --views-only times the searches under each view alone, for tables too big
// to sort over and over. --tag times, by turns, the index tag of that name
// chosen until its first screen is painted against the header click that
// sorts by the column its key names, painted too, and the check of the tag's
// keys that follows; then the memory the tag's order keeps a key, and Ctrl+K's
// seek (the box's text handed over) for the beginnings of records' keys.
#include "bench/Timing.h"
#include "window/StructureNames.h"
#include "window/TForm1.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

void Print(const std::string &what, const Figures &f) {
    std::printf("%-34s best %9.2f ms, median %9.2f ms (%zu runs)\n", what.c_str(), f.Best(),
                f.Median(), f.v.size());
}

// Heap memory in use now, in bytes: what a job keeps, whatever the
// allocator hands back to the system or not.
long long HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

long long PeakRssBytes() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<long long>(ru.ru_maxrss) * 1024;
}

// The tag chosen (from record order) until the first screen in its order is
// painted, against the first sort by its key's column from a header click,
// painted too, by turns; then the check of the keys the choice leaves to the
// event loop.
int TagAgainstSort(TForm1 &form, const char *name, int runs) {
    const auto place = FindTag(form.IndexFiles(), name);
    if (!place) {
        std::fprintf(stderr, "bench_roworder: no tag %s\n", name);
        return 2;
    }
    const IndexTag &listed = form.IndexFiles()[place->File].Tags[place->Tag];
    int col = -1;
    for (int c = 0; c < form.Grid->ColCount(); ++c)
        if (form.Grid->Cell(c, 0) == listed.KeyExpression) col = c;
    if (col < 0) {
        std::fprintf(stderr, "bench_roworder: the key %s names no column\n",
                     listed.KeyExpression.c_str());
        return 2;
    }
    form.resize(1200, 800);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 1;
    auto paint = [&] { form.Grid->viewport()->repaint(); };
    Figures chosen, sorted, checked;
    std::size_t keys = 0;
    for (int i = 0; i < runs; ++i) {
        form.RecordOrderClick(&form);
        form.Grid->SetRow(1);
        paint();
        chosen.v.push_back(Ms([&] {
            form.ChooseTag(*place);
            paint();
        }));
        keys = form.OrderTag() ? form.OrderTag()->Order.size() : 0;
        checked.v.push_back(Ms([&] {
            while (form.CheckingKeys())
                QCoreApplication::processEvents();
        }));
        form.RecordOrderClick(&form);
        form.Grid->SetRow(1);
        paint();
        sorted.v.push_back(Ms([&] {
            form.HeaderClick(col);
            paint();
        }));
    }
    // What the order keeps once chosen, beyond the cells: the heap before and after.
    form.RecordOrderClick(&form);
    const long long before = HeapBytes();
    form.ChooseTag(*place);
    while (form.CheckingKeys())
        QCoreApplication::processEvents();
    const long long kept = HeapBytes() - before;
    // Ctrl+K for the first four letters of records' keys spread over the table.
    Figures seeks;
    const int rows = form.Grid->RowCount() - 1;
    int found = 0;
    for (int i = 0; i < 201 && rows > 0; ++i) {
        const int record = 1 + static_cast<int>(static_cast<long long>(i) * 7919 % rows);
        const QString prefix = PageText(form.Grid->Cell(col, record), form.Table().Page()).left(4);
        form.Grid->SetRow(1);
        seeks.v.push_back(Ms([&] { form.SeekKey(prefix); }));
        found += form.Grid->Row() > 1 || record == 1;
    }
    form.RecordOrderClick(&form);
    std::printf("tag %s (%s), %zu keys\n", listed.Name.c_str(), listed.KeyExpression.c_str(), keys);
    Print("tag chosen, first screen painted", chosen);
    Print("first sort by its column, painted", sorted);
    std::printf("  tag over sort (medians): %.3f\n", chosen.Median() / sorted.Median());
    Print("then the keys checked", checked);
    std::printf("the order chosen keeps %.2f bytes a key beyond the cells\n",
                keys ? static_cast<double>(kept) / static_cast<double>(keys) : 0.0);
    Print("Ctrl+K, a key's first four letters", seeks);
    std::printf("  %d of %zu seeks moved to a later row, worst %.3f ms\n", found, seeks.v.size(),
                seeks.v.empty() ? 0.0 : *std::max_element(seeks.v.begin(), seeks.v.end()));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_roworder TABLE [--runs N] [--miss WORD] [--hit WORD] "
                             "[--views-only]\n");
        return 2;
    }
    const char *table = argv[1];
    const char *miss = "QQQZZZ";
    const char *hit = nullptr;
    const char *tag = nullptr;
    int runs = 3;
    bool viewsOnly = false;
    for (int i = 2; i < argc; ++i)
        if (!std::strcmp(argv[i], "--views-only")) viewsOnly = true;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--miss")) miss = argv[i + 1];
        if (!std::strcmp(argv[i], "--hit")) hit = argv[i + 1];
        if (!std::strcmp(argv[i], "--tag")) tag = argv[i + 1];
    }
    int qargc = 1;
    QApplication app(qargc, argv);
    TForm1 form;
    form.SetStartTable(table);
    const double load = Ms([&] {
        form.FormCreate(&form);
        form.FinishLoad();
    });
    const int rows = form.Grid->RowCount() - 1;
    std::printf("load                               %9.2f ms: %d rows, page %s\n", load, rows,
                CodePageName(form.Page()));

    if (tag) return TagAgainstSort(form, tag, runs);

    struct Pick {
        const char *kind;
        int col;
    };
    // The bench tables' fields: NAME (C), AMOUNT (N), BORN (D).
    auto colNamed = [&](const char *name) {
        for (int c = 0; c < form.Grid->ColCount(); ++c)
            if (form.Grid->Cell(c, 0) == name) return c;
        return -1;
    };
    const Pick picks[] = {
        {"text", colNamed("NAME")}, {"number", colNamed("AMOUNT")}, {"date", colNamed("BORN")}};

    for (const Pick &p : picks) {
        if (p.col < 0 || viewsOnly) continue;
        Figures up, down;
        long long kept = 0, peak = 0;
        for (int i = 0; i < runs; ++i) {
            form.SortBy(p.col, 0);
            const long long before = HeapBytes();
            const long long peakBefore = PeakRssBytes();
            up.v.push_back(Ms([&] { form.SortBy(p.col, 1); }));
            kept = HeapBytes() - before;
            peak = std::max(peak, PeakRssBytes() - peakBefore);
            down.v.push_back(Ms([&] { form.SortBy(p.col, -1); }));
        }
        Print(std::string("sort by ") + p.kind + ", ascending", up);
        Print(std::string("sort by ") + p.kind + ", descending", down);
        std::printf("  heap kept by the order: %.1f bytes a row; peak RSS grew by %.1f bytes "
                    "a row\n",
                    double(kept) / rows, double(peak) / rows);
        std::printf("  first rows: \"%s\", \"%s\"\n",
                    std::string(form.Grid->Cell(p.col, 1)).c_str(),
                    std::string(form.Grid->Cell(p.col, 2)).c_str());
    }
    form.SortBy(0, 0);

    // The same search for a word in no record in each view of the rows: in
    // record order, sorted by the text column, only the rows holding a word
    // in many shown, deleted records hidden. A search under an order should
    // cost about what it costs in record order.
    {
        form.Edit1->setText(QString::fromLocal8Bit(miss));
        auto searchTimes = [&] {
            Figures f;
            for (int i = 0; i < runs; ++i) {
                form.Grid->SetRow(1);
                f.v.push_back(Ms([&] { form.SpeedButton1Click(&form); }));
            }
            return f;
        };
        const Figures plain = searchTimes();
        Print("search, record order", plain);
        auto printBeside = [&](const std::string &what, const Figures &f) {
            Print(what, f);
            std::printf("  %s over record order (medians): %.2f\n", what.c_str(),
                        f.Median() / plain.Median());
        };
        if (picks[0].col >= 0) {
            form.SortBy(picks[0].col, 1);
            printBeside("search, sorted by text", searchTimes());
            form.SortBy(picks[0].col, 0);
        }
        if (hit) {
            form.Edit1->setText(QString::fromLocal8Bit(hit));
            form.FilterClick(&form);
            form.Edit1->setText(QString::fromLocal8Bit(miss));
            std::printf("search, filtered: %d rows shown\n", form.ShownRecordRows());
            printBeside("search, filtered", searchTimes());
            if (picks[0].col >= 0) {
                form.SortBy(picks[0].col, 1);
                printBeside("search, filtered and sorted", searchTimes());
                form.SortBy(picks[0].col, 0);
            }
            form.FilterClick(&form);
        }
        form.HideDeletedClick(&form);
        std::printf("search, deleted hidden: %d rows shown\n", form.ShownRecordRows());
        printBeside("search, deleted hidden", searchTimes());
        form.HideDeletedClick(&form);
    }

    if (viewsOnly) return 0;
    // A word in no record: the filter's whole pass against the search's.
    // A word in many: the filter's cost of keeping the rows it finds.
    for (const char *word : {miss, hit}) {
        if (!word) continue;
        form.Edit1->setText(QString::fromLocal8Bit(word));
        Figures search, filter;
        int shown = 0;
        for (int i = 0; i < runs; ++i) {
            form.Grid->SetRow(1);
            search.v.push_back(Ms([&] { form.SpeedButton1Click(&form); }));
            filter.v.push_back(Ms([&] { form.FilterClick(&form); }));
            shown = form.ShownRecordRows();
            form.FilterClick(&form); // off again, untimed
        }
        std::printf("\"%s\": %d rows shown by the filter\n", word, shown);
        Print("  search", search);
        Print("  filter", filter);
        if (shown == 0)
            std::printf("  filter over search (medians): %.2f\n",
                        filter.Median() / search.Median());
    }
    return 0;
}
