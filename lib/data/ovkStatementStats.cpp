/*
 * Builds the insert for one statistics row and fills its parameters. The column table drives the
 * statement's text, while the binding names each column by hand, so both must keep the same names:
 * a column added to the table needs a bind call as well. Session, user and tenant are read from
 * the global context at the time of binding, not taken from the measured values.
 */
#include "lib/data/ovkStatementStats.h"

#include "lib/data/ovkSecretMask.h"
#include "platform/core/LineBreak.h"

#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvSqlText.h"
#include "platform/dataset/Params.h"

#include <QDateTime>

namespace {

// The columns in order, each bound under its own name.
const char *const kD92Columns[]
    = { "ID", "CODE", "BEZ", "BEM", "WIN_USER_NAME", "WIN_COMP_NAME", "SESSION_ID", "OBJ_CODE", "DAUER_BEFORE",
          "DAUER_DATA_REQUEST", "DAUER_OPEN", "DAUER_AFTER", "DAUER", "ANZAHL", "SQL_TEXT", "SQL_FILTER", "SQL_ERROR",
          "S1711_SID", "COST", "EXPLAIN_PLAN", "MANDANT", "INS_DATE", "INS_USER", "UPD_DATE", "UPD_USER" };

// Gives an empty text when there is no global context, so a row can be bound without one.
QString gloParam(const QString &Name)
{
    return GlobalContext ? GlobalContext->GloParam(Name, QString()) : QString();
}

// Gives 0 without a global context, the same value that is passed on as the default.
int gloParamInt(const QString &Name)
{
    return GlobalContext ? GlobalContext->GloParamInt(Name, 0) : 0;
}

} // namespace

QString statementStatsInsertText()
{
    QStringList lines { QStringLiteral("INSERT INTO VIS_D92 ( ") };
    QStringList values;
    for (const char *column : kD92Columns) {
        const QString name = QString::fromLatin1(column);
        // Must be read before lines grows: only the INSERT line is there for the first column,
        // which gets no comma. The result is "  ID ", then ", CODE ", and among the values ":ID ",
        // then ", :CODE ".
        const bool first = lines.size() == 1;
        lines << (first ? QStringLiteral("  ") : QStringLiteral(", ")) + name + QLatin1Char(' ');
        values << (first ? QString() : QStringLiteral(", ")) + QLatin1Char(':') + name + QLatin1Char(' ');
    }
    return (lines + QStringList { QStringLiteral(") VALUES ( ") } + values + QStringList { QStringLiteral(") ") })
        .join(CRLF);
}

void bindStatementStats(TParams &Params, const SqlStatementStats &Stats)
{
    const auto param
        = [&Params](const char *name) -> TParam & { return Params.ParamByName(QString::fromLatin1(name)); };
    const auto text = [&param](const char *name, const QString &value) { param(name).setAsString(value); };
    const auto integer = [&param](const char *name, qint64 value) { param(name).setAsInteger(value); };
    // The type is set first, so the text goes into a parameter already marked as a character LOB.
    const auto clob = [&param](const char *name, const QString &value) {
        TParam &clobParam = param(name);
        clobParam.DataType = TFieldType::ftOraClob;
        clobParam.setAsString(value);
    };
    // Made anew on each call, so binding the same Stats twice gives two different ids.
    text("ID", NewGuidStr());
    text("CODE", Stats.Code);
    text("BEZ", Stats.Bez);
    text("BEM", Stats.Bem);
    text("WIN_USER_NAME", GetWinUserName());
    text("WIN_COMP_NAME", GetComputerNameStr());
    text("SESSION_ID", gloParam(QStringLiteral("GloSSID")));
    text("OBJ_CODE", Stats.OBJ_CODE);
    integer("DAUER_BEFORE", Stats.DAUER_BEFORE);
    integer("DAUER_DATA_REQUEST", Stats.DAUER_DATA_REQUEST);
    integer("DAUER_OPEN", Stats.DAUER_OPEN);
    integer("DAUER_AFTER", Stats.DAUER_AFTER);
    integer("DAUER", Stats.DAUER);
    integer("ANZAHL", Stats.ANZAHL);
    // The table keeps statements for good: no password may stay in them.
    clob("SQL_TEXT", sqlWithoutSecrets(Stats.SQL));
    clob("SQL_FILTER", sqlWithoutSecrets(Stats.SQL_Filter));
    clob("SQL_ERROR", sqlWithoutSecrets(Stats.SQL_Error));
    integer("S1711_SID", Stats.S1711_SID);
    integer("COST", Stats.COST);
    clob("EXPLAIN_PLAN", Stats.EXPLAIN_PLAN);
    integer("MANDANT", gloParamInt(QStringLiteral("GloMandantSID")));
    // Read once for both columns, so a new row has equal INS_DATE and UPD_DATE.
    const QDateTime now = QDateTime::currentDateTime();
    param("INS_DATE").setAsDateTime(now);
    integer("INS_USER", gloParamInt(QStringLiteral("GloUserSID")));
    param("UPD_DATE").setAsDateTime(now);
    integer("UPD_USER", gloParamInt(QStringLiteral("GloUserSID")));
}
