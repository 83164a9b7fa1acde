// The rows shown, made from the view's sort, filter and hiding of deleted
// records over the cells as they are now. The cells stay where the pass put
// them; the order lists the stored rows to show.
#pragma once

#include "model/JobProgress.h"
#include "model/OpenTable.h"

// Makes the table's order (or clears it when the view shows every row in
// record order); false, and the order as it was, when stopped.
bool OrderRows(OpenTable &table, JobProgress &progress);
