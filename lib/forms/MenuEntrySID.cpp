/*
 * Looks up a menu entry's key from an object key and the user's role, using "-1" both for a blank
 * key and for no result.
 */
#include "lib/forms/MenuEntrySID.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/ValueLookup.h"

namespace {

QString keyOrNone(const QString &Key)
{
    return IsEmptyText(Key) ? QStringLiteral("-1") : Key.trimmed();
}

bool isWholeNumber(const QString &Text)
{
    bool ok = false;
    Text.toLongLong(&ok);
    return ok;
}

} // namespace

QString menuEntrySID(TovkCustomConnection *Connection, const QString &ObjectSID)
{
    // Both keys given, so that a blank one never drops its condition; they are integer columns.
    const QString objectSID = keyOrNone(ObjectSID);
    const QString role = keyOrNone(gloText(QStringLiteral("GloUserRole")));
    // Text that is no integer ends here, before the query; this also keeps a ';' inside a key from
    // shifting the list below.
    if (!isWholeNumber(objectSID) || !isWholeNumber(role))
        return QStringLiteral("-1");
    // The order must match the column list: object 12 and role 3 give "12;3" for
    // "s5200_sid;s52_sid".
    const QString keys = objectSID + u';' + role;
    const QString sid = lookup_value(Connection, QStringLiteral("VIS_S5201"), QString(), keys,
        QStringLiteral("s5200_sid;s52_sid"), QStringLiteral("sid"), false);
    return keyOrNone(sid);
}
