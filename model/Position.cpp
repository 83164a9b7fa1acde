#include "model/Position.h"

Position PositionOf(const OpenTable &table, int currentRow) {
    Position p;
    p.Shown = table.ShownRows();
    p.Row = p.Shown > 0 ? currentRow : 0;
    p.Records = table.RecordRows();
    p.Hidden = table.View().RowsHidden();
    return p;
}
