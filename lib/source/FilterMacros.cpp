/*
 * Turns a macro name and its option text into a piece of SQL: a condition, a column name or a
 * subquery. filterMacroValue is the entry; it screens the name, settles the alias through
 * macroAlias, tries the macros that can do without an alias and then those that need one. Its two
 * negative results differ: nullopt means the name is not handled here, an empty text that it is
 * handled but gives nothing. Access lists, establishment column names and the status mode come
 * from the global context and the global parameters, so the same macro can give different SQL from
 * one user to the next.
 */
#include "lib/source/FilterMacros.h"

#include "lib/data/GloParams.h"
#include "lib/data/SqlStatementText.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/AccessConditions.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"

#include <QHash>

namespace {

// A condition that never holds, used where the access rights yield no condition, so that missing
// rights show no rows instead of all of them.
const QString noRows = QStringLiteral("(1=2)");

// Options "key=value, ..."; keys ignore case and hold no blanks.
class KeyOptions {
public:
    explicit KeyOptions(const QString &Options)
    {
        // Commas separate the items without any quoting, so a value cannot contain one. The first
        // "=" ends the key and later ones belong to the value: "field=a=b" stores "a=b". An item
        // without "=" is skipped, and of two equal keys the later one wins.
        for (const QString &item : Options.split(u',')) {
            const qsizetype eq = item.indexOf(u'=');
            if (eq < 0)
                continue;
            const QString key = item.left(eq).trimmed().toLower();
            if (!key.isEmpty() && !key.contains(u' '))
                m_values.insert(key, item.mid(eq + 1).trimmed());
        }
    }
    // Default applies just to a missing key. An option written with nothing behind the "=" gives
    // an empty text, which is why some callers still test for blank field names.
    QString value(const char *Key, const QString &Default = QString()) const
    {
        return m_values.value(QString::fromLatin1(Key).toLower(), Default);
    }
    bool has(const char *Key) const { return m_values.contains(QString::fromLatin1(Key).toLower()); }

private:
    QHash<QString, QString> m_values;
};

// Placeholders for the bounds of a period, put into the conditions as text. The conditions compare
// bis with "<", as an end that is itself outside the period, and bisEq with ">=".
struct TimeSpan {
    QString von;
    QString bis;
    QString bisEq;
};

// "zr1" gives ::ZRVON1::, ::ZRBIS1:: and ::ZRBIS1_EQ::, "zr2" the same with 2; any other text
// falls back to the names without a number.
TimeSpan timeSpan(const QString &Zr)
{
    const QString suffix = Zr.compare(QStringLiteral("zr1"), Qt::CaseInsensitive) == 0 ? QStringLiteral("1")
        : Zr.compare(QStringLiteral("zr2"), Qt::CaseInsensitive) == 0                  ? QStringLiteral("2")
                                                                                       : QString();
    return { QStringLiteral("::ZRVON") + suffix + QStringLiteral("::"),
        QStringLiteral("::ZRBIS") + suffix + QStringLiteral("::"),
        QStringLiteral("::ZRBIS") + suffix + QStringLiteral("_EQ::") };
}

// The access kind of the option al: 1 read, 2 write, 3 admin, any other number query.
int accessKind(const KeyOptions &Options)
{
    // A text that is no number converts to 0, so "al=x" and "al=7" both end as query access.
    const int al = Options.value("al", QStringLiteral("0")).toInt();
    return al >= 1 && al <= 3 ? al : 0;
}

// The list of the current user for a level letter, which may be in either case and have blanks
// around it. An unknown letter or a missing context gives an empty list.
QString accessAreaList(const QString &Level, int Access)
{
    if (!GlobalContext)
        return QString();
    const QString letter = Level.trimmed().toUpper();
    const auto access = TovkZBAccess(Access);
    if (letter == u"L")
        return GlobalContext->GetZBByCode(zlMandant, access);
    if (letter == u"B")
        return GlobalContext->GetZBByCode(zlUser, access);
    if (letter == u"M")
        return GlobalContext->GetZBByCode(zlMenu, access);
    return QString();
}

// Looks at the first character alone: "1" and "10" count as yes, "0", "true" and an empty text as
// no.
bool firstCharIsOne(const QString &Text)
{
    return Text.startsWith(u'1');
}

// The column of FB or Fachb: the establishment table names its own column in a global parameter.
QString areaColumn(const QString &Alias, const QString &SQL, const QString &Column, const char *FieldParam)
{
    // Any alias other than the one the establishment table has in this SQL keeps Column. For the
    // establishment alias, Column is the fallback when the global parameter is blank.
    if (Alias.compare(establishmentAlias(SQL), Qt::CaseInsensitive) == 0)
        return strIfEmpty(gloText(QString::fromLatin1(FieldParam)), Column);
    return Column;
}

QString fbColumn(const QString &Alias, const QString &SQL, bool NoAlias)
{
    if (Alias.isEmpty())
        return QStringLiteral("FB");
    // The alias decides the column name even when NoAlias then leaves off the prefix: an alias b
    // that is not the establishment's gives "b.FB", or "FB" with NoAlias.
    const QString column = areaColumn(Alias, SQL, QStringLiteral("FB"), "FB_FIELD");
    return NoAlias ? column : Alias + u'.' + column;
}

QString zbFilter(const KeyOptions &Options, const QString &Alias)
{
    const QString list = accessAreaList(Options.value("level", QStringLiteral("b")), accessKind(Options));
    // This must be checked before the condition is built, so that a user without any area gets no
    // rows.
    if (accessAreaItems(list).isEmpty())
        return noRows;
    return getZBCondition(Alias + QStringLiteral(".ZB"), false, list);
}

QString fbFilter(const KeyOptions &Options, const QString &Alias)
{
    const QString rights = functionRights(Options.value("level", QStringLiteral("m")), accessKind(Options));
    const QString condition
        = getFBCondition(rights, Alias, firstCharIsOne(Options.value("useProz", QStringLiteral("1"))),
            Options.value("FB"), firstCharIsOne(Options.value("isD0101", QStringLiteral("0"))));
    return condition.isEmpty() ? noRows : condition;
}

QString anAbmeldungFilter(const KeyOptions &Options, const QString &Alias)
{
    // Aliases beginning with d010101 have other default column names: d010101 gives
    // d010101.abgemeldet and d010101.angemeldet, an alias x gives x.abmeldung and x.anmeldung. The
    // options ab_field and an_field override either default.
    const bool d010101 = Alias.startsWith(QStringLiteral("d010101"), Qt::CaseInsensitive);
    const QString ab = Alias + u'.'
        + Options.value("ab_field", d010101 ? QStringLiteral("abgemeldet") : QStringLiteral("abmeldung"));
    const QString an = Alias + u'.'
        + Options.value("an_field", d010101 ? QStringLiteral("angemeldet") : QStringLiteral("anmeldung"));
    const TimeSpan zr = timeSpan(Options.value("zr", QStringLiteral("zr")));
    // Tests whether the registration overlaps the period: it ends at or after the start and begins
    // before the end. A missing end counts as 01.01.9999 and a missing beginning as 31.12.1920, so
    // open registrations stay in. An end before 31.12.1920 is treated like no end at all.
    return QStringLiteral("  ( nvl( ") + ab + QStringLiteral(",'01.01.9999') >= ") + zr.von + QStringLiteral(" or ")
        + ab + QStringLiteral(" < '31.12.1920' )") + CRLF + QStringLiteral("  and ( nvl( ") + an
        + QStringLiteral(",'31.12.1920') < ") + zr.bis + QStringLiteral(" )");
}

QString validityFilter(const KeyOptions &Options, const QString &Alias)
{
    const QString von = Options.value("von_field", QStringLiteral("gueltig_von"));
    const QString bis = Options.value("bis_field", QStringLiteral("gueltig_bis"));
    // Reached with a blank name when an option is given without a value; the SQL below would
    // otherwise compare a column with no name.
    if (IsEmptyText(von) || IsEmptyText(bis))
        return QString();
    const QString a = Alias + u'.';
    const TimeSpan zr = timeSpan(Options.value("zr", QStringLiteral("zr")));
    QString condition;
    // In this default form a row with a null bound drops out, because a comparison with null is
    // never true. The row must overlap the period and also either last until bisEq or be marked
    // aktiv. Any other value of aktiv takes the second form, where null bounds count as open and
    // the mark is not looked at.
    if (Options.value("aktiv", QStringLiteral("1")) == u"1")
        condition = QStringLiteral("(      ") + a + von + QStringLiteral(" <  ") + zr.bis + CRLF
            + QStringLiteral("  and  ") + a + bis + QStringLiteral(" >= ") + zr.von + CRLF + QStringLiteral("  and (")
            + a + bis + QStringLiteral(" >= ") + zr.bisEq + QStringLiteral(" or ") + Alias
            + QStringLiteral(".aktiv = 1  ) )");
    else
        condition = QStringLiteral("(      nvl( ") + a + von + QStringLiteral(" ,'31.12.1920') <  ") + zr.bis
            + QStringLiteral("  and  nvl( ") + a + bis + QStringLiteral(" ,'01.01.9999') >= ") + zr.von
            + QStringLiteral(" )");
    QString result;
    // Both forms come through here, so the test for deleted rows applies whichever one was chosen.
    sql_add_where(condition, Alias + QStringLiteral(".deleted = 0"), false, result);
    return result;
}

QString dateInSpan(const KeyOptions &Options, const QString &Alias)
{
    const QString field = Options.value("field", QStringLiteral("datum"));
    if (IsEmptyText(field))
        return QString();
    const TimeSpan zr = timeSpan(Options.value("zr", QStringLiteral("zr")));
    const QString column = Alias + u'.' + field;
    // The start belongs to the period and the end does not, so a date equal to the end falls into
    // the next period and is not counted twice. Rows without a date are left out.
    return QStringLiteral("( ") + column + QStringLiteral(" >= ") + zr.von + QStringLiteral(" and ") + column
        + QStringLiteral(" < ") + zr.bis + QStringLiteral(" )");
}

QString abmeldungStatusMode()
{
    return QString::number(GlobalContext ? GlobalContext->GetParamInt(QStringLiteral("D0101"), QStringLiteral("Filter"),
                               QStringLiteral("AbgemeldeteBetriebeAnzeigenStatus"), 0)
                                         : 0);
}

bool isName(const QString &Name, const char *Macro)
{
    return Name.compare(QLatin1String(Macro), Qt::CaseInsensitive) == 0;
}

// Macros that still give a condition without alias.
std::optional<QString> aliasFreeValue(
    const QString &Name, const KeyOptions &Options, const QString &Alias, const QString &SQL)
{
    if (isName(Name, "FB"))
        return fbColumn(Alias, SQL, Options.value("noalias", QStringLiteral("0")) == u"1");
    if (isName(Name, "Fachb"))
        return Alias.isEmpty() ? QStringLiteral("FACHB")
                               : Alias + u'.' + areaColumn(Alias, SQL, QStringLiteral("FACHB"), "FACHB_FIELD");
    if (isName(Name, "Deleted_Filter"))
        return getDeletedFilter(Alias);
    if (isName(Name, "GLO_Md_Filter"))
        return getMandantFilter(Alias);
    if (isName(Name, "GLO_Md_Filter_List"))
        return getMandantListFilter(Alias);
    return std::nullopt;
}

// These names must match the branches of aliasBoundValue. A macro with a branch there but no entry
// here is turned away by isFilterMacro and never reaches its branch.
const char *const aliasBoundMacros[]
    = { "GLO_Zb_Filter", "GLO_Fb_Filter", "Check_Abmeldung_Filter", "Abmeldung_Filter", "isAngemeldet_Filter",
          "isAbgemeldet_Filter", "An_Abmeldung_Filter", "gueltig_von_bis_filter", "datum_in_zeitraum", "a010106_fb" };

bool isAliasBound(const QString &Name)
{
    for (const char *macro : aliasBoundMacros) {
        if (isName(Name, macro))
            return true;
    }
    return false;
}

bool isFilterMacro(const QString &Name)
{
    // The names answered by aliasFreeValue; a new branch there needs its name here too, or
    // filterMacroValue returns nullopt before trying it.
    for (const char *macro : { "FB", "Fachb", "Deleted_Filter", "GLO_Md_Filter", "GLO_Md_Filter_List" }) {
        if (isName(Name, macro))
            return true;
    }
    return isAliasBound(Name);
}

QString aliasBoundValue(
    const QString &Name, const KeyOptions &Options, const QString &Alias, const QString &SQL, bool ReplaceValues)
{
    const QString abField = Options.value("ab_field");
    if (isName(Name, "GLO_Zb_Filter"))
        return zbFilter(Options, Alias);
    if (isName(Name, "GLO_Fb_Filter"))
        return fbFilter(Options, Alias);
    if (isName(Name, "Check_Abmeldung_Filter")) {
        if (!ReplaceValues)
            return QString();
        // An empty filter becomes a condition that always holds, so that the macro's place in the
        // SQL is still filled with a valid condition.
        return strIfEmpty(getAbmeldungFilter(Alias, abmeldungStatusMode().toInt(), abField), QStringLiteral("(1=1)"));
    }
    if (isName(Name, "Abmeldung_Filter"))
        return getAbmeldungFilter(Alias, Options.value("modus", QStringLiteral("0")).toInt(), abField);
    // This macro and the next are Abmeldung_Filter with a fixed mode, 0 here and 1 there; an
    // option modus has no effect on them.
    if (isName(Name, "isAngemeldet_Filter"))
        return getAbmeldungFilter(Alias, 0, abField);
    if (isName(Name, "isAbgemeldet_Filter"))
        return getAbmeldungFilter(Alias, 1, abField);
    if (isName(Name, "An_Abmeldung_Filter"))
        return anAbmeldungFilter(Options, Alias);
    if (isName(Name, "gueltig_von_bis_filter"))
        return validityFilter(Options, Alias);
    if (isName(Name, "datum_in_zeitraum"))
        return dateInSpan(Options, Alias);
    // Gives a subquery and not a condition. For an alias b that is not the establishment's it
    // passes b.FB to the database function.
    if (isName(Name, "a010106_fb"))
        return QStringLiteral("(SELECT * FROM TABLE(ovkUtils.Get_FB2Kurzb(") + fbColumn(Alias, SQL, false)
            + QStringLiteral(")))");
    return QString();
}

} // namespace

