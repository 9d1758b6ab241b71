/*
 * Builds the SQL text fragments that restrict a query to the rows a user may see. Session
 * parameters and caller lists are filtered down to digits, letters or bracketed number lists, then
 * joined to a column name that may carry an alias. The access-area path runs from getZBFilter,
 * which finds the alias, to getZBCondition, which picks the item source and delegates to one of
 * two builders. Rejected client or area input mostly ends in a condition that is false for every
 * row. The functions keep no state of their own, but results depend on the session parameters at
 * the time of the call.
 */
#include "lib/source/AccessConditions.h"

#include "lib/data/GloParams.h"
#include "lib/data/SqlStatementText.h"
#include "lib/foundation/Digits.h"
#include "lib/foundation/RightsLetters.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "platform/core/SystemCase.h"

#include <QRegularExpression>

namespace {

const QString noRows = QStringLiteral("(1=2)");
const QString oldDate = QStringLiteral("'31.12.1920'");

QString prefixed(const QString &Alias)
{
    return Alias.isEmpty() ? QString() : Alias + u'.';
}

// A line break (CR LF, or a lone CR or LF) becomes one blank.
QString withoutLineBreaks(const QString &Text)
{
    // CR LF must go first; otherwise the two single replacements would turn one break into two
    // blanks.
    return QString(Text).replace(CRLF, QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
}

// GloZB blank, "-1" or negative: the user has no access list.
bool isNoAccessList(const QString &ZB)
{
    return IsEmptyID(ZB);
}

// A list of numbers in brackets as the log-on writes client and area lists: "(1,2)" or "('01','02')".
bool isNumberList(const QString &Text)
{
    // Quotes are optional per number, so (1, '02') passes, while empty brackets, a bare number or
    // a subselect fail. This check lets the text enter an IN clause unquoted.
    static const QRegularExpression form(QStringLiteral(R"(^\(\s*('?-?\d+'?)(\s*,\s*'?-?\d+'?)*\s*\)$)"));
    return form.match(Text.trimmed()).hasMatch();
}

// Expects at least one item, as getZBCondition handles the empty list first. The two-item and
// longer forms contain a bare "or", so the caller's outer brackets are needed before the text can
// be combined with "and".
QString ownAreasCondition(const QString &Column, const QStringList &Items)
{
    const QString gkzFilter = gloText(QStringLiteral("GloGKZ_Filter"));
    // A filled GloGKZ_Filter replaces the area items entirely; if it is no number list, no row
    // matches.
    if (!IsEmptyText(gkzFilter))
        return isNumberList(gkzFilter)
            ? QStringLiteral(" ( ") + Column + QStringLiteral(" IN ") + gkzFilter.trimmed() + QStringLiteral(" )")
            : QStringLiteral("1 = 2");
    if (Items.size() == 1)
        return QStringLiteral("   ") + Column + QStringLiteral(" = '") + Items.first() + QStringLiteral("' ");
    if (Items.size() == 2)
        return QStringLiteral(" ( ") + Column + QStringLiteral(" = '") + Items.at(0) + QStringLiteral("') or ( ")
            + Column + QStringLiteral(" = '") + Items.at(1) + QStringLiteral("')");
    // From three items on, the codes come from the session's id table instead of a long literal
    // list.
    QString result = QStringLiteral("   ") + Column + QStringLiteral(" in ( ")
        + getIdTableSQL(QStringLiteral("ZB_FILTER"), true) + QStringLiteral(") ");
    for (const QString &item : Items) {
        // Codes under five characters are also compared directly. With 01, 02 and 12345, the first
        // two get their own "or" term and 12345 is found only through the subselect.
        if (item.size() < 5)
            result += CRLF + QStringLiteral(" or ( ") + Column + QStringLiteral(" = '") + item + QStringLiteral("') ");
    }
    return result;
}

QString listedAreasCondition(const QString &Column, const QStringList &Items, bool Like)
{
    QStringList parts;
    for (const QString &item : Items) {
        parts << (Like ? QStringLiteral(" ( ") + Column + QStringLiteral(" LIKE '") + item + QStringLiteral("%') ")
                       : QStringLiteral(" ( ") + Column + QStringLiteral(" = '") + item + QStringLiteral("') "))
                + CRLF;
    }
    return parts.join(QStringLiteral(" or "));
}

} // namespace

QStringList accessAreaItems(const QString &List)
{
    // For example " 01;x;;02" yields 01 and 02. The digit check matters because the items are
    // later put between quotes without escaping.
    QStringList items;
    for (const QString &piece : List.split(u';')) {
        const QString item = piece.trimmed();
        if (!item.isEmpty() && strIsNumber(item))
            items << item;
    }
    return items;
}

QString rightsLetters(const QString &Rights)
{
    QString letters;
    for (const QChar ch : Rights) {
        // Quotes, blanks and digits drop out here, so "A1'B-" becomes "AB-".
        if (ch.isLetter() || ch == u'%' || ch == u'-')
            letters += ch;
    }
    return letters;
}

// The maker's site (a switch of the environment) does not lift the super-administrator rule: a switch that
// anybody can set must not show more rows.
QString getZBCondition(const QString &Column, bool Like, const QString &List)
{
    const QString gloZB = gloText(QStringLiteral("GloZB"));
    if (gloBool(QStringLiteral("GloIsSuperAdmin")) && isNoAccessList(gloZB))
        return QStringLiteral("(") + Column + QStringLiteral(" = '99')");
    // A given list whose items are all invalid does not fall back to the user's own areas; it ends
    // in the false condition below.
    const bool listGiven = !List.isEmpty();
    const QStringList items = accessAreaItems(listGiven ? List : gloZB);
    if (items.isEmpty())
        return QStringLiteral("(1 = 2)");
    const QString condition
        = listGiven || Like ? listedAreasCondition(Column, items, Like) : ownAreasCondition(Column, items);
    return withoutLineBreaks(QStringLiteral("(") + condition + QStringLiteral(")"));
}

QString getZBFilter(const QString &SQL, const QString &Alias, bool Like)
{
    const QString alias = Alias.isEmpty() ? establishmentAlias(SQL) : Alias;
    if (alias.isEmpty())
        return QStringLiteral("(1=1)");
    return getZBCondition(alias + QStringLiteral(".ZB"), Like);
}

QString getFBCondition(
    const QString &Rights, const QString &Alias, bool UseProz, const QString &Narrowing, bool IsD0101)
{
    // Blank rights give an empty string, not a condition, so a caller must test the result before
    // joining it with "and".
    QString rights = rightsLetters(Rights);
    if (IsEmptyText(rights))
        return QString();
    QString column = QStringLiteral("FB");
    if (IsD0101 || Alias.compare(QStringLiteral("D0101"), Qt::CaseInsensitive) == 0)
        column = strIfEmpty(gloText(QStringLiteral("FB_FIELD")), column);
    const QString a = prefixed(Alias);
    QString result;
    if (UseProz)
        result = QStringLiteral(" ( ") + a + column + QStringLiteral(" = '%' ) ") + CRLF;
    // The "-" has to go before the narrowing, so that a "-" in Narrowing cannot bring it back.
    if (!gloBool(QStringLiteral("GloBetriebeOhneAngemeldeteFBAnzeigen")))
        rights.remove(u'-');
    if (!Narrowing.isEmpty())
        rights = strIntersectChars(rights, rightsLetters(Narrowing));
    // Each letter is searched anywhere in the column. A "%" among the rights gives the pattern
    // '%%%', which matches every non-null value.
    for (const QChar letter : rights)
        result += QStringLiteral(" or ( ") + a + column + QStringLiteral(" like '%") + letter + QStringLiteral("%') ")
            + CRLF;
    // Without the leading '%' term the text starts with " or ", and these four characters are cut
    // off. Rights "AB" then leave the A term, "or" and the B term.
    if (!UseProz)
        result = result.mid(4);
    if (result.isEmpty())
        return result;
    return withoutLineBreaks(QStringLiteral("(") + result + QStringLiteral(")"));
}

QString getFBDataFilter(const QString &Alias)
{
    const QString rights = GlobalContext ? GlobalContext->GetFBByCode(flData, faQuery) : QString();
    return getFBCondition(rights, Alias, true, QString(), false);
}

QString getDeletedFilter(const QString &Alias)
{
    // A null in the column fails this comparison, so such rows are left out.
    return QStringLiteral("(") + prefixed(Alias) + QStringLiteral("deleted > -2) ");
}

QString getMandantFilter(const QString &Alias)
{
    const QString mandant = gloText(QStringLiteral("GloMandantSID")).trimmed();
    if (!sqlIsNumber(mandant))
        return noRows;
    const QString a = prefixed(Alias);
    return QStringLiteral("(") + a + QStringLiteral("mandant = -1 or ") + a + QStringLiteral("mandant = ") + mandant
        + QStringLiteral(") ");
}

QString getMandantListFilter(const QString &Alias)
{
    const QString list = gloText(QStringLiteral("GloMD_Filter"));
    const QString a = prefixed(Alias);
    // A blank list means no client limit beyond mandant > -2, which still includes the shared rows
    // with -1; a malformed list matches nothing.
    if (IsEmptyText(list))
        return QStringLiteral("(") + a + QStringLiteral("mandant > -2) ");
    if (!isNumberList(list))
        return noRows;
    return QStringLiteral("(") + a + QStringLiteral("mandant in ") + list.trimmed() + QStringLiteral(") ");
}

QString getAbmeldungFilter(const QString &Alias, int Mode, const QString &Column)
{
    QString column = strIfEmpty(Column.trimmed(), QStringLiteral("abmeldung"));
    // Tables with this alias prefix use another column name, but a different column passed by the
    // caller is kept.
    if (Alias.startsWith(QStringLiteral("d010101"), Qt::CaseInsensitive)
        && column.compare(QStringLiteral("abmeldung"), Qt::CaseInsensitive) == 0)
        column = QStringLiteral("abgemeldet");
    const QString col = prefixed(Alias) + column;
    const QString today = TodayStr();
    switch (Mode) {
    case 0:
        // nvl turns a missing date into the old date, so it counts as registered, as does a date
        // after today. A date equal to today belongs to mode 1, so the two modes do not overlap.
        return QStringLiteral("( nvl( ") + col + QStringLiteral(" ,") + oldDate + QStringLiteral(") <= ") + oldDate
            + QStringLiteral(" or ") + col + QStringLiteral(" > '") + today + QStringLiteral("')");
    case 1:
        return QStringLiteral("(") + col + QStringLiteral(" > ") + oldDate + QStringLiteral(" and ") + col
            + QStringLiteral(" <= '") + today + QStringLiteral("')");
    default:
        return QString();
    }
}

QString getIdTableSQL(const QString &Table, bool IdOnly)
{
    QString sql = IdOnly ? QStringLiteral("select id_value from vis_s5011") : QStringLiteral("select * from vis_s5011");
    sql += QStringLiteral(" where modus = 0 and session_id = ") + sqlQuoted(gloText(QStringLiteral("GloSessionGUID")));
    if (!Table.isEmpty())
        sql += QStringLiteral(" and tabellenname = ") + sqlQuoted(strUpperSys(Table));
    // Upper-casing covers the quoted values too, so session_id is compared with the upper-cased
    // session key.
    return strUpperSys(sql);
}

QString establishmentAlias(const QString &SQL)
{
    const QString hint = SQLHintValue(QStringLiteral("D0101_ALIAS"), SQL);
    if (!IsEmptyText(hint))
        return hint.trimmed();
    // The order of this list decides, not the order in the statement: VIS_D0101 wins over the
    // views when several occur. Unlike these aliases, the hint above is returned without
    // upper-casing.
    for (const char *table : { "VIS_D0101", "VIS_vD0101", "VIS_vD0101_01", "VIS_VD0101_D010102_REGNR" }) {
        QString alias;
        sql_alias_of_table(SQL, QString::fromLatin1(table), true, alias);
        if (!alias.isEmpty())
            return strUpperSys(alias);
    }
    return QString();
}
