#pragma once

// One row of statement statistics (table VIS_D92): what the data-request layer measured of one request. The
// writer adds the row's id, the Windows user and computer, the session, the tenant and the times.

#include <QString>
#include <QStringList>

class TParams;

struct SqlStatementStats {
    QString SQL;
    QString Code;
    QString Bez;
    QString Bem;
    QString OBJ_CODE;
    QString SQL_Filter;
    QString SQL_Error;
    // Milliseconds.
    int DAUER_BEFORE = 0;
    int DAUER_DATA_REQUEST = 0;
    int DAUER_OPEN = 0;
    int DAUER_AFTER = 0;
    int DAUER = 0;
    int ANZAHL = 0;
    int S1711_SID = -1;
    QString EXPLAIN_PLAN;
    int COST = 0;
    // Not used.
    QStringList Params;
};

// The insert of one row, every column bound under its own name.
QString statementStatsInsertText();
// Binds the row to the parameters of that insert; an empty text of a character LOB is NULL.
void bindStatementStats(TParams &Params, const SqlStatementStats &Stats);
