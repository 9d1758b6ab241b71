// TMatchControl: a match run, from the search text to the result values.
#include "lib/selection/MatchControl.h"

#include "lib/data/DataSetGuards.h"
#include "lib/data/ovkDBConnect.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/selection/MatchControl_p.h"
#include "lib/selection/MatchDialogHook.h"
#include "lib/source/ovkDatasource.h"
#include "lib/source/ovkFilterItem.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/FilterExpression.h"

#include <QScopeGuard>

namespace {

// The data-set filter of a search text over a data source: one condition per search field, OR-ed.
QString dataSourceSearchFilter(const QString &SearchFields, const QString &SearchText)
{
    // Only # and * switch to LIKE. With SearchFields "NAME;ORT" the text "M*r" gives NAME LIKE
    // "M%r%" OR ORT LIKE "M%r%", each value quoted by filterQuoted. Plain "Mei" gives NAME =
    // "Mei*" and so on; a text whose only wildcard is % or ? takes this second form too.
    const bool wildcards = SearchText.contains(u'#') || SearchText.contains(u'*');
    QString text = SearchText;
    if (wildcards)
        text.replace(u'#', u'%').replace(u'*', u'%');
    QStringList conditions;
    for (const QString &field : matchListItems(SearchFields))
        conditions << (wildcards ? field + QStringLiteral(" LIKE ") + filterQuoted(text + u'%')
                                 : field + QStringLiteral(" = ") + filterQuoted(text + u'*'));
    return conditions.join(QStringLiteral(" OR "));
}

} // namespace

// Returns 0 when a result was taken over, -1 when the dialog was cancelled, -3 when the
// after-match event refused, or the code of PrepareMatch that ended the run.
int TMatchControl::Match(QObject *Sender, TField *Field, const QString &SearchText, bool bForceDialog)
{
    int result = -4;
    HourglassScope hourglass;
    bool bOk = false;
    bool bShowDialog = false;
    bool bFilterSet = false;
    // Holds bFilterSet by reference because PrepareMatch sets it later. The reset runs on every
    // return, early ones included, and only after ApplyMatchResult has read the rows, so the
    // filter still applies while results are collected.
    const auto resetFilter = qScopeGuard([this, &bFilterSet] { ResetMatchFilter(bFilterSet); });
    const int prepared = PrepareMatch(Sender, Field, SearchText, bForceDialog, false, bOk, bShowDialog, bFilterSet);
    // 0 means rows are there, 1 means that no row was found but the search text is accepted as the
    // result. Both go on; other codes end the run.
    if (prepared != 0 && prepared != 1)
        return prepared;
    bool Continue = true;
    if (bShowDialog) {
        bOk = ShowMatchDialog(SearchText);
        if (!bOk) {
            result = -1;
            Continue = false;
            // After a cancel ApplyMatchResult is skipped, and with it the clearing of
            // ResultValues; the event with -1 is what tells the caller's handlers.
            fireAfterMatch(-1);
        }
    }
    if (Continue && (bOk || NoMatchAccepted))
        result = ApplyMatchResult(Sender, Field, SearchText);
    return result;
}

// Brings the control to the point where either the result is settled (bOk), the dialog has to
// decide (bShowDialog), or a nonzero code ends the preparation. The run state is set before the
// before-match event, so its handlers already see the new search text, sender and field.
int TMatchControl::PrepareMatch(QObject *Sender, TField *Field, const QString &SearchText, bool bForce,
    bool bIsDropDown, bool &bOk, bool &bShowDialog, bool &bFilterSet)
{
    FreeMatchDialog();
    bOk = false;
    bShowDialog = false;
    NoMatchAccepted = false;
    Suchbegriff = SearchText;
    IsDropDown = bIsDropDown;
    ControlObj = Sender;
    MatchField = Field;
    bFilterSet = false;
    // A refusal here comes before a filter is set or a row is read; bFilterSet is still false, so
    // the guard in Match has nothing to undo.
    if (!fireBeforeMatch(0))
        return -2;
    FreeMatchDialog();
    if (IsPickStyle()) {
        CheckMatchDataSet();
        if (!IsEmptyText(Filter)) {
            FPickListDataSource->AddFilter(Filter);
            bFilterSet = true;
        }
    }
    if (IsEmptyText(RefKeyField))
        return configError(-7, QStringLiteral("Match : kein KeyField"));
    if (TreeListable && IsEmptyText(ParentField))
        return configError(-8, QStringLiteral("Match : kein ParentField"));
    ResetMatchDialog();
    clearResultDataSource();
    FDialogDataSource = InitMatchDataSource(*this);
    // A given data source wins over table or SQL: its own rows are filtered in place. Without one
    // a statement is built and opened.
    if (TovkDatasource *source = MatchDataSource()) {
        if (const int r = prepareDataSourceMatch(source, SearchText, bFilterSet))
            return r;
    } else if (const int r = prepareSqlMatch(Field)) {
        return r;
    }
    // Must come before judgeRecordCount, which can already fire the after-match event.
    FResultDataSource = FDialogDataSource;
    if (const int r = judgeRecordCount(SearchText, bForce, bOk, bShowDialog))
        return r;
    if (bShowDialog && FMultiSelable)
        preselectInitValues();
    return 0;
}

