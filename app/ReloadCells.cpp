// The refresh: every data cell refilled from the file under the view options.
#include "TForm1.h"

#include "CellGuard.h"
#include "Lib1.h"
#include "Messages.h"
#include "PassProgress.h"
#include "RecordRow.h"
#include "dbf1.h"

#include <QRadioButton>

#include <algorithm>
#include <cstring>

namespace {

// The number held in a field's raw bytes, as cell text.
void NumberText(const Tdbf &dbf, int field, std::int32_t size, std::string &out) {
    std::uint8_t raw[256] = {};
    dbf.GetFieldData(field, raw);
    switch (size) {
    case 1:
        out = std::to_string(raw[0]);
        break;
    case 2: {
        std::uint16_t v;
        std::memcpy(&v, raw, 2);
        out = std::to_string(v);
        break;
    }
    case 4: {
        std::int32_t v;
        std::memcpy(&v, raw, 4);
        out = std::to_string(v);
        break;
    }
    case 8: {
        double v;
        std::memcpy(&v, raw, 8);
        out = NumberToText(v);
        break;
    }
    default:
        out.clear();
    }
}

} // namespace

void TForm1::ReloadCells() {
    Tdbf dbf;
    dbf.FFileName = TablePath();
    dbf.OpenShared(); // a table that fails to open hands out no record

    // Only the fields known at the load, and only while their size is what it
    // was: a table rewritten with another structure must not be misread.
    const int known = std::min<int>(std::max(dbf.FFieldCount, 0), static_cast<int>(FFieldSizes.size()));
    std::vector<std::uint8_t> usable(static_cast<std::size_t>(known));
    TDbfField def;
    for (int i = 0; i < known; ++i) {
        dbf.GetFieldDef(i, def);
        usable[i] = def.Size == FFieldSizes[i];
    }

    const int markCol = Grid->ColCount();
    RecordRow row;
    PassProgress progress(dbf.FHeader.RecordCount);
    std::string number;
    // With the structure as loaded, each row goes to the grid whole, mark
    // included; otherwise runs of usable fields go a run at a time.
    const bool whole = known == markCol && std::all_of(usable.begin(), usable.end(), [](auto u) { return u; });
    CellGuard guard(*Grid);
    std::int64_t done = 0;
    bool outOfMemory = false;
    for (std::int32_t r = 1; dbf.Next() && !outOfMemory; ++r) {
        const char *mark = dbf.Deleted() ? "*" : "";
        if (!whole) Grid->SetCell(markCol, r, mark);
        int first = 0;
        row.Reset();
        for (int i = 0; i <= known; ++i) {
            if (i == known || !usable[i]) {
                // The mark column follows the last field.
                if (i == known && whole) row.Append(mark);
                if (row.Count() && !StoreRow(guard, r, first, row)) {
                    outOfMemory = true;
                    break;
                }
                row.Reset();
                first = i + 1;
                continue;
            }
            if (FAsNumber[i]) {
                try {
                    NumberText(dbf, i, FFieldSizes[i], number);
                } catch (const std::exception &) {
                    number = "???";
                }
                row.Append(number);
            } else if (FOem) {
                row.AppendOem(dbf.FieldView(i));
            } else {
                row.Append(dbf.FieldView(i));
            }
        }
        if (outOfMemory) break;
        done = r;
        FLastDataRow = std::max(FLastDataRow, r);
        progress.Step(r);
        if (r == INT32_MAX) break;
    }
    dbf.Close();
    Grid->viewport()->update();
    if (outOfMemory) {
        FMessages << RefreshStoppedText(done, dbf.FHeader.RecordCount);
        ShowMessages();
    }
}

void TForm1::RadioButton1Click(QObject *) {
    FOem = true;
    ReloadCells();
}

void TForm1::RadioButton2Click(QObject *) {
    FOem = false;
    ReloadCells();
}
