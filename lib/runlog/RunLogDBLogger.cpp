#include "lib/runlog/RunLogDBLogger.h"

#include "lib/runlog/RunLogConnection.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/DateTimeValue.h"
#include "platform/core/LineBreak.h"
#include "platform/core/TextCharacters.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/odac/OraLoader.h"
#include "platform/odac/OraSession.h"

#include <QDateTime>

#include <utility>

namespace {

const QString NotOpenText = QStringLiteral("TovkDBLogger.Log: DataSource nicht offen");

// Selects no row: a data set to append to.
QString tableSql()
{
    return QStringLiteral("SELECT * ") + CRLF + QStringLiteral("FROM     VIS_D91 ") + CRLF
        + QStringLiteral("WHERE ID = '-99999' ") + CRLF;
}

// A text longer than its column is cut to it: a row that the table refuses would keep the rows after it from
// being written.
QString fitted(const TField *Field, const QString &Value)
{
    if (!Field || Field->Size() <= 0 || Value.size() <= Field->Size())
        return Value;
    switch (Field->DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftFixedWideChar:
        break;
    default:
        return Value;
    }
    // The column counts characters: one outside the BMP is two UTF-16 units, and a CR LF is one line end. A cut
    // inside either would leave half of it.
    qsizetype end = unitsOfCharacters(Value, Field->Size());
    if (end < Value.size() && end > 0 && Value.at(end - 1) == u'\r' && Value.at(end) == u'\n')
        --end;
    return Value.left(end);
}

void setText(TDataSet *Row, const QString &Column, const QString &Value)
{
    TField *field = Row->FieldByName(Column);
    field->setAsString(fitted(field, Value));
}

void setNumber(TDataSet *Row, const QString &Column, int Value)
{
    Row->FieldByName(Column)->setAsInteger(Value);
}

// The stamp an applied row gets from the log connection: the insert and update date of the moment it is written,
// in whole seconds as a bound date goes. The server would round a fraction into the column and put 23:59:59.5 on
// the next day.
QByteArray stampNow()
{
    return copyTextValue(qDateTimeFromDateTime(nowDateTime()));
}

} // namespace

TovkDBLogger::TovkDBLogger(QObject *Owner)
    : TovkCustomLogger(Owner)
{
}

// The data source goes before the connection it is bound to; a data source of the caller's goes back to the
// caller's connection.
TovkDBLogger::~TovkDBLogger()
{
    if (m_runSession)
        m_runSession->removeAfterCommit(this);
    // Rows still queued are written at the end, as a close would.
    try {
        if (!runHoldsTable())
            flushQueue();
    } catch (...) {
    }
    if (bOwnsDatasource)
        delete dsProtokoll;
    else if (dsProtokoll && FLogConnection)
        dsProtokoll->setConnection(Connection);
}

void TovkDBLogger::Init()
{
    if (dsProtokoll)
        return;
    // The direct modes of the data source are not there yet: the default mode applies the rows itself.
    dsProtokoll = new TovkDatasource();
    dsProtokoll->setConnection(Connection);
    dsProtokoll->SetDataMode(dm_Default);
    bOwnsDatasource = true;
}

void TovkDBLogger::setLfdNr(int Value)
{
    if (Value > iLfdNr)
        iLfdNr = Value;
}

TovkCustomConnection *TovkDBLogger::writingConnection() const
{
    if (FLogConnection && FLogConnection->Connected())
        return FLogConnection.get();
    return Connection;
}

bool TovkDBLogger::openTable()
{
    if (!dsProtokoll || dsProtokoll->DataMode() != dm_Default)
        return false;
    if (!Connection)
        Connection = dsProtokoll->getConnection();
    // A lost log connection stays until the data source is bound anew below.
    std::unique_ptr<TovkLogConnection> previous;
    if (!FLogConnection || !FLogConnection->Connected()) {
        auto logConnection = std::make_unique<TovkLogConnection>();
        QString error;
        // A connection of another kind cannot have a second session; its rows go with its own transaction.
        if (logConnection->logOnLike(Connection, error))
            previous = std::exchange(FLogConnection, std::move(logConnection));
        followCommitsOfTheRun();
    }
    TovkCustomConnection *connection = writingConnection();
    if (!connection)
        return false;
    if (!dsProtokoll->DataSet())
        dsProtokoll->SetDataMode(dm_Default);
    dsProtokoll->setConnection(connection);
    try {
        return data_request_conn(connection, dsProtokoll, tableSql(), QString(), true) == 0;
    } catch (const std::exception &) {
        return false;
    }
}

