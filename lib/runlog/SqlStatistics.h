#pragma once

// The statistics of data requests: with GloSQLProt on, one row of VIS_D92 per request of the default connection
// that reaches the minimum time and record count, optionally with the plan of its statement. The plan comes from
// EXPLAIN PLAN into plan_table under the session number (GloSSID) and is read back by the plan query.

#include "lib/source/DataRequestHooks.h"

#include <QString>

class TovkCustomConnection;
class TovkDatasource;

// SQLText empty: the data source's last statement (comments removed) with its parameter values as filter.
void log_sql_statistics(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SQLText,
    const QString &Caption, const DataRequestTimes &Times, int RecordCount);
// Replaces the plan of the session; the caller's transaction stays open.
bool explain_plan(TovkCustomConnection *Connection, const QString &SQL);
// The file ExplainPlan.sql of the program's folder, else the built-in query; both read the session's plan through
// the macro ::SSID:: and give its text in the column plan_plus_exp.
QString explain_plan_query();
// The number of a stored report or list view named in a caption ("Report - Abfrage#4711"), else "-1".
QString s1711_sid_of_caption(const QString &Caption);

// Installs log_sql_statistics as the data requests' statistics step; returns the hooks installed before.
DataRequestHooks installSqlStatistics();
