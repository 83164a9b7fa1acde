// Writes the table of every type into a folder and exports it to each format
// there, for the read-back checks of the formats' own readers:
//   export_fixture DIR
// DIR/every.{csv,xlsx,sqlite,sql,json}, and DIR/split.xlsx of one record a sheet.
#include "EveryType.h"

#include "writers/ExportFormats.h"
#include "writers/TableExport.h"
#include "writers/XlsxWriter.h"

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: export_fixture DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::string table = every_type::Write(dir).string();
    ExportSettings settings;
    // The separators of a Russian desktop, which the typed values are shown with.
    settings.Numbers.DecimalSeparator = ',';
    settings.Numbers.ThousandSeparator = ' ';
    settings.Page = CodePage::DosCyrillic;
    try {
        for (const char *ext : {"csv", "xlsx", "sqlite", "sql", "json"}) {
            const std::string out = (dir / (std::string("every.") + ext)).string();
            ExportTableFile(table, *MakeWriter(*FormatOfName(out), out), settings);
        }
        XlsxWriter split((dir / "split.xlsx").string());
        split.SheetRows = 1;
        ExportTableFile(table, split, settings);
    } catch (const ExportError &e) {
        std::fprintf(stderr, "export_fixture: %s\n", e.what());
        return 1;
    }
    return 0;
}
