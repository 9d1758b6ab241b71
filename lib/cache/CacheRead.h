#pragma once

// The reads of the lookup cache: the key values split and checked against the key fields, the select of the
// asked columns, the rule that a deleted row answers only when no live one exists, and the report of a key that
// finds several rows. The cached path and the bypass read share them.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TDataSet;
class TovkCustomConnection;
class TovkDatasource;

// The key values split at ";" with "'" as text qualifier (quotes taken off), items trimmed. False after the
// consistency warning when their number differs from the number of key fields.
bool splitCacheKeyValues(
    const QString &KeyValues, const QStringList &KeyFields, QStringList &Values, const QString &DebugInfo);

// "select" + key fields, ", deleted" when WithDeleted, the fields, "from" + table and "where".
QString cacheSelect(const QString &Table, const QStringList &KeyFields, bool WithDeleted, const QStringList &Fields);
// Per key field "(field = 'value')" with the value as a quoted literal (NULL for an empty one), joined by " AND ".
QString cacheKeyConditions(const QStringList &KeyFields, const QStringList &Values);

// Whether the table has the column DELETED; nothing when the table cannot be read now (its read then reports
// that), so that the answer is asked again once it can.
std::optional<bool> tableHasDeletedColumn(TovkCustomConnection *Connection, const QString &Table);

// The data source's standard-field switches for the reads of the cache: every row is shown (the cache itself
// prefers live rows), and the table has DELETED or not.
void showEveryRow(TovkDatasource &DataSource, bool HasDeleted);

// The data request of Statement on the data source (ParamValues bound, always fetched anew). With HasDeleted only
// rows with DELETED = 0 count while there is one. Take gets the data set on its first counted row and the count
// while that filter is in force; the filter is off again afterwards. The data request's code (0 on success).
int readCacheRows(TovkDatasource *DataSource, const QString &Statement, const QString &Caption,
    const QString &ParamValues, bool HasDeleted, const std::function<void(TDataSet *DataSet, int Count)> &Take);

// "Beim Nachschlagen der Tabelle ... wurden N Datensätze gefunden." with the key conditions.
QString notUniqueReport(const QString &Table, const QStringList &KeyFields, const QStringList &Values, int Count);
