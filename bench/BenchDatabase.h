#pragma once

#include <QString>

#include <libpq-fe.h>

// The database the benchmarks run against: TAVEK_BENCH_PG names it (bench/run starts one).
QString benchConninfo();
// Prints the text and ends the program: a benchmark that went wrong measures nothing.
[[noreturn]] void benchFail(const QString &text);
// A plain libpq connection to it; aborts the program when it cannot connect.
PGconn *benchConnect();
// Runs SQL through a connection of its own; aborts the program on an error.
void benchExec(const QString &sql);
// VACUUM ANALYZE of the table, so that no round is timed against dead row versions or stale statistics.
void benchVacuum(const QString &table);
// TAVEK_BENCH_QUICK is set (bench/run --quick): the 200,000-row loader import is left out. The 1,000,000-row
// reads stay: they show what the per-value work costs, which the smaller cases hide in the round trips.
bool benchQuick();
