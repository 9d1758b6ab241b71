#pragma once

// The engine of a record selection: given a search text it finds the candidate rows (a table, an SQL statement, a
// data source handed in, or a fixed pick list), decides whether the choice is already made or the selection
// dialog must be shown, and after the choice produces the result values. Its settings come from its properties,
// from a match definition named by AAMatchDefDDCode, or from InitPickList.
//
// Result codes of a match: 0 chosen; 1 no row, search text accepted; -1 cancelled; -2 / -3 OnBeforeMatch /
// OnAfterMatch said stop; -5 no connection; -6 no table; -7 no key field; -8 no parent field; -9 nothing found;
// -10 data source without data set; -11 key field missing in it; -12 / -13 multi-select field missing in the
// SQL / the data source; -14 forbidden multi-select field name; -15 the selection SQL failed.

#include "lib/selection/MatchTypes.h"
#include "lib/source/StandardFieldParams.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class TDataSet;
class TovkClientDataSet;
class TovkCustomConnection;
class TovkDatasource;
class TovkImageList;

class TMatchControl : public QObject {
    Q_OBJECT
public:
    explicit TMatchControl(QObject *Owner = nullptr);
    ~TMatchControl() override;

    // Copies the settings of another match control; other settings stay.
    void Assign(const TMatchControl &_Source);
    bool SelfTest(int) const { return true; }
    void Reset(bool bKillEvents, bool bResetAll);

    // --- Published properties ----------------------------------------------------------------------------------
    TovkCustomConnection *Connection() const;
    // A different connection flags the definition as not loaded.
    void setConnection(TovkCustomConnection *Value);
    QPointer<TovkDatasource> RefDataSource;
    QString RefTableName;
    QString RefKeyField = QStringLiteral("SID");
    int RefSKZ = -1;
    QStringList RefSQL;
    QString FieldList;
    QString DisplayFields;
    QString SearchField = QStringLiteral("BEZ");
    QString ResultFields;
    QString PickFields;
    const QStringList &PickItems() const { return FPickItems; }
    // Flags the pick list as invalid.
    void setPickItems(const QStringList &Value);
    bool AcceptNoMatch = false;
    bool TreeListable = false;
    bool TreeListActive = false;
    QString ParentField = QStringLiteral("TV_OWN");
    QString Filter;
    QString FilterDialog;
    bool MultiSelable() const { return FMultiSelable; }
    // False also switches MultiSelActive off.
    void setMultiSelable(bool Value);
    bool MultiSelActive = false;
    QString MultiSelFieldName;
    bool NumSearchable = false;
    QString NumSearchFieldName = QStringLiteral("CODE");
    bool ResultHandledByCaller = false;
    bool ForceDialog = false;
    QString MultiSelResultSeparator = QStringLiteral(";");
    QString MultiDisplaySeparator = QStringLiteral(" ");
    QString ColumnWidthList;
    QString ColumnLabelList;
    TColWidthStyle ColumnWidthStyle = cws_Automatic;
    QString Title;
    TMatchSortModus SortModus = mtSort_SearchField;
    QString SortFieldName;
    bool SortDesc = false;
    bool AllSelectable = false;
    bool VIPSearch = true;
    const QString &AAMatchDefDDCode() const { return FAAMatchDefDDCode; }
    // Flags the definition as not loaded.
    void setAAMatchDefDDCode(const QString &Value);
    bool SetFilterFB = true;
    bool SetFilterZB = false;
    bool SetFilterMD = false;
    TovkStandardFieldParams *ovkStandardFieldParams() { return &FStandardFieldParams; }
    TMatchFilterEvent OnBeforeMatch;
    TMatchFilterEvent OnAfterMatch;
    TMatchLoadedEvent OnMatchDefLoaded;

    // --- Public properties -------------------------------------------------------------------------------------
    QString InitValues;
    QString ResultValues;
    const QString &ResultValuesEx() const { return FResultValuesEx; }
    // The data source of the last selection while the shared dialog lives; otherwise (also after the dialog was
    // freed) a data source over an empty client data set of the control's own.
    TovkDatasource *ResultDataSource();
    QPointer<TovkImageList> ImageList;
    QString CheckColumns;
    bool PickCDSInvalid = true;
    bool IsPickStyle() const;
    bool IsNumericSearch() const;
    QString NoRecordMessage;
    bool NoMessage = false;
    bool ShowBeschreibung = true;
    bool ShowAnwBeschreibung = true;
    QString LayoutLabel;
    QString PanelTitle;
    QString OkCaption;
    QString CancelCaption;
    QString OkHint;
    QString CancelHint;
    QString RefTableAlias;
    // Positional parameter values: separated by character 2 when the text holds one, else by ";".
    QString RefSQLParams;
    bool UseClientDataset = false;
    bool UseCacheForLookup = true;
    bool MultiSelSelectFocused = true;
    TTreeListOpenMode TreeListOpenMode = tlom_None;

    // --- Public fields -----------------------------------------------------------------------------------------
    TovkClientDataSet *PickListDataSet = nullptr;
    bool NoMatchAccepted = false;
    QString Suchbegriff;
    QPointer<QObject> ControlObj;
    TField *MatchField = nullptr;
    QString MatchStyleStr;
    bool IsDropDown = false;
    bool VIPFilterActive = false;
    QString sSQL_DlgFilter;
    QString sMatchDefFilter;
    bool bUserFilterDlg = true;
    bool InaktivFilterEnabled = false;
    int InaktivFilterStartMode = 1;
    bool isExternMatchData = false;
    bool bGetTextEnabled = true;

