#include "sys/ovksys/UpdateGuards.h"

#include "lib/data/ovkDBConnect.h"
#include "platform/dataset/Field.h"
#include "platform/odac/OraQuery.h"

namespace {

// Advisory locks are per database already; the key only has to be the updater's own.
const QString lockKey = QStringLiteral("1331058517");

bool queryFlag(TovkCustomConnection *Conn, const QString &SQL)
{
    TOraQuery query;
    Conn->AttachDataSet(&query);
    query.setSQL(SQL);
    query.Open();
    return !query.Eof() && query.Fields(0)->AsInteger() == 1;
}

// Name is one of the fixed table names below, never a value from outside.
bool tableExists(TovkCustomConnection *Conn, const char *Name)
{
    return queryFlag(Conn,
        QStringLiteral("SELECT CASE WHEN to_regclass('%1') IS NULL THEN 0 ELSE 1 END AS found")
            .arg(QLatin1String(Name)));
}

} // namespace

bool TryUpdateLock(TovkCustomConnection *Conn)
{
    return queryFlag(
        Conn, QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(%1) THEN 1 ELSE 0 END AS locked").arg(lockKey));
}

void ReleaseUpdateLock(TovkCustomConnection *Conn)
{
    if (Conn->Connected())
        queryFlag(
            Conn, QStringLiteral("SELECT CASE WHEN pg_advisory_unlock(%1) THEN 1 ELSE 0 END AS freed").arg(lockKey));
}

bool MayChangeSchema(TovkCustomConnection *Conn)
{
    return queryFlag(Conn,
        QStringLiteral("SELECT CASE WHEN has_schema_privilege(current_schema(), 'CREATE') "
                       "OR has_database_privilege(current_database(), 'CREATE') THEN 1 ELSE 0 END AS allowed"));
}

bool CatalogueRecordTableExists(TovkCustomConnection *Conn)
{
    // Also where the log-on may not use its schema, which hides it from to_regclass: the database is not new then,
    // and its structure must not be built a second time in a schema the log-on may use. The schemas are those of the
    // session's search path, by name.
    return queryFlag(Conn,
        QStringLiteral(
            "SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_catalog.pg_class c "
            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relname = 'vis_s00' "
            "AND n.nspname IN (SELECT CASE WHEN p = '$user' THEN current_user ELSE p END "
            "FROM unnest(string_to_array(replace(replace(current_setting('search_path'), '\"', ''), ' ', ''), "
            "',')) AS p)) THEN 1 ELSE 0 END AS found"));
}

bool RunLogTableExists(TovkCustomConnection *Conn)
{
    return tableExists(Conn, "vis_d91");
}
