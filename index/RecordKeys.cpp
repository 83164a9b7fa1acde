#include "index/RecordKeys.h"

#include "table/dbf1.h"

std::optional<RecordKeyList> RecordKeys(Tdbf &dbf, const TableForIndexes &table,
                                        const IndexTag &tag) {
    if (tag.KeyType != 'C') return std::nullopt;
    const auto recipe = RecogniseKey(table, tag.KeyExpression);
    if (!recipe) return std::nullopt;
    RecordKeyList list;
    std::size_t width = 0;
    for (const KeyRecipe::Part &p : recipe->Parts) {
        width += table.Fields[p.Field].Size;
        list.Upper = list.Upper || p.Upper;
    }
    if (width != tag.KeyLength) return std::nullopt;
    dbf.Seek(0);
    while (dbf.Next()) {
        const auto *rec = reinterpret_cast<const char *>(dbf.RecordBytes());
        const std::string_view record(rec + 1, dbf.FHeader.RecordSize - 1u);
        list.Keys.push_back(KeyOfRecord(*recipe, table, record, tag.KeyLength));
    }
    return list;
}
