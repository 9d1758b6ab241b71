/*
 * Finds the value of one macro by asking one family of macros after another; the first that knows
 * the name decides. macroValue fixes that order: log-on values, filters, getters, the data
 * source's field, actions, lookups, roles. It also sets the kind that later governs how the text
 * is spliced in, so a value from users or records has to leave here as Data. An empty text still
 * counts as an answer; only nullopt passes the name on.
 */
#include "lib/macros/MacroValues.h"

#include "lib/data/GloParams.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/ActionMacros.h"
#include "lib/macros/LookupMacros.h"
#include "lib/macros/MacroOptions.h"
#include "lib/macros/RoleMacros.h"
#include "lib/source/FilterMacros.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/DateTimeValue.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

namespace {

bool isName(const QString &Name, const char *Macro)
{
    return Name.compare(QLatin1String(Macro), Qt::CaseInsensitive) == 0;
}

// Value macros: the macro's name and the global parameter it reads.
std::optional<QString> logOnValue(const QString &Name)
{
    // These macros carry the name of their parameter. The parameter is read with the spelling of
    // this list, whatever letter case the statement uses.
    for (const char *name : { "GloMandant", "GloMandantSID", "GloUserSID", "GloGroupSID", "GloMD_D0101_ID",
             "GloMP_D0101_ID", "GloMD_D0101_SKZ", "GloD010200_ID", "GloD0102_ID", "GloFBMenu", "GloFBData", "GloLand",
             "GloLastTransRepliDate", "IP2_ID" }) {
        if (isName(Name, name))
            return gloText(QString::fromLatin1(name));
    }
    // Here the macro and its parameter have different names: OWN reads GloOwner.
    const std::pair<const char *, const char *> renamed[]
        = { { "D0101_ID", "GloD0101_ID" }, { "MAIN_ID", "GloMain_ID" }, { "MAIN_SID", "GloMain_SID" },
              { "MAIN_TABLE", "GloMain_Table" }, { "MAIN_ALIAS", "GloMain_Alias" }, { "OWN", "GloOwner" },
              { "SSID", "GloSSID" }, { "SGUID", "GloSGUID" }, { "ORA_TBS_TAVEK_TMP", "GloORA_TBS_TAVEK_TMP" } };
    for (const auto &[macro, param] : renamed) {
        if (isName(Name, macro))
            return gloText(QString::fromLatin1(param));
    }
    const TDateTime today = todayDateTime();
    if (isName(Name, "TODAY"))
        return TodayStr();
    if (isName(Name, "YEAR"))
        return QString::number(DateTimeParts::currentDate().year());
    // FOM and LOM are the first and last day of the current month: on 17 March they give 1 March
    // and 31 March.
    if (isName(Name, "FOM"))
        return DateToStrDE(FirstDayOfMonth(today));
    if (isName(Name, "LOM"))
        return DateToStrDE(LastDayOfMonth(today));
    return std::nullopt;
}

QString orDefault(const QString &Value, const QString &Default)
{
    return Value.isEmpty() && !IsEmptyText(Default) ? Default : Value;
}

MacroValue fieldValue(TovkDatasource *DataSource, const QString &FieldName, const QString &Default)
{
    TDataSet *data = DataSource->DataSet();
    // A closed data set or an unknown field gives an empty text, which lets the default take over.
    TField *field = data && data->Active() ? data->FindField(FieldName) : nullptr;
    return dataOrDefault(field ? field->AsString() : QString(), Default);
}

// Parameters are data; a default comes from the statement, a configured text is SQL.
std::optional<MacroValue> getterValue(const QString &Name, const QString &Options)
{
    const QStringList o = positionalOptions(Options);
    if (!GlobalContext)
        return std::nullopt;
    const TovkContext &c = *GlobalContext;
    // The parameter is asked for with an empty default of its own. That way dataOrDefault can tell
    // a stored value, which is Data, from the default in the statement, which is Sql; passing the
    // default down to the context would blur the two.
    if (isName(Name, "get_glo_var") || isName(Name, "GetTraceParam"))
        return dataOrDefault(c.GetTraceParam(o.value(0), QString()), optionsRest(Options, 1));
    if (isName(Name, "get_glo_param") || isName(Name, "GetGloParam"))
        return dataOrDefault(c.GloParam(o.value(0), QString()), optionsRest(Options, 1));
    if (isName(Name, "GetTempParam"))
        return dataOrDefault(c.GloParam(QStringLiteral("TempVar_") + o.value(0), QString()), optionsRest(Options, 1));
    if (isName(Name, "GetConfig")) {
        // The default is all that follows the second comma, so it may hold commas itself: "a, b,
        // nvl(x,y)" gives "nvl(x,y)".
        const QString def = optionsRest(Options, 2);
        return MacroValue { orDefault(c.GetConfig(o.value(0), o.value(1), def), def), MacroValueKind::Sql };
    }
    if (isName(Name, "GetParam"))
        return dataOrDefault(c.GetParam(o.value(0), o.value(1), o.value(2), QString()), optionsRest(Options, 3));
    // A default that is missing or not a whole number becomes 0 through toInt.
    if (isName(Name, "GetParamInt"))
        return MacroValue { QString::number(
                                c.GetParamInt(o.value(0), o.value(1), o.value(2), optionsRest(Options, 3).toInt())),
            MacroValueKind::Data };
    // Only a default of exactly "0" means false; a missing one counts as true. The result is "1"
    // or "0".
    if (isName(Name, "GetParamBool"))
        return MacroValue { c.GetParamBool(o.value(0), o.value(1), o.value(2), optionsRest(Options, 3) != u"0")
                ? QStringLiteral("1")
                : QStringLiteral("0"),
            MacroValueKind::Data };
    return std::nullopt;
}

bool isGetter(const QString &Name)
{
    // Keep these names in step with getterValue: a name missing here never reaches it, and one
    // missing there yields an empty text.
    for (const char *name : { "get_glo_var", "GetTraceParam", "get_glo_param", "GetGloParam", "GetTempParam",
             "GetConfig", "GetParam", "GetParamInt", "GetParamBool" }) {
        if (isName(Name, name))
            return true;
    }
    return false;
}

} // namespace

std::optional<MacroValue> macroValue(const QString &Name, const QString &Options, const QString &Body,
    const QString &SQL, TovkDatasource *DataSource, bool ReplaceValues, bool Execute)
{
    // With ReplaceValues off, the log-on names are not resolved here and go on to the families
    // below.
    if (ReplaceValues) {
        if (auto value = logOnValue(Name))
            return MacroValue { *value, MacroValueKind::Sql };
    }
    if (auto value = filterMacroValue(Name, Options, SQL, ReplaceValues))
        return MacroValue { *value, MacroValueKind::Sql };
    // A getter's name ends the search here. Without a global context the value is empty and the
    // default is not used.
    if (isGetter(Name))
        return getterValue(Name, Options).value_or(MacroValue {});
    // Without a data source the macro gives an empty text rather than nullopt, so its name is not
    // offered to the later families.
    if (isName(Name, "field")) {
        if (!DataSource)
            return MacroValue {};
        return fieldValue(DataSource, positionalOptions(Options).value(0), optionsRest(Options, 1));
    }
    if (auto value = actionMacroValue(Name, Options, Execute))
        return value;
    if (auto value = lookupMacroValue(Name, Options, Body))
        return value;
    if (auto value = roleMacroValue(Name, Options, SQL))
        return MacroValue { *value, MacroValueKind::Sql };
    // Nobody knows the name, which differs from a macro that gave an empty text.
    return std::nullopt;
}
