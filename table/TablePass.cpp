#include "table/TablePass.h"

#include "table/ValuesAhead.h"

#include <algorithm>
#include <cstdio>

namespace {

// What a general, picture or blob field's memo is, for its memo view: its
// bytes are no text. ASCII, the same in every page the cells are in.
const char *ObjectName(char type) {
    switch (type) {
    case 'G':
        return "OLE object";
    case 'P':
        return "picture";
    case 'W':
        return "binary";
    default:
        return nullptr;
    }
}

// "(picture, 1 byte)", "(OLE object, 300 bytes)".
void AppendObject(const char *name, std::uint64_t length, RecordRow &row) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "(%s, %llu byte%s)", name,
                                static_cast<unsigned long long>(length), length == 1 ? "" : "s");
    row.Append({text, static_cast<std::size_t>(std::clamp(n, 0, int{sizeof text} - 1))});
}

// The memo and formatted cells are written out of line, so that the
// text cells every table has keep the pass's loop small enough to inline.
[[gnu::noinline]] void AppendMemo(const Tdbf &dbf, int i, const PassOptions &o, MemoFile &memo,
                                  RecordRow &row) {
    std::uint8_t raw[256];
    const std::size_t n = dbf.GetFieldData(i, raw);
    const std::string_view field(reinterpret_cast<const char *>(raw), n);
    const char type = i < dbf.FFieldCount && dbf.Fields() ? dbf.Fields()[i].FieldType : '\0';
    const char *object = ObjectName(type);
    std::string_view text;
    std::uint64_t length = 0;
    switch (object ? memo.ReadLength(field, length) : memo.ReadView(field, text)) {
    case MemoStatus::Empty:
        row.Append({});
        break;
    case MemoStatus::Bad:
        row.Append("???");
        break;
    case MemoStatus::Text:
        if (object)
            AppendObject(object, length, row);
        else
            // Converted as field text is, then on one line: a copied block
            // keeps a line a record and a tab between cells.
            row.AppendFolded(text, o.Oem, o.MemoMark);
        break;
    }
}

// A cell formatted from its bytes (a typed value, a number view); a Visual
// FoxPro varchar is text, converted as field text is, and a varbinary its
// bytes in hexadecimal, so that no control byte reaches a cell.
[[gnu::noinline]] void AppendFormatted(const Tdbf &dbf, int i, const PassOptions &o,
                                       RecordRow &row) {
    const auto at = static_cast<std::size_t>(i);
    if (FormattedCell(o, i)) {
        char text[kCellRoom];
        row.Append({text, static_cast<std::size_t>(FormatCell(dbf, i, o, text) - text)});
    } else if (at < o.Columns.size() && o.Columns[at].Kind == ValueKind::Varbinary) {
        const std::string_view value = dbf.ValueBytes(i);
        char hex[2 * 256];
        const char *end =
            HexChars(reinterpret_cast<const std::uint8_t *>(value.data()), value.size(), hex);
        row.Append({hex, static_cast<std::size_t>(end - hex)});
    } else if (o.Oem) {
        row.AppendOem(dbf.ValueView(i));
    } else {
        row.Append(dbf.ValueView(i));
    }
}

// ahead: the formatted cells of this record, or nullptr.
void AppendCell(const Tdbf &dbf, int i, const PassOptions &o, MemoFile &memo,
                const ValuesAhead *ahead, RecordRow &row) {
    switch (o.Columns[static_cast<std::size_t>(i)].View) {
    case ColumnView::Text:
        if (o.Oem)
            row.AppendOem(dbf.FieldView(i));
        else
            row.Append(dbf.FieldView(i));
        break;
    case ColumnView::Value:
    case ColumnView::Number:
        if (ahead && ahead->Covers(i))
            row.Append(ahead->Cell(i));
        else
            AppendFormatted(dbf, i, o, row);
        break;
    case ColumnView::Memo:
        AppendMemo(dbf, i, o, memo, row);
        break;
    case ColumnView::Skip:
        break;
    }
}

} // namespace

PassResult RunTablePass(Tdbf &dbf, const PassOptions &o, PassSink &sink) {
    const int cols = static_cast<int>(o.Columns.size());
    RecordRow row;
    PassResult result;
    MemoFile missing; // never opened: every memo it is asked for is missing
    MemoFile &memo = o.Memo ? *o.Memo : missing;
    // The row's NULL cells, for a table that can hold NULLs.
    std::vector<std::uint64_t> nulls(o.Nulls ? (static_cast<std::size_t>(cols) + 63) / 64 : 0);
    ValuesAhead ahead(dbf, o);
    for (std::int32_t r = 1; ahead.Next(r); ++r) {
        const ValuesAhead *formatted = ahead.Formatted();
        RowMarks marks;
        marks.Deleted = dbf.Deleted();
        bool anyNull = false;
        if (o.Nulls) std::fill(nulls.begin(), nulls.end(), 0);
        int first = 0;
        row.Reset();
        // A row goes whole, or a run at a time between skipped columns.
        for (int i = 0; i <= cols; ++i) {
            if (i < cols && o.Columns[static_cast<std::size_t>(i)].View != ColumnView::Skip) {
                if (o.Nulls && dbf.IsNull(i)) {
                    nulls[static_cast<std::size_t>(i) / 64] |= std::uint64_t{1} << (i % 64);
                    anyNull = true;
                    row.Append({});
                } else {
                    AppendCell(dbf, i, o, memo, formatted, row);
                }
                continue;
            }
            if (row.Count() && !sink.Put(r, first, row)) {
                result.Stopped = true;
                return result;
            }
            row.Reset();
            first = i + 1;
        }
        if (anyNull) marks.Nulls = nulls;
        result.Rows = r;
        sink.Step(r, marks);
        if (r == INT32_MAX) break; // no grid row past this one
    }
    return result;
}
