#pragma once

// What the data routines do with a failure besides returning it: the error position, the batch run log, the
// one-time hint on a missing system view, and the connection checks they share.

#include <QString>

class TovkCustomConnection;

bool is_connected(const TovkCustomConnection *Connection);
// Connected and answering isADO.
bool is_ado(const TovkCustomConnection *Connection);
// The connection's getErrorPos when connected, else empty.
QString error_pos(const TovkCustomConnection *Connection, const QString &ProviderName);
// In batch mode (GloExecBatch) an error entry "EXEC_BATCH_ERROR" in the connection's run log; otherwise nothing.
void log_batch_error(TovkCustomConnection *Connection, const QString &Message);
// The batch entry in batch mode, else the message on screen.
void error_or_batch(TovkCustomConnection *Connection, const QString &Message);
// True once per statement when GloReconcileText reports a missing system view (v$...) at the error position:
// the user has seen the hint and the caller may run the statement again.
bool check_view_error(TovkCustomConnection *Connection, const QString &Statement, const QString &ProviderName);
