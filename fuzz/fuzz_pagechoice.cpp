// Chooses a page for fuzzed evidence: a language byte, a .cpg's text, a
// driver name, a sample and its field ends, all cut from the input.
#include "text/PageChoice.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 3) return 0;
    const auto *text = reinterpret_cast<const char *>(data);
    PageChoiceInput in;
    in.LanguageByte = data[0];
    const std::size_t cpgSize = data[1] & 0x3F;
    const std::size_t fieldWidth = 1 + data[2] % 64;
    std::string_view rest(text + 3, size - 3);
    if (data[1] & 0x80) {
        in.Cpg = rest.substr(0, cpgSize);
        rest.remove_prefix(std::min(cpgSize, rest.size()));
    }
    if (data[1] & 0x40) {
        in.DriverName = rest.substr(0, 8);
        rest.remove_prefix(std::min<std::size_t>(8, rest.size()));
    }
    in.Sample = rest;
    for (std::size_t end = fieldWidth; end <= rest.size(); end += fieldWidth)
        in.FieldEnds.push_back(end);

    const PageChoice got = ChoosePage(in);
    if (static_cast<int>(got.Page) >= kCodePageCount) std::abort();
    // A reason that needs what said it has it.
    if (got.Reason == PageReason::CpgFile && !in.Cpg) std::abort();
    if (got.Reason == PageReason::Detector &&
        (got.Confidence < kDetectorConfidence || got.Confidence > 100))
        std::abort();
    if (got.Reason == PageReason::Default && got.Page != CodePage::DosCyrillic) std::abort();
    if (DetectorText(rest).size() > rest.size()) std::abort();
    return 0;
}
