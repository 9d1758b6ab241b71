/*
 * Keeps the settings, the state and the results of one selection and answers questions about them.
 * The source is either a pick list held by the control or a reference data source, and PickFields
 * decides which. Changes of connection or definition code go through setters that invalidate the
 * loaded definition; Reset and Assign bypass some setters on purpose of order and set the fields
 * directly. Results are kept twice: ResultValues is read by semicolons, FResultValuesEx by STX
 * characters. Handlers before and after a match can veto through a flag.
 */
#include "lib/selection/MatchControl.h"

#include "lib/controls/ovkImageList.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "lib/selection/MatchControl_p.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

TMatchControl::TMatchControl(QObject *Owner)
    : QObject(Owner)
{
}

TMatchControl::~TMatchControl() = default;

TovkCustomConnection *TMatchControl::Connection() const
{
    return FConnection;
}

TovkDatasource *TMatchControl::DialogDataSource() const
{
    return FDialogDataSource;
}

// A definition belongs to the connection it was loaded from, so a different one invalidates it;
// setting the same connection again keeps it.
void TMatchControl::setConnection(TovkCustomConnection *Value)
{
    if (Value != FConnection)
        InvalidateMatchDef();
    FConnection = Value;
}

// Only marks the pick data set as outdated. Writing FPickItems directly would leave the old rows
// in use.
void TMatchControl::setPickItems(const QStringList &Value)
{
    FPickItems = Value;
    PickCDSInvalid = true;
}

// Multiple selection cannot stay active once it is forbidden. Allowing it does not switch it on.
void TMatchControl::setMultiSelable(bool Value)
{
    FMultiSelable = Value;
    if (!Value)
        MultiSelActive = false;
}

// Invalidates even when the code is the same, so setting it again forces a new load.
void TMatchControl::setAAMatchDefDDCode(const QString &Value)
{
    FAAMatchDefDDCode = Value;
    InvalidateMatchDef();
}

// The field list decides, not the items: an empty pick list with PickFields set is still a pick
// list.
bool TMatchControl::IsPickStyle() const
{
    return !PickFields.isEmpty();
}

// The first character of the search text decides: "4711" and "4a" search the numeric field, "A12"
// does not. The test for an empty text must stand before at(0).
bool TMatchControl::IsNumericSearch() const
{
    return NumSearchable && !IsEmptyText(NumSearchFieldName) && !Suchbegriff.isEmpty() && Suchbegriff.at(0).isDigit();
}

TovkDatasource *TMatchControl::MatchDataSource() const
{
    if (IsPickStyle())
        return FPickListDataSource.get();
    return RefDataSource;
}

// Works in two stages: the first part clears what describes a single selection, bResetAll also
// restores the general behaviour, texts and search state. The connection survives both, and the
// handlers go only with bKillEvents.
void TMatchControl::Reset(bool bKillEvents, bool bResetAll)
{
    RefTableName.clear();
    RefKeyField.clear();
    ParentField.clear();
    SearchField.clear();
    FieldList.clear();
    DisplayFields.clear();
    ResultFields.clear();
    RefSQL.clear();
    ResultValues.clear();
    FResultValuesEx.clear();
    InitValues.clear();
    Filter.clear();
    FilterDialog.clear();
    NumSearchFieldName.clear();
    PickFields.clear();
    // Goes through the setter so that the pick data set is marked as outdated too.
    setPickItems({});
    ColumnWidthList.clear();
    ColumnLabelList.clear();
    Title.clear();
    RefSKZ = -1;
    AcceptNoMatch = false;
    TreeListable = false;
    TreeListActive = false;
    // The setter clears MultiSelActive along with it.
    setMultiSelable(false);
    NumSearchable = false;
    MultiSelFieldName.clear();
    CheckColumns.clear();
    ColumnWidthStyle = cws_Automatic;
    RefDataSource.clear();
    clearResultDataSource();
    ResultHandledByCaller = false;
    ForceDialog = false;
    UseClientDataset = false;
    UseCacheForLookup = true;
    MultiSelSelectFocused = true;
    // Written directly, so FMatchDefLoaded has to be cleared here as well.
    FAAMatchDefDDCode.clear();
    sMatchDefFilter.clear();
    FMatchDefLoaded = false;
    ImageList.clear();
    TreeListOpenMode = tlom_None;
    if (bKillEvents) {
        OnBeforeMatch = nullptr;
        OnAfterMatch = nullptr;
        OnMatchDefLoaded = nullptr;
    }
    if (!bResetAll)
        return;
    // From here on several defaults are not empty or false, for example VIPSearch, SetFilterFB and
    // the separators ";" and " ".
    SortModus = mtSort_SearchField;
    SortFieldName.clear();
    SortDesc = false;
    AllSelectable = false;
    VIPSearch = true;
    MultiSelResultSeparator = QStringLiteral(";");
    MultiDisplaySeparator = QStringLiteral(" ");
    SetFilterFB = true;
    SetFilterZB = false;
    SetFilterMD = false;
    NoRecordMessage.clear();
    NoMessage = false;
    ShowBeschreibung = true;
    ShowAnwBeschreibung = true;
    FHasBeschreibung = false;
    FHasAnwBeschreibung = false;
    PanelTitle.clear();
    OkCaption.clear();
    CancelCaption.clear();
    OkHint.clear();
    CancelHint.clear();
    RefTableAlias.clear();
    FActTableAlias.clear();
    FFullAlias.clear();
    FFilterAlias.clear();
    FSQLBase.clear();
    FSQLWhere.clear();
    FDialogDataSource.clear();
    NoMatchAccepted = false;
    Suchbegriff.clear();
    MatchStyleStr.clear();
    IsDropDown = false;
    VIPFilterActive = false;
    sSQL_DlgFilter.clear();
    bUserFilterDlg = true;
    InaktivFilterEnabled = false;
    InaktivFilterStartMode = 1;
    bGetTextEnabled = true;
}

