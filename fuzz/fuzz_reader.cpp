// Reads a fuzzed table through every accessor the viewer uses.
#include "fuzz/BlockPool.h"
#include "fuzz/MemTable.h"
#include "table/dbf1.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static MemTable table;
    Tdbf r;
    r.FFileName = table.Hold(data, size);
    r.OpenShared();

    // The stored names, taken once after the open, are looked up in the first record.
    std::vector<std::string> names;
    TDbfField def;
    for (std::int32_t i = 0; i < r.FFieldCount; ++i) {
        r.GetFieldDef(i, def);
        names.emplace_back(def.Name, strnlen(def.Name, sizeof def.Name));
    }
    // Indexes just outside the field list must be harmless too.
    r.GetFieldDef(-1, def);
    r.GetFieldDef(r.FFieldCount, def);

    std::uint8_t buf[256];
    std::size_t sink = 0;
    const auto recordSize = static_cast<std::size_t>(r.FHeader.RecordSize);
    std::vector<std::string> records; // as Next reads them, for the batch reads below
    for (int rec = 0; r.Next(); ++rec) {
        records.emplace_back(reinterpret_cast<const char *>(r.RecordBytes()), recordSize);
        sink += r.Deleted();
        for (std::int32_t i = -1; i <= r.FFieldCount; ++i) {
            const std::string text = r.FieldText(i);
            const std::string_view view = r.FieldView(i);
            if (text != view) __builtin_trap();
            const std::size_t n = r.GetFieldData(i, buf);
            if (n > sizeof buf) __builtin_trap();
            sink += n + (n ? buf[n - 1] : 0);
            r.GetFieldDef(i, def);
        }
        // Once per table: a lookup per record costs fields squared and finds nothing new.
        // A name found gives the text of a field, none gives nothing.
        for (std::size_t i = 0; rec == 0 && i < names.size(); ++i) {
            const std::string found = r.FieldByName(names[i]);
            bool known = found.empty();
            for (std::int32_t j = 0; j < r.FFieldCount && !known; ++j)
                known = found == r.FieldView(j);
            if (!known) __builtin_trap();
        }
        // Enough records to reach every path; a huge count adds nothing new.
        if (rec > 4096) break;
    }
    r.Close();
    // A second pass after a seek back, the way the reader is reused.
    r.OpenShared();
    r.Seek(2);
    if (r.Next()) sink += r.FieldView(0).size();
    r.Close();

    // Batches of records read at once, then Next where a batch stops short,
    // as the reader ahead of a pass reads: the same records, in order.
    r.OpenShared();
    const std::int32_t per = 1 + (size ? data[0] % 7 : 0);
    std::vector<std::uint8_t> batch(recordSize * static_cast<std::size_t>(per));
    std::vector<std::string> batched;
    while (batched.size() < records.size()) {
        const std::int32_t n = r.NextRecords(batch.data(), per);
        for (std::int32_t k = 0; k < n; ++k)
            batched.emplace_back(reinterpret_cast<const char *>(batch.data()) + k * recordSize,
                                 recordSize);
        if (n > 0 && std::memcmp(r.RecordBytes(), batched.back().data(), recordSize) != 0)
            __builtin_trap();
        if (n == per) continue;
        if (!r.Next()) break;
        batched.emplace_back(reinterpret_cast<const char *>(r.RecordBytes()), recordSize);
    }
    batched.resize(std::min(batched.size(), records.size()));
    if (batched != records) __builtin_trap();
    r.Close();
    volatile std::size_t keep = sink;
    (void)keep;
    return 0;
}
