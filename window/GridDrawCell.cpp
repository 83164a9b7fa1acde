// Number columns right-aligned, deleted records on pale green.
#include "window/TForm1.h"

namespace {
const QColor kDeletedRecord(224, 255, 224);
}

void TForm1::GridDrawCell(QObject *, int ACol, int ARow, const TRect &Rect, GridCanvas &Canvas) {
    const TRect r = Rect;
    int offset = 2;
    const std::string_view s = Grid->Cell(ACol, ARow);
    if (ACol >= 0 && static_cast<std::size_t>(ACol) < FColumns.size() && FColumns[ACol].AsNumber) {
        const int w = Canvas.TextWidth(s);
        const int cw = r.Right - r.Left + 1;
        if (w + 2 < cw) {
            offset = cw - w - 3;
            Canvas.FillRect(r);
        }
    }
    const TGridRect sel = Grid->Selection();
    const bool outside = ACol < sel.Left || ACol > sel.Right || ARow > sel.Bottom || ARow < sel.Top;
    if (outside && Grid->Cell(Grid->ColCount(), ARow) == "*") Canvas.BrushColor = kDeletedRecord;
    Canvas.TextRect(r, r.Left + offset, r.Top + 2, s);
}
