#include "table/TablePass.h"

#include "table/ValuesAhead.h"

#include <algorithm>

namespace {

// The memo and formatted cells are written out of line, so that the
// text cells every table has keep the pass's loop small enough to inline.
[[gnu::noinline]] void AppendMemo(const Tdbf &dbf, int i, const PassOptions &o, MemoFile &memo,
                                  RecordRow &row) {
    std::uint8_t raw[256];
    const std::size_t n = dbf.GetFieldData(i, raw);
    const std::string_view field(reinterpret_cast<const char *>(raw), n);
    std::string_view text;
    switch (memo.ReadView(field, text)) {
    case MemoStatus::Empty:
        row.Append({});
        break;
    case MemoStatus::Bad:
        row.Append("???");
        break;
    case MemoStatus::Text:
        // Converted as field text is, then on one line: a copied block keeps
        // a line a record and a tab between cells.
        row.AppendFolded(text, o.Oem, o.MemoMark);
        break;
    }
}

// A cell formatted from its bytes (a typed value, a number view); a Visual
// FoxPro varchar is text, converted as field text is.
[[gnu::noinline]] void AppendFormatted(const Tdbf &dbf, int i, const PassOptions &o,
                                       RecordRow &row) {
    if (!FormattedCell(o, i)) {
        const std::string_view value = dbf.ValueView(i);
        if (o.Oem)
            row.AppendOem(value);
        else
            row.Append(value);
        return;
    }
    char text[kCellRoom];
    row.Append({text, static_cast<std::size_t>(FormatCell(dbf, i, o, text) - text)});
}

// ahead: the formatted cells of this record, or nullptr.
void AppendCell(const Tdbf &dbf, int i, const PassOptions &o, MemoFile &memo,
                const ValuesAhead *ahead, RecordRow &row) {
    switch (o.Views[i]) {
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
    ValuesAhead ahead(dbf, o);
    for (std::int32_t r = 1; ahead.Next(r); ++r) {
        const ValuesAhead *formatted = ahead.Formatted();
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
                    AppendCell(dbf, i, o, memo, formatted, row);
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