void TovkDBLogger::Open()
{
    if (!openTable()) {
        runLogError(QStringLiteral("Fehler beim Oeffnen der Protokoll-Tabelle"), QStringLiteral("ERR_OPEN_D91"),
            QStringLiteral("Open"), this, true);
        return;
    }
    iLfdNr = 0;
}

void TovkDBLogger::checkReopen()
{
    // Until the run lets go of the table, rows are fitted to its columns as last opened.
    if (!bCheckReopen || runHoldsTable())
        return;
    bCheckReopen = false;
    openTable();
}

// A log connection the server ended (idle timeout, restart) is made anew, so the rows queued for it are written and
// later rows do not wait behind them.
void TovkDBLogger::reopenWhenLost()
{
    if (!bOwnsDatasource || !FLogConnection || FLogConnection->Connected())
        return;
    bCheckReopen = true;
    checkReopen();
}

TDataSet *TovkDBLogger::openDataSet(const QString &Function) const
{
    TDataSet *dataSet = dsProtokoll ? dsProtokoll->DataSet() : nullptr;
    if (dataSet && dataSet->Active())
        return dataSet;
    runLogIntWarn(NotOpenText, Function, QString(), const_cast<TovkDBLogger *>(this));
    return nullptr;
}

TDataSet *TovkDBLogger::appendRow(
    const QString &ID, const QString &TV_OWN, const QString &RefCode, const QString &RefCode0)
{
    checkReopen();
    TDataSet *row = openDataSet(QStringLiteral("Log"));
    if (!row)
        return nullptr;
    ++iLfdNr;
    row->Append();
    setText(row, QStringLiteral("ID"), ID);
    setText(row, QStringLiteral("TV_OWN"), TV_OWN);
    setText(row, QStringLiteral("REF_CODE"), RefCode);
    setText(row, QStringLiteral("REF_CODE0"), RefCode0);
    setNumber(row, QStringLiteral("REF_LFDNR"), iLfdNr);
    return row;
}

bool TovkDBLogger::writesDirectly() const
{
    return bOwnsDatasource && FLogConnection && FLogConnection->Connected();
}

// The common columns of a row, in the queue's column order.
RunLogRowQueue::Row TovkDBLogger::queuedRow(
    const TDataSet *Table, const QString &ID, const QString &TV_OWN, const QString &RefCode, const QString &RefCode0)
{
    ++iLfdNr;
    RunLogRowQueue::Row row;
    row.text(ID).text(TV_OWN).text(fitted(Table->FindField(QStringLiteral("REF_CODE")), RefCode));
    row.text(fitted(Table->FindField(QStringLiteral("REF_CODE0")), RefCode0)).number(iLfdNr);
    return row;
}

