#pragma once

// Single statements, scripts and stored procedures outside a data set. Each run is recorded in GloError ("-- OK"
// or "-- Fehler: " and the message); a failure leaves its text in GloReconcileText and GloReconcileTextLast, an
// application error of the database packages (ORA-20000 and above) in GloReconcileText_TAVEK. Without a
// connection the default connection is used.

#include <QString>

class TovkCustomConnection;

// One statement that returns no rows. Dropping a table or view that does not exist counts as done.
bool exec_sql(TovkCustomConnection *Connection, const QString &Statement);
// "exec_proc <name>( <param> )"; the leading word may be left out.
bool exec_proc(TovkCustomConnection *Connection, const QString &Statement);
bool exec_script(TovkCustomConnection *Connection, const QString &Script);
// Report: empty without a connection, the success report after the call; errors of the call propagate.
void exec_stored_proc(
    TovkCustomConnection *Connection, const QString &Name, const QString &Parameters, QString &Report);
// Appends the statement and its outcome to GloError and makes it GloLastSql; true when ErrorText is empty.
bool log_statement_result(const QString &Statement, const QString &ErrorText);
