/*
 * Builds loggers, sets them up and registers them under fixed aliases through AddLogger, which
 * takes ownership.
 */
#include "lib/runlog/ovkProtokollEx.h"

void TovkExProtokoll::InitWinLog(QStringListModel *_LogList, bool)
{
    auto *logger = new TovkWindowLogger();
    logger->setProtLogList(_LogList);
    AddLogger(QStringLiteral("Win"), logger);
}

void TovkExProtokoll::InitFileLog(const QString &_sLogFileName, bool _bAppend, bool _bAutoOpen)
{
    auto *logger = new TovkFileLogger();
    logger->setFileName(_sLogFileName);
    logger->setAppendToFile(_bAppend);
    AddLogger(QStringLiteral("File"), logger);
    // The log opens its loggers only when the first level starts, so without this call a logger
    // added later stays closed until all levels have ended and a new one opens.
    if (_bAutoOpen && isOpen())
        logger->Open();
}

void TovkExProtokoll::InitDBLog(
    TovkCustomConnection *_Connection, TovkDatasource *_dsProtokoll, int _iApplyDelta, bool _bAutoOpen)
{
    auto *logger = new TovkDBLogger();
    logger->Connection = _Connection;
    logger->dsProtokoll = _dsProtokoll;
    logger->iApplyDelta = _iApplyDelta;
    logger->Init();
    AddLogger(QStringLiteral("DB"), logger);
    if (_bAutoOpen && isOpen())
        logger->Open();
}
