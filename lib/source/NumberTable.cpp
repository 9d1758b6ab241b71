/*
 * Runs the SQL behind a number draw on the connection of the caller's data set. Queries pass
 * through request() and leave their rows in m_dataSet, so each result is copied out before the
 * next query replaces it; changes pass through write() in a statement of their own. A locking read
 * or a write sets m_transactionBegun, and finish() turns that flag into a commit unless the caller
 * already had a transaction open. The usual order is therefore construct, read the range with a
 * lock, store or create, then finish().
 */
#include "lib/source/NumberTable.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/StatementExec.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "platform/core/SystemCase.h"
#include "platform/odac/OraSQL.h"
#include "platform/odac/OraSession.h"

namespace {

const QString Caption = QStringLiteral("nextS99");

// A connection whose session is not a TOraSession counts as having no open transaction, so
// finish() will commit on it.
bool callerHoldsTransaction(TovkCustomConnection *Connection)
{
    const auto *session = qobject_cast<TOraSession *>(Connection->GetConnection());
    return session && session->InTransaction();
}

// The range query's conditions beyond the table, each only when the caller gave its value.
void addRangeConditions(const RangeKey &Key, const QString &DatId, QString &SQL, QStringList &Values)
{
    // The values carry no names, so each is appended together with its condition and stays in the
    // order of the placeholders; readRange has already put the table name first.
    const auto add = [&](const char *condition, const QString &value) {
        SQL += CRLF + QStringLiteral(" and ") + QLatin1String(condition);
        Values << value;
    };
    if (!IsEmptyText(Key.skz))
        add("skz = :skz", Key.skz);
    // Plain ranges arrive here with "0", which leaves the site column unconstrained.
    if (DatId != QLatin1String("0"))
        add("s00_SID = :s00_sid", DatId);
    if (!IsEmptyID(Key.mandant))
        add("mandant = :mandant", Key.mandant);
    if (!IsEmptyID(Key.user))
        add("S50_03_SID = :s50_03_sid", Key.user);
    // Both sides are folded to upper case, so a range is found whatever the case in which its code
    // or filter was stored.
    if (!IsEmptyText(Key.code))
        add("upper(code) = :code", strUpperSys(Key.code));
    if (!IsEmptyText(Key.filter))
        add("upper(filter) = :filter", strUpperSys(Key.filter));
}

QString updateUser()
{
    const QString user = gloText(QStringLiteral("GloUserSID"));
    return IsEmptyText(user) ? QStringLiteral("-1") : user;
}

} // namespace

NumberTable::NumberTable(TovkClientDataSet *DataSet)
    : m_dataSet(DataSet)
    , m_connection(DataSet ? qobject_cast<TovkCustomConnection *>(DataSet->RemoteServer()) : nullptr)
{
    // A null DataSet also gives a null m_connection, so this check has to come before the first
    // use of m_dataSet.
    if (!m_connection)
        RaiseError(QStringLiteral("nextS99 : Connection konnte nicht ermittelt werden"));
    m_dataSet->Close();
    m_source.setDataSet(m_dataSet);
    // The counter rows are read and locked as they are: no conditions of the standard columns.
    m_source.ovkStandardFieldParams()->setEnabled(false);
    // Must be read before this object runs a statement: later an open transaction could be its
    // own, and finish() could no longer tell whose it is.
    m_callerTransaction = callerHoldsTransaction(m_connection);
}

NumberTable::~NumberTable()
{
    // The data set belongs to the caller and outlives this object, so it is detached and not
    // deleted.
    m_source.setDataSet(nullptr);
}

bool NumberTable::maxInUse(const RangeKey &Key, qint64 &Max)
{
    Max = 0;
    // Table and column names cannot be bound as parameters, so both go through sqlIdentifier
    // before they enter the text.
    const QString sql = QStringLiteral("select max(") + sqlIdentifier(Key.field.trimmed()) + QStringLiteral(") from ")
        + tableName(Key.table);
    if (request(sql, {}) != 0)
        return false;
    // max() over an empty table still returns one row, holding null; text that is no number
    // converts to 0.
    if (!m_dataSet->Eof())
        Max = m_dataSet->Fields(0)->AsString().trimmed().toLongLong();
    return true;
}

QStringList NumberTable::siteIds()
{
    // A failed query and an empty table both give an empty list; the caller treats either as a
    // missing site row.
    const QString sql
        = QStringLiteral("select dat_id ") + CRLF + QStringLiteral("from ") + tableName(QStringLiteral("vis_S00"));
    QStringList ids;
    if (request(sql, {}) != 0)
        return ids;
    for (m_dataSet->First(); !m_dataSet->Eof(); m_dataSet->Next())
        ids << m_dataSet->FieldByName(QStringLiteral("DAT_ID"))->AsString();
    return ids;
}

