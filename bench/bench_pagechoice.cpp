// The detector's part of a load: the choice of a page for a full sample
// (256 KiB) of text no header declares or one the text refutes, in several
// scripts: the first run (which builds the pages' tables), then the best
// and the median of a few more.
#include "bench/Timing.h"
#include "text/PageChoice.h"

#include <cstdint>
#include <cstdio>
#include <iconv.h>
#include <string>

namespace {

std::string Encode(const std::string &utf8, const char *page) {
    const iconv_t cd = iconv_open(page, "UTF-8");
    std::string in = utf8, out(in.size() * 4 + 16, '\0');
    char *ip = in.data(), *op = out.data();
    std::size_t il = in.size(), ol = out.size();
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

} // namespace

int main() {
    struct Script {
        const char *name;
        const char *text;
        const char *page;
        std::uint8_t language = 0;
    } scripts[] = {
        {"850 under 1252", "Müller Straße Größe Zürich Köln Bäcker Füße Grüße ", "CP850", 0x03},
        {"Catalan 850", "baix penedès químic victòria aiguamúrcia país valencià ", "CP850"},
        {"Greek 1253", "Ελλάδα Αθήνα Θεσσαλονίκη Πάτρα Ηράκλειο Λάρισα Βόλος ", "CP1253"},
        {"Czech 1250", "Jihočeský kraj Jindřichův Hradec Děčín Plzeň Ústí nad Labem ", "CP1250"},
        {"Chinese GBK", "中华人民共和国 北京市 上海市 广州市 深圳市 ", "GB18030"},
        {"Thai 874", "กรุงเทพมหานคร เชียงใหม่ ภูเก็ต รองเท้า ", "CP874"},
    };
    for (const Script &s : scripts) {
        const std::string unit = Encode(s.text, s.page);
        std::string sample;
        while (sample.size() + unit.size() <= 256 * 1024)
            sample += unit;
        PageChoiceInput in;
        in.Sample = sample;
        in.LanguageByte = s.language;
        PageChoice got;
        const double first = Ms([&] { got = ChoosePage(in); });
        Figures f;
        for (int run = 0; run < 7; ++run)
            f.v.push_back(Ms([&] { got = ChoosePage(in); }));
        std::printf("page choice, %-14s %7.2f ms first, %7.2f ms best, %7.2f ms median (-> %s)\n",
                    s.name, first, f.Best(), f.Median(), CodePageName(got.Page));
    }
}
