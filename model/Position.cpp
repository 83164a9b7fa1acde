/*
 * Gathers the counts; an index order counts as hiding only when its shown rows differ from
 * RecordRows.
 */
#include "model/Position.h"

Position PositionOf(const OpenTable &table, int currentRow) {
    Position p;
    p.Shown = table.ShownRows();
    p.Row = p.Shown > 0 ? currentRow : 0;
    p.Records = table.RecordRows();
    const RowView &view = table.View();
    p.Hidden = view.RowsHidden() || (view.Keyed && p.Shown != p.Records);
    return p;
}
