/*
 * Finds the object key for a code in two stages: first a query through the user's active role,
 * then a lookup of the standard object. An empty text from the first stage means "not found" for
 * whatever reason, be it no role, no row or a failed read, and leads on to the second. Callers
 * therefore get a key or "-1", not an empty text.
 */
#include "lib/macros/RoleObjects.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/RoleMacros.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

namespace {

// The active role enters through its macro, which admits numbers only.
QString roleObjectStatement()
{
    // The code travels as the bound value :code, whereas the role is a macro that has to be
    // expanded before the statement reaches the server.
    return QStringLiteral("select S5200.SID from VIS_S5200 S5200, VIS_S5201 S5201") + CRLF
        + QStringLiteral("where S5200.CODE = :code and S5201.S5200_SID = S5200.SID") + CRLF
        + QStringLiteral("and S5201.S52_SID = ::GloUserActiveRole::") + CRLF
        + QStringLiteral("and S5200.DELETED = 0 and S5201.DELETED = 0");
}

QString assignedObject(TovkCustomConnection *Connection, const QString &ObjCode)
{
    // Without an active role the macro would stay in the statement and the server refuse it.
    if (roleMacroValue(QStringLiteral("GloUserActiveRole"), QString(), QString()).value_or(QString()).isEmpty())
        return QString();
    try {
        TovkDatasource source;
        source.setConnection(Connection, QStringLiteral("p0"));
        source.SetDataMode(dm_Default);
        // A result other than 0 means the request failed; the test comes first so that the data
        // set is asked for rows only after a successful request.
        if (data_request(Connection, &source, roleObjectStatement(), QStringLiteral("Objekt SID holen"),
                boundValues({ ObjCode }), true)
                != 0
            || source.DataSet()->IsEmpty())
            return QString();
        return source.DataSet()->FindField(QStringLiteral("SID"))->AsString();
    } catch (const Exception &e) {
        // The error is shown, yet the search goes on: the empty key makes the caller fall back to
        // the standard object.
        ShowException(e, nullptr, QStringLiteral("getRoleObjectSID()"));
        return QString();
    }
}

} // namespace

QString getRoleObjectSID(TovkCustomConnection *Connection, const QString &ObjCode)
{
    // A null connection skips the role query, but the standard lookup below still runs with it.
    QString sid = Connection ? assignedObject(Connection, ObjCode) : QString();
    if (IsEmptyText(sid))
        sid = lookup_value(Connection, QStringLiteral("VIS_VS5200_STD"), QString(), ObjCode, QStringLiteral("code"),
            QStringLiteral("sid"), true, QStringLiteral(";"), false);
    return IsEmptyText(sid) ? QStringLiteral("-1") : sid.trimmed();
}
