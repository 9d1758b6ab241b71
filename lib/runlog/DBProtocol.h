#pragma once

// Single status entries in the run-log table VIS_D91, each one a run of its own under the reference code
// GloSGUID, written through the database logger (its own connection, so the entry stays when the caller's work
// is rolled back).

#include <QString>

class TovkCustomConnection;

// TimeText is accepted and not stored (the logger stamps the row). True when the entry could be set up.
bool WriteDBProtocol(TovkCustomConnection *Connection, int Level, const QString &Code, const QString &Bez,
    const QString &TimeText, const QString &Bem, const QString &Info1, int Count1, const QString &Info2, int Count2,
    const QString &Info3, int Count3, const QString &Info4, int Count4, const QString &RefTable, const QString &RefID,
    const QString &RefObj);
