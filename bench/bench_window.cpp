// Times the window's work on a table, in process on the offscreen platform:
// the load, the refresh both ways, a search that finds nothing, and paints of
// a full screen of cells at the top, the middle and the end of the table.
// The rows are then saved as CSV, beside ogr2ogr's CSV and dbview's dump of
// the same table when they are installed (each peer run once: ogr2ogr takes
// seconds). A table with a memo field then gets its memo view switched on: that
// refresh, the search again, and a paint of the long cells.
// Usage: bench_window TABLE [--word WORD] [--runs N] [--load-only] [--one-thread]
//                     [--page NAME] [--streamed]
// --load-only prints the load's line alone, for loads timed by turns;
// --page reads the table again in the page of that name ("GBK", "1253") after
// the load, as the list does, and times it;
// --streamed times the load streaming in behind the shown window instead;
// --one-thread has the pass format typed values itself, without the second
// reader that formats them ahead.
#include "bench/Timing.h"
#include "table/ValuesAhead.h"
#include "window/CsvDialog.h"
#include "window/PageList.h"
#include "window/TForm1.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

void Print(const char *what, const Figures &f) {
    std::printf("%-28s best %9.2f ms, median %9.2f ms (%zu runs)\n", what, f.Best(), f.Median(),
                f.v.size());
}

long PeakRssKb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

long long FileSize(const std::string &path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

bool OnPath(const std::string &name) {
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t from = 0; from <= dirs.size();) {
        std::size_t colon = dirs.find(':', from);
        if (colon == std::string::npos) colon = dirs.size();
        const std::string file = dirs.substr(from, colon - from) + "/" + name;
        if (::access(file.c_str(), X_OK) == 0) return true;
        from = colon + 1;
    }
    return false;
}

// Runs a peer found on the PATH, its output to `out` when given; false when
// it could not be started or did not end well.
bool RunPeer(std::vector<std::string> args, const std::string &out = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!out.empty())
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int r = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return r == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The rows shown saved as CSV through the window's own command, its dialog
// answered at once; then the peers that write the same table as text.
void SaveSection(TForm1 &form, const char *table, int runs) {
    char folder[] = "/tmp/bench-csv-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::printf("save: no scratch folder\n");
        return;
    }
    const std::string ours = std::string(folder) + "/ours.csv";
    const CsvSaving saved = Saving();
    Saving().Ask = [&](QWidget *, const std::string &, const QString &) {
        return std::optional<CsvTarget>(CsvTarget{ours, false});
    };
    Figures save;
    try {
        for (int i = 0; i < runs; ++i) {
            ::unlink(ours.c_str()); // else the window asks before replacing it
            save.v.push_back(Ms([&] { form.SaveCsvClick(&form); }));
        }
    } catch (const std::exception &e) {
        std::printf("save as CSV failed: %s\n", e.what());
    }
    Saving() = saved;
    if (save.v.empty()) {
        ::unlink(ours.c_str());
        ::rmdir(folder);
        return;
    }
    std::printf("save as CSV: %d rows, %lld bytes\n", form.ShownRecordRows(), FileSize(ours));
    Print("save as CSV", save);
    ::unlink(ours.c_str());

    // Each peer writes the whole table as text once, to a file of its own.
    struct Peer {
        const char *What;
        std::vector<std::string> Args;
        std::string Out, Stdout;
    };
    const std::string ogr = std::string(folder) + "/ogr.csv";
    const std::string dump = std::string(folder) + "/dbview.txt";
    const Peer peers[] = {{"peer: ogr2ogr -f CSV", {"ogr2ogr", "-f", "CSV", ogr, table}, ogr, {}},
                          {"peer: dbview -b -t > file", {"dbview", "-b", "-t", table}, dump, dump}};
    for (const Peer &peer : peers) {
        bool ran = false;
        const double ms =
            OnPath(peer.Args[0]) ? Ms([&] { ran = RunPeer(peer.Args, peer.Stdout); }) : 0;
        if (ran)
            std::printf("%-28s      %9.2f ms (1 run), %lld bytes; ours best / peer %.3f\n",
                        peer.What, ms, FileSize(peer.Out), save.Best() / ms);
        else
            std::printf("%-28s      not installed, or it failed\n", peer.What);
        ::unlink(peer.Out.c_str());
    }
    ::rmdir(folder);
}

// A refresh and the rest of it that would stream in, read at once.
TForm1 *gForm = nullptr;
std::string gTable; // the table each load opens
void Whole(const std::function<void()> &refresh) {
    refresh();
    gForm->FinishLoad();
}