void TovkDBLogger::Log(int _level, const QString &_Code, const QString &_Bez, const QString &_RefCode,
    const QString &_RefCode0, const QString &_sID, const QString &_sTV_OWN, int _iStack, int _iLfdNr, int _iStep,
    QObject *_RefObj_1, QObject *, const QString &_Info1, const QString &_Info2, const QString &_Info3,
    const QString &_Info4, int _Count1, int _Count2, int _Count3, int _Count4, const QString &_sBem,
    const QString &_sRefTable, const QString &_sRefID, const QString &_sRefObj)
{
    if (isSuspended())
        return;
    reopenWhenLost();
    if (writesDirectly()) {
        checkReopen();
        const TDataSet *table = openDataSet(QStringLiteral("Log"));
        if (!table)
            return;
        const auto fit = [table](const char *Column, const QString &Value) {
            return fitted(table->FindField(QLatin1String(Column)), Value);
        };
        RunLogRowQueue::Row row = queuedRow(table, _sID, _sTV_OWN, _RefCode, _RefCode0);
        row.number(_iLfdNr).number(_iStack).text(fit("CODE", _Code)).text(fit("BEZ", _Bez)).text(_sBem);
        row.number(_level).number(_iStep);
        if (_RefObj_1)
            row.text(fit("CLASSNAME", QString::fromLatin1(_RefObj_1->metaObject()->className())))
                .text(fit("NAME", _RefObj_1->objectName()));
        else
            row.null().null();
        row.text(fit("REF_TABLE", _sRefTable)).text(fit("REF_ID", _sRefID)).text(fit("REF_OBJ", _sRefObj));
        row.text(fit("INFO_1", _Info1)).text(fit("INFO_2", _Info2)).text(fit("INFO_3", _Info3));
        row.text(fit("INFO_4", _Info4));
        row.number(_Count1).number(_Count2).number(_Count3).number(_Count4);
        m_queue.add(std::move(row.timestamp(stampNow()).timestamp(stampNow())));
        InternSave(false);
        return;
    }
    TDataSet *row = appendRow(_sID, _sTV_OWN, _RefCode, _RefCode0);
    if (!row)
        return;
    setNumber(row, QStringLiteral("TV_POS"), _iLfdNr);
    setNumber(row, QStringLiteral("TV_LVL"), _iStack);
    setText(row, QStringLiteral("CODE"), _Code);
    setText(row, QStringLiteral("BEZ"), _Bez);
    setText(row, QStringLiteral("BEM"), _sBem);
    setNumber(row, QStringLiteral("MLEVEL"), _level);
    setNumber(row, QStringLiteral("PROT_STEP"), _iStep);
    if (_RefObj_1) {
        setText(row, QStringLiteral("CLASSNAME"), QString::fromLatin1(_RefObj_1->metaObject()->className()));
        setText(row, QStringLiteral("NAME"), _RefObj_1->objectName());
    }
    setText(row, QStringLiteral("REF_TABLE"), _sRefTable);
    setText(row, QStringLiteral("REF_ID"), _sRefID);
    setText(row, QStringLiteral("REF_OBJ"), _sRefObj);
    const QString infos[] = { _Info1, _Info2, _Info3, _Info4 };
    const int counts[] = { _Count1, _Count2, _Count3, _Count4 };
    for (int i = 0; i < 4; ++i) {
        setText(row, QStringLiteral("INFO_%1").arg(i + 1), infos[i]);
        setNumber(row, QStringLiteral("COUNT_%1").arg(i + 1), counts[i]);
    }
    row->FieldByName(QStringLiteral("INS_DATE"))->setAsDateTime(nowDateTime());
    row->FieldByName(QStringLiteral("UPD_DATE"))->setAsDateTime(nowDateTime());
    row->Post();
    InternSave(false);
}

void TovkDBLogger::WriteSumme(const TovkProtSumme &_Summe, const QString &_RefCode, const QString &_RefCode0,
    const QString &_sID, const QString &_sTV_OWN, int)
{
    if (isSuspended())
        return;
    reopenWhenLost();
    if (writesDirectly()) {
        checkReopen();
        const TDataSet *table = openDataSet(QStringLiteral("Log"));
        if (!table)
            return;
        RunLogRowQueue::Row row = queuedRow(table, _sID, _sTV_OWN, _RefCode, _RefCode0);
        row.null().null().text(fitted(table->FindField(QStringLiteral("CODE")), _Summe.Code));
        row.text(fitted(table->FindField(QStringLiteral("BEZ")), _Summe.Ausgabe)).null().number(1);
        for (int i = 0; i < 6; ++i) // PROT_STEP to REF_OBJ
            row.null();
        row.text(QString::number(_Summe.Count)).null().null().null().null().null().null().null();
        m_queue.add(std::move(row.timestamp(stampNow()).timestamp(stampNow())));
        InternSave(false);
        return;
    }
    TDataSet *row = appendRow(_sID, _sTV_OWN, _RefCode, _RefCode0);
    if (!row)
        return;
    setText(row, QStringLiteral("CODE"), _Summe.Code);
    setText(row, QStringLiteral("BEZ"), _Summe.Ausgabe);
    setText(row, QStringLiteral("INFO_1"), QString::number(_Summe.Count));
    setNumber(row, QStringLiteral("MLEVEL"), 1);
    row->Post();
    InternSave(false);
}

