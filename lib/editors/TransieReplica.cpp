/*
 * Takes the main table and its key from a replication definition and writes rows of that table as
 * transport blocks into a run's file series. init has to succeed before exportRows, because the
 * names it checks are joined into the select there; a refused definition leaves them empty and the
 * object not valid. The rows come from the caller or are read here by key.
 */
#include "lib/editors/TransieReplica.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "lib/transport/TransportExport.h"
#include "lib/transport/TrpFileSeries.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"

#include <QStringList>

namespace {

void refuse(const QString &Reason, const QString &Def)
{
    ShowError(Reason);
    setGloText(QStringLiteral("GloError"),
        QStringLiteral("Es ist wurde keine gültige Transport-Export-Definition gefunden.") + CRLF + Def);
}

} // namespace

bool TransieReplica::init(TovkCustomConnection *Connection, const QString &TableDef)
{
    m_connection = Connection;
    sTransReplicaDef = TableDef;
    // Cleared first, so that an object used for a second definition does not stay valid with the
    // first one's table when the second is refused.
    sMainTable.clear();
    sMainPrimKey.clear();
    QStringList entries = TableDef.split(u';');
    for (QString &entry : entries)
        entry = entry.trimmed();
    // An empty entry must not count as a dependent table: "TAB SID;" leaves one entry and passes,
    // "TAB SID;DEP ID" leaves two and is refused below.
    entries.removeAll(QString());
    // The part before "#" is cut at spaces: "TAB SID#x" gives table TAB and key SID. An empty
    // definition gives no parts and fails the size test, which has to stand before parts.at(1).
    const QStringList parts = entries.value(0).section(u'#', 0, 0).split(u' ', Qt::SkipEmptyParts);
    const QString table = parts.value(0);
    if (parts.size() < 2 || !sqlIsIdentifier(table) || !sqlIsIdentifier(parts.at(1))) {
        refuse(QStringLiteral("Fehler in der TransReplica-Definition bei Tabelle ") + table, TableDef);
        return false;
    }
    if (entries.size() > 1) {
        refuse(QStringLiteral("Die abhängigen Tabellen der TransReplica-Definition für ") + table
                + QStringLiteral(" können in dieser Version nicht exportiert werden."),
            TableDef);
        return false;
    }
    sMainTable = table;
    sMainPrimKey = parts.at(1);
    return true;
}

bool TransieReplica::exportRows(TovkDatasource *Rows, const QString &KeyValue, const TTRP_Options &Options,
    TrpFileSeries &Series, bool bLast, const QString &ExportName)
{
    if (!valid()) {
        setGloText(QStringLiteral("GloError"),
            QStringLiteral("TTransReplica.transportExportReplica: Das Objekt wurde nicht mit einer gültigen "
                           "TransReplica-Definition initialisiert"));
        return false;
    }
    // Declared outside the branch, since Rows points to it until the export has run.
    std::unique_ptr<TovkDatasource> own;
    if (!Rows) {
        own = newThrowAwayDataSource(m_connection);
        const QString sql = QStringLiteral("select * from ") + sMainTable + QStringLiteral(" where ") + sMainPrimKey
            + QStringLiteral(" = ") + transieKeyLiteral(sMainPrimKey, KeyValue);
        if (data_request(m_connection, own.get(), sql, QString(), QString(), true) != 0) {
            setGloText(QStringLiteral("GloError"), gloText(QStringLiteral("GloReconcileText")));
            return false;
        }
        Rows = own.get();
    }
    return TransportExportDataset(Rows, Series.fileName(), Options, nullptr, &Series.writer(), nullptr, false, false,
        false, bLast, ExportName, KeyValue, QString(), sMainPrimKey);
}

QString transieDefaultDef(const QString &Table, const QString &Key)
{
    return Table + u' ' + Key;
}

QString transieKeyLiteral(const QString &KeyField, const QString &Value)
{
    // The field's name decides, not the value: 42 is written as a number for the key SID or sid,
    // but as quoted text for a key named ID.
    if (KeyField.compare(QLatin1String("sid"), Qt::CaseInsensitive) == 0)
        return sqlNumber(Value);
    return sqlQuoted(Value);
}
