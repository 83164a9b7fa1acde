// What the open table knows of a column from the load on: the field it shows
// and the view it is shown in.
#pragma once

#include "sort/RowSort.h"
#include "text/ValueText.h"

#include <cstdint>
#include <string>

class Tdbf;

struct TableColumn {
    std::int32_t FieldSize = 0;       // the descriptor's size, fixed at the load
    std::string Name;                 // the field's name as stored
    char FieldType = '\0';            // the descriptor's type byte
    ValueKind Kind = ValueKind::Text; // what its maker stored, by type and layout
    bool AsNumber = false;            // the raw bytes shown as a number
    bool AsMemo = false;              // the memo's text shown for its block number
    bool AsValue = false;             // a typed value shown as such (on at the load)
    bool AsDate = false;              // a D field's digits shown as a date
    // How the column's bytes are read for the value view.
    ValueKind ShownKind() const {
        return AsDate ? ValueKind::Date : AsValue ? Kind : ValueKind::Text;
    }
    // Whether its cells are numbers: a number or typed value view, a numeric
    // field's text. They stand at the right and show whole or not at all.
    bool HoldsNumbers() const;
    // How its cells compare when the rows are sorted by it: as it shows them.
    SortKind SortsAs() const;
};

// The column of field i as the load makes it: the field's name, size and
// type, and its typed values shown as such.
TableColumn FieldColumn(const Tdbf &dbf, int i);
