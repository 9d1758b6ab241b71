/*
 * Draws a code for an establishment and writes it to its row. AssignEstablishmentCode first
 * publishes the community as global texts, asks for a number by the defined format, and falls back
 * to BuildCodeFromKfzKz when no format is defined. Only after the global texts are cleared is the
 * code written, in the caller's transaction.
 */
#include "plugins/vorlin/EstablishmentCode.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/RequestErrors.h"
#include "lib/source/RunningNumbers.h"
#include "lib/source/StatementExec.h"
#include "lib/source/TextDialogs.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/odac/OraSQL.h"
#include "plugins/vorlin/vorlinSeams.h"

namespace {

const QString Gkz5 = QStringLiteral("D0101_GKZ5");
const QString Gkz45 = QStringLiteral("D0101_GKZ45");
const QString Kfz = QStringLiteral("D0101_KFZ");

QString vehicleLetters(TovkCustomConnection *Connection, const QString &ZB)
{
    return lookup_value(
        Connection, QStringLiteral("GLO_A25"), QString(), ZB, QStringLiteral("CODE"), QStringLiteral("KFZ_KZ"));
}

// The community of one assignment as macros of the number formats; cleared on every way out.
class CommunityMacros {
public:
    // Gkz45 takes the fourth and fifth characters, as mid counts from 0: "12345" gives "45". A ZB
    // of three characters or fewer gives an empty text.
    CommunityMacros(const QString &ZB, const QString &Letters)
    {
        setGloText(Gkz5, ZB);
        setGloText(Gkz45, ZB.mid(3, 2));
        setGloText(Kfz, Letters);
    }
    // The texts are set to empty, not back to their former values, so two of these objects must
    // not overlap: the inner one would wipe the macros of the outer.
    ~CommunityMacros()
    {
        setGloText(Gkz5, QString());
        setGloText(Gkz45, QString());
        setGloText(Kfz, QString());
    }
    CommunityMacros(const CommunityMacros &) = delete;
    CommunityMacros &operator=(const CommunityMacros &) = delete;
};

// The error text of the statement, empty when it ran; the error is recorded as for any single statement.
QString executeBound(TovkCustomConnection *Connection, TOraSQL &Statement)
{
    // The exception ends here and becomes a return value, which lets writeCode offer a retry in a
    // loop. Both outcomes are logged, and a failure also goes into the two global error texts.
    try {
        Statement.Execute();
    } catch (const Exception &E) {
        setGloText(QStringLiteral("GloReconcileText"), E.message());
        setGloText(QStringLiteral("GloReconcileTextLast"), E.message());
        log_statement_result(Statement.SQL(), E.message());
        return E.message();
    }
    log_statement_result(Statement.SQL(), QString());
    return QString();
}

// The code and the id are bound. It stays in the caller's transaction; a failure is shown with its retry.
void writeCode(TovkCustomConnection *Connection, const QString &D0101_ID, const QString &Code)
{
    TOraSQL statement;
    Connection->AttachDataSet(&statement);
    QString sql = QStringLiteral("UPDATE vis_d0101 SET code = :CODE WHERE id = :ID");
    statement.setSQL(sql);
    statement.Params.ParamByName(QStringLiteral("CODE")).setAsString(Code);
    statement.Params.ParamByName(QStringLiteral("ID")).setAsString(D0101_ID);
    QString error = executeBound(Connection, statement);
    // Repeats until the statement runs or the dialog returns false. In the latter case the
    // function returns normally and the code stays unwritten, so callers get no sign of the
    // failure.
    while (!error.isEmpty()
        && ShowSQLErrorDialog(QStringLiteral("SQL-Fehler: ") + error, sql, true, error_pos(Connection, QString()))) {
        statement.setSQL(sql);
        error = executeBound(Connection, statement);
    }
}

} // namespace

void AssignEstablishmentCode(TovkDatasource *Datasource, const QString &D0101_ID, const QString &ZB)
{
    TovkCustomConnection *connection = Datasource->getConnection();
    QString code;
    {
        const CommunityMacros macros(ZB, vehicleLetters(connection, ZB));
        bool defined = false;
        code = vorlin::nextFormatNumber(connection, QStringLiteral("0101"), QStringLiteral("90"), defined);
        // The fallback depends on defined and not on an empty code: a defined format that yields
        // no text leaves code empty, and nothing is written below.
        if (!defined)
            BuildCodeFromKfzKz(connection, ZB, code);
    }
    if (!IsEmptyText(code))
        writeCode(connection, D0101_ID, code);
}

void BuildCodeFromKfzKz(TovkCustomConnection *Connection, const QString &ZB, QString &Code)
{
    const QString letters = vehicleLetters(Connection, ZB);
    // Without letters there is no series to count in, so the function returns before a running
    // number is drawn.
    if (IsEmptyText(letters)) {
        Code = ZB + QStringLiteral(" ?");
        return;
    }
    TovkClientDataSet dataSet;
    dataSet.setRemoteServer(Connection);
    const int number = nextS99(&dataSet, QStringLiteral("VIS_D0101"), QStringLiteral("CODE"), QStringLiteral("1"),
        letters, 1, true, QString(), QStringLiteral("-1"), QStringLiteral("-1"), QString(), false, 0);
    // Only a number above 0 goes in front of the letters; with 0 or less the letters stand alone,
    // and several establishments can then get the same code.
    Code = number > 0 ? QString::number(number) + letters : letters;
}
