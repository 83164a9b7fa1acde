#include "table/ExactDoubles.h"

#include "table/FieldKinds.h"
#include "table/dbf1.h"
#include "text/ValueText.h"

ExactDoubles::ExactDoubles(const std::string &path, const std::vector<int> &fields,
                           std::int32_t records, const NumberFormat &format) {
    Tdbf dbf;
    dbf.FFileName = path;
    FColumns.resize(fields.size());
    if (!dbf.OpenShared() || !dbf.LooksLikeTable()) return;
    bool any = false;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        Column &c = FColumns[k];
        c.Field = fields[k];
        if (c.Field < 0 || c.Field >= dbf.FFieldCount) continue;
        TDbfField def;
        dbf.GetFieldDef(c.Field, def);
        c.Read = StoredKind(def, dbf.FLayout, dbf.FHeader.Version) == ValueKind::Double &&
                 def.Decimals > 0;
        any = any || c.Read;
    }
    if (!any) return;
    const bool nulls = dbf.HoldsNulls();
    for (std::int32_t r = 0; r < records && dbf.Next(); ++r) {
        for (Column &c : FColumns) {
            if (!c.Read) continue;
            if (nulls && dbf.IsNull(c.Field)) {
                c.Nulls.resize(static_cast<std::size_t>(r) / 64 + 1);
                c.Nulls[static_cast<std::size_t>(r) / 64] |= std::uint64_t{1} << (r % 64);
            }
            const std::string_view bytes = dbf.FieldBytes(c.Field);
            char text[kValueRoom];
            // Read as a double of no decimals: its shortest text.
            const char *end =
                ValueChars(ValueKind::Double, reinterpret_cast<const std::uint8_t *>(bytes.data()),
                           static_cast<std::int32_t>(bytes.size()), 0, format, text);
            c.Text.append(text, static_cast<std::size_t>(end - text));
            c.Ends.push_back(static_cast<std::uint32_t>(c.Text.size()));
        }
    }
    dbf.Close();
}

std::optional<std::string_view> ExactDoubles::Text(std::size_t k, std::int32_t record) const {
    if (k >= FColumns.size() || record < 1) return std::nullopt;
    const Column &c = FColumns[k];
    const auto r = static_cast<std::size_t>(record - 1);
    if (!c.Read || r >= c.Ends.size()) return std::nullopt;
    if (r / 64 < c.Nulls.size() && (c.Nulls[r / 64] >> (r % 64) & 1)) return std::nullopt;
    const std::uint32_t from = r > 0 ? c.Ends[r - 1] : 0;
    return std::string_view(c.Text).substr(from, c.Ends[r] - from);
}
