// A charset detector's reading of text that neither its table nor its own
// letters place: which of our pages it is, and how well the text reads there.
#pragma once

#include "text/CodePage.h"

#include <optional>
#include <string_view>

struct DetectedPage {
    CodePage Page = CodePage::DosCyrillic;
    // 0 to 100: the share of the text's bytes beyond ASCII that read as
    // letters in the page (as whole characters, for a multi-byte page). The
    // detector library gives no figure of its own.
    int Confidence = 0;
};

// The page the detector reads the text in, if it is one of ours and the
// text reads there with at least minConfidence; the text should be the
// sample's words beyond ASCII.
std::optional<DetectedPage> DetectPage(std::string_view text, int minConfidence);

// The detector's names mapped onto our pages ("WINDOWS-1253" -> 1253,
// "GB18030" -> GBK...), in any letter case; none for the names of no page
// of ours.
std::optional<CodePage> PageOfDetectorName(std::string_view name);

// How well text reads in a page, as DetectedPage::Confidence.
int ReadsAsLetters(CodePage page, std::string_view text);