RangeRead NumberTable::readRange(const RangeKey &Key, const QString &DatId, bool Lock, RangeRow &Row)
{
    QString sql = QStringLiteral("select id, code, bez, ") + CRLF + QStringLiteral(" next_SID, min_sid, max_sid, ")
        + CRLF + QStringLiteral(" tabellenname, s00_sid, skz, filter, mandant, S50_03_SID,") + CRLF
        + QStringLiteral(" ins_user, ins_date, upd_user, upd_date ") + CRLF + QStringLiteral("from ")
        + tableName(QStringLiteral("vis_S99")) + QStringLiteral(" ") + CRLF + QStringLiteral("where ") + CRLF
        + QStringLiteral("     upper(tabellenname) = :tabellenname") + CRLF + QStringLiteral(" and deleted = 0");
    QStringList values { Key.table };
    addRangeConditions(Key, DatId, sql, values);
    // FOR UPDATE makes a second session that wants the same row wait until this transaction ends,
    // so the two cannot advance the same counter value. The flag is set before the query runs, so
    // that finish() also ends the transaction when the query fails.
    if (Lock) {
        sql += QStringLiteral(" FOR UPDATE");
        m_transactionBegun = true;
    }
    if (request(sql, values) != 0)
        return RangeRead::Failed;
    // Missing is kept apart from Failed because the caller may create a missing range but must not
    // do so after an error.
    if (m_dataSet->Eof())
        return RangeRead::Missing;
    m_dataSet->First();
    Row.id = m_dataSet->FieldByName(QStringLiteral("ID"))->AsString();
    Row.nextSid = m_dataSet->FieldByName(QStringLiteral("NEXT_SID"))->AsLargeInt();
    Row.minSid = m_dataSet->FieldByName(QStringLiteral("MIN_SID"))->AsLargeInt();
    Row.maxSid = m_dataSet->FieldByName(QStringLiteral("MAX_SID"))->AsLargeInt();
    return RangeRead::Found;
}

// The literal 0 for max_sid means a range without upper end, as checkDraw reads it. Counter is
// stored as the number already handed out: with 1 stored, the next plain draw with increment 1
// gives 2.
RangeCreate NumberTable::createRange(const RangeKey &Key, const QString &DatId, qint64 Counter, const QString &Bez)
{
    // No conflict target: any live row of the same range (the partial unique index) makes this a no-op, and a
    // session that is creating it meanwhile is waited for.
    const QString sql = QStringLiteral("insert into ") + tableName(QStringLiteral("vis_S99"))
        + QStringLiteral(" (id, code, bez, next_sid, min_sid, max_sid, tabellenname, s00_sid, skz, filter,") + CRLF
        + QStringLiteral(" mandant, s50_03_sid, ins_user, ins_date, upd_user, upd_date, deleted)") + CRLF
        + QStringLiteral("values (:id, :code, :bez, :next_sid, :min_sid, 0, :tabellenname, :s00_sid, :skz, :filter,")
        + CRLF + QStringLiteral(" :mandant, :s50_03_sid, :ins_user, sysdate, :upd_user, sysdate, 0)") + CRLF
        + QStringLiteral("on conflict do nothing");
    const QString user = updateUser();
    const qint64 rows = write(sql,
        {
            { QStringLiteral("id"), NewGuidStr() },
            { QStringLiteral("code"), Key.code },
            { QStringLiteral("bez"), IsEmptyText(Bez) ? QString(Key.table + u' ' + Key.filter).trimmed() : Bez },
            { QStringLiteral("next_sid"), Counter },
            { QStringLiteral("min_sid"), Counter },
            { QStringLiteral("tabellenname"), Key.table },
            { QStringLiteral("s00_sid"), DatId },
            { QStringLiteral("skz"), IsEmptyText(Key.skz) ? QStringLiteral("0") : Key.skz },
            { QStringLiteral("filter"), Key.filter },
            { QStringLiteral("mandant"), Key.mandant },
            { QStringLiteral("s50_03_sid"), Key.user },
            { QStringLiteral("ins_user"), user },
            { QStringLiteral("upd_user"), user },
        });
    // The insert succeeds with 0 rows when the range already exists; the caller then has to read
    // and advance that row instead of using the number it computed.
    return rows < 0 ? RangeCreate::Failed : rows == 0 ? RangeCreate::CreatedByOther : RangeCreate::Created;
}

int NumberTable::storeCounter(const QString &Id, qint64 Counter)
{
    const QString sql = QStringLiteral("UPDATE ") + tableName(QStringLiteral("vis_s99"))
        + QStringLiteral(" SET next_sid = :next_sid , upd_date = SYSDATE  , upd_user = :upd_user WHERE id = :id");
    const qint64 rows = write(sql,
        {
            { QStringLiteral("next_sid"), Counter },
            { QStringLiteral("upd_user"), updateUser() },
            { QStringLiteral("id"), Id },
        });
    return rows < 0 ? 1 : 0;
}

void NumberTable::finish()
{
    // Called after refused draws too, where the commit merely releases the row lock. Inside a
    // caller's transaction nothing is committed, so the lock and the new counter share the fate of
    // that transaction.
    if (m_transactionBegun && !m_callerTransaction)
        m_connection->commit();
    m_transactionBegun = false;
}

QString NumberTable::tableName(const QString &Name) const
{
    return sqlIdentifier(gloText(QStringLiteral("GloOwner")) + Name);
}

int NumberTable::request(const QString &SQL, const QStringList &Values)
{
    return data_request(m_connection, &m_source, SQL, Caption, boundValues(Values), true);
}

qint64 NumberTable::write(const QString &SQL, const Values &Values)
{
    TOraSQL statement;
    m_connection->AttachDataSet(&statement);
    statement.setSQL(SQL);
    for (const auto &[name, value] : Values)
        statement.Params.ParamByName(name).setValue(value);
    // Set ahead of Execute, so that finish() also ends a transaction in which the statement
    // failed.
    m_transactionBegun = true;
    try {
        statement.Execute();
    } catch (const Exception &E) {
        // The exception stops here and becomes -1; its text stays in GloReconcileText for the
        // message the caller shows. The log receives the SQL with its placeholders, not the bound
        // values.
        setGloText(QStringLiteral("GloReconcileText"), E.message());
        log_statement_result(SQL, E.message());
        return -1;
    }
    log_statement_result(SQL, QString());
    return statement.RowsAffected();
}
