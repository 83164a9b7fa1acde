#include "writers/JsonWriter.h"

void AppendJsonText(std::string_view utf8, std::string &out) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (c < 0x20) {
                out.append("\\u00");
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0xF]);
            } else {
                out.push_back(ch);
            }
        }
    }
}

JsonWriter::JsonWriter(const std::string &target) : FTarget(target) {}

void JsonWriter::Begin(const ExportTable &table) {
    FFile = std::make_unique<SafeOutput>(FTarget);
    FCells = std::make_unique<CellReader>(table);
    for (const std::string &name : TargetNames(table)) {
        std::string key = "\"";
        AppendJsonText(name, key);
        key.append("\":");
        FKeys.push_back(std::move(key));
    }
    FOut.assign(1, '[');
}

void JsonWriter::Write(const ExportBatch &rows) {
    for (int r = 0; r < rows.Rows(); ++r) {
        FOut.append(FFirst ? "\n{" : ",\n{");
        FFirst = false;
        for (int c = 0; c < rows.Columns(); ++c) {
            if (c > 0) FOut.push_back(',');
            FOut.append(FKeys[static_cast<std::size_t>(c)]);
            const TypedCell cell = FCells->Read(rows, r, c);
            switch (cell.What) {
            case TypedCell::Kind::Null:
                FOut.append("null");
                break;
            case TypedCell::Kind::Number:
                FOut.append(cell.Text);
                break;
            case TypedCell::Kind::Logical:
                FOut.append(cell.Truth ? "true" : "false");
                break;
            case TypedCell::Kind::Date:
                FOut.push_back('"');
                AppendIso(cell.Time, 'T', FOut);
                FOut.push_back('"');
                break;
            case TypedCell::Kind::Text:
                FOut.push_back('"');
                AppendJsonText(cell.Text, FOut);
                FOut.push_back('"');
                break;
            case TypedCell::Kind::Bytes:
                // Bytes as the viewer shows them: hexadecimal digits.
                FOut.push_back('"');
                AppendHex(cell.Text, FOut);
                FOut.push_back('"');
                break;
            }
        }
        FOut.push_back('}');
    }
    FFile->Write(FOut);
}

void JsonWriter::Finish() {
    FOut.append(FFirst ? "]\n" : "\n]\n");
    FFile->Write(FOut);
    FFile->Commit();
}
