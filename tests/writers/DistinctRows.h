// A table whose rows differ in each column, every fifth deleted, so that a
// batch or a row lost, doubled or out of its place shows in what is written.
#pragma once

#include "support/DbfBuilder.h"

#include <string>

inline DbfBuilder DistinctRows(int records) {
    DbfBuilder b;
    b.Add("ID", 5, 'N').Add("NAME", 12).Add("BORN", 8, 'D').Add("OK", 1, 'L');
    for (int i = 0; i < records; ++i)
        b.Record({std::to_string(i), "row\t" + std::to_string(i * 7), i % 3 ? "20240131" : "",
                  i % 2 ? "T" : "F"},
                 i % 5 ? ' ' : '*');
    return b;
}
