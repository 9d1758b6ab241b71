/*
 * Reads and saves a user's layouts, judging their age by the date of the record they were made
 * for. Reading filters the cached data set of GloS5010_SQL, while saving fetches the rows from
 * vis_s5010, changes them, applies the updates and then reloads that cache so that later reads see
 * the result. Both paths first ask baseRecordDate for the current date of the template or match
 * definition. A save copies this date into orig_date, and a read compares it with the date found
 * then. An Exception on either path ends in the default or in false.
 */
#include "lib/macros/UserLayouts.h"

#include "lib/cache/ValueLookups.h"
#include "lib/data/GloParams.h"
#include "lib/data/SqlStatementText.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/DateTimeValue.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SqlQuote.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/FilterExpression.h"

#include <optional>

namespace {

const QString datePicture = QStringLiteral("dd.mm.yyyy hh:nn:ss");

// Blank text gives no date, which the callers treat as nothing to compare with.
std::optional<TDateTime> dateOf(const QString &Text)
{
    if (IsEmptyText(Text))
        return std::nullopt;
    return StrToDateTimePic(Text.trimmed(), datePicture);
}

// The upd_date of the report template: by its key, or (unless ByKeyOnly) by the code when the key is none.
std::optional<TDateTime> templateDate(
    TovkCustomConnection *Connection, const QString &Code, const QString &S1711Key, bool ByKeyOnly)
{
    // When saving, ByKeyOnly holds and a blank key is looked up as sid -1; the code is not tried.
    // When reading with an empty key and the code ABC, the search is code = ABC instead.
    const bool byKey = ByKeyOnly || !IsEmptyID(S1711Key);
    const QString key = byKey ? (IsEmptyText(S1711Key) ? QStringLiteral("-1") : S1711Key) : Code;
    return dateOf(lookup_value(Connection, QStringLiteral("vis_s1711"), QString(), key,
        byKey ? QStringLiteral("sid") : QStringLiteral("code"), QStringLiteral("upd_date"), true, QStringLiteral(";"),
        false));
}

// The upd_date of the match definition Code in the cached data set of GloS0104_SQL.
std::optional<TDateTime> matchDefinitionDate(const QString &Code)
{
    // Without the statement or the cache there is no date, and a saved layout then passes as
    // current.
    const QString baseSql = gloText(QStringLiteral("GloS0104_SQL"));
    if (IsEmptyText(baseSql) || !hasCachedDataSets())
        return std::nullopt;
    TovkDatasource source;
    std::optional<TDateTime> date;
    if (valueLookups().attachCachedDataSet(&source, baseSql, QString()) == 0) {
        TDataSet *data = source.DataSet();
        // The filter is set on the attached cached data set itself, so it is taken off again
        // before the data set is detached.
        data->setFilter(QStringLiteral("code = ") + filterQuoted(Code));
        data->setFiltered(true);
        if (!data->IsEmpty())
            date = dateOf(data->FieldByName(QStringLiteral("upd_date"))->AsString());
        data->setFiltered(false);
        data->setFilter(QString());
    }
    valueLookups().detachCachedDataSet(&source);
    return date;
}

// Kinds other than 1 and 2 have no base record; without a date, their layouts do not go out of
// date.
std::optional<TDateTime> baseRecordDate(
    TovkCustomConnection *Connection, int Kind, const QString &Code, const QString &S1711Key, bool ForSave)
{
    if (Kind == 1)
        return templateDate(Connection, Code, S1711Key, ForSave);
    if (Kind == 2)
        return matchDefinitionDate(Code);
    return std::nullopt;
}

// The filter of the user's rows in the cached data set; the values enter as literals of the filter language.
QString layoutFilter(
    const QString &User, int Kind, const QString &Code, const QString &S5200Key, const QString &S1711Key)
{
    // An argument that is not given drops its condition, so it matches rows with any value in that
    // field, not just empty ones. Kind 2 with a code and no keys, for example, tests s50_SID, skz
    // and code.
    QStringList conditions { QStringLiteral("(s50_SID = ") + sqlNumber(User) + u')' };
    if (Kind > 0)
        conditions << QStringLiteral("(skz = ") + QString::number(Kind) + u')';
    if (!IsEmptyText(Code))
        conditions << QStringLiteral("(code = ") + filterQuoted(Code) + u')';
    if (!IsEmptyText(S5200Key))
        conditions << QStringLiteral("(s5200_SID = ") + sqlNumber(S5200Key) + u')';
    if (!IsEmptyText(S1711Key))
        conditions << QStringLiteral("(s1711_SID = ") + sqlNumber(S1711Key) + u')';
    return conditions.join(QStringLiteral(" and "));
}

// Looks only at the first row the filter leaves. The result is empty when the cache cannot be
// attached, no row fits or the row is out of date, and getUserLayout turns each of these into its
// default.
QString savedLayout(
    const QString &BaseSql, const QString &Filter, const QString &FieldName, const std::optional<TDateTime> &BaseDate)
{
    TovkDatasource source;
    QString value;
    if (valueLookups().attachCachedDataSet(&source, BaseSql, QString()) == 0) {
        TDataSet *data = source.DataSet();
        data->setFilter(Filter);
        data->setFiltered(true);
        if (!data->IsEmpty()) {
            const TField *origDate = data->FindField(QStringLiteral("orig_date"));
            // Equal dates count as current, since a save copies the base date unchanged. A
            // template changed on 02.03. thus outdates a layout whose orig_date is 01.03.; a row
            // without orig_date fails as soon as there is a base date.
            const bool current = !BaseDate || (origDate && !origDate->IsNull() && origDate->AsDateTime() >= *BaseDate);
            if (current)
                value = data->FieldByName(FieldName)->AsString();
        }
        data->setFiltered(false);
        data->setFilter(QString());
    }
    valueLookups().detachCachedDataSet(&source);
    return value;
}

// The user's rows of the layout, the code bound.
QString layoutStatement(const QString &User, int Kind, const QString &Code, const QString &S5200Key,
    const QString &S1711Key, QStringList &Values)
{
    // User goes into the text as it is, so the caller must have checked it with sqlIsNumber. Code
    // is free text and is therefore bound; Values must keep the order of the placeholders.
    QString sql = QStringLiteral("select * from vis_s5010 ") + CRLF + QStringLiteral("where s50_sid = ") + User;
    // Passes sql as both source and target, so that the conditions add up.
    const auto add = [&sql](const QString &Condition) { sql_add_where(sql, Condition, false, sql); };
    if (Kind > 0)
        add(QStringLiteral("skz = ") + QString::number(Kind));
    if (!IsEmptyText(Code)) {
        add(QStringLiteral("code = :code"));
        Values << Code;
    }
    if (!IsEmptyText(S5200Key))
        add(QStringLiteral("s5200_SID = ") + sqlNumber(S5200Key));
    // For the code STANDARD, in upper or lower case, the template key does not narrow the search.
    // The row is found whichever template it names, and storeLayout then writes the given key into
    // it.
    if (!IsEmptyText(S1711Key) && Code.compare(QStringLiteral("STANDARD"), Qt::CaseInsensitive) != 0)
        add(QStringLiteral("s1711_SID = ") + sqlNumber(S1711Key));
    return sql;
}

// A blank value leaves the field alone, so an existing row keeps the code or key it has.
void setIfGiven(TDataSet *Data, const char *Field, const QString &Value)
{
    if (!IsEmptyText(Value))
        Data->FieldByName(QString::fromLatin1(Field))->setValue(Value);
}

void storeLayout(TDataSet *Data, const QString &User, int Kind, const QString &Code, const QString &Layout,
    const QString &S5200Key, const QString &S1711Key, const std::optional<TDateTime> &BaseDate)
{
    // Only a new row needs an id and the user; a found row already carries both, as the statement
    // selects by user.
    if (Data->IsEmpty()) {
        Data->Append();
        Data->FieldByName(QStringLiteral("id"))->setValue(NewGuidStr());
        Data->FieldByName(QStringLiteral("s50_SID"))->setValue(User);
    } else {
        Data->First();
        Data->Edit();
    }
    if (Kind > 0)
        Data->FieldByName(QStringLiteral("skz"))->setAsInteger(Kind);
    setIfGiven(Data, "code", Code);
    setIfGiven(Data, "s5200_SID", S5200Key);
    setIfGiven(Data, "s1711_SID", S1711Key);
    Data->FieldByName(QStringLiteral("bez"))->setValue(IsEmptyText(Code) ? QStringLiteral("Userlayout") : Code);
    Data->FieldByName(QStringLiteral("layout"))->setValue(Layout);
    // Without a base date an older orig_date must go too. The cleared field lets the layout count
    // only while reading finds no base date either.
    TField *origDate = Data->FieldByName(QStringLiteral("orig_date"));
    if (BaseDate)
        origDate->setAsDateTime(*BaseDate);
    else
        origDate->Clear();
    Data->Post();
}

} // namespace

