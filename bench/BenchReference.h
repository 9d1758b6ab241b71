#pragma once

// The rows the benchmarks read and write, and the plain libpq reading they are measured against.

#include "BenchDatabase.h"
#include "BenchRatio.h"

#include <libpq-fe.h>

#include <functional>
#include <memory>

// Table with count rows of 20 columns: texts (some with umlauts), numbers, timestamps and integers; id is 1..count;
// vacuumed and analysed.
inline void createBenchRows(const QString &table, int count)
{
    benchExec(QStringLiteral("SET client_min_messages = warning; DROP TABLE IF EXISTS %1;"
                             "CREATE TABLE %1 (id integer PRIMARY KEY, "
                             " t1 varchar(40), t2 varchar(40), t3 varchar(40), t4 varchar(40), t5 varchar(40), "
                             " t6 varchar(40), t7 varchar(40), t8 varchar(40), n1 numeric(12,2), n2 numeric(12,2), "
                             " n3 numeric(12,2), n4 numeric(12,2), d1 timestamp(0), d2 timestamp(0), d3 timestamp(0), "
                             " i1 integer, i2 integer, i3 integer, i4 integer);"
                             "INSERT INTO %1 SELECT i, 'Text ' || i, 'Müller ' || i, 'Straße ' || i, 'Ort ' || i, "
                             " 'Bezeichnung ' || i, 'Code ' || i, 'Bemerkung ' || i, 'Name ' || i, i * 1.25, i * 0.5, "
                             " i, -i, timestamp '2024-01-01' + i * interval '1 minute', "
                             " timestamp '2000-02-29 12:00:00', timestamp '1920-12-31', i % 7, i % 13, i, %2 - i "
                             " FROM generate_series(1, %2) i")
                  .arg(table)
                  .arg(count));
    benchVacuum(table);
}

// Runs the query and turns every value into a text of the program, as any reader of the rows needs it; returns
// the number of characters.
inline qint64 fetchAsTexts(PGconn *conn, const char *sql)
{
    PGresult *r = PQexecParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
    qint64 chars = 0;
    const int rows = PQntuples(r), columns = PQnfields(r);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            chars += QString::fromUtf8(PQgetvalue(r, row, column), PQgetlength(r, row, column)).size();
    PQclear(r);
    return chars;
}

// fetchAsTexts of the statement, on a connection of its own.
inline std::function<void()> rawReadAsTexts(const QString &sql)
{
    const std::shared_ptr<PGconn> raw(benchConnect(), PQfinish);
    const QByteArray statement = sql.toUtf8();
    return [raw, statement] { benchSink = benchSink + fetchAsTexts(raw.get(), statement.constData()); };
}
