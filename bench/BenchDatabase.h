#pragma once

#include <QString>

// The database the benchmarks run against: TAVEK_BENCH_PG names it (bench/run starts one).
QString benchConninfo();
// Runs SQL through a connection of its own; aborts the program on an error.
void benchExec(const QString &sql);