void TovkDBLogger::WriteHeader(const QString &, const QString &, const QString &, const QString &, const QString &, int)
{
    if (!isSuspended())
        checkReopen();
}

void TovkDBLogger::WriteFooter(const QString &, const QString &, const QString &, const QString &, const QString &, int)
{
    if (!isSuspended())
        checkReopen();
}

void TovkDBLogger::flushQueue()
{
    if (m_queue.size() > 0 && writesDirectly())
        m_queue.flush(*FLogConnection->Session());
}

void TovkDBLogger::saveQueue(bool Force)
{
    if (!Force && iApplyDelta >= 0 && m_queue.size() < iApplyDelta)
        return;
    // The rows follow at the run's commit, or with the next row after its rollback.
    if (runHoldsTable())
        return;
    try {
        flushQueue();
    } catch (const std::exception &) {
        // The rows stay queued for the next save.
        runLogIntWarn(QStringLiteral("TovkDBLogger.Log: Fehler beim apply_update"), QStringLiteral("InternSave"),
            QString(), this);
    }
}

void TovkDBLogger::followCommitsOfTheRun()
{
    auto *connection = qobject_cast<TovkODACConnection *>(Connection);
    TOraSession *session = connection ? connection->Session() : nullptr;
    if (!FLogConnection || !session || session == m_runSession)
        return;
    if (m_runSession)
        m_runSession->removeAfterCommit(this);
    m_runSession = session;
    session->addAfterCommit(this, [this] {
        if (m_queue.size() > 0)
            saveQueue(true);
    });
}

bool TovkDBLogger::runHoldsTable() const
{
    if (!m_runSession || m_runSession->transactionSerial() == 0 || !FLogConnection || !FLogConnection->Connected())
        return false;
    // The modes that keep a writer out (SHARE and above); ACCESS EXCLUSIVE also keeps the opening read out.
    const QByteArray sql = "SELECT count(*) FROM pg_locks WHERE pid = " + QByteArray::number(m_runSession->backendPid())
        + " AND granted AND locktype = 'relation' AND relation = to_regclass('vis_d91')"
          " AND mode IN ('ShareLock', 'ShareRowExclusiveLock', 'ExclusiveLock', 'AccessExclusiveLock')";
    try {
        return FLogConnection->Session()->command(sql).textValue(0, 0) != u"0";
    } catch (const std::exception &) {
        // A lost log connection is made anew by the write that follows.
        return false;
    }
}

void TovkDBLogger::InternSave(bool Force)
{
    // Rows whose flush lost the connection would otherwise wait for a next entry that a close never brings.
    if (m_queue.size() > 0)
        reopenWhenLost();
    if (!openDataSet(QStringLiteral("Save")))
        return;
    if (m_queue.size() > 0 && writesDirectly())
        return saveQueue(Force);
    if (dsProtokoll->DataMode() != dm_Default)
        return;
    if (!Force && iApplyDelta >= 0 && dsProtokoll->changeCount() < iApplyDelta)
        return;
    if (runHoldsTable())
        return;
    if (apply_updates_ds(writingConnection(), dsProtokoll, false) != 0)
        runLogIntWarn(QStringLiteral("TovkDBLogger.Log: Fehler beim apply_update"), QStringLiteral("InternSave"),
            QString(), this);
}

void TovkDBLogger::Save()
{
    InternSave(true);
}

void TovkDBLogger::Close()
{
    InternSave(true);
}

void TovkDBLogger::Suspend()
{
    TovkCustomLogger::Suspend();
    Reopen();
}

void TovkDBLogger::Reopen()
{
    InternSave(true);
    // The next write opens the table anew. The data set holds nothing on the server meanwhile and keeps the columns
    // for a row written while the run holds the table, when the table cannot be opened.
    bCheckReopen = true;
}
