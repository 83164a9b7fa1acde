/*
 * Derives one index key per record in a single pass over the table. RecordKeys first settles how
 * keys are made: a character recipe whose fields fill the key length goes through KeyOfRecord, a
 * lone N, F or D field goes through ValueKey, and anything else gives nullopt before the reader is
 * moved. ValueKey trims and parses the stored text, then encodes the number as the index format
 * wants it. A value without a comparable key still adds an empty string, so positions in the list
 * keep matching the records.
 */
#include "index/RecordKeys.h"

#include "index/KeyCompare.h"
#include "table/dbf1.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.remove_suffix(1);
    return std::string(s);
}

// A number as NTX keeps it: STR() of it zero-filled, a negative one's
// digits complemented ('0' as ',' to '9' as '#').
std::string NtxDigits(double v, int length, int decimals) {
    char text[512];
    std::snprintf(text, sizeof text, "%0*.*f", length, decimals, std::fabs(v));
    std::string key(text);
    // The backslash is 92, so '1' (49) becomes 43, '+'. With length 6 and 1 decimal, -12.5 is
    // first 0012.5 and then ,,+*.' with the point left alone.
    if (v < 0)
        for (char &c : key)
            if (c >= '0' && c <= '9') c = static_cast<char>('\\' - c);
    return key;
}

std::string LeDouble(double v) {
    std::string key(8, '\0');
    std::memcpy(key.data(), &v, 8);
    return key;
}

// The key of one number or date field's value in the format's form; empty
// when the value gives none to compare.
std::string ValueKey(std::string_view bytes, char type, int decimals, const IndexTag &tag,
                     IndexFormat format) {
    const std::string text = Trimmed(bytes);
    if (text.empty()) return {};
    double value = 0;
    if (type == 'D') {
        if (format == IndexFormat::Ntx) return std::string(bytes); // DTOS(): the stored text
        const long day = JulianDay(text);
        if (!day) return {};
        value = static_cast<double>(day);
    } else {
        char *end = nullptr;
        value = std::strtod(text.c_str(), &end);
        // strtod stops at the first character that is no part of a number, so 12* or a field of
        // asterisks gives no key rather than a wrong one.
        if (*end) return {};
    }
    switch (format) {
    case IndexFormat::Ndx:
        return LeDouble(value);
    case IndexFormat::Mdx:
        return type == 'D' ? LeDouble(value) : BcdKey(value);
    case IndexFormat::Cdx:
    case IndexFormat::Idx:
        return tag.KeyLength == 8 ? FoxNumberKey(value) : std::string();
    case IndexFormat::Ntx:
        return NtxDigits(value, tag.KeyLength, decimals);
    }
    return {};
}

} // namespace

std::optional<RecordKeyList> RecordKeys(Tdbf &dbf, const TableForIndexes &table,
                                        const IndexTag &tag, IndexFormat format) {
    RecordKeyList list;
    std::function<std::string(std::string_view record)> keyOf;
    const auto recipe = RecogniseKey(table, tag.KeyExpression);
    const auto field = KeyField(table, tag.KeyExpression);
    if (recipe && tag.KeyType == 'C') {
        std::size_t width = 0;
        for (const KeyRecipe::Part &p : recipe->Parts) {
            width += table.Fields[p.Field].Size;
            list.Upper = list.Upper || p.Upper;
        }
        // Fields 10 and 20 wide need a KeyLength of exactly 30.
        if (width != tag.KeyLength) return std::nullopt;
        keyOf = [&](std::string_view record) {
            return KeyOfRecord(*recipe, table, record, tag.KeyLength);
        };
    } else if (field && (table.Fields[*field].Type == 'N' || table.Fields[*field].Type == 'F' ||
                         table.Fields[*field].Type == 'D')) {
        const TableForIndexes::Field &f = table.Fields[*field];
        keyOf = [&](std::string_view record) {
            const std::string_view bytes =
                f.Offset < record.size() ? record.substr(f.Offset, f.Size) : std::string_view();
            return ValueKey(bytes, f.Type, f.Decimals, tag, format);
        };
    } else {
        return std::nullopt;
    }
    dbf.Seek(0);
    while (dbf.Next()) {
        const auto *rec = reinterpret_cast<const char *>(dbf.RecordBytes());
        // The record's first byte is its deletion mark, so the view starts after it and is one
        // byte shorter; field offsets count from there.
        list.Keys.push_back(keyOf(std::string_view(rec + 1, dbf.FHeader.RecordSize - 1u)));
    }
    return list;
}
