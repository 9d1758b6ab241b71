/*
 * Compares the computer's clock with the database's sysdate and reports a difference.
 * CheckSystemTime clears the result parameter, leaves at once when the check is switched off, and
 * otherwise takes the computer's time before asking the database through a temporary data source.
 * A failed request and a real difference both give false, but only the difference fills the result
 * parameter.
 */
#include "lib/source/SystemTimeCheck.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/Field.h"

#include <cmath>
#include <optional>

namespace {

const QString ResultParam = QStringLiteral("CheckSystemTimeResult");
const QString AdminHint
    = QStringLiteral("Benachrichtigen Sie bitte Ihren System-Administrator zur Aktualisierung Ihres Systems.");

// Without a global context the check counts as off, and CheckSystemTime then gives true.
bool checkSwitchedOn()
{
    return GlobalContext
        && GlobalContext->GetConfigBool(QStringLiteral("app"), QStringLiteral("CheckSystemTime"), false);
}

// Switches GloReconcileActive off while in scope, so that a failure opens no correction dialog.
class ReconcileOff {
public:
    ReconcileOff()
        : m_was(gloBool(QStringLiteral("GloReconcileActive")))
    {
        // The old value is already in m_was, as the initializer runs before this body.
        setGloBool(QStringLiteral("GloReconcileActive"), false);
    }
    // Puts back the value found, not simply true, so scopes can nest; it also runs on early
    // returns and exceptions.
    ~ReconcileOff() { setGloBool(QStringLiteral("GloReconcileActive"), m_was); }
    // A copy would restore the switch a second time, at the wrong moment.
    ReconcileOff(const ReconcileOff &) = delete;
    ReconcileOff &operator=(const ReconcileOff &) = delete;

private:
    bool m_was;
};

// The database's time, or nothing after the error was shown.
std::optional<TDateTime> databaseTime(TovkCustomConnection *Connection)
{
    std::unique_ptr<TovkDatasource> dataSource = newThrowAwayDataSource(Connection, QStringLiteral("p0"), true);
    // Stays in scope through the error messages below and must exist before the request starts.
    ReconcileOff reconcileOff;
    if (data_request_conn(Connection, dataSource.get(), QStringLiteral("select sysdate from dual"), QString(), true)
        != 0) {
        ShowError(QStringLiteral("Bei der Anmeldung an die Datenbank trat ein technisches Problem auf:") + CRLF
            + gloText(QStringLiteral("GloReconcileText")) + CRLF + CRLF
            + QStringLiteral("Möglicherweise verwenden Sie nicht das aktuelle Zugriffsprogramm für die Datenbank "
                             "(VarnelSrv.exe). ")
            + CRLF + AdminHint);
        return std::nullopt;
    }
    TDataSet *dataSet = dataSource->DataSet();
    // Guards the read of the first field, which needs a row.
    if (dataSet->IsEmpty()) {
        ShowError(
            QStringLiteral("Die Abfrage des DB-Systemdatums ist fehlgeschlagen (kein Datensatz)") + CRLF + AdminHint);
        return std::nullopt;
    }
    dataSet->First();
    return dataSet->Fields(0)->AsDateTime();
}

QString timeText(TDateTime Value)
{
    // In this format mm is the month and nn the minutes.
    return DateToStrFmt(QStringLiteral("dd.mm.yyyy hh:nn:ss"), Value);
}

} // namespace

bool systemTimesDiffer(TDateTime Computer, TDateTime Database)
{
    // Times count in days: one second is about 0.0000116 and differs, half a second is about
    // 0.0000058 and does not. The sign is dropped, so a fast clock is treated like a slow one.
    return std::abs(Computer - Database) > SystemTimeTolerance;
}

bool CheckSystemTime(TovkCustomConnection *Connection, bool Ask, const ComputerClock &Clock)
{
    // Comes before the switch is asked, so that no result of an earlier check survives.
    setGloText(ResultParam, QString());
    if (!checkSwitchedOn())
        return true;
    const TDateTime computer = Clock();
    const std::optional<TDateTime> database = databaseTime(Connection);
    // The error has been shown already, whatever Ask says.
    if (!database)
        return false;
    if (!systemTimesDiffer(computer, *database))
        return true;
    // Set regardless of Ask, so a caller that wants no message can still read both times.
    setGloText(ResultParam,
        QStringLiteral("CheckSystemTime: Systemzeit Computer: ") + timeText(computer)
            + QStringLiteral(", auf Systemzeit DB: ") + timeText(*database));
    if (Ask)
        ShowError(QStringLiteral("Die Systemzeit Ihres Computers (") + timeText(computer)
            + QStringLiteral(") stimmt nicht mit der Systemzeit ") + QStringLiteral("der Datenbank (")
            + timeText(*database) + QStringLiteral(") überein.") + CRLF
            + QStringLiteral("Für die Ausführung des Programms ist eine Aktualisierung der Systemzeit Ihres Computers "
                             "erforderlich.")
            + CRLF + AdminHint);
    return false;
}
