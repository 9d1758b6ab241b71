#pragma once

// The data request: the one road by which a data source's client data set is filled. The caller's SQL in the
// framework's dialect is prepared for the connection (portable names, dialect sections, comments, the data
// source's filters, macros, large objects, the caption as a leading comment), handed to the provider p0 with its
// bind values and opened. A repeated request with new values only re-binds; an unchanged one leaves the data set
// open. Database errors do not leave: they end in the reconcile parameters, the batch run log, the trace and,
// with GloReconcileActive, the correction dialog.

#include <QString>

enum class SqlDialectKind;
class TovkClientDataSet;
class TovkCustomConnection;
class TovkDatasource;

// Values of a request: separated by the character 2 when the text holds one, else by ";".
QString paramValueSeparator(const QString &ParamValues);
// Gives parameter i of the client data set item i of Values and queues it at the connection.
void bindRequestValues(TovkCustomConnection *Connection, TovkClientDataSet *Cds, const QString &Values);
// Whether a statement has bind parameters: a ":" outside quotes, comments and "::" macros, before the last
// character.
bool hasBindParams(const QString &SQL);
// The caller's SQL with the portable names of the dialect, and whether it has bind parameters. The answers for
// the last few texts of the thread are kept: a run sends the same few texts again and again.
struct RequestText {
    QString sql;
    bool hasParams = false;
};
RequestText requestText(const QString &SQL, SqlDialectKind Dialect);
// The statement as it is sent: tabs as blanks, dialect sections, comments stripped (hints kept), the data
// source's preparation, macros, large objects, and Caption as a leading comment ("/* Caption */", ":" as "-").
QString prepareRequestStatement(
    TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SQL, const QString &Caption);

// Binds the data source's client data set to the connection's provider p0; 0, or raises for a refused name.
int bind_provider(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &ProviderName);

// 0 on success (also when nothing had to be done); the Oracle number of a failure that was not corrected, 99 for
// one without a number. Raises for a missing data source, data set, SQL or connection and for a data set of
// another class. Connection nullptr: the data source's.
int data_request(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SQL,
    const QString &Caption, const QString &ParamValues, bool ForceReopen);
int data_request_conn(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SQL,
    const QString &Caption, bool ForceReopen);
// The data source's last request again ("Datasource - refresh", its values, forced), back on the same record
// number; nothing without a last request. Raises outside the default mode.
void repeatLastRequest(TovkDatasource *DataSource);
// Success and at least one record.
bool data_request_found(TovkDatasource *DataSource, const QString &SQL, const QString &Caption, bool ForceReopen);
bool data_request_found_params(TovkDatasource *DataSource, const QString &SQL, const QString &Caption,
    const QString &ParamValues, bool ForceReopen);

// The second attempts after the server dropped a package state (ORA-04068, ORA-04061): a few, then the error counts
// as a failure, so that a state dropped again and again cannot hold the request in a loop.
class PackageStateRetry {
public:
    static constexpr int Limit = 2;
    // True when Message is such an error and the limit is not reached; counts the attempt.
    bool again(const QString &Message);

private:
    int m_count = 0;
};
