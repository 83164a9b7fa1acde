#include "table/TablePass.h"

#include "table/ValuesAhead.h"

#include <algorithm>
#include <cstdio>
#include <utility>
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
        else if (o.Oem)
            // Converted as field text is, its line breaks and tabs kept: the
            // grid shows them on one line, the copy and the files as they are.
            row.AppendOem(text);
        else if (o.Decoder)
            row.AppendDecoded(text, *o.Decoder);
        else
            row.Append(text);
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
// Kept inline in the pass's loop, as the text cells' copy and conversion
// within it are.
[[gnu::always_inline]] inline void AppendCell(const Tdbf &dbf, int i, const PassOptions &o,
                                              MemoFile &memo, const ValuesAhead *ahead,
                                              const char *rec, const Tdbf::FieldPlace *places,
                                              RecordRow &row) {
    switch (o.Columns[static_cast<std::size_t>(i)].View) {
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

TablePass::TablePass(Tdbf &dbf, PassOptions options, PassSink &sink)
    : FDbf(dbf), FOptions(std::move(options)), FSink(sink),
      FNulls(FOptions.Nulls ? (FOptions.Columns.size() + 63) / 64 : 0),
      FAhead(std::make_unique<ValuesAhead>(FDbf, FOptions)) {
    // The fields' places hold for every record: found once, not once a cell.
    FPlaces.resize(FOptions.Columns.size());
    for (std::size_t i = 0; i < FPlaces.size(); ++i)
        FPlaces[i] = FDbf.PlaceOf(static_cast<std::int32_t>(i));
    // Runs of text columns are made a run at a time, not a cell at a time;
    // most tables are text and nothing else, a row then made at once. With
    // NULLs each cell is looked at on its own.
    const std::size_t cols = FOptions.Columns.size();
    FTextRun.assign(cols, 0);
    FRunRoom.assign(cols, 0);
    for (std::size_t i = cols; i-- > 0;) {
        if (FOptions.Nulls || FOptions.Columns[i].View != ColumnView::Text) continue;
        const bool more = i + 1 < cols && FTextRun[i + 1] > 0;
        FTextRun[i] = 1 + (more ? FTextRun[i + 1] : 0);
        FRunRoom[i] = FPlaces[i].Length + (more ? FRunRoom[i + 1] : 0);
    }
    FAllText = cols > 0 && FTextRun[0] == static_cast<int>(cols);
}

TablePass::~TablePass() = default;

// Out of line, so that its callers' size does not keep the cells' work from
// being inlined into it.
[[gnu::noinline, gnu::flatten]] bool TablePass::Run(std::int32_t records) {
    if (!FAhead) return false;
    const PassOptions &o = FOptions;
    const int cols = static_cast<int>(o.Columns.size());
    MemoFile missing; // never opened: every memo it is asked for is missing
    MemoFile &memo = o.Memo ? *o.Memo : missing;
    ValuesAhead &ahead = *FAhead;
    std::int32_t r = FResult.Rows;
    for (std::int32_t n = 0; n < records; ++n) {
        if (r == INT32_MAX || !ahead.Next(r + 1)) return End(); // no grid row past INT32_MAX
        ++r;
        const ValuesAhead *formatted = ahead.Formatted();
        const auto *rec = reinterpret_cast<const char *>(FDbf.RecordBytes());
        RowMarks marks;
        marks.Deleted = FDbf.Deleted();
        bool anyNull = false;
        if (o.Nulls) std::fill(FNulls.begin(), FNulls.end(), 0);
        if (FAllText && rec) {
            FRow.SetFields(rec, FPlaces.data(), cols, FRunRoom[0], o.Oem);
            if (!FSink.Put(r, 0, FRow)) {
                FResult.Stopped = true;
                return End();
            }
            FResult.Rows = r;
            FSink.Step(r, marks);
            continue;
        }
        int first = 0;
        FRow.Reset();
        // A row goes whole, or a run at a time between skipped columns.
        for (int i = 0; i <= cols; ++i) {
            if (i < cols && o.Columns[static_cast<std::size_t>(i)].View != ColumnView::Skip) {
                const auto at = static_cast<std::size_t>(i);
                if (FTextRun[at] > 1 && rec) {
                    FRow.AppendFields(rec, &FPlaces[at], FTextRun[at], FRunRoom[at], o.Oem);
                    i += FTextRun[at] - 1;
                    continue;
                }
                if (o.Nulls && FDbf.IsNull(i)) {
                    FNulls[static_cast<std::size_t>(i) / 64] |= std::uint64_t{1} << (i % 64);
                    anyNull = true;
                    FRow.Append({});
                } else {
                    AppendCell(FDbf, i, o, memo, formatted, rec, FPlaces.data(), FRow);
                }
                continue;
            }
            if (FRow.Count() && !FSink.Put(r, first, FRow)) {
                FResult.Stopped = true;
                return End();
            }
            FRow.Reset();
            first = i + 1;
        }
        if (anyNull) marks.Nulls = FNulls;
        FResult.Rows = r;
        FSink.Step(r, marks);
    }
    return true;
}

bool TablePass::End() {
    // The reader ahead lets go of the table, so that its owner may close it.
    FAhead.reset();
    return false;
}

PassResult RunTablePass(Tdbf &dbf, const PassOptions &options, PassSink &sink) {
    TablePass pass(dbf, options, sink);
    while (pass.Run(INT32_MAX)) {
    }
    return pass.Result();
}
