/*
 * Builds the text of a JSON array from batches of rows and sends it to the output file. Begin has
 * to run first: it opens the file, makes the keys and writes the opening bracket. Rows then come
 * either through Write, which converts them on the caller's thread, or from converters made by
 * NewConverter, whose bytes are handed to WriteConverted. Both ways end in WriteConverted, where
 * FFirst tells whether a row has gone out yet. Finish closes the array and commits the file.
 */
#include "writers/JsonWriter.h"

#include <algorithm>
#include <array>

namespace {

// The bytes a JSON string may not hold as they are, each by the letter of
// its escape; 'u' for the other controls, written as \u00XX.
constexpr auto kJsonEscape = [] {
    // Zero means the byte is copied as it is. Bytes from 0x80 up stay zero, so UTF-8 sequences
    // pass unchanged.
    std::array<char, 256> e{};
    for (int c = 0; c < 0x20; ++c)
        e[static_cast<std::size_t>(c)] = 'u';
    // Set after the loop, which would otherwise overwrite the short escapes of line feed, return
    // and tab with 'u'.
    e['"'] = '"', e['\\'] = '\\', e['\n'] = 'n', e['\r'] = 'r', e['\t'] = 't';
    return e;
}();

} // namespace

void AppendJsonText(std::string_view utf8, std::string &out) {
    const auto &kEscape = kJsonEscape;
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t from = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A plain char may be negative from 0x80 up and would index before the table.
        const auto c = static_cast<unsigned char>(utf8[i]);
        const char e = kEscape[c];
        if (!e) continue;
        // The run since the last escape goes out in one piece: for a"b, a is appended at i = 1,
        // then \", and b after the loop.
        out.append(utf8.substr(from, i - from));
        from = i + 1;
        if (e != 'u') {
            const char pair[2] = {'\\', e};
            out.append(pair, 2);
        } else {
            const char code[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(code, 6);
        }
    }
    out.append(utf8.substr(from));
}

namespace {

// The rows as objects, each after a comma: the first of all goes without it.
class JsonObjects : public BatchConverter {
  public:
    JsonObjects(const ExportTable &table, const std::vector<std::string> &keys)
        : FCells(table), FKeys(keys) {}
    void Convert(const ExportBatch &rows, std::string &out) override;

  private:
    // A text cell goes into out as it is converted, and is escaped in place
    // only when it holds a byte to escape.
    void AppendText(const ExportBatch &rows, int r, int c, std::string &out);

    CellReader FCells;
    // The writer's own list, not a copy: the writer has to outlive its converters.
    const std::vector<std::string> &FKeys;
    // Scratch space kept between cells to reuse its memory; it also means that one converter
    // cannot serve two threads at once.
    std::string FTail;
};

void JsonObjects::AppendText(const ExportBatch &rows, int r, int c, std::string &out) {
    out.push_back('"');
    const std::size_t at = out.size();
    // False stands for NULL. The opening quote, still the last byte, becomes the n of null, which
    // counts on nothing having been added after it.
    if (!FCells.AppendText(rows, r, c, out)) {
        out.back() = 'n';
        out.append("ull");
        return;
    }
    const auto escaped =
        std::find_if(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(),
                     [](char ch) { return kJsonEscape[static_cast<unsigned char>(ch)]; });
    if (escaped != out.end()) {
        // The tail is moved aside because its escaped form is longer than the bytes it replaces.
        // For ab"c, out keeps ab, FTail takes "c, and \"c is appended.
        FTail.assign(escaped, out.end());
        out.erase(escaped, out.end());
        AppendJsonText(FTail, out);
    }
    out.push_back('"');
}

void JsonObjects::Convert(const ExportBatch &rows, std::string &out) {
    for (int r = 0; r < rows.Rows(); ++r) {
        out.append(",\n{");
        for (int c = 0; c < rows.Columns(); ++c) {
            if (c > 0) out.push_back(',');
            out.append(FKeys[static_cast<std::size_t>(c)]);
            if (FCells.Class(c) == ValueClass::Text || FCells.Class(c) == ValueClass::Memo) {
                AppendText(rows, r, c, out);
                continue;
            }
            const TypedCell cell = FCells.Read(rows, r, c);
            switch (cell.What) {
            case TypedCell::Kind::Null:
                out.append("null");
                break;
            case TypedCell::Kind::Number:
                out.append(cell.Text);
                break;
            case TypedCell::Kind::Logical:
                out.append(cell.Truth ? "true" : "false");
                break;
            case TypedCell::Kind::Date:
                out.push_back('"');
                AppendIso(cell.Time, 'T', out);
                out.push_back('"');
                break;
            case TypedCell::Kind::Text:
                out.push_back('"');
                AppendJsonText(cell.Text, out);
                out.push_back('"');
                break;
            case TypedCell::Kind::Bytes:
                // Bytes as the viewer shows them: hexadecimal digits.
                out.push_back('"');
                AppendHex(cell.Text, out);
                out.push_back('"');
                break;
            }
        }
        out.push_back('}');
    }
}

} // namespace

JsonWriter::JsonWriter(const std::string &target) : FTarget(target) {}

void JsonWriter::Begin(const ExportTable &table) {
    FFile = std::make_unique<SafeOutput>(FTarget);
    FTable = table;
    for (const std::string &name : TargetNames(table)) {
        std::string key = "\"";
        AppendJsonText(name, key);
        key.append("\":");
        FKeys.push_back(std::move(key));
    }
    // Write empties FOut again, so the first batch starts at index 0 with the comma that
    // WriteConverted drops.
    FOut.assign(1, '[');
    FFile->Write(FOut);
}

void JsonWriter::Write(const ExportBatch &rows) {
    if (!FRows) FRows = NewConverter();
    FRows->Convert(rows, FOut);
    WriteConverted(FOut);
}

std::unique_ptr<BatchConverter> JsonWriter::NewConverter() const {
    return std::make_unique<JsonObjects>(FTable, FKeys);
}

void JsonWriter::WriteConverted(std::string &bytes) {
    // An empty batch must leave FFirst alone, or the first real row would keep its comma and
    // follow the bracket as [,
    if (bytes.empty()) return;
    if (FFirst) bytes.erase(0, 1);
    FFirst = false;
    FFile->Write(bytes);
}

void JsonWriter::Finish() {
    // With no rows the file is [] and a line break; otherwise the bracket closes on a line of its
    // own.
    FOut.append(FFirst ? "]\n" : "\n]\n");
    FFile->Write(FOut);
    FFile->Commit();
}
