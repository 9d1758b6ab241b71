#pragma once

// The run that confirms several notices of the module's selection: each notice is locked, processed and committed
// by itself, so that a cancelled, failed or broken run keeps the notices done and leaves the others untouched.

#include "plugins/vorlin/BatchStatistics.h"
#include "plugins/vorlin/vorlinProcess.h"

#include <QString>

class TProgress;
class TdmovkBTR;
class TovkDatasource;

class BatchRun {
public:
    // Module: its selection dsUsecase, its connection, hints and document management; Progress: the run's.
    BatchRun(TdmovkBTR &Module, TProgress *Progress);
    ~BatchRun();
    BatchRun(const BatchRun &) = delete;
    BatchRun &operator=(const BatchRun &) = delete;

    // Walks the selection from its first notice until its end, the user's cancel, the loss of the connection or a
    // register that another session keeps.
    void walk();
    // Marks the open notice inactive and commits it; false when it is no longer open.
    bool confirmAgain(const QString &UsecaseID);

    BatchStatistics &statistics() { return m_statistics; }
    // Why the run ended before the end of its selection, for the user; empty after its end or the user's cancel.
    const QString &brokenOffText() const { return m_brokenOff; }
    // The code, text and id of the notice processed last; code 1 while none was.
    int lastCode() const { return m_lastCode; }
    QString lastText() const { return m_lastText; }
    QString lastUsecaseId() const { return m_lastUsecaseId; }

private:
    // What a notice left open is tied to or flagged with.
    struct LeftOpen {
        QString d0101Id;
        QString parameter;
    };

    void confirmOne();
    void processLocked(const QString &Id);
    // The locked notice as the package's checks left it: they may have tied it or flagged it meanwhile.
    LeftOpen leftOpenAs(const QString &Id);
    // The open notice locked into m_row; false when it is confirmed or rejected meanwhile.
    bool lock(const QString &Id);
    // Releases the lock of a notice that is left as it is.
    void release();
    void addDocument();
    bool connected() const;

    TdmovkBTR &m_module;
    TProgress *m_progress;
    TovkDatasource *m_row = nullptr;
    TovkDatasource *m_departments = nullptr;
    NoticeQueries m_queries;
    BatchStatistics m_statistics;
    QString m_brokenOff;
    int m_lastCode = 1;
    QString m_lastText;
    QString m_lastUsecaseId;
};
