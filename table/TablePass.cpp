#include "table/TablePass.h"

#include "table/ValuesAhead.h"

#include <algorithm>
#include <cstdio>
#include <vector>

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
            row.AppendFolded(text, o.Oem, o.MemoMark, o.Decoder);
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
    } else if (at < o.Kinds.size() && o.Kinds[at] == ValueKind::Varbinary) {
        const std::string_view value = dbf.ValueBytes(i);
        char hex[2 * 256];
        const char *end =
            HexChars(reinterpret_cast<const std::uint8_t *>(value.data()), value.size(), hex);
        row.Append({hex, static_cast<std::size_t>(end - hex)});
    } else if (o.Oem) {
        row.AppendOem(dbf.ValueView(i));
    } else if (o.Decoder) {
        row.AppendDecoded(dbf.ValueView(i), *o.Decoder);
    } else {
        row.Append(dbf.ValueView(i));
    }
}

// Text of an East Asian page, out of line as the memo and formatted cells
// are: the field is read here too, since a second inlined read of it in the
// loop would leave the text cells' read out of line.
[[gnu::noinline]] void AppendDecodedField(const Tdbf &dbf, int i, const PassOptions &o,
                                          RecordRow &row) {
    if (o.Decoder)
        row.AppendDecoded(dbf.FieldView(i), *o.Decoder);
    else
        row.Append(dbf.FieldView(i));
}

// A text cell's field in the current record (rec, nullptr before the first)
// at the place the pass found for its column.
inline std::string_view TextAt(const char *rec, Tdbf::FieldPlace at) {
    return rec ? CutAtNul({rec + at.Start, at.Length}) : std::string_view{};
}

// ahead: the formatted cells of this record, or nullptr; rec and places:
// the record's bytes and each column's field in them, for the text cells.
void AppendCell(const Tdbf &dbf, int i, const PassOptions &o, MemoFile &memo,
                const ValuesAhead *ahead, const char *rec, const Tdbf::FieldPlace *places,
                RecordRow &row) {
    switch (o.Views[i]) {
    case ColumnView::Text:
        if (o.Oem)
            row.AppendOem(TextAt(rec, places[i]));
        else
            row.Append(TextAt(rec, places[i]));
        break;
    case ColumnView::Decoded:
        // A case of its own, so that the text cells of every other page keep
        // the loop as it was; decoded ahead where the second reader runs.
        if (ahead && ahead->Covers(i))
            row.Append(ahead->Cell(i));
        else
            AppendDecodedField(dbf, i, o, row);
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
    const int markCol = static_cast<int>(o.Views.size());
    // With no column skipped each row goes whole, mark included; otherwise
    // the runs between skipped columns go a run at a time.
    const bool whole = std::none_of(o.Views.begin(), o.Views.end(),
                                    [](ColumnView v) { return v == ColumnView::Skip; });
    RecordRow row;
    PassResult result;
    MemoFile missing; // never opened: every memo it is asked for is missing
    MemoFile &memo = o.Memo ? *o.Memo : missing;
    std::string nulls; // the row's NULL marks, for a table that can hold NULLs
    // The fields' places hold for every record: found once, not once a cell.
    std::vector<Tdbf::FieldPlace> places(o.Views.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        places[i] = dbf.PlaceOf(static_cast<std::int32_t>(i));
    ValuesAhead ahead(dbf, o);
    for (std::int32_t r = 1; ahead.Next(r); ++r) {
        const ValuesAhead *formatted = ahead.Formatted();
        const auto *rec = reinterpret_cast<const char *>(dbf.RecordBytes());
        const std::string_view mark = dbf.Deleted() ? "*" : "";
        if (o.Nulls) nulls.clear();
        if (!whole) sink.PutMark(r, markCol, mark);
        int first = 0;
        row.Reset();
        for (int i = 0; i <= markCol; ++i) {
            if (i < markCol && o.Views[i] != ColumnView::Skip) {
                if (o.Nulls && dbf.IsNull(i)) {
                    nulls.resize(static_cast<std::size_t>(i) + 1, '0');
                    nulls[i] = '1';
                    row.Append({});
                } else {
                    AppendCell(dbf, i, o, memo, formatted, rec, places.data(), row);
                }
                continue;
            }
            if (i == markCol && whole) {
                row.Append(mark);
                if (o.Nulls) row.Append(nulls);
            }
            if (row.Count() && !sink.Put(r, first, row)) {
                result.Stopped = true;
                return result;
            }
            row.Reset();
            first = i + 1;
        }
        if (o.Nulls && !whole) sink.PutMark(r, markCol + 1, nulls);
        result.Rows = r;
        sink.Step(r);
        if (r == INT32_MAX) break; // no grid row past this one
    }
    return result;
}
