#pragma once

// The grid's search in one column: the run over the shown rows.

#include "lib/grid/GridCommandMemory.h"

#include <QString>

#include <functional>

// Runs over Rows shown rows from Start on (a continuation first advances), wrapping to row 0 after the last one,
// until TextAt of a row matches or the run is back at its start. OnWrap is told each wrap. The matching row, -1
// for none.
int runGridSearch(const GridSearchState &State, int Start, int Rows, bool Continue,
    const std::function<QString(int row)> &TextAt, const std::function<void()> &OnWrap);
