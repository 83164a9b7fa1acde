// Where the current row stands: among the rows shown, their count, and while
// some are hidden (or an index's order holds fewer) the count of all the records ("5/120", "5/17 of
// 120").
#pragma once

#include "model/OpenTable.h"

struct Position {
    int Row = 0;     // the current row among the rows shown, 0 with none shown
    int Shown = 0;   // the rows shown
    int Records = 0; // the rows of records the header gives
    // The filter, the hiding of deleted records or an index order that holds
    // fewer records leaves rows out.
    bool Hidden = false;
};

Position PositionOf(const OpenTable &table, int currentRow);
