#pragma once

// The select statement that an export writes into a block's header. The import takes a header's statement apart
// (TrpStatement) and binds its literals, so the header carries no bound values and no macros: parameters of the
// data set's statement and the exported record's key are written as literals, and the whole must pass the
// import's check.

#include <QString>
#include <QStringList>

class TDataSet;
class TParams;
class TovkCustomConnection;
class TovkDatasource;
class TrpStatement;

// An SQL literal for the header: quotes doubled, nothing else changed (the import never expands a header's
// macros). Numeric values go through sqlNumber.
QString trpHeaderLiteral(const QString &Value, bool Numeric);

// SQL with its parameters replaced by their values, the data set's filter (when filtered) and, with KeyField, the
// condition on the current record's key added. False with Error set when the result has a second table or does
// not pass the import's check.
// Sub-selects read the tables through Connection.
bool trpExportStatement(const QString &SQL, const TParams *Params, TDataSet *DataSet, const QString &KeyField,
    QString &Statement, QString &Error, TovkCustomConnection *Connection = nullptr);

// The statement of a data source's last request with its parameters written as literals, as a block's header
// would carry it (trpExportStatement without a key).
bool trpDataSourceStatement(TovkDatasource *DataSource, QString &Statement, QString &Error);

// The columns of a plain table as the connection reads them; none when it cannot.
QStringList trpTableColumns(TovkCustomConnection *Connection, const QString &Table);

// Checks a statement that an export is about to run as the import checks a header, on the columns of its table as
// the database gives them, and as a statement that runs as it stands (TrpStatement::checkRunnable); false with
// Check.Error set.
bool trpCheckStatement(TovkCustomConnection *Connection, const QString &SQL, TrpStatement &Check);