int TMatchControl::prepareDataSourceMatch(TovkDatasource *Source, const QString &SearchText, bool &bFilterSet)
{
    if (!Source->DataSet())
        return configError(-10, QStringLiteral("Match : RefDataSource hat kein DataSet"));
    FDialogDataSource->setDataset(Source);
    BindMatchDialog(*this);
    if (!Source->FieldsExists(RefKeyField))
        return configError(-11, QStringLiteral("Match : RefKeyField nicht in RefDataSource enthalten"));
    if (FMultiSelable && !Source->FieldsExists(multiSelFieldOrDefault()))
        return configError(-13, QStringLiteral("Match : MultiSelFieldName nicht in uebergebener DataSource"));
    // The trimmed text only decides whether to filter; the filter itself gets the text as typed. "
    // * " counts as a lone wildcard and shows the whole list, as do an empty text and a drop-down.
    const QString trimmed = SearchText.trimmed();
    if (!trimmed.isEmpty() && !isLoneWildcard(trimmed) && !IsDropDown) {
        Source->setFilter(dataSourceSearchFilter(SearchField, SearchText));
        // Tells ResetMatchFilter that this run has put a filter on a data source that outlives it.
        bFilterSet = true;
    } else if (!Source->UserFiltered()
        && IsEmptyText(Source->getFilterOfOrigin({ fo_programmed }, QStringLiteral(";")))) {
        // Leftover filters are cleared only if neither the user nor the program has set one; those
        // two kinds stay in force for the match.
        Source->ClearFilter(true);
    }
    return 0;
}

int TMatchControl::prepareSqlMatch(TField *Field)
{
    CheckConnection(Field);
    if (!FConnection)
        return configError(-5, QStringLiteral("Match : keine Connection"));
    connectDialogDataSource();
    // Needs the connection, since isVIPSearch may look up the table's columns.
    VIPFilterActive = isVIPSearch();
    if (const int r = Refresh())
        return r;
    if (VIPFilterActive && FDialogDataSource->recordcount() == 0) {
        // The first try was limited to VIP rows and found none. With VIPSearch off, isVIPSearch
        // turns false and the rebuilt statement has no VIP condition. Nothing here switches it on
        // again, so later runs search without it too.
        VIPSearch = false;
        return Refresh();
    }
    return 0;
}

void TMatchControl::connectDialogDataSource()
{
    FDialogDataSource->setConnection(FConnection);
    FDialogDataSource->SetDataMode(UseClientDataset ? dm_Default : dm_BiDir_RW_Local);
}

int TMatchControl::judgeRecordCount(const QString &SearchText, bool bForce, bool &bOk, bool &bShowDialog)
{
    // No row ends the preparation with 1 or -9, one row can be taken without a dialog, and other
    // counts need the dialog.
    const int count = FDialogDataSource->recordcount();
    if (count == 0) {
        // bForce rules out accepting the text: a forced run without rows ends with -9 even if
        // AcceptNoMatch is set.
        if (AcceptNoMatch && !bForce) {
            NoMatchAccepted = true;
            SetResultValue(SearchText);
            return 1;
        }
        fireAfterMatch(-9);
        if (!NoMessage)
            ShowInfo(
                IsEmptyText(NoRecordMessage) ? QStringLiteral("Es wurden keine Daten gefunden.") : NoRecordMessage);
        return -9;
    }
    if (count == 1) {
        // A single row whose AUSWAHL is 0 is not taken by itself but shown. If the column is
        // missing, null or 1, the row is accepted, unless multi-selection is active or the dialog
        // is forced.
        const TField *auswahl = FDialogDataSource->FindField(QStringLiteral("AUSWAHL"));
        bShowDialog = MultiSelActive || bForce || (auswahl && !auswahl->IsNull() && auswahl->AsInteger() == 0);
        bOk = !bShowDialog;
        return 0;
    }
    bShowDialog = true;
    return 0;
}