// A given UserKey reads another user's layout; saveUserLayout, in contrast, writes for GloUserSID
// only.
QString getUserLayout(TovkCustomConnection *Connection, int Kind, const QString &Code, const QString &Default,
    const QString &S5200Key, const QString &S1711Key, const QString &UserKey, const QString &FieldName)
{
    if (!hasCachedDataSets())
        return Default;
    const QString user = IsEmptyText(UserKey) ? gloText(QStringLiteral("GloUserSID")) : UserKey;
    const QString baseSql = gloText(QStringLiteral("GloS5010_SQL"));
    if (IsEmptyText(baseSql) || !sqlIsNumber(user))
        return Default;
    try {
        const std::optional<TDateTime> baseDate = baseRecordDate(Connection, Kind, Code, S1711Key, false);
        const QString value
            = savedLayout(baseSql, layoutFilter(user, Kind, Code, S5200Key, S1711Key), FieldName, baseDate);
        // A row whose field is empty cannot be told from a missing row here; both give Default.
        return value.isEmpty() ? Default : value;
    } catch (const Exception &) {
        // A key that is no number matches no saved row.
        return Default;
    }
}

bool saveUserLayout(TovkCustomConnection *Connection, int Kind, const QString &Code, const QString &Layout,
    const QString &S5200Key, const QString &S1711Key)
{
    const QString user = gloText(QStringLiteral("GloUserSID")).trimmed();
    if (!Connection || !sqlIsNumber(user))
        return false;
    try {
        const std::optional<TDateTime> baseDate = baseRecordDate(Connection, Kind, Code, S1711Key, true);
        QStringList values;
        const QString sql = layoutStatement(user, Kind, Code, S5200Key, S1711Key, values);
        TovkDatasource source;
        source.setConnection(Connection, QStringLiteral("p0"));
        source.SetDataMode(dm_Default);
        if (data_request(Connection, &source, sql, QString(), boundValues(values), true) != 0)
            return false;
        TDataSet *data = source.DataSet();
        // The deletion covers every row the statement found, not just the first. The fewer of
        // kind, code and keys are given, the more of the user's rows it takes in.
        if (IsEmptyText(Layout))
            source.SetDeletedAll();
        else
            storeLayout(data, user, Kind, Code, Layout, S5200Key, S1711Key, baseDate);
        // The updates are applied before the reload, so that the cache fetches the stored state.
        // The reload also runs after a failed update, and only where a routine for it is
        // installed; it does not affect the result.
        const bool applied = apply_updates_ds(Connection, &source, false) == 0;
        if (const auto &reload = valueLookups().reloadCachedDataSet)
            reload(gloText(QStringLiteral("GloS5010_SQL")));
        return applied;
    } catch (const Exception &) {
        return false;
    }
}
