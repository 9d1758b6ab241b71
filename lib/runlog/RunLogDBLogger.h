#pragma once

// The database logger of a run log: one row of VIS_D91 per entry and per sum, the rows of a run forming a tree
// through their owner IDs. It writes through a connection of its own with the caller's log-on, so that its rows
// are committed as they are applied and outlive a rollback of the caller's work.

#include "lib/runlog/RunLogRowQueue.h"
#include "lib/runlog/RunLogger.h"
#include "lib/source/ovkDatasource.h"

#include <QPointer>

#include <memory>

class TDataSet;
class TovkCustomConnection;
class TovkLogConnection;
class TOraSession;

class TovkDBLogger : public TovkCustomLogger {
    Q_OBJECT
public:
    explicit TovkDBLogger(QObject *Owner = nullptr);
    ~TovkDBLogger() override;

    // The caller's connection: its log-on is the log connection's.
    TovkCustomConnection *Connection = nullptr;
    // The data source the rows are appended to; Init makes one of its own when none is given. A given one is
    // bound to the log connection. Held weakly: a caller may free its data source before the logger.
    QPointer<TovkDatasource> dsProtokoll;
    // Rows are applied in batches of this many; 0 or below: each at once.
    int iApplyDelta = 0;

    // A data source of its own when none is set.
    void Init();
    // The row counter since Open; it can only be raised.
    int LfdNr() const { return iLfdNr; }
    void setLfdNr(int Value);
    // The connection the rows go through: the log connection, or the caller's own when it cannot have one.
    TovkCustomConnection *writingConnection() const;

    void Open() override;
    // The forced save.
    void Close() override;
    void Log(int _level, const QString &_Code, const QString &_Bez, const QString &_RefCode, const QString &_RefCode0,
        const QString &_sID, const QString &_sTV_OWN, int _iStack, int _iLfdNr, int _iStep, QObject *_RefObj_1,
        QObject *_RefObj_2, const QString &_Info1, const QString &_Info2, const QString &_Info3, const QString &_Info4,
        int _Count1, int _Count2, int _Count3, int _Count4, const QString &_sBem, const QString &_sRefTable,
        const QString &_sRefID, const QString &_sRefObj) override;
    void WriteHeader(const QString &_sHeader, const QString &_RefCode, const QString &_RefCode0, const QString &_sID,
        const QString &_sTV_OWN, int _iStack) override;
    void WriteFooter(const QString &_sFooter, const QString &_RefCode, const QString &_RefCode0, const QString &_sID,
        const QString &_sTV_OWN, int _iStack) override;
    void WriteSumme(const TovkProtSumme &_Summe, const QString &_RefCode, const QString &_RefCode0, const QString &_sID,
        const QString &_sTV_OWN, int _iStack) override;
    // The forced save.
    void Save() override;
    // Also Reopen: a script may change the table while the logger is suspended.
    void Suspend() override;
    // Writes out, closes the table and opens it again before the next row.
    void Reopen();

private:
    bool openTable();
    void checkReopen();
    void reopenWhenLost();
    TDataSet *openDataSet(const QString &Function) const;
    // Appends a row with the common columns; nullptr (reported) when the table is not open.
    TDataSet *appendRow(const QString &ID, const QString &TV_OWN, const QString &RefCode, const QString &RefCode0);
    void InternSave(bool Force);
    // Rows go as COPY text through the log connection when the data source is the logger's own; a data source of
    // the caller's gets them appended, as it may read them.
    bool writesDirectly() const;
    RunLogRowQueue::Row queuedRow(const TDataSet *Table, const QString &ID, const QString &TV_OWN,
        const QString &RefCode, const QString &RefCode0);
    void flushQueue();
    void saveQueue(bool Force);
    void followCommitsOfTheRun();
    // True when the run's own session holds VIS_D91 in its open transaction (a script that locked or changed the
    // table): the log connection would wait for a lock that the run releases only after the logger has returned.
    bool runHoldsTable() const;

    int iLfdNr = 0;
    bool bCheckReopen = false;
    bool bOwnsDatasource = false;
    std::unique_ptr<TovkLogConnection> FLogConnection;
    RunLogRowQueue m_queue;
    // The caller's session, whose commits write the queued rows: the work they tell of is lasting then.
    QPointer<TOraSession> m_runSession;
};
