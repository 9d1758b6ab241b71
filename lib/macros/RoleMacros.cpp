/*
 * Answers four macro names with the role keys held in the global parameters, either bare or built
 * into a condition on VIS_S5241. The keys are checked as numbers before they reach the SQL text,
 * and a failed check yields an empty text, which differs from the nullopt of an unknown name.
 */
#include "lib/macros/RoleMacros.h"

#include "lib/data/GloParams.h"
#include "lib/source/FilterMacros.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"

#include <QStringList>

namespace {

bool isName(const QString &Name, const char *Macro)
{
    return Name.compare(QLatin1String(Macro), Qt::CaseInsensitive) == 0;
}

QString activeRole()
{
    const QString role = gloText(QStringLiteral("GloUserActiveRole")).trimmed();
    return sqlIsNumber(role) ? role : QString();
}

// The keys of all roles as an in-list; empty when one of them is no number.
QString allRoles()
{
    const QString roles = gloText(QStringLiteral("GloUserRoles"));
    if (roles.trimmed().isEmpty())
        return QString();
    // One item that is no number discards the whole list; a shortened list would hide the bad key.
    for (const QString &item : roles.split(u',')) {
        if (!sqlIsNumber(item))
            return QString();
    }
    return roles;
}

QString roleCondition(const QString &Alias, const QString &RolePiece)
{
    // RolePiece has to begin with ".id" and close the first subquery itself. With alias A and role
    // 7 the first test reads "REF_ID = A.id and s52_sid = 7 AND DELETED = 0)".
    return QStringLiteral("( ") + CRLF + QStringLiteral("       EXISTS (SELECT NULL FROM VIS_S5241 WHERE REF_ID = ")
        + Alias + RolePiece + CRLF + QStringLiteral("       or ") + CRLF
        + QStringLiteral("       NOT EXISTS( SELECT NULL FROM VIS_S5241 WHERE REF_ID = ") + Alias
        + QStringLiteral(".id AND DELETED = 0) ") + CRLF + QStringLiteral("     )");
}

} // namespace

std::optional<QString> roleMacroValue(const QString &Name, const QString &Options, const QString &SQL)
{
    if (isName(Name, "GloUserActiveRole"))
        return activeRole();
    if (isName(Name, "GloUserRoles"))
        return allRoles();
    // Despite the similar names, this one tests the active role only, while the form ending in
    // "All" tests the whole list.
    const bool active = isName(Name, "Check_GloUserRoles");
    if (!active && !isName(Name, "Check_GloUserRolesAll"))
        return std::nullopt;
    const QString alias = macroAlias(Options, SQL).value_or(QString());
    const QString roles = active ? activeRole() : allRoles();
    if (alias.isEmpty() || roles.isEmpty())
        return QString();
    const QString condition = active ? QStringLiteral(".id and s52_sid = %1 AND DELETED = 0) ")
                                     : QStringLiteral(".id and s52_sid in (%1) AND DELETED = 0) ");
    return roleCondition(alias, condition.arg(roles));
}
