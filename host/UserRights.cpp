#include "host/UserRights.h"

#include "lib/foundation/ovkContext.h"
#include "lib/foundation/ovkRights.h"
#include "platform/core/Exception.h"

namespace {

const QString Module = QStringLiteral("Rechte");

QString setting(const TovkCustomContext &Context, const QString &User, const QString &Ident)
{
    return Context.Setting(Module, User, Ident, QString()).trimmed();
}

// The section named in a message, so that the administrator finds the line to mend.
[[noreturn]] void refuse(const QString &User, const QString &Reason)
{
    throw EovkException(
        QStringLiteral("Die Rechte in settings.ini, Abschnitt [%1.%2], sind ungültig: %3").arg(Module, User, Reason));
}

} // namespace

void grantUserRights(const TovkCustomContext &Context, const QString &User)
{
    const QString departments = setting(Context, User, QStringLiteral("Fachbereiche"));
    // A letter that names no department ("dh" for "DH") would leave the user without it and without a word.
    const QString letters = FBToCode(-1, false);
    for (const QChar c : departments) {
        if (c.isLetter() && !letters.contains(c))
            refuse(User, QStringLiteral("Ungültiger FB-String \"%1\"").arg(departments));
    }
    const QString districts = setting(Context, User, QStringLiteral("Bezirke"));
    TovkZBList districtCodes;
    try {
        districtCodes = CodeToZBList(QString(districts).remove(u' '));
    } catch (const Exception &E) {
        refuse(User, E.message());
    }
    for (const TovkFBAccess access : { faQuery, faRead, faWrite })
        Context.SetFBByCode(flMenu, access, departments);
    for (const TovkZBAccess access : { zaQuery, zaRead, zaWrite })
        Context.SetZB(zlUser, access, districtCodes);
}
