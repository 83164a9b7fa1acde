#include "AppShell.h"
#include "Lib1.h"
#include "TForm1.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Huge pages for the heap spare the grid most of its page faults while it
// fills with millions of cells (the load of a 160 MB table takes about a
// third of the time). The C library takes that setting only from the
// environment at start-up, so the program sets it and starts itself afresh,
// once; if that fails it simply goes on without.
void PreferHugePages(char **argv) {
    if (std::getenv("DBFVIEW_HEAP_SET")) return;
    ::setenv("DBFVIEW_HEAP_SET", "1", 1);
    std::string tunables = "glibc.malloc.hugetlb=1";
    if (const char *old = std::getenv("GLIBC_TUNABLES"); old && *old)
        tunables = std::string(old) + ":" + tunables;
    ::setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    ::execv("/proc/self/exe", argv);
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc > 1 && argv[1][0] != '\0') PreferHugePages(argv);
    QApplication app(argc, argv); // also takes the user's locale, for the number separators
    LoadSeparatorsFromLocale();
    SetApplicationTitle(QString());
    TForm1 Form1;
    SafeCall(&Form1, [&] { Form1.FormCreate(&Form1); });
    if (Form1.Terminated()) return 0;
    Form1.show();
    Form1.Edit1->setFocus();
    return app.exec();
}
