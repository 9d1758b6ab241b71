/*
 * Decides whether a numbered user may log in to an object. One function checks only the form of
 * the user code and needs no database; the other checks the password in two steps, first turning
 * the client code into its key and then reading the user's row under that key. The two do not call
 * each other, so a caller that needs both conditions has to ask both.
 */
#include "lib/forms/ObjectLogin.h"

#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

const QString ObjectLoginRefused = QStringLiteral("Die Anmeldeinformationen sind nicht gültig.");

namespace {

// The log-in runs before anyone is authenticated: both values are bound, never written into the text.
const QString PasswordStatement = QStringLiteral("select passwort \r\n"
                                                 "from vis_s50 \r\n"
                                                 "where \r\n"
                                                 "      (upper(code) = :code) \r\n"
                                                 "  and (S50_SID00 = :S50_SID00) \r\n"
                                                 "  and (auswahl = 0) \r\n"
                                                 "  and (deleted = 0) \r\n"
                                                 "  and (skz = 3)");

QString loginNumber(int Number)
{
    // Pads to two digits: 7 gives "07", 12 gives "12".
    return Number <= 9 ? QStringLiteral("%1").arg(Number, 2, 10, QLatin1Char('0')) : QString::number(Number);
}

} // namespace

bool isObjectLoginUser(const QString &UserCode, const QString &Prefix, int Count)
{
    const QString code = strUpperSys(UserCode);
    const QString prefix = strUpperSys(Prefix);
    if (!code.startsWith(prefix))
        return false;
    // The rest is compared as text, not as a number. With prefix "OBJ" and Count 12, "obj07"
    // matches, while "OBJ7" and "OBJ13" do not. A Count of 0 or less matches no one.
    const QString number = code.mid(prefix.size());
    for (int i = 1; i <= Count; ++i) {
        if (number == loginNumber(i))
            return true;
    }
    return false;
}

bool objectLoginValid(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &UserCode,
    const QString &ClientCode, const QString &Password)
{
    if (!Connection || !DataSource || IsEmptyText(ClientCode))
        return false;
    const QString clientSID = lookup_value(Connection, QStringLiteral("vis_s50"), QStringLiteral("1"), ClientCode,
        QStringLiteral("code"), QStringLiteral("sid"));
    // Without a client key the user query could not be tied to one client, so the log-in ends
    // here.
    if (IsEmptyID(clientSID))
        return false;
    // The values stand in the order of the placeholders :code and :S50_SID00. The code is
    // upper-cased because the statement compares it with upper(code).
    if (!data_request_found_params(DataSource, PasswordStatement, QStringLiteral("Check Login"),
            boundValues({ strUpperSys(UserCode), clientSID }), true))
        return false;
    const QString stored = DataSource->DataSet()->FieldByName(QStringLiteral("passwort"))->AsString().trimmed();
    return !stored.isEmpty() && stored.compare(PasswordHash(Password), Qt::CaseInsensitive) == 0;
}
