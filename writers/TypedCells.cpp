/*
 * Turns the cells of a batch into typed values and carries them between converter and writer as
 * one string of bytes. CellReader judges a cell by its column's class, and a value the class
 * cannot hold becomes NULL instead of an error. TypedRows writes the results one after another,
 * and TypedRowsReader must take them out in the same order, with the same types. The layout is
 * that of memory, meant for the running program and not for a file.
 */
#include "writers/TypedCells.h"

#include <algorithm>
#include <charconv>
#include <cstring>

// Size 10 with 2 decimals gives {10, 2}. A size of 0 counts as 1, and the scale never passes the
// precision: size 3 with 5 decimals gives {3, 3}.
DecimalShape ShapeOf(const ExportColumn &column) {
    if (column.Kind == ValueKind::Currency) return {19, 4};
    const int precision = std::max(column.Size, 1);
    return {precision, std::min(column.Decimals, precision)};
}

// Class, marks and shape are worked out once a column, not once a cell. The scratch string is each
// column's own, so reading one column leaves another's text intact.
CellReader::CellReader(const ExportTable &table) : FUtf8(table.Page) {
    const NumberMarks user = MarksOfFormat(table.Numbers);
    for (const ExportColumn &c : table.Columns)
        FColumns.push_back({ClassOf(c), MarksOf(c, user), ShapeOf(c), {}});
}

// False leaves out untouched, which tells a NULL from an empty text.
bool CellReader::AppendText(const ExportBatch &rows, int row, int col, std::string &out) const {
    if (rows.Null(row, col)) return false;
    FUtf8.Append(KeptText(Class(col), rows.Cell(row, col)), out);
    return true;
}

// A cell returned before its kind is set stands for NULL. Text and bytes point into the column's
// scratch, so they last only until the next Read of that column.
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
            // Only the error counts here, and v is dropped: a 1 with 400 zeros is out of range and
            // becomes NULL.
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
    // The cell holds hexadecimal digits: 4A4B becomes two bytes. Digits that cannot be read leave
    // NULL.
    case ValueClass::Binary:
        if (!HexBytes(bytes, c.Scratch)) return cell;
        cell.What = TypedCell::Kind::Bytes;
        cell.Text = c.Scratch;
        return cell;
    }
    return cell;
}

namespace {

// Copies the value's memory as it stands, so T must be trivially copyable and Take must name the
// same type.
template <class T> void Put(const T &value, std::string &out) {
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Values follow each other without alignment, hence memcpy and not a cast pointer. The caller must
// know that the bytes are there.
template <class T> T Take(std::string_view bytes, std::size_t &at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

} // namespace

// Each cell: its kind's byte, then a text's length and bytes, a logical's
// byte, or a date's fields; the batch's row count first.
void TypedRows::Convert(const ExportBatch &rows, std::string &out) {
    // One row of the text AB and a NULL takes 12 bytes: 4 for the count, 1 + 4 + 2 for the text
    // and 1 for the NULL.
    Put(static_cast<std::uint32_t>(rows.Rows()), out);
    for (int r = 0; r < rows.Rows(); ++r)
        for (int c = 0; c < rows.Columns(); ++c) {
            const TypedCell cell = FCells.Read(rows, r, c);
            out.push_back(static_cast<char>(cell.What));
            switch (cell.What) {
            case TypedCell::Kind::Null:
                break;
            case TypedCell::Kind::Text:
            case TypedCell::Kind::Number:
            case TypedCell::Kind::Bytes:
                // The text is copied at once, before a later row's Read reuses the scratch it may
                // lie in.
                Put(static_cast<std::uint32_t>(cell.Text.size()), out);
                out.append(cell.Text);
                break;
            case TypedCell::Kind::Date:
                Put(cell.Time, out);
                break;
            case TypedCell::Kind::Logical:
                out.push_back(cell.Truth ? 1 : 0);
                break;
            }
        }
}

// Needs at least the four bytes of the count, and leaves FAt at the first cell's kind.
TypedRowsReader::TypedRowsReader(std::string_view bytes) : FBytes(bytes) {
    FRows = Take<std::uint32_t>(FBytes, FAt);
}

// To be called once for each cell, Rows() times the column count, which the bytes do not hold and
// the caller must know. In the 12 bytes of that one row, FAt goes from 4 to 11 and then to 12.
TypedCell TypedRowsReader::Next() {
    TypedCell cell;
    cell.What = static_cast<TypedCell::Kind>(FBytes[FAt++]);
    switch (cell.What) {
    case TypedCell::Kind::Null:
        break;
    case TypedCell::Kind::Text:
    case TypedCell::Kind::Number:
    case TypedCell::Kind::Bytes: {
        const auto n = Take<std::uint32_t>(FBytes, FAt);
        // A view into the bytes and no copy, so the cell is good only while they stay unchanged.
        cell.Text = FBytes.substr(FAt, n);
        FAt += n;
        break;
    }
    case TypedCell::Kind::Date:
        cell.Time = Take<CivilTime>(FBytes, FAt);
        break;
    case TypedCell::Kind::Logical:
        cell.Truth = FBytes[FAt++] != 0;
        break;
    }
    return cell;
}