// Ticks the rows whose first result value is one of InitValues.
void TMatchControl::preselectInitValues()
{
    TDataSet *dataSet = FDialogDataSource->DataSet();
    TField *flag = dataSet ? dataSet->FindField(multiSelFieldOrDefault()) : nullptr;
    TField *value = dataSet ? dataSet->FindField(GetFirstResultField()) : nullptr;
    // Without the flag column or the result column the dialog opens with no preselection; this is
    // not an error.
    if (!flag || !value)
        return;
    dataSet->DisableControls();
    // Also enables the controls when an edit throws, and only after First() below has moved the
    // cursor.
    const auto enable = qScopeGuard([dataSet] { dataSet->EnableControls(); });
    // In an order by the flag a row moves as it is ticked.
    visitEveryRowOnce(dataSet, [&] {
        dataSet->Edit();
        // Rows that are not in InitValues are set to 0, so ticks already in the data do not
        // survive.
        flag->setAsString(strPosWord(value->AsString(), InitValues) > 0 ? QStringLiteral("1") : QStringLiteral("0"));
        dataSet->Post();
    });
    dataSet->First();
}

// Clears both result texts first, since the collecting methods may return without setting them.
// When the event refuses, -3 is returned but the collected values stay.
int TMatchControl::ApplyMatchResult(QObject *Sender, TField *Field, const QString &SearchText)
{
    ControlObj = Sender;
    MatchField = Field;
    ResultValues.clear();
    FResultValuesEx.clear();
    if (MultiSelActive) {
        if (NoMatchAccepted)
            SetResultValue(SearchText);
        else
            collectMultiSelResults();
    } else if (NoMatchAccepted) {
        collectAcceptedResults(SearchText);
    } else {
        collectRowResults();
    }
    return fireAfterMatch(0) ? 0 : -3;
}

void TMatchControl::collectMultiSelResults()
{
    TovkDatasource *source = GetMatchDataSource();
    // Drops the filter of this origin before collecting, as ticked rows that it hides would
    // otherwise be missing from the result.
    source->ClearFilterOfOrigin({ fo_FilterZeile }, true);
    const QStringList fields = matchListItems(ResultFields);
    TDataSet *dataSet = source->DataSet();
    // A multi-selection yields a list of values of one field, so ResultFields must name exactly
    // one; otherwise the result stays empty.
    if (fields.size() != 1 || !dataSet)
        return;
    TField *flag = dataSet->FindField(multiSelFieldOrDefault());
    TField *value = dataSet->FindField(fields.first());
    if (!flag || !value)
        return;
    QStringList chosen;
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
        if (!flag->IsNull() && flag->AsInteger() == 1)
            chosen << value->AsString();
    ResultValues = chosen.join(MultiSelResultSeparator);
    FResultValuesEx = chosen.join(RESULT_SEPARATOR_EX);
}

void TMatchControl::collectAcceptedResults(const QString &SearchText)
{
    // With SearchField "NAME;ORT", ResultFields "ID;NAME" and the text "Meier", the result is
    // ";Meier": the text stands in the place of the first search field and the others stay empty.
    const QString firstSearchField = matchListItems(SearchField).value(0);
    if (firstSearchField.isEmpty() || strPosWord(firstSearchField, ResultFields) == 0)
        return SetResultValue(SearchText);
    QStringList values;
    for (const QString &field : matchListItems(ResultFields))
        values << (field.compare(firstSearchField, Qt::CaseInsensitive) == 0 ? SearchText : QString());
    ResultValues = values.join(u';');
    FResultValuesEx = values.join(RESULT_SEPARATOR_EX);
}

void TMatchControl::collectRowResults()
{
    TovkDatasource *source = GetMatchDataSource();
    TDataSet *dataSet = source->DataSet();
    QStringList values;
    for (const QString &name : matchListItems(ResultFields)) {
        const TField *field = dataSet ? dataSet->FindField(name) : nullptr;
        // A field that is not found still adds an empty value, so that positions match
        // ResultFields: "ID;NAME;ORT" without a NAME column gives "17;;Bonn".
        values << (field ? field->AsString() : QString());
    }
    ResultValues = values.join(u';');
    // Same values with a separator of their own, so a semicolon inside a value does not split it.
    FResultValuesEx = values.join(RESULT_SEPARATOR_EX);
    FResultDataSource = source;
}

void TMatchControl::ResetMatchFilter(bool &bFilterSet)
{
    // Filters that this run did not set are left alone, and a second call does nothing.
    if (!bFilterSet)
        return;
    if (TovkDatasource *source = MatchDataSource())
        source->ClearFilter(true);
    bFilterSet = false;
}
