// The refresh: every data cell refilled from the file under the view options.
#include "TForm1.h"

#include "Lib1.h"
#include "PassProgress.h"
#include "RecordFeed.h"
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

    const bool allUsable = std::find(usable.begin(), usable.end(), 0) == usable.end();
    const int markCol = Grid->ColCount();
    PassProgress progress(dbf.FHeader.RecordCount);
    {
        // Every known field gets a cell in the batch; unusable ones stay empty there
        // and are not written to the grid.
        RecordFeed feed(dbf, [&, oem = FOem](const Tdbf &d, RowBatch &b) {
            std::string number;
            for (int i = 0; i < known; ++i) {
                if (!usable[i]) {
                    b.Append({});
                } else if (FAsNumber[i]) {
                    try {
                        NumberText(d, i, FFieldSizes[i], number);
                    } catch (const std::exception &) {
                        number = "???";
                    }
                    b.Append(number);
                } else if (oem) {
                    b.AppendOem(d.FieldView(i));
                } else {
                    b.Append(d.FieldView(i));
                }
            }
        });
        RowBatch batch;
        std::int32_t r = 0; // no grid row past INT32_MAX
        while (r < INT32_MAX && feed.Take(batch)) {
            for (int k = 0; k < batch.Rows() && r < INT32_MAX; ++k) {
                ++r;
                if (allUsable) {
                    Grid->SetRowCells(r, 0, batch.Text(k), batch.Ends(k), batch.Cells(k));
                } else {
                    const std::uint32_t *ends = batch.Ends(k);
                    for (int i = 0; i < known; ++i)
                        if (usable[i]) {
                            const std::uint32_t from = i ? ends[i - 1] : 0;
                            Grid->SetCell(i, r, batch.Text(k).substr(from, ends[i] - from));
                        }
                }
                Grid->SetCell(markCol, r, batch.Deleted(k) ? "*" : "");
                progress.Step(r);
            }
        }
        FLastDataRow = std::max(FLastDataRow, r);
    }
    dbf.Close();
    Grid->viewport()->update();
}

void TForm1::RadioButton1Click(QObject *) {
    FOem = true;
    ReloadCells();
}

void TForm1::RadioButton2Click(QObject *) {
    FOem = false;
    ReloadCells();
}
