#pragma once

// One value or one field of the first row of a select. Each builds a throw-away data source on "p0" when none is
// given and frees it again. A failed statement gives the default; its error stands in the reconcile parameters.

#include <QString>
#include <QVariant>

class TovkCustomConnection;
class TovkDatasource;

// The first field of the first row, Default when SQL is blank, nothing is found or the value is null.
void GetSqlValueEx(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &SQL, QVariant &Value,
    const QVariant &Default);
void GetSqlValue(TovkDatasource *DataSource, const QString &SQL, const QVariant &Default, QVariant &Value);
// The field FieldName of the first row; Default when it is missing or null.
void GetSqlFieldValueV(TovkCustomConnection *Connection, const QString &SQL, const QString &FieldName, QVariant &Value,
    const QVariant &Default);
void GetSqlFieldValue(TovkCustomConnection *Connection, const QString &SQL, const QString &FieldName, QString &Text);
