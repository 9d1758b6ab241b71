/*
 * Writes a single status entry by running the database logger once from start to end: set up,
 * open, log, save, close.
 */
#include "lib/runlog/DBProtocol.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/runlog/ovkProtokollEx.h"
#include "lib/source/ovkDatasource.h"

bool WriteDBProtocol(TovkCustomConnection *Connection, int Level, const QString &Code, const QString &Bez,
    const QString &, const QString &Bem, const QString &Info1, int Count1, const QString &Info2, int Count2,
    const QString &Info3, int Count3, const QString &Info4, int Count4, const QString &RefTable, const QString &RefID,
    const QString &RefObj)
{
    // Comes before the connection test, so the message log gets the entry even when there is no
    // database to write to.
    WriteLogLine(Code + u' ' + Bez + u' ' + Info1 + QStringLiteral("  ") + Info2, QStringLiteral("DEBUG"));
    if (!Connection)
        return false;
    // A throw-away data source on the provider p0 carries the logger's rows.
    TovkDatasource dataSource;
    dataSource.setConnection(Connection, QStringLiteral("p0"));
    dataSource.SetDataMode(dm_Default);
    // Declared after dataSource, whose address it is given, so it is destroyed first.
    TovkExProtokoll log;
    log.InitDBLog(Connection, &dataSource, 30, true);
    // The steps from here to Close report nothing back, so true means that the sequence was passed
    // through.
    log.Open(gloText(QStringLiteral("GloSGUID")));
    log.Log(Level, Code, Bez, Info1, Info2, Info3, Info4, Count1, Count2, Count3, Count4, Bem, RefTable, RefID, RefObj);
    log.Save();
    log.Close();
    return true;
}