// The load as the program takes it: the first screen, the window shown, and
// the rest streaming in from the event loop, a full screen of cells painted
// every 30 ms meanwhile; how long the window waits between its events.
int StreamedLoad() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    if (const char *slice = std::getenv("BENCH_SLICE_MS")) TForm1::StreamSliceMs = std::atof(slice);
    TForm1 form;
    form.SetStartTable(gTable);
    form.FormCreate(&form);
    const double first = since(start);
    form.resize(1280, 900);
    form.show();
    Figures paints;
    double longestGap = 0;
    auto last = Clock::now();
    QTimer paint;
    QObject::connect(&paint, &QTimer::timeout,
                     [&] { paints.v.push_back(Ms([&] { form.Grid->viewport()->repaint(); })); });
    // BENCH_QUIET: no paints and no beat of our own, the streaming alone.
    const bool quiet = std::getenv("BENCH_QUIET") != nullptr;
    if (!quiet) paint.start(30);
    // The longest stretch the event loop could not take an event in.
    QTimer beat;
    int longGaps = 0; // waits over 16 ms
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const double gap = since(last);
        longestGap = std::max(longestGap, gap);
        if (gap > 16) {
            ++longGaps;
            if (std::getenv("BENCH_GAPS"))
                std::printf("  wait of %.1f ms at %.1f ms\n", gap, since(start));
        }
        last = Clock::now();
    });
    if (!quiet) beat.start(0);
    while (form.Loading())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double all = since(start);
    std::printf("streamed: first screen        %9.2f ms\n", first);
    std::printf("streamed: last record         %9.2f ms: %d rows, peak RSS %ld MB\n", all,
                form.Grid->RowCount(), PeakRssKb() / 1024);
    if (!paints.v.empty()) Print("streamed: paint", paints);
    std::printf("streamed: longest wait        %9.2f ms between events, %d over 16 ms\n",
                longestGap, longGaps);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: bench_window TABLE [--word WORD] [--runs N] [--load-only] [--one-thread] "
            "[--page NAME]\n");
        return 2;
    }
    const char *table = argv[1];
    const char *word = "QQQZZZ";
    int runs = 3;
    bool loadOnly = false, streamed = false;
    std::optional<CodePage> chosenPage;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--streamed")) {
            streamed = true;
        } else if (!std::strcmp(argv[i], "--load-only")) {
            loadOnly = true;
        } else if (!std::strcmp(argv[i], "--one-thread")) {
            ValuesAhead::MinRecords = INT64_MAX;
        } else if (i + 1 < argc) {
            if (!std::strcmp(argv[i], "--word")) word = argv[i + 1];
            if (!std::strcmp(argv[i], "--page"))
                for (int p = 0; p < kCodePageCount; ++p)
                    if (!std::strcmp(argv[i + 1], CodePageName(static_cast<CodePage>(p))))
                        chosenPage = static_cast<CodePage>(p);
            if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
            ++i;
        }
    }
    int qargc = 1;
    QApplication app(qargc, argv);
    gTable = table;
    if (streamed) return StreamedLoad();

    TForm1 form;
    form.SetStartTable(gTable);
    gForm = &form;
    // The first screen, then the rest at once: the load as it was before
    // the table streamed in.
    const double first = Ms([&] { form.FormCreate(&form); });
    const double load = first + Ms([&] { form.FinishLoad(); });
    std::printf("first screen (FormCreate)    %9.2f ms\n", first);
    const long rssAfterLoad = PeakRssKb();
    const CodePage loadedPage = form.Page();
    std::printf("load (FormCreate)            %9.2f ms: %d rows, %d columns, peak RSS %ld MB, "
                "page %s\n",
                load, form.Grid->RowCount(), form.Grid->ColCount(), rssAfterLoad / 1024,
                CodePageName(loadedPage));
    if (chosenPage) {
        // The table read again in the page named, as a choice in the list.
        form.ComboBox1->setCurrentIndex(PageListIndex(form.ComboBox1, *chosenPage));
        const double into = Ms([&] { form.ComboBox1Change(&form); });
        std::printf("refresh into the page %-7s %9.2f ms\n", CodePageName(form.Page()), into);
    }
    if (loadOnly) return 0;
    form.resize(1280, 900);
    form.show();
    QApplication::processEvents();

    Figures win, oem, search;
    for (int i = 0; i < runs; ++i) {
        win.v.push_back(Ms([&] { Whole([&] { form.RadioButton2->click(); }); }));
        oem.v.push_back(Ms([&] { Whole([&] { form.RadioButton1->click(); }); }));
    }
    Print("refresh to Win", win);
    Print("refresh to OEM", oem);
    // The search in the page the table opened in, which the switches left.
    if (form.Page() != loadedPage) {
        form.ComboBox1->setCurrentIndex(PageListIndex(form.ComboBox1, loadedPage));
        Whole([&] { form.ComboBox1Change(&form); });
    }

    form.Edit1->setText(QString::fromLocal8Bit(word));
    for (int i = 0; i < runs; ++i) {
        form.Grid->SetRow(1);
        search.v.push_back(Ms([&] { form.SpeedButton1Click(&form); }));
    }
    std::printf("search for \"%s\": row after %d\n", word, form.Grid->Row());
    Print("search that finds nothing", search);

    const int last = form.Grid->RowCount() - 1;
    struct Place {
        const char *what;
        int row;
    } places[] = {{"paint at row 1", 1},
                  {"paint in the middle", std::max(1, last / 2)},
                  {"paint at the end", last}};
    for (const auto &p : places) {
        form.Grid->SetRow(p.row);
        QApplication::processEvents();
        Figures paint;
        for (int i = 0; i < std::max(runs, 5); ++i)
            paint.v.push_back(Ms([&] { form.Grid->viewport()->repaint(); }));
        Print(p.what, paint);
    }
    form.Grid->SetRow(1);
    form.Grid->setFocus();
    QApplication::processEvents();
    const double ctrlEnd = Ms([&] {
        QTest::keyClick(form.Grid, Qt::Key_End, Qt::ControlModifier);
        form.Grid->viewport()->repaint();
    });
    std::printf("Ctrl+End and paint           %9.2f ms: row %d\n", ctrlEnd, form.Grid->Row());
    std::printf("peak RSS                     %9ld MB\n", PeakRssKb() / 1024);

    SaveSection(form, table, runs);

    // The first memo column, as the menu offers it.
    int memoCol = -1;
    for (int c = 0; c < form.Grid->ColCount() && memoCol < 0; ++c) {
        form.Grid->SetCol(c);
        form.PopupMenu1Popup(&form);
        if (form.NMemoText->isVisible()) memoCol = c;
    }
    if (memoCol < 0) return 0;
    form.Grid->SetRow(1);
    form.Grid->SetCol(memoCol);
    form.PopupMenu1Popup(&form);
    // Each switch of the memo view on is timed beside a plain refresh to OEM
    // of the same table, so that both fall in the same phase of a machine
    // whose speed drifts.
    Figures memoOn, plainBeside, memoSearch;
    for (int i = 0; i < runs; ++i) {
        memoOn.v.push_back(Ms([&] { Whole([&] { form.MemoTextClick(&form); }); }));
        if (i + 1 == runs) {
            std::size_t longest = 0;
            for (int r = 1; r < std::min(form.Grid->RowCount(), 100); ++r)
                longest = std::max(longest, form.Grid->Cell(memoCol, r).size());
            std::printf("memo column %d: longest of the first 99 cells %zu bytes\n", memoCol,
                        longest);
        }
        Whole([&] { form.MemoTextClick(&form); }); // back to the block numbers, untimed
        Whole([&] { form.RadioButton2->click(); });
        plainBeside.v.push_back(Ms([&] { Whole([&] { form.RadioButton1->click(); }); }));
    }
    Whole([&] { form.MemoTextClick(&form); }); // the memo view on for the search and the paint
    // The first switch is the one a user waits for: the cells' memory grows then.
    std::printf("memo view on, first time     %9.2f ms, refresh to OEM after it %9.2f ms\n",
                memoOn.v[0], plainBeside.v[0]);
    Print("memo view on (refresh)", memoOn);
    Print("refresh to OEM beside it", plainBeside);
    for (int i = 0; i < runs; ++i) {
        form.Grid->SetRow(1);
        memoSearch.v.push_back(Ms([&] { form.SpeedButton1Click(&form); }));
    }
    std::printf("search with memo for \"%s\": row after %d\n", word, form.Grid->Row());
    Print("search with memo, nothing", memoSearch);
    // The memo column wide enough to fill the screen's rest, its cells long.
    form.Grid->SetColWidth(memoCol, 600);
    form.Grid->SetRow(1);
    QApplication::processEvents();
    Figures memoPaint;
    for (int i = 0; i < std::max(runs, 5); ++i)
        memoPaint.v.push_back(Ms([&] { form.Grid->viewport()->repaint(); }));
    std::printf("peak RSS with memo           %9ld MB\n", PeakRssKb() / 1024);
    Whole([&] {
        form.MemoTextClick(&form);
    }); // the block numbers again: the same screen of short cells
    QApplication::processEvents();
    Figures shortPaint;
    for (int i = 0; i < std::max(runs, 5); ++i)
        shortPaint.v.push_back(Ms([&] { form.Grid->viewport()->repaint(); }));
    Print("paint memo at row 1", memoPaint);
    Print("paint numbers at row 1", shortPaint);
    return 0;
}
