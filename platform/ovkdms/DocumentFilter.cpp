/*
 * Builds the SQL condition from the quoted ID; MDFilter has an effect only for an establishment.
 */
#include "platform/ovkdms/DocumentFilter.h"

#include "platform/core/SqlQuote.h"

QString documentFilter(const QString &ID, bool IsEstablishment, bool MDFilter, bool Restricted)
{
    const QString id = sqlQuoted(ID);
    QString filter;
    if (!IsEstablishment)
        filter = QStringLiteral("tabelle_id = ") + id;
    else if (MDFilter)
        filter = QStringLiteral("(d0101_id = %1 or tabelle_id = %1)").arg(id);
    else
        filter = QStringLiteral("d0101_id = ") + id;
    // The "or" form above needs its parentheses: "and" binds tighter, so the deleted test would
    // otherwise cover only its second half.
    if (Restricted)
        filter += QStringLiteral(" and deleted = 0");
    return filter;
}
