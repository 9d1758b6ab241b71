/*
 * Turns key fields and key values into a select, runs it and hands the counted rows to a callback.
 * A caller first splits the key values, then asks whether the table has DELETED and gives that one
 * answer to cacheSelect, showEveryRow and readCacheRows, because the row filter needs the column
 * in the result. The text of cacheSelect ends in "where ", ready for cacheKeyConditions to be
 * appended.
 */
#include "lib/cache/CacheRead.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "platform/dataset/DataSet.h"

bool splitCacheKeyValues(
    const QString &KeyValues, const QStringList &KeyFields, QStringList &Values, const QString &DebugInfo)
{
    Values.clear();
    getTokenEx(Values, KeyValues, QStringLiteral(";"), QStringLiteral("'"), true);
    for (QString &value : Values)
        value = value.trimmed();
    // With the key fields A and B, "7;'x;y'" splits into 7 and x;y and passes, while "7;x;y" gives
    // three values and fails.
    if (Values.size() == KeyFields.size())
        return true;
    IntWarning(QStringLiteral("CacheManager - LoadKeyValue : Anzahl KeyValues nicht konsistent mit der Anzahl der "
                              "KeyFields : ")
        + CRLF + QStringLiteral("KeyValues : '") + KeyValues + CRLF + DebugInfo);
    return false;
}

QString cacheSelect(const QString &Table, const QStringList &KeyFields, bool WithDeleted, const QStringList &Fields)
{
    return QStringLiteral("select ") + KeyFields.join(u',') + CRLF
        + (WithDeleted ? QStringLiteral(", deleted  ") + CRLF : QString()) + QStringLiteral(", ") + Fields.join(u',')
        + CRLF + QStringLiteral("from ") + Table + CRLF + QStringLiteral("where ");
}

QString cacheKeyConditions(const QStringList &KeyFields, const QStringList &Values)
{
    QStringList conditions;
    // The loop runs over the key fields, and value(i) gives an empty text past the end of Values,
    // so a missing value becomes NULL instead of an access out of range.
    for (qsizetype i = 0; i < KeyFields.size(); ++i) {
        // An empty text is no value (NULL, as on Oracle): it finds no row, and a number column does not refuse it.
        const QString value = Values.value(i).isEmpty() ? QStringLiteral("NULL") : sqlQuoted(Values.value(i));
        conditions << u'(' + KeyFields.at(i) + QStringLiteral(" = ") + value + u')' + CRLF;
    }
    return conditions.join(QStringLiteral(" AND "));
}

std::optional<bool> tableHasDeletedColumn(TovkCustomConnection *Connection, const QString &Table)
{
    // These cases give a definite false, which hasDeletedColumn remembers; only an exception below
    // gives no answer. The name goes into the SQL unquoted, so it has to be a plain identifier.
    if (!Connection || !sqlIsIdentifier(Table.trimmed()))
        return false;
    try {
        TovkDatasource probe;
        probe.setConnection(Connection);
        probe.SetDataMode(dm_UniDir_RO);
        probe.setbParseSQL(false);
        // The condition lets no row through, but the opened result still has its columns, which is
        // what FindField needs.
        probe.setSQL(QStringLiteral("select * from ") + Table.trimmed() + QStringLiteral(" where 1 = 2"));
        probe.open();
        return probe.DataSet() && probe.DataSet()->FindField(QStringLiteral("DELETED"));
    } catch (const Exception &) {
        return std::nullopt;
    }
}

void showEveryRow(TovkDatasource &DataSource, bool HasDeleted)
{
    TovkStandardFieldParams *switches = DataSource.ovkStandardFieldParams();
    switches->setShowDeleted(true);
    switches->setShowInactive(true);
    switches->setHasFieldDeleted(HasDeleted);
}

int readCacheRows(TovkDatasource *DataSource, const QString &Statement, const QString &Caption,
    const QString &ParamValues, bool HasDeleted, const std::function<void(TDataSet *DataSet, int Count)> &Take)
{
    const int code = data_request(nullptr, DataSource, Statement, Caption, ParamValues, true);
    if (code != 0)
        return code;
    TDataSet *rows = DataSource->DataSet();
    // The destructor takes the filter off even when Take throws, as the callback of bypassLookup
    // can, so the next read on the same data source starts unfiltered.
    struct FilterOff {
        TDataSet *rows;
        ~FilterOff()
        {
            rows->setFiltered(false);
            rows->setFilter(QString());
        }
    } filterOff { rows };
    // Two rows with DELETED 0 and 1 count as one. If both have 1, the filter leaves nothing, is
    // switched off again, and the count is 2.
    if (HasDeleted) {
        rows->setFilter(QStringLiteral("DELETED = 0"));
        rows->setFiltered(true);
        if (rows->IsEmpty())
            rows->setFiltered(false);
    }
    rows->First();
    // Take is also called when no row was found, with Count 0, so it has to check Count before it
    // uses field values.
    Take(rows, rows->RecordCount());
    return 0;
}

QString notUniqueReport(const QString &Table, const QStringList &KeyFields, const QStringList &Values, int Count)
{
    QString report = QStringLiteral("Beim Nachschlagen der Tabelle \"") + Table + QStringLiteral("\" ") + CRLF
        + QStringLiteral("mit den Suchfeldern \"") + KeyFields.join(u',') + QStringLiteral("\" ") + CRLF
        + QStringLiteral("wurden ") + QString::number(Count) + QStringLiteral(" Datensätze gefunden.") + CRLF
        + QStringLiteral("Suchbedingungen:");
    // Quotes inside a value are doubled as in an SQL literal: a'b is shown as 'a''b'.
    for (qsizetype i = 0; i < KeyFields.size(); ++i)
        report += CRLF + KeyFields.at(i) + QStringLiteral(" = '")
            + QString(Values.value(i)).replace(u'\'', QStringLiteral("''")) + u'\'';
    return report;
}
