// TMatchControl: resolving its definition code and applying a definition's parameters.
#include "lib/selection/MatchControl.h"

#include "lib/data/ovkDBConnect.h"

#include "lib/cache/ovkCacheControl.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/selection/MatchDefinition.h"
#include "platform/core/SystemCase.h"

#include <map>

namespace {

// Turns the control's definition code into settings. CheckMatchDef works once until the loaded
// flag is cleared: a definition file found for the code wins, otherwise loadDefinitionRow reads
// the database row through a lookup cache. The row's texts go to matchLoadParams, which parses the
// parameter text with ParamLines and writes the values over the control's properties.
const QString S0104 = QStringLiteral("S0104");
// The code is compared in upper case, so stored codes that differ only in case count as
// duplicates. Rows whose DELETED is null, -1 or lower are not found.
const QString S0104_SQL = QStringLiteral("select ID, SID, CODE, mc_params, mc_filter, \r\n"
                                         "       mc_refsql, mc_pickitems \r\n"
                                         "from vis_s0104 \r\n"
                                         "WHERE Upper(CODE) = :CODE \r\n"
                                         "  AND DELETED > -1 \r\n");

QStringList textLines(const QString &text)
{
    return text.isEmpty() ? QStringList() : strTextToLines(text);
}

// The parameter lines by lower-cased name; the first line of a name counts.
class ParamLines {
public:
    // Splits at the first equals sign only, so a value may hold more of them: "Filter=SKZ=3" gives
    // the name "filter" and the value "SKZ=3". Lines without the sign and lines starting with ";"
    // or "#" are skipped.
    explicit ParamLines(const QString &text)
    {
        for (const QString &line : textLines(text)) {
            const QString trimmed = line.trimmed();
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0 || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
                continue;
            m_values.try_emplace(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
        }
    }
    // True when the key is present; Value its trimmed value.
    bool find(const char *Key, QString &Value) const
    {
        const auto found = m_values.find(QString::fromLatin1(Key).toLower());
        if (found == m_values.end())
            return false;
        Value = found->second;
        return true;
    }
    // An absent key leaves Property alone, but a key with nothing after the equals sign empties
    // it: "Title=" clears the title.
    void text(const char *Key, QString &Property) const
    {
        QString value;
        if (find(Key, value))
            Property = value;
    }
    // A text that falls back to Default when the key is absent.
    QString textOr(const char *Key, const QString &Default) const
    {
        QString value = Default;
        text(Key, value);
        return value;
    }
    // True when the first character is "1"; an empty value keeps the setting.
    bool boolean(const char *Key, bool Current) const
    {
        QString value;
        if (!find(Key, value) || value.isEmpty())
            return Current;
        return value.at(0) == u'1';
    }
    // Unlike in text(), an empty value counts as absent, so "RefSKZ=" keeps the current number.
    int integer(const char *Key, int Current) const
    {
        QString value;
        if (!find(Key, value) || value.isEmpty())
            return Current;
        return StrToIntSafe(value);
    }

private:
    std::map<QString, QString> m_values;
};

} // namespace

void TMatchControl::CheckMatchDef()
{
    if (FMatchDefLoaded)
        return;
    // Set before the work starts, so a nested call from the OnMatchDefLoaded handler returns at
    // once. A load that fails is therefore not repeated until the flag is cleared, for example by
    // InvalidateMatchDef.
    FMatchDefLoaded = true;
    TovkMatchDefinition definition;
    // One look into the folder: finding the file may list it to match the name without regard to case.
    if (const QString fileName = definition.CodeFileName(FAAMatchDefDDCode); !fileName.isEmpty()) {
        definition.Code = FAAMatchDefDDCode.trimmed();
        definition.LoadFromFile(fileName);
        definition.LoadMatchControl(*this);
        if (OnMatchDefLoaded)
            OnMatchDefLoaded(this);
        return;
    }
    // With neither a file nor a code the settings stay as they are and OnMatchDefLoaded does not
    // fire.
    if (IsEmptyText(FAAMatchDefDDCode))
        return;
    loadDefinitionRow();
    if (OnMatchDefLoaded)
        OnMatchDefLoaded(this);
}

// The definition's row of vis_s0104; a code missing or stored twice is reported and leaves the texts empty.
void TMatchControl::loadDefinitionRow()
{
    std::unique_ptr<TovkCacheControl> ownCache;
    TovkCacheControl *cache = GetGlobalCacheControl();
    if (!cache) {
        // Outside a plug-in call there is no shared cache; one for this read stands in.
        ownCache = std::make_unique<TovkCacheControl>();
        ownCache->setConnection(FConnection);
        cache = ownCache.get();
    }
    cache->registerLookupData(S0104, S0104_SQL);
    cache->setParamByNameForLookup(S0104, QStringLiteral("CODE"), strUpperSys(FAAMatchDefDDCode), TFieldType::ftString);
    const int rows = cache->openLookupData(S0104);
    QString params, refSql, pickItems, filter;
    if (rows == 1) {
        params = cache->retrieveLookupValue(S0104, QStringLiteral("MC_PARAMS")).toString();
        refSql = cache->retrieveLookupValue(S0104, QStringLiteral("MC_REFSQL")).toString();
        pickItems = cache->retrieveLookupValue(S0104, QStringLiteral("MC_PICKITEMS")).toString();
        filter = cache->retrieveLookupValue(S0104, QStringLiteral("MC_FILTER")).toString();
    } else {
        ShowError(QStringLiteral("TMatchControl.CheckMatchDef : MatchDefinition nicht ")
            + (rows > 1 ? QStringLiteral("eindeutig ") : QString()) + QStringLiteral(" gefunden: ")
            + FAAMatchDefDDCode);
    }
    // Also runs after the error, with four empty texts: RefSQL and the pick items are then
    // emptied, while settings that default to their current value stay.
    matchLoadParams(params, refSql, pickItems, filter);
}

// The present property values serve as defaults, so a definition lays itself over what the control
// already holds. RefSQL and the pick items are replaced in every case, even by empty texts.
void TMatchControl::matchLoadParams(
    const QString &sParams, const QString &sRefSQL, const QString &sPickitems, const QString &)
{
    RefSQL = textLines(sRefSQL);
    FPickItems = textLines(sPickitems);
    const ParamLines p(sParams);
    p.text("RefTableName", RefTableName);
    p.text("RefTableAlias", RefTableAlias);
    p.text("RefKeyField", RefKeyField);
    RefSKZ = p.integer("RefSKZ", RefSKZ);
    p.text("FieldList", FieldList);
    p.text("DisplayFields", DisplayFields);
    p.text("SearchField", SearchField);
    p.text("ResultFields", ResultFields);
    p.text("PickFields", PickFields);
    AcceptNoMatch = p.boolean("AcceptNoMatch", AcceptNoMatch);
    TreeListable = p.boolean("TreeListable", TreeListable);
    TreeListActive = p.boolean("TreeListActive", TreeListActive);
    // An absent line passes an empty text on instead of keeping the current mode, so the mode of
    // an earlier definition does not carry over. CheckColumns and MatchStyleStr below are reset in
    // the same way.
    TreeListOpenMode = StrToTreeListOpenMode(p.textOr("TreeListOpenMode", QString()));
    p.text("ParentField", ParentField);
    // Goes to sMatchDefFilter and not to the Filter property, so a filter set there by the caller
    // survives.
    p.text("Filter", sMatchDefFilter);
    p.text("FilterDialog", FilterDialog);
    // Comes before MultiSelActive because a false value here also switches that off; the next line
    // then takes the changed value as its default.
    setMultiSelable(p.boolean("MultiSelable", FMultiSelable));
    MultiSelActive = p.boolean("MultiSelActive", MultiSelActive);
    p.text("MultiSelFieldName", MultiSelFieldName);
    MultiSelSelectFocused = p.boolean("MultiSelSelectFocused", MultiSelSelectFocused);
    NumSearchable = p.boolean("NumSearchable", NumSearchable);
    p.text("NumSearchFieldName", NumSearchFieldName);
    ResultHandledByCaller = p.boolean("ResultHandledByCaller", ResultHandledByCaller);
    ForceDialog = p.boolean("ForceDialog", ForceDialog);
    p.text("MultiSelResultSeparator", MultiSelResultSeparator);
    // Values are trimmed when parsed, so a blank has to be written as <space>: "-<space>" becomes
    // a hyphen followed by a blank.
    MultiDisplaySeparator = p.textOr("MultiDisplaySeparator", MultiDisplaySeparator)
                                .replace(QStringLiteral("<space>"), QStringLiteral(" "), Qt::CaseInsensitive);
    UseCacheForLookup = p.boolean("UseCacheForLookup", UseCacheForLookup);
    QString sortText;
    // An absent line keeps the current sort mode; mtSort_SearchField is only the fallback handed
    // to the conversion of a line that is present.
    if (p.find("SortModus", sortText))
        SortModus = StrToMatchSortModus(sortText, mtSort_SearchField);
    p.text("SortFieldName", SortFieldName);
    SortDesc = p.boolean("SortDesc", SortDesc);
    SetFilterFB = p.boolean("FB_Filter", SetFilterFB);
    SetFilterZB = p.boolean("ZB_Filter", SetFilterZB);
    SetFilterMD = p.boolean("MD_Filter", SetFilterMD);
    p.text("ColumnWidthList", ColumnWidthList);
    p.text("ColumnLabelList", ColumnLabelList);
    CheckColumns = p.textOr("CheckColumns", QString());
    p.text("Title", Title);
    MatchStyleStr = p.textOr("MatchStyle", QString()).trimmed();
    p.text("NoRecordMessage", NoRecordMessage);
    ShowBeschreibung = p.boolean("ShowDescription", ShowBeschreibung);
    ShowAnwBeschreibung = p.boolean("ShowUserDescription", ShowAnwBeschreibung);
    UseClientDataset = p.boolean("UseClientDataset", UseClientDataset);
}
