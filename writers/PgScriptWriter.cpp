/*
 * Writes a table as an SQL script that creates it and loads its rows. Begin writes the settings,
 * the CREATE TABLE and the COPY line, and sets FCopying, on which the later calls depend. Rows
 * follow as lines of COPY data, either through Write or from separate converters through
 * WriteConverted. Finish ends the data, commits the transaction and then commits the file.
 */
#include "writers/PgScriptWriter.h"

#include <algorithm>
#include <array>

std::string QuotedName(std::string_view name) {
    std::string out = "\"";
    for (const char c : name) {
        // The name a"b becomes "a""b".
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string PgType(const ExportColumn &column) {
    switch (ClassOf(column)) {
    case ValueClass::Text:
        // Character fields hold at most their size in characters; other
        // text (a field of a type no maker documented) is kept as TEXT.
        return (column.Type == 'C' || column.Type == 'V') && column.Size > 0
                   ? "VARCHAR(" + std::to_string(column.Size) + ")"
                   : "TEXT";
    case ValueClass::Memo:
        return "TEXT";
    case ValueClass::Integer:
        if (column.Kind == ValueKind::Int32 || column.Kind == ValueKind::Int32Flip)
            return "INTEGER";
        // Nine characters hold at most 999999999, which fits INTEGER; ten could hold 9999999999,
        // past its limit of 2147483647, and take BIGINT.
        return column.Kind == ValueKind::Text && column.Size <= 9 ? "INTEGER" : "BIGINT";
    case ValueClass::Decimal: {
        // A precision of 10 and a scale of 2 give NUMERIC(10,2).
        const DecimalShape shape = ShapeOf(column);
        return "NUMERIC(" + std::to_string(shape.Precision) + "," + std::to_string(shape.Scale) +
               ")";
    }
    case ValueClass::Float:
        return "DOUBLE PRECISION";
    case ValueClass::Date:
        return "DATE";
    case ValueClass::DateTime:
        return "TIMESTAMP";
    case ValueClass::Logical:
        return "BOOLEAN";
    case ValueClass::Binary:
        return "BYTEA";
    }
    return "TEXT";
}

namespace {

// The bytes that COPY reads otherwise, and the letter of each escape.
constexpr auto kCopyEscape = [] {
    // Zero means the byte is copied as it is, which also lets the bytes of UTF-8 sequences
    // through.
    std::array<char, 256> e{};
    e['\\'] = '\\', e['\t'] = 't', e['\n'] = 'n', e['\r'] = 'r';
    e['\b'] = 'b', e['\f'] = 'f', e['\v'] = 'v';
    return e;
}();

} // namespace

// Because backslashes are doubled, a cell whose text is \N goes out as \\N and is not read as
// NULL, and no cell can form the \. that ends the data.
void AppendCopyText(std::string_view utf8, std::string &out) {
    const auto &kEscape = kCopyEscape;
    std::size_t from = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char e = kEscape[static_cast<unsigned char>(utf8[i])];
        if (!e) continue;
        out.append(utf8.substr(from, i - from));
        out.push_back('\\');
        out.push_back(e);
        from = i + 1;
    }
    out.append(utf8.substr(from));
}

namespace {

// The rows as COPY's lines.
class CopyLines : public BatchConverter {
  public:
    explicit CopyLines(const ExportTable &table) : FCells(table) {}
    void Convert(const ExportBatch &rows, std::string &out) override;

  private:
    // A text cell goes into out as it is converted, and is escaped in place
    // only when it holds a byte to escape.
    void AppendText(const ExportBatch &rows, int r, int c, std::string &out);

    CellReader FCells;
    // Reused from cell to cell, so each thread needs a converter of its own.
    std::string FTail;
};

void CopyLines::AppendText(const ExportBatch &rows, int r, int c, std::string &out) {
    const std::size_t at = out.size();
    // False stands for NULL, written as an unescaped \N. An empty text adds nothing, and COPY
    // reads the empty field as an empty string, not as NULL.
    if (!FCells.AppendText(rows, r, c, out)) {
        out.append("\\N");
        return;
    }
    const auto escaped =
        std::find_if(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(),
                     [](char ch) { return kCopyEscape[static_cast<unsigned char>(ch)]; });
    if (escaped == out.end()) return;
    // Text before the first special byte stays where it is; the rest is copied aside, since
    // escaping makes it longer than the room it had.
    FTail.assign(escaped, out.end());
    out.erase(escaped, out.end());
    AppendCopyText(FTail, out);
}

void CopyLines::Convert(const ExportBatch &rows, std::string &out) {
    for (int r = 0; r < rows.Rows(); ++r) {
        for (int c = 0; c < rows.Columns(); ++c) {
            // A bare tab can only be a separator, as tabs within text are escaped.
            if (c > 0) out.push_back('\t');
            if (FCells.Class(c) == ValueClass::Text || FCells.Class(c) == ValueClass::Memo) {
                AppendText(rows, r, c, out);
                continue;
            }
            const TypedCell cell = FCells.Read(rows, r, c);
            switch (cell.What) {
            case TypedCell::Kind::Null:
                out.append("\\N");
                break;
            case TypedCell::Kind::Number:
                out.append(cell.Text);
                break;
            case TypedCell::Kind::Logical:
                out.push_back(cell.Truth ? 't' : 'f');
                break;
            case TypedCell::Kind::Date:
                AppendIso(cell.Time, ' ', out);
                break;
            case TypedCell::Kind::Text:
                AppendCopyText(cell.Text, out);
                break;
            case TypedCell::Kind::Bytes:
                // bytea's hex form, its backslash escaped for COPY.
                out.append("\\\\x");
                AppendHex(cell.Text, out);
                break;
            }
        }
        // Each row ends its own line, so batches join without a separator and WriteConverted needs
        // no mark for the first one.
        out.push_back('\n');
    }
}

} // namespace

PgScriptWriter::PgScriptWriter(const std::string &target) : FTarget(target) {}

void PgScriptWriter::Begin(const ExportTable &table) {
    FFile = std::make_unique<SafeOutput>(FTarget);
    FTable = table;
    const std::vector<std::string> names = TargetNames(table);
    // The quotes are needed for the fallback name too, as TABLE is a reserved word.
    const std::string name = QuotedName(table.Name.empty() ? "table" : table.Name);
    FOut = "SET client_encoding = 'UTF8';\nSET standard_conforming_strings = on;\nBEGIN;\n";
    FOut.append("CREATE TABLE ").append(name).append(" (");
    // Collects the column names for the COPY line, in the order in which Convert writes the cells.
    std::string list;
    for (std::size_t c = 0; c < names.size(); ++c) {
        if (c > 0) FOut.append(",");
        FOut.append("\n    ").append(QuotedName(names[c])).append(" ");
        // One index serves both lists, so TargetNames has to give a name for each column, in the
        // same order.
        FOut.append(PgType(table.Columns[c]));
        if (c > 0) list.append(", ");
        list.append(QuotedName(names[c]));
    }
    FOut.append("\n);\n");
    // Has to be set before NewConverter is called, which returns null while it is false.
    FCopying = !names.empty();
    if (FCopying)
        FOut.append("COPY ").append(name).append(" (").append(list).append(") FROM stdin;\n");
    FFile->Write(FOut);
}

void PgScriptWriter::Write(const ExportBatch &rows) {
    // With no COPY open, psql would read the row lines as part of the script's SQL.
    if (!FCopying) return;
    if (!FRows) FRows = NewConverter();
    FRows->Convert(rows, FOut);
    FFile->Write(FOut);
}

std::unique_ptr<BatchConverter> PgScriptWriter::NewConverter() const {
    // A table of no columns has no COPY to take rows.
    return FCopying ? std::make_unique<CopyLines>(FTable) : nullptr;
}

void PgScriptWriter::WriteConverted(std::string &bytes) {
    FFile->Write(bytes);
}

void PgScriptWriter::Finish() {
    // Ends the COPY data; without it the COMMIT line would be taken for another row.
    if (FCopying) FOut.append("\\.\n");
    FOut.append("COMMIT;\n");
    FFile->Write(FOut);
    FFile->Commit();
}
