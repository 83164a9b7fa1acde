#include "model/TableColumn.h"

#include "table/FieldKinds.h"
#include "table/dbf1.h"

bool TableColumn::HoldsNumbers() const {
    // A numeric field's text is a number too, though it shows where it stands.
    return AsNumber || IsNumberKind(ShownKind()) || FieldType == 'N' || FieldType == 'F';
}

SortKind TableColumn::SortsAs() const {
    if (AsMemo) return SortKind::Text;
    if (AsNumber) return SortKind::Number;
    const ValueKind shown = ShownKind();
    if (shown == ValueKind::Date || shown == ValueKind::DateTime || shown == ValueKind::Timestamp)
        return SortKind::Date;
    if (IsNumberKind(shown)) return SortKind::Number;
    if (shown == ValueKind::Text) {
        if (FieldType == 'N' || FieldType == 'F') return SortKind::Number;
        if (FieldType == 'D') return SortKind::Date;
    }
    return SortKind::Text;
}

TableColumn FieldColumn(const Tdbf &dbf, int i) {
    TDbfField def;
    dbf.GetFieldDef(i, def);
    TableColumn column;
    column.Name = dbf.FieldName(i);
    column.FieldSize = def.Size;
    column.FieldType = def.FieldType;
    column.Kind = StoredKind(def, dbf.FLayout, dbf.FHeader.Version);
    column.AsValue = column.Kind != ValueKind::Text;
    return column;
}
