/*
 * Replaces constant macros in a text by global parameters, dates, paths and user codes.
 * replaceBothForms handles the constants, first in plain and then in block form, with one list
 * that is built when a candidate name turns up. The user codes follow in replaceUserCodes, since
 * they may need a database read. The public functions differ in escaping, in whose codes are used
 * and in the kind under which values are spliced in.
 */
#include "lib/macros/GloConstants.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/MacroSplice.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/DateTimeValue.h"

#include <QDate>
#include <QSet>

#include <functional>
#include <optional>

namespace {

// The name stands without its delimiters. The value is a function, so a constant is worked out
// only when its macro is in the text. The flag marks values that are escaped when the caller asks
// for it.
struct Constant {
    const char *name;
    std::function<QString()> value;
    bool escaped = false;
};

// The lambda keeps the pointer and not a copy of the text, so Name must outlive the list, as
// string literals do.
std::function<QString()> glo(const char *Name)
{
    return [Name] { return gloText(QString::fromLatin1(Name)); };
}

QString functionRightsText(TovkFBLevel Level)
{
    return GlobalContext ? GlobalContext->GetFBByCode(Level, faQuery) : QString();
}

QString dateText(TDateTime Date)
{
    return DateToStrDE(Date);
}

// Takes digits from the end: for 2025 a count of 4 gives 2025, 2 gives 25 and 1 gives 5.
QString yearDigits(int Count)
{
    return QString::number(DateTimeParts::currentDate().year()).right(Count);
}

// With Pad the value has exactly 3 characters: ABCD becomes ABC, and M is followed by two blanks.
QString padded3(const QString &Value, bool Pad)
{
    return Pad ? strPadRightBlank(Value.left(3), 3) : Value;
}

// The order of the entries matters. Each pass goes down the list once, so a value may bring in a
// constant that stands further down, while one further up is not replaced in that pass.
QList<Constant> constants(bool Pad)
{
    // Fixed when the list is built and captured by value, so the month, week and weekday constants
    // of one call refer to the same day.
    const TDateTime today = todayDateTime();
    QList<Constant> list {
        { "GloMandant", glo("GloMandant"), true },
    };
    // For these the macro has the same name as its global parameter.
    for (const char *name : { "GloMandantSID", "GloUser", "GloUserSID", "GloGroupSID", "GloMD_D0101_ID",
             "GloMP_D0101_ID", "GloMD_D0101_SKZ", "GloD010200_ID", "GloD0102_ID", "GloS5200_SID" })
        list.append({ name, glo(name) });
    list.append({ "GloFBMenu", [] { return functionRightsText(flMenu); } });
    list.append({ "GloFBData", [] { return functionRightsText(flData); } });
    list.append({ "GloLand", glo("GloLand") });
    list.append({ "TODAY", [] { return TodayStr(); } });
    list.append({ "TIME", [] { return TimeStr(); } });
    list.append({ "NOW", [] { return NowStr(); } });
    list.append({ "TODAY_FILE", [] { return TodayFileStr(); } });
    list.append({ "TIME_FILE", [] { return TimeFileStr(); } });
    list.append({ "NOW_FILE", [] { return NowFileStr(); } });
    list.append({ "YEAR", [] { return yearDigits(4); } });
    list.append({ "FOM", [today] { return dateText(FirstDayOfMonth(today)); } });
    list.append({ "LOM", [today] { return dateText(LastDayOfMonth(today)); } });
    list.append({ "FOW", [today] { return dateText(FirstDayOfWeek(today)); } });
    list.append({ "LOW", [today] { return dateText(LastDayOfWeek(today)); } });
    list.append({ "TT", [] { return IntToStrPad2(DateTimeParts::currentDate().day()); } });
    list.append({ "DAY", [today] { return QString::number(DayOfWeekISO(today)); } });
    list.append({ "DAY_NAME", [today] { return DayNameDE(today, false); } });
    list.append({ "DAY_NAME_SHORT", [today] { return DayNameDE(today, true); } });
    list.append({ "WEEK", [today] { return QString::number(CalendarWeek(today)); } });
    // Pairs of macro name and parameter name, for macros that are called differently from their
    // parameter.
    const std::pair<const char *, const char *> mains[] = { { "D0101_ID", "GloD0101_ID" }, { "MAIN_ID", "GloMain_ID" },
        { "MAIN_SID", "GloMain_SID" }, { "MAIN_IDENT", "GloMain_IDENT" }, { "MAIN_TABLE", "GloMain_Table" },
        { "MAIN_ALIAS", "GloMain_Alias" }, { "OWN", "GloOwner" }, { "SSID", "GloSSID" }, { "SGUID", "GloSGUID" },
        { "ORA_TBS_TAVEK_TMP", "GloORA_TBS_TAVEK_TMP" } };
    for (const auto &[name, param] : mains)
        list.append({ name, glo(param) });
    for (const auto &[name, digits] :
        { std::pair { "Y", 1 }, { "YY", 2 }, { "YYYY", 4 }, { "J", 1 }, { "JJ", 2 }, { "JJJJ", 4 } }) {
        // A lambda in C++17 cannot capture a structured binding, so the count goes through a plain
        // variable.
        const int count = digits;
        list.append({ name, [count] { return yearDigits(count); }, true });
    }
    list.append({ "MM", [] { return IntToStrPad2(DateTimeParts::currentDate().month()); }, true });
    list.append({ "GKZ2", glo("GloGKZ2"), true });
    list.append({ "GKZ5", glo("GloGKZ5"), true });
    list.append({ "GKZ45", glo("GloGKZ45"), true });
    for (const char *name :
        { "GloHelpPath", "GloUserPath", "GloProtPath", "GloFilePath", "GloTempPath", "GloRepPath", "GloImpPath",
            "GloPlugPath", "GloAppPath", "GloHitPath", "GloHitOutputPath", "GloHitTemplatePath", "GloUserRoles" })
        list.append({ name, glo(name) });
    list.append({ "KFZ", [Pad] { return padded3(gloText(QStringLiteral("GloKfz")), Pad); }, true });
    list.append({ "GKZ2_KZ", [Pad] { return padded3(gloText(QStringLiteral("GloGKZ2_KZ")), Pad); }, true });
    list.append({ "STAAT", glo("GloStaat"), true });
    list.append({ "STAAT_BEZ", glo("GloStaat_Bez") });
    list.append({ "GloLastTransRepliDate", glo("GloLastTransRepliDate") });
    list.append({ "GloUserActiveRoleName",
        [] { return gloText(QStringLiteral("GloUserActiveRoleName")).remove(QLatin1Char('&')); } });
    return list;
}

// Any other character ends a name, so a macro with a blank before its closing delimiter is not a
// candidate.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The names that stand between Open and Close in the text, case-folded: one pass over the text, where looking for
// each constant's form would take one pass per constant.
QSet<QString> namesBetween(const QString &Text, const QString &Open, const QString &Close)
{
    QSet<QString> names;
    // The search goes on one character after the last opening, because a closing delimiter may
    // also open the next name. ::TT::MM:: yields both tt and mm. TT comes first in the list, and
    // replacing it uses up the delimiter before MM, which then drops out when the names are
    // collected again.
    for (qsizetype at = Text.indexOf(Open); at >= 0; at = Text.indexOf(Open, at + 1)) {
        const qsizetype start = at + Open.size();
        qsizetype end = start;
        while (end < Text.size() && isNameChar(Text.at(end)))
            ++end;
        // The closing delimiter must follow the name directly, and an empty name does not count.
        if (end > start && QStringView(Text).sliced(end).startsWith(Close))
            names.insert(Text.mid(start, end - start).toCaseFolded());
    }
    return names;
}

// List is made on first need: most texts hold no constant, and making it works out today's dates.
QString replaceConstants(const QString &Text, const QString &Open, const QString &Close, bool Escape, bool Pad,
    std::optional<QList<Constant>> &List)
{
    QSet<QString> present = namesBetween(Text, Open, Close);
    if (present.isEmpty())
        return Text;
    // The caller owns the list, so the pass for the block form reuses what the plain pass built.
    if (!List)
        List = constants(Pad);
    QString result = Text;
    for (const Constant &constant : *List) {
        const QString name = QString::fromLatin1(constant.name);
        // Both sides are case-folded, so macros are found in upper or lower case alike.
        if (!present.contains(name.toCaseFolded()))
            continue;
        // Needs the caller's wish and the constant's flag: with Escape, GKZ5 gets backslashes
        // while GloUser goes in unchanged.
        const QString value = strEscapeAll(constant.value(), Escape && constant.escaped);
        result = replaceMacro(result, Open, name, Close, value, MacroValueKind::Sql);
        // A value may itself hold the form of a constant further down the list.
        present = namesBetween(result, Open, Close);
    }
    return result;
}

// code and kuerzel of the user record, read with the key bound.
bool readUserCodes(const QString &Key, QString &Code, QString &Kuerzel)
{
    TovkCustomConnection *connection = GetDefaultConnection();
    if (!connection)
        return false;
    TovkDatasource source;
    source.setConnection(connection);
    source.SetDataMode(dm_Default);
    if (data_request(connection, &source, QStringLiteral("select code, kuerzel from vis_d010200 where id = :id"),
            QString(), Key, true)
        != 0)
        return false;
    TDataSet *data = source.DataSet();
    // On false, Code and Kuerzel keep what the caller put in them.
    if (!data || !data->Active() || data->IsEmpty())
        return false;
    Code = data->FindField(QStringLiteral("CODE"))->AsString();
    Kuerzel = data->FindField(QStringLiteral("KUERZEL"))->AsString();
    return true;
}

void userCodes(const QString &Key, QString &Kz, QString &Nr)
{
    // An empty key stands for the user record of the log-on. If there is no record key after that,
    // as with the -1 passed by the functions below, the codes come from the log-on's parameters
    // without a read.
    const QString key = Key.isEmpty() ? gloText(QStringLiteral("GloUserD010200_ID")) : Key;
    if (IsEmptyID(key)) {
        Kz = gloText(QStringLiteral("GloD010200_KZ"));
        Nr = gloText(QStringLiteral("GloD010200_CODE"));
        return;
    }
    // Note the crossed order: CODE fills Nr and KUERZEL fills Kz. When the read fails both stay
    // empty in replaceUserCodes, and the macros are replaced by nothing.
    readUserCodes(key.trimmed(), Nr, Kz);
}

bool holdsUserCode(const QString &Text, const QString &Open, const QString &Close)
{
    return Text.contains(Open + QStringLiteral("USER_KZ") + Close, Qt::CaseInsensitive)
        || Text.contains(Open + QStringLiteral("USER_NR") + Close, Qt::CaseInsensitive);
}

QString replaceUserCodes(const QString &Text, const QString &Key, bool Escape, MacroValueKind Kind)
{
    QString result = Text;
    bool read = false;
    QString kz;
    QString nr;
    for (const auto &[open, close] : { std::pair { "::", "::" }, { "<:", ":>" } }) {
        const QString o = QString::fromLatin1(open);
        const QString c = QString::fromLatin1(close);
        if (!holdsUserCode(result, o, c))
            continue;
        // The codes are fetched at most once, for the first form that holds one of them, and kept
        // for the second form.
        if (!std::exchange(read, true))
            userCodes(Key, kz, nr);
        result = replaceMacro(result, o, QStringLiteral("USER_KZ"), c, strEscapeAll(kz, Escape), Kind);
        result = replaceMacro(result, o, QStringLiteral("USER_NR"), c, strEscapeAll(nr, Escape), Kind);
    }
    return result;
}

QString replaceBothForms(const QString &Text, bool Escape, bool Pad)
{
    std::optional<QList<Constant>> list;
    const QString result = replaceConstants(Text, QStringLiteral("::"), QStringLiteral("::"), Escape, Pad, list);
    return replaceConstants(result, QStringLiteral("<:"), QStringLiteral(":>"), Escape, Pad, list);
}

} // namespace

QString strReplaceUserCode(const QString &Text, const QString &Key, bool Escape)
{
    return replaceUserCodes(Text, Key, Escape, Escape ? MacroValueKind::Sql : MacroValueKind::Data);
}

// Constants come before the user codes, so a USER_KZ brought in by a constant's value is still
// replaced, while a constant macro inside a user code stays as it is.
QString strReplaceGloConst(const QString &Text, bool Escape, bool Pad)
{
    // Edit masks show the user's own codes, SQL the codes of the log-on.
    return strReplaceUserCode(replaceBothForms(Text, Escape, Pad), Escape ? QString() : QStringLiteral("-1"), Escape);
}

QString strReplaceGloConstInArgument(const QString &Text)
{
    // The kind Sql is passed although the text is no SQL, because the codes are to go into an
    // argument as they are and not as data.
    return replaceUserCodes(replaceBothForms(Text, false, false), QStringLiteral("-1"), false, MacroValueKind::Sql);
}
