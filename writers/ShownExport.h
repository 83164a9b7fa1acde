// The rows shown of the open table, in the order shown, handed to a writer
// a batch at a time: the window's save in any format, its cells and their
// views as the grid shows them.
#pragma once

#include "model/JobProgress.h"
#include "model/OpenTable.h"
#include "writers/ExportRows.h"

#include <string>

// The columns as the views show them: a number view as numbers, a date view
// as dates, memo text as memo text; with deletedMarks a logical column of
// the rows' marks first. The table file at path (bytes) names the target
// table and gives the fields' decimals, which the cells alone do not tell;
// throws ExportError when its fields are no longer those of the cells.
ExportTable ShownExportTable(const OpenTable &table, const std::string &path, bool deletedMarks);

// Begin, every shown record row, then Finish; false, and the writer left
// unfinished (its target as it was), when stopped. Throws what the writer throws.
bool ExportShownRows(const OpenTable &table, const ExportTable &columns, RowWriter &writer,
                     JobProgress &progress);