// Takes over the settings, handlers and loaded definition of another control. Data sources are
// shared, not duplicated. InitValues and Suchbegriff stay those of the target.
void TMatchControl::Assign(const TMatchControl &_Source)
{
    // Stands first because a change of connection invalidates the target's definition; the copies
    // below then bring in the source's state, including FMatchDefLoaded.
    setConnection(_Source.FConnection);
    RefDataSource = _Source.RefDataSource;
    FResultDataSource = _Source.FResultDataSource;
    RefTableName = _Source.RefTableName;
    FieldList = _Source.FieldList;
    ResultFields = _Source.ResultFields;
    RefKeyField = _Source.RefKeyField;
    ParentField = _Source.ParentField;
    RefSKZ = _Source.RefSKZ;
    Filter = _Source.Filter;
    FilterDialog = _Source.FilterDialog;
    SearchField = _Source.SearchField;
    NumSearchable = _Source.NumSearchable;
    NumSearchFieldName = _Source.NumSearchFieldName;
    ResultValues = _Source.ResultValues;
    OnBeforeMatch = _Source.OnBeforeMatch;
    OnAfterMatch = _Source.OnAfterMatch;
    OnMatchDefLoaded = _Source.OnMatchDefLoaded;
    AcceptNoMatch = _Source.AcceptNoMatch;
    TreeListable = _Source.TreeListable;
    TreeListActive = _Source.TreeListActive;
    setMultiSelable(_Source.FMultiSelable);
    // Must follow setMultiSelable, which would clear the flag for a source without multiple
    // selection.
    MultiSelActive = _Source.MultiSelActive;
    MultiSelFieldName = _Source.MultiSelFieldName;
    PickFields = _Source.PickFields;
    setPickItems(_Source.FPickItems);
    RefSQL = _Source.RefSQL;
    ColumnWidthList = _Source.ColumnWidthList;
    ColumnLabelList = _Source.ColumnLabelList;
    ColumnWidthStyle = _Source.ColumnWidthStyle;
    Title = _Source.Title;
    ResultHandledByCaller = _Source.ResultHandledByCaller;
    MultiSelResultSeparator = _Source.MultiSelResultSeparator;
    MultiDisplaySeparator = _Source.MultiDisplaySeparator;
    UseCacheForLookup = _Source.UseCacheForLookup;
    DisplayFields = _Source.DisplayFields;
    SortModus = _Source.SortModus;
    SortFieldName = _Source.SortFieldName;
    SortDesc = _Source.SortDesc;
    AllSelectable = _Source.AllSelectable;
    VIPSearch = _Source.VIPSearch;
    // Copied without the setter, which would invalidate the definition that is being taken over.
    FAAMatchDefDDCode = _Source.FAAMatchDefDDCode;
    sMatchDefFilter = _Source.sMatchDefFilter;
    FMatchDefLoaded = _Source.FMatchDefLoaded;
    SetFilterFB = _Source.SetFilterFB;
    SetFilterZB = _Source.SetFilterZB;
    SetFilterMD = _Source.SetFilterMD;
    NoRecordMessage = _Source.NoRecordMessage;
    NoMessage = _Source.NoMessage;
    ShowBeschreibung = _Source.ShowBeschreibung;
    ShowAnwBeschreibung = _Source.ShowAnwBeschreibung;
    PanelTitle = _Source.PanelTitle;
    OkCaption = _Source.OkCaption;
    CancelCaption = _Source.CancelCaption;
    OkHint = _Source.OkHint;
    CancelHint = _Source.CancelHint;
    RefTableAlias = _Source.RefTableAlias;
    VIPFilterActive = _Source.VIPFilterActive;
    sSQL_DlgFilter = _Source.sSQL_DlgFilter;
    bUserFilterDlg = _Source.bUserFilterDlg;
    bGetTextEnabled = _Source.bGetTextEnabled;
    FStandardFieldParams.Assign(_Source.FStandardFieldParams);
}

