#include "writers/TypedCells.h"

#include <algorithm>
#include <charconv>

DecimalShape ShapeOf(const ExportColumn &column) {
    if (column.Kind == ValueKind::Currency) return {19, 4};
    const int precision = std::max(column.Size, 1);
    return {precision, std::min(column.Decimals, precision)};
}

CellReader::CellReader(const ExportTable &table) : FUtf8(table.Page) {
    const NumberMarks user = MarksOfFormat(table.Numbers);
    for (const ExportColumn &c : table.Columns)
        FColumns.push_back({ClassOf(c), MarksOf(c, user), ShapeOf(c), {}});
}

TypedCell CellReader::Read(const ExportBatch &rows, int row, int col) {
    TypedCell cell;
    if (rows.Null(row, col)) return cell;
    Column &c = FColumns[static_cast<std::size_t>(col)];
    const std::string_view bytes = rows.Cell(row, col);
    switch (c.Class) {
    case ValueClass::Text:
    case ValueClass::Memo:
        c.Scratch.clear();
        FUtf8.Append(KeptText(c.Class, bytes), c.Scratch);
        cell.What = TypedCell::Kind::Text;
        cell.Text = c.Scratch;
        return cell;
    case ValueClass::Integer:
    case ValueClass::Decimal:
    case ValueClass::Float: {
        const std::optional<std::string_view> plain = PlainNumber(bytes, c.Marks, c.Scratch);
        if (!plain) return cell;
        if (c.Class == ValueClass::Integer && !WholeNumber(*plain)) return cell;
        if (c.Class == ValueClass::Float) {
            // Past a double's range no format's floating point holds it.
            double v = 0;
            const auto [end, error] =
                std::from_chars(plain->data(), plain->data() + plain->size(), v);
            if (error != std::errc()) return cell;
        }
        if (c.Class == ValueClass::Decimal &&
            !FitsDecimal(*plain, c.Shape.Precision, c.Shape.Scale))
            return cell;
        cell.What = TypedCell::Kind::Number;
        cell.Text = *plain;
        return cell;
    }
    case ValueClass::Date:
    case ValueClass::DateTime:
        if (const std::optional<CivilTime> t = DateValue(bytes)) {
            cell.What = TypedCell::Kind::Date;
            cell.Time = *t;
        }
        return cell;
    case ValueClass::Logical:
        if (const std::optional<bool> b = LogicalValue(bytes)) {
            cell.What = TypedCell::Kind::Logical;
            cell.Truth = *b;
        }
        return cell;
    case ValueClass::Binary:
        if (!HexBytes(bytes, c.Scratch)) return cell;
        cell.What = TypedCell::Kind::Bytes;
        cell.Text = c.Scratch;
        return cell;
    }
    return cell;
}
