#pragma once

// The run log with one-call set-up of its loggers: a window, a file and the table VIS_D91.

#include "lib/runlog/RunLogDBLogger.h"
#include "lib/runlog/RunLogFileLogger.h"
#include "lib/runlog/RunLogWindowLogger.h"
#include "lib/runlog/ovkProtokoll.h"

class TovkExProtokoll : public TovkProtokoll {
    Q_OBJECT
public:
    using TovkProtokoll::TovkProtokoll;

    // A window logger on the caller's list under "Win"; the second argument has no effect.
    void InitWinLog(QStringListModel *_LogList, bool _bActivateWinOnEntry);
    // A file logger under "File"; with _bAutoOpen opened at once while a level is open.
    void InitFileLog(const QString &_sLogFileName, bool _bAppend, bool _bAutoOpen);
    // A database logger under "DB" (no data source: one of its own); with _bAutoOpen opened at once while a level
    // is open.
    void InitDBLog(TovkCustomConnection *_Connection, TovkDatasource *_dsProtokoll, int _iApplyDelta, bool _bAutoOpen);
};