// --- Events and configuration errors -----------------------------------------------------------------------------

bool TMatchControl::fireBeforeMatch(int ResultCode)
{
    bool Continue = true;
    if (OnBeforeMatch)
        OnBeforeMatch(ControlObj, MatchField, this, ResultCode, Continue);
    return Continue;
}

bool TMatchControl::fireAfterMatch(int ResultCode)
{
    bool Continue = true;
    if (OnAfterMatch)
        OnAfterMatch(ControlObj, MatchField, this, ResultCode, Continue);
    return Continue;
}

// Tells the handler the code before the warning appears and ignores its Continue, since the match
// cannot run anyway. Returning the code lets a caller report and leave in one statement.
int TMatchControl::configError(int ResultCode, const QString &Text)
{
    fireBeforeMatch(ResultCode);
    IntWarning(Text, this);
    return ResultCode;
}

// --- Results -----------------------------------------------------------------------------------------------------

TovkDatasource *TMatchControl::ResultDataSource()
{
    // An assigned data source wins. Otherwise a private one with its own data set is created at
    // the first request and reused, so callers get a data source in either case.
    if (FResultDataSource)
        return FResultDataSource;
    if (!FFallbackDataSource) {
        FFallbackDataSet = std::make_unique<TovkClientDataSet>();
        FFallbackDataSource = std::make_unique<TovkDatasource>();
        FFallbackDataSource->setDataSet(FFallbackDataSet.get());
    }
    return FFallbackDataSource.get();
}

// Lets go of the assigned data source only; a private one created earlier stays and is used again.
void TMatchControl::clearResultDataSource()
{
    FResultDataSource.clear();
}

// Finds the value by the position of its field: with ResultFields "code;bez", "bez" is position 2
// and gives the second STX part. Because of that separator a semicolon inside a value does not
// shift the positions. An unknown field gives a warning and an empty text.
QString TMatchControl::GetResultValue(const QString &_ResultField) const
{
    const int position = getTokenIndex(_ResultField.trimmed(), ResultFields, QStringLiteral(";"));
    if (position <= 0) {
        IntWarning(QStringLiteral("TMatchControl.GetResultValue : _ResultField nicht gefunden: ") + _ResultField, this);
        return QString();
    }
    return getTokenSTX(FResultValuesEx, position);
}

QString TMatchControl::GetFirstResultField() const
{
    return getTokenSemi(ResultFields, 1).trimmed();
}

QString TMatchControl::GetFirstResult() const
{
    return getTokenSemi(ResultValues, 1);
}

// Meant for one value: with "A;B", GetFirstResult returns "A", while GetResultValue returns the
// whole text for the first field.
void TMatchControl::SetResultValue(const QString &AValue)
{
    ResultValues = AValue;
    FResultValuesEx = AValue;
}

// Fields the data set lacks are left out without a gap. With the values "M1" and "Nord" and a
// blank as separator the text is "M1 Nord"; an empty field still adds its separator.
QString TMatchControl::GetDisplayTextFromDS(TDataSet *_DataSet) const
{
    if (!_DataSet)
        return QString();
    QStringList values;
    for (const QString &name : matchListItems(DisplayFields)) {
        if (TField *field = _DataSet->FindField(name))
            values << field->AsString();
    }
    return values.join(MultiDisplaySeparator);
}

// "200;300" gives 500. An entry that is not a whole number causes a warning and counts as nothing,
// so "200;x;300" also gives 500.
int TMatchControl::GetSummeColWidth() const
{
    QStringList widths;
    strSplit(&widths, ColumnWidthList, QStringLiteral(";"), true, true);
    int sum = 0;
    for (const QString &entry : std::as_const(widths)) {
        bool ok = false;
        const int width = entry.toInt(&ok);
        if (ok)
            sum += width;
        else
            IntWarning(QStringLiteral("GetSummeColWidth : numerischen Werte erwartet: ") + entry, this);
    }
    return sum;
}

// Fills in a missing connection from the field's data set and does not replace an existing one.
void TMatchControl::CheckConnection(TField *_MatchField)
{
    if (FConnection || !_MatchField)
        return;
    auto *clientDataSet = qobject_cast<TovkClientDataSet *>(_MatchField->DataSet());
    // If the remote server is of another type the cast gives null, which changes nothing because
    // FConnection is null here.
    if (clientDataSet)
        setConnection(qobject_cast<TovkCustomConnection *>(clientDataSet->RemoteServer()));
}
