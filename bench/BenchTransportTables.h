#pragma once

// The source table of the transport benchmarks and its empty copy: rows of keys, names, date-times, amounts and
// memos of several lengths.

#include "BenchDatabase.h"

#include <QString>

inline void createTransportTables(int rows)
{
    benchExec(QStringLiteral(
        "SET client_min_messages = warning; DROP TABLE IF EXISTS bench_trp_src; DROP TABLE IF EXISTS bench_trp;"
        "CREATE TABLE bench_trp_src (id varchar(32) PRIMARY KEY, name varchar(60), upd_date timestamp(0),"
        " betrag numeric(12,2), memo text);"
        "CREATE TABLE bench_trp (LIKE bench_trp_src INCLUDING ALL);"
        "INSERT INTO bench_trp_src SELECT 'K' || i, 'Müller ' || i, timestamp '2024-01-01' + i * interval '1 minute',"
        " i * 1.25, repeat('Bemerkung ', 1 + i % 20) FROM generate_series(1, %1) i")
                  .arg(rows));
    benchVacuum(QStringLiteral("bench_trp_src"));
}
