/*
 * Derives a table's key column from its name and builds alias names. TableKeyColumn tries the
 * exact names and the special prefixes first, then the general prefixes, and falls back to "id".
 * GetTableKeyColumn calls it with an empty column, so that the name alone decides.
 */
#include "lib/foundation/KeyColumns.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"

#include <QStringList>
#include <initializer_list>

namespace {

const QStringList &idTables()
{
    static const QStringList tables = {
        QStringLiteral("vis_s301001"),
        QStringLiteral("vis_s3103"),
        QStringLiteral("vis_s5011"),
        QStringLiteral("vis_s0103"),
        QStringLiteral("vis_s04"),
        QStringLiteral("vis_s0401"),
        QStringLiteral("vis_s0402"),
        QStringLiteral("vis_s06"),
        QStringLiteral("vis_s0601"),
        QStringLiteral("vis_s0640"),
        QStringLiteral("vis_s0606"),
        QStringLiteral("vis_s060606"),
        QStringLiteral("vis_s08"),
        QStringLiteral("vis_s0801"),
        QStringLiteral("vis_s0802"),
        QStringLiteral("vis_s5001"),
        QStringLiteral("vis_s5002"),
        QStringLiteral("vis_s5003"),
        QStringLiteral("vis_s5004"),
        QStringLiteral("vis_s99"),
        QStringLiteral("vis_a0050"),
        QStringLiteral("glo_a27"),
        QStringLiteral("glo_a2701"),
    };
    return tables;
}

bool startsWithAny(const QString &text, std::initializer_list<const char *> prefixes)
{
    for (const char *prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QString TableKeyColumn(const QString &table, QString &keyCol)
{
    // A column the caller has already filled in wins, whatever the table is called.
    if (!IsEmptyText(keyCol))
        return keyCol;
    const QString name = strTrim(table);
    // The exceptions have to be tested before the general prefixes: "vis_s0701" also begins with
    // "vis_s" and would otherwise get "sid" instead of "id".
    if (StringsIndexOf(idTables(), name) >= 0 || startsWithAny(name, { "vis_s07", "vis_a00880", "vis_a00890" }))
        keyCol = QStringLiteral("id");
    else if (startsWithAny(name, { "vis_s", "vis_a", "glo_" }))
        keyCol = QStringLiteral("sid");
    else
        keyCol = QStringLiteral("id");
    return keyCol;
}

QString GetTableKeyColumn(const QString &table)
{
    QString keyCol;
    return TableKeyColumn(table, keyCol);
}

QString TableAliasName(const QString &table, const QString &number)
{
    const QString name = strDelBlanks(table);
    const QString num = strDelBlanks(number);
    // The alias is the part after the first underscore, with a one-digit number padded: "vis_s04"
    // and "3" give "s04_03", "12" gives "s04_12". A name without underscore leaves just the number
    // part, "_03".
    const qsizetype underscore = name.indexOf(u'_');
    QString alias = underscore < 0 ? QString() : name.mid(underscore + 1);
    if (!num.isEmpty())
        alias += u'_' + (num.size() == 1 ? u'0' + num : num);
    return alias;
}