QString functionRights(const QString &Level, int Access)
{
    if (!GlobalContext)
        return QString();
    const QString letter = Level.trimmed().toUpper();
    const auto access = TovkFBAccess(Access);
    if (letter == u"B")
        return GlobalContext->GetFBByCode(flUser, access);
    if (letter == u"M")
        return GlobalContext->GetFBByCode(flMenu, access);
    if (letter == u"O")
        return GlobalContext->GetFBByCode(flObject, access);
    if (letter == u"D")
        return GlobalContext->GetFBByCode(flData, access);
    return QString();
}

std::optional<QString> macroAlias(const QString &Options, const QString &SQL)
{
    const KeyOptions options(Options);
    // Presence of the key decides, not its value: an alias option left empty means no alias and
    // does not fall back to the establishment's. An empty alias also passes the check below.
    QString alias = options.has("alias") ? options.value("alias") : establishmentAlias(SQL);
    // The alias is written into SQL: only a plain name.
    if (!alias.isEmpty() && !sqlIsIdentifier(alias))
        return std::nullopt;
    return alias;
}

std::optional<QString> filterMacroValue(
    const QString &Name, const QString &Options, const QString &SQL, bool ReplaceValues)
{
    // Only the filter macros read the alias: one that is no plain name leaves the other macros their values.
    if (!isFilterMacro(Name))
        return std::nullopt;
    const KeyOptions options(Options);
    // An alias that is refused ends in an empty text, not in nullopt, since the name itself was
    // recognised as a filter macro.
    const std::optional<QString> checked = macroAlias(Options, SQL);
    if (!checked)
        return QString();
    const QString &alias = *checked;
    if (auto value = aliasFreeValue(Name, options, alias, SQL))
        return value;
    if (!isAliasBound(Name))
        return std::nullopt;
    // The remaining macros join the alias and a column with a dot, so without an alias they would
    // give a broken name such as ".ZB".
    if (alias.isEmpty())
        return QString();
    return aliasBoundValue(Name, options, alias, SQL, ReplaceValues);
}
