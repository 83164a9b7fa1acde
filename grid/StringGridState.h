// What the grid's source files (the widget, its painting, its pointer) share:
// its geometry constants and state.
#pragma once

#include "grid/StringGrid.h"

#include <QFontMetricsF>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace gridgeom {
constexpr int kRowHeight = 20;
constexpr int kLine = 1; // grid line after every cell, across and down
constexpr int kRowPitch = kRowHeight + kLine;
constexpr int kDefaultColWidth = 64;
constexpr int kSplitZone = 3;     // how near a header line the width drag starts
constexpr int kTextMargin = 2;    // from a cell's left edge to its text
constexpr int kFitAround = 10000; // rows besides those in view that fitting a column measures

// Cell text (bytes of the grid's code page) as the characters painted, on one line,
// through a reused buffer.
QString ToQString(std::string_view s, std::u16string &scratch, CodePage page);
// The advance of each byte of the page in a font, at least a pixel; in UTF-8
// a lead byte takes a wide letter's advance and a continuation byte none.
const std::array<double, 256> &ByteAdvances(const QFont &font, CodePage page);
// The advance of a text as the sum of its characters' own advances: in UTF-8
// each character is measured (once for the font) rather than guessed from
// its bytes, since the East Asian ones are far wider or narrower than a letter.
// Made once for a column's fit: the tables it reads come from the font then.
class TextGuess {
  public:
    TextGuess(const QFont &font, CodePage page);
    double operator()(std::string_view s) const;

  private:
    const QFont &FFont;
    const std::array<double, 256> &FAdvance;
    std::vector<float> *FChars = nullptr; // UTF-8: the BMP's advances, -1 until measured
    mutable std::optional<QFontMetricsF> FMetrics;
};
// At most n bytes of s, never ending inside a UTF-8 character.
std::string_view Prefix(std::string_view s, std::size_t n, CodePage page);
} // namespace gridgeom

struct StringGrid::State {
    int ColCount = 5;
    int RowCount = 5;
    int FixedRows = 1;
    std::vector<int> Widths; // only as far as widths were set; the rest are default

    int Col = 0, Row = 1;             // current cell
    int AnchorCol = 0, AnchorRow = 1; // the selection's fixed corner
    bool AllSelected = false;         // every cell below the fixed rows, until a move
    int TopRow = 1, LeftCol = 0;
    // Pixels of LeftCol scrolled out at the left: a column brought into view
    // from the right ends at the right edge, the last one above all.
    int LeftShift = 0;

    enum class Drag { None, Select, Size } Mode = Drag::None;
    int SizingCol = -1;
    int SizingGrab = 0;       // line x minus mouse x at the press
    int WheelRest = 0;        // angle not yet turned into whole rows
    bool SettingBars = false; // our own scroll bar updates are not user scrolling
    std::u16string Text;      // paint scratch for the converted cell text
    int HeaderPressCol = -1;  // a press on a header cell, until its release
    int SortCol = -1, SortDirection = 0;

    int Width(int col) const {
        return col >= 0 && static_cast<std::size_t>(col) < Widths.size()
                   ? Widths[col]
                   : gridgeom::kDefaultColWidth;
    }
};
