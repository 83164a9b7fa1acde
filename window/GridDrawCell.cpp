// Number columns right-aligned, deleted records on pale green, NULLs in grey,
// "…" where a column cuts a text, and "#" for a number too wide to show.
#include "window/TForm1.h"

#include "table/FieldKinds.h"

namespace {
const QColor kDeletedRecord(224, 255, 224);
// A NULL is an empty cell to the copy and the search; painted, it reads as
// Visual FoxPro writes it, in grey, so that it is not taken for empty text.
const QColor kNullInk(150, 150, 150);
constexpr std::string_view kNullText = ".NULL.";
} // namespace

bool TForm1::HoldsNumbers(int col) const {
    if (col < 0 || static_cast<std::size_t>(col) >= FColumns.size()) return false;
    const TColumn &c = FColumns[col];
    // A numeric field's text is a number too, though it shows where it stands.
    return c.AsNumber || IsNumberKind(c.ShownKind()) || c.FieldType == 'N' || c.FieldType == 'F';
}

void TForm1::GridDrawCell(QObject *, int ACol, int ARow, const TRect &Rect, GridCanvas &Canvas) {
    const TRect r = Rect;
    int offset = 2;
    std::string_view s = Grid->Cell(ACol, ARow);
    const bool known = ACol >= 0 && static_cast<std::size_t>(ACol) < FColumns.size();
    bool null = false;
    if (FHoldsNulls && known && ARow > 0 && s.empty() && Grid->CellNull(ACol, ARow)) {
        null = true;
        s = kNullText;
        Canvas.FontColor = kNullInk;
    }
    // A numeric field's text stands at the right as a number view does, the
    // blanks it is stored with on either side left out.
    const bool number = HoldsNumbers(ACol);
    if (number && !null && ARow >= Grid->FixedRows()) s = NumberText(s);
    if (number) {
        const int w = Canvas.TextWidth(s);
        const int cw = r.Right - r.Left + 1;
        if (w + 2 < cw) {
            offset = cw - w - 3;
            Canvas.FillRect(r);
        }
    }
    const TGridRect sel = Grid->Selection();
    const bool outside = ACol < sel.Left || ACol > sel.Right || ARow > sel.Bottom || ARow < sel.Top;
    if (outside && Grid->RowDeleted(ARow)) Canvas.BrushColor = kDeletedRecord;
    // Any part of a number would read as another number, so it shows whole or as "#".
    if (ARow >= Grid->FixedRows() && !null && HoldsNumbers(ACol))
        Canvas.NumberRect(r, r.Left + offset, r.Top + 2, s);
    else
        Canvas.TextRectCut(r, r.Left + offset, r.Top + 2, s, number);
}
