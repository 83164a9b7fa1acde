// Tables for the open table's tests: built byte by byte and read as the load
// reads them (the field names in row 0, text converted from the DOS page,
// typed values as such), or written cell by cell where the cells are the case.
#pragma once

#include "model/JobProgress.h"
#include "model/OpenTable.h"
#include "model/ShownRows.h"
#include "model/TableSink.h"
#include "table/TableFacts.h"
#include "table/dbf1.h"
#include "tests/support/DbfBuilder.h"
#include "text/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

inline std::string Dos(const char16_t *text) {
    std::string bytes;
    EXPECT_TRUE(EncodeInPage(CodePage::DosCyrillic, text, bytes));
    return bytes;
}

inline std::unique_ptr<OpenTable> ReadTable(const std::filesystem::path &path) {
    auto table = std::make_unique<OpenTable>();
    Tdbf dbf;
    dbf.FFileName = path.string();
    EXPECT_TRUE(dbf.OpenShared());
    PassOptions options;
    options.Nulls = dbf.HoldsNulls();
    for (int i = 0; i < dbf.FFieldCount; ++i) {
        const TableColumn column = FieldColumn(dbf, i);
        table->Columns().push_back(column);
        table->SetCell(i, 0, dbf.FieldName(i));
        options.Columns.push_back({column.AsValue ? ColumnView::Value : ColumnView::Text,
                                   column.FieldSize, column.ShownKind()});
    }
    table->SetHoldsNulls(options.Nulls);
    table->SetRecordRows(RecordsToShow(dbf));
    TableSink sink(*table);
    RunTablePass(dbf, options, sink);
    table->ShowRows(table->RecordRows());
    table->SetPage(CodePage::Win1251);
    return table;
}

// Seven people: "kov" is in the names of records 1 and 3 and the city of 4;
// records 2 and 5 are deleted; N holds 12, 3, 40, 3, -7, 25, 8.
inline std::unique_ptr<OpenTable> People(TempDir &dir) {
    DbfBuilder b;
    b.Add("NAME", 10).Add("CITY", 8).Add("N", 5, 'N');
    b.Record({"Kovalenko", "Kyiv", "   12"})
        .Record({"Melnyk", "Lviv", "    3"}, '*')
        .Record({"KOVAL", "Odesa", "   40"})
        .Record({"Bondar", "Kovel", "    3"})
        .Record({"Tkachenko", "Sumy", "   -7"}, '*')
        .Record({"Hnatiuk", "Lutsk", "   25"})
        .Record({Dos(u"Шевченко"), Dos(u"Київ"), "    8"});
    b.WriteTo(dir / "people.dbf");
    return ReadTable(dir / "people.dbf");
}

// Cells written directly: rows[r][c] is the cell of stored row r, row 0 the
// names; every row read, every one shown.
inline std::unique_ptr<OpenTable> Written(const std::vector<std::vector<std::string>> &rows) {
    auto table = std::make_unique<OpenTable>();
    for (std::size_t c = 0; c < rows[0].size(); ++c) {
        TableColumn column;
        column.Name = rows[0][c];
        table->Columns().push_back(column);
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            table->SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
    const int records = static_cast<int>(rows.size()) - 1;
    table->SetRecordRows(records);
    table->RowWritten(records);
    table->ShowRows(records);
    return table;
}

// The stored rows shown, in the order shown.
inline std::vector<int> ShownStored(const OpenTable &table) {
    std::vector<int> rows;
    for (int r = 1; r <= table.ShownRows(); ++r)
        rows.push_back(table.StoredRow(r));
    return rows;
}

// Orders the rows by the view as set: they show the stored rows given, each
// shown row is found again from its stored row, and with the view cleared
// every row of the seven-record table is back in its place.
inline void ExpectOrderedThenBack(OpenTable &table, const std::vector<int> &rows) {
    JobProgress progress;
    ASSERT_TRUE(OrderRows(table, progress));
    EXPECT_TRUE(table.HasRowOrder());
    EXPECT_EQ(ShownStored(table), rows);
    EXPECT_EQ(table.ShownRecordRows(), static_cast<int>(rows.size()));
    for (int r = 1; r <= table.ShownRows(); ++r)
        EXPECT_EQ(table.ShownRow(table.StoredRow(r)), r);
    table.View() = RowView{};
    ASSERT_TRUE(OrderRows(table, progress));
    EXPECT_FALSE(table.HasRowOrder());
    EXPECT_EQ(ShownStored(table), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// A job that stops at its first look, and counts what it was told.
struct StopAtOnce : JobProgress {
    std::vector<Job> Begun;
    int Looks = 0;
    void Begin(Job job, std::int64_t) override { Begun.push_back(job); }
    bool At(std::int64_t) override {
        ++Looks;
        return false;
    }
};
