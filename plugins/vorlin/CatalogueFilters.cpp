/*
 * Builds SQL conditions as text from department letters. Each letter passes isLetter before it is
 * placed between quotes, and input without a usable letter ends in the condition of noRowFilter.
 */
#include "plugins/vorlin/CatalogueFilters.h"

#include <QStringList>

namespace {

bool isLetter(QChar c)
{
    // ASCII only, unlike QChar::isLetter: umlauts, digits, "%" and quotes are all refused.
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

QString noRowFilter()
{
    return QStringLiteral("sid = -9999");
}

QString businessTypeFilter(const QString &Fachbereich)
{
    if (Fachbereich == QLatin1String("%") || Fachbereich.trimmed().isEmpty())
        return QStringLiteral(" skz IN (1,2,3,5) AND (  fb LIKE '%A%' OR fb LIKE '%D%' OR  fb LIKE '%F%' OR fb LIKE "
                              "'%H%' OR  fb LIKE '%N%' OR fb LIKE '%P%' OR  fb LIKE '%T%' OR fb LIKE '%U%' OR  fb "
                              "LIKE '%W%' )");
    QStringList likes;
    for (const QChar c : Fachbereich) {
        if (isLetter(c))
            likes << QStringLiteral("fb LIKE '%") + c + QStringLiteral("%'");
    }
    if (likes.isEmpty())
        return noRowFilter();
    // The parentheses keep the skz condition valid for every letter, as AND binds tighter than OR.
    // "A;F" gives (fb LIKE '%A%' or fb LIKE '%F%') AND skz IN (1,2,3,5).
    return QStringLiteral("(") + likes.join(QStringLiteral(" or ")) + QStringLiteral(") AND skz IN (1,2,3,5)");
}

QString districtFilter(QChar Letter)
{
    if (!isLetter(Letter))
        return QStringLiteral("a0150.") + noRowFilter();
    return QStringLiteral("a0150.deleted = 0 AND a0150.mandant = ::GloMandantSID:: and (a0150.FB = '%' or a0150.FB "
                          "like '%")
        + Letter + QStringLiteral("%') ");
}