    // --- Definitions -------------------------------------------------------------------------------------------
    // Resolves AAMatchDefDDCode once per code and connection: the definition file first, else the row of
    // vis_s0104 through the lookup cache.
    void CheckMatchDef();
    void InvalidateMatchDef() { FMatchDefLoaded = false; }
    bool MatchDefLoaded() const { return FMatchDefLoaded; }
    void matchLoadParams(
        const QString &sParams, const QString &sRefSQL, const QString &sPickitems, const QString &sFilter);

    // --- Matching ----------------------------------------------------------------------------------------------
    int Match(QObject *Sender, TField *Field, const QString &SearchText, bool bForceDialog);
    int PrepareMatch(QObject *Sender, TField *Field, const QString &SearchText, bool bForce, bool bIsDropDown,
        bool &bOk, bool &bShowDialog, bool &bFilterSet);
    int ApplyMatchResult(QObject *Sender, TField *Field, const QString &SearchText);
    void ResetMatchFilter(bool &bFilterSet);
    int Refresh();
    int PrepareSQLString();
    void CalcActAlias();
    void CheckConnection(TField *_MatchField);

    // --- Pick list ---------------------------------------------------------------------------------------------
    void CheckMatchDataSet();
    int InitPickList(const QString &PickItemsText, const QString &_Title, const QString &KeyField,
        const QString &DisplayField, bool _AcceptNoMatch, bool ShowKeyColumn);
    void AddPickItem(const QString &_Item);
    void SetPickItemText(const QString &_ItemText);
    void SetPickItems(const QStringList &_Items) { setPickItems(_Items); }
    void ClearItems();

    // --- Results -----------------------------------------------------------------------------------------------
    QString GetResultValue(const QString &_ResultField) const;
    QString GetFirstResultField() const;
    QString GetFirstResult() const;
    void SetResultValue(const QString &AValue);
    QString GetDisplayTextFromDS(TDataSet *_DataSet) const;
    int GetSummeColWidth() const;

    // --- Queries -----------------------------------------------------------------------------------------------
    bool isVIPSearch();
    bool isTableMatch() const;
    bool isInaktivFilterActive() const;
    bool hasBeschreibung() const { return FHasBeschreibung && ShowBeschreibung; }
    bool hasAnwBeschreibung() const { return FHasAnwBeschreibung && ShowAnwBeschreibung; }
    void setHasBeschreibung(bool b) { FHasBeschreibung = b; }

    // The data source that a data-source or pick-list match chooses from; nullptr for an SQL match.
    TovkDatasource *MatchDataSource() const;
    // The data source the dialog shows (the shared dialog's).
    TovkDatasource *DialogDataSource() const;
    // The SQL of the last build: base statement and condition, and the aliases.
    const QString &SQLBase() const { return FSQLBase; }
    const QString &SQLWhere() const { return FSQLWhere; }
    const QString &ActTableAlias() const { return FActTableAlias; }
    const QString &FullAlias() const { return FFullAlias; }
    const QString &FilterAlias() const { return FFilterAlias; }
    // The statement that Refresh runs.
    QString SelectionStatement() const;
    // The multi-select field: MultiSelFieldName, else "Multi_Sel_KZ".
    QString multiSelFieldOrDefault() const;

private:
    // The event with the code; Continue as the handler left it (true without handler).
    bool fireBeforeMatch(int ResultCode);
    bool fireAfterMatch(int ResultCode);
    // Warning and OnBeforeMatch for a configuration error; returns the code.
    int configError(int ResultCode, const QString &Text);
    int prepareDataSourceMatch(TovkDatasource *Source, const QString &SearchText, bool &bFilterSet);
    int prepareSqlMatch(TField *Field);
    // The dialog's data source reads through the control's connection, as a client data set or a direct query.
    void connectDialogDataSource();
    int judgeRecordCount(const QString &SearchText, bool bForce, bool &bOk, bool &bShowDialog);
    void preselectInitValues();
    void collectMultiSelResults();
    void collectAcceptedResults(const QString &SearchText);
    void collectRowResults();
    void clearResultDataSource();
    void loadDefinitionRow();
    void buildPickListDataSet();
    int checkTreeFields(bool InSelectList, const QString &SelectList);
    void collectConditions();
    QString searchCondition() const;
    bool tableHasFields(const QString &Fields) const;

    QPointer<TovkCustomConnection> FConnection;
    QStringList FPickItems;
    bool FMultiSelable = false;
    QString FAAMatchDefDDCode;
    TovkStandardFieldParams FStandardFieldParams;
    QString FResultValuesEx;
    QPointer<TovkDatasource> FResultDataSource;
    std::unique_ptr<TovkClientDataSet> FFallbackDataSet;
    std::unique_ptr<TovkDatasource> FFallbackDataSource;
    std::unique_ptr<TovkClientDataSet> FPickListDataSet;
    std::unique_ptr<TovkDatasource> FPickListDataSource;
    QPointer<TovkDatasource> FDialogDataSource;
    bool FMatchDefLoaded = false;
    bool FHasBeschreibung = false;
    bool FHasAnwBeschreibung = false;
    QString FActTableAlias;
    QString FFullAlias;
    QString FFilterAlias;
    QString FSQLBase;
    QString FSQLWhere;
};
