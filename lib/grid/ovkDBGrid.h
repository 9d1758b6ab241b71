#pragma once

// The framework's data grid: one table view over the data-set model of a data source. The grid never holds rows of
// its own; every cell is read through the data set. It is ok only while its view is bound to a data-set model;
// every operation first checks that and otherwise gives the internal warning "TovkDBGrid.<op> : grid not ok".

#include "lib/controls/ControlColors.h"
#include "lib/controls/DesignableControl.h"
#include "lib/controls/GridHooks.h"
#include "lib/controls/ovkDesignerMode.h"
#include "lib/controls/ovkMenuItemList.h"
#include "lib/controls/ovkNotifyEvent.h"
#include "lib/grid/GridActionStates.h"
#include "lib/grid/GridBandHeader.h"
#include "lib/grid/GridCommandMemory.h"
#include "lib/grid/GridExportSource.h"
#include "lib/grid/GridSortProxy.h"
#include "lib/grid/GridSummaries.h"
#include "lib/grid/ViewColumnMemory.h"
#include "lib/grid/ovkGridOptions.h"
#include "lib/source/ovkTreeModes.h"

#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

class DataSetTableModel;
class QAction;
class QMenu;
class GridFooter;
class GridGroupPanel;
class GridProxyChain;
class QTableView;
class TovkActionList;
class TovkBitBtn;
class TovkDatasource;
class TovkImageList;
class TovkPanel;
class TDataSource;
class TDataSet;
class TField;
class TovkDatasource;

// The file types of save2File.
enum TovkGridSaveMode { gsm_Excel, gsm_HTML, gsm_XML };

// Called by ExecForAll per record; a node is a record of the view (invalid while the whole data set is walked).
using TovkGridExecForAllProc = std::function<void(
    TovkDatasource *_DataSource, const QModelIndex &_Node, const QVariant &_KeyValue, bool &_Abbruch)>;

class TovkDBGrid : public QWidget, public DesignableControl, public IovkGridControl {
    Q_OBJECT
public:
    explicit TovkDBGrid(QWidget *AOwner = nullptr);
    ~TovkDBGrid() override;

    QTableView *view() const { return m_view; }
    // Binds the view to a data-set model over the source (nullptr unbinds it).
    void setDataSource(TDataSource *Source);
    // The bound source; nullptr and a warning when the grid is not ok.
    TDataSource *DataSource() const;
    // 0 when the grid is ok, else -1.
    int StatusIntern() const;

    // --- Options and modes
    TOvkGridOptions ovkGridOptions() const { return fovkGridOptions; }
    void SetovkGridOptions(TOvkGridOptions Value);
    TovkGridModus ovkGridModus() const { return fovkGridModus; }
    // Raises for a value that is no mode.
    void SetovkGridModus(TovkGridModus Value);
    void setovkResetGridOptions(bool);
    QString ovkDeleteQuestion;

    // --- Records and columns
    int Count() const;
    int columncount() const;
    int SelectedCount() const;
    bool IsLoadAllRecords() const;
    // The data set's record number of the focused record (1-based), 0 without one.
    int GetFocusedRow() const;
    void SetFocusedRow(int iRow);
    // "3/10 Sätze"; empty without a focused record.
    QString strRecnoCount() const;
    // The field of the focused column, nullptr without one.
    TField *focusedField() const;
    // -1 when the grid is not ok, -2 without a focused column.
    int GetFocusedColumnIdx() const;
    void SetFocusedColumn(int iCol);
    // The column index of the field, -1 when no column shows it; the warning only when asked for.
    int FindColumnByFieldName(const QString &_FieldName, bool _bWarnIfNotExists) const;
    int GetFieldIndex(const QString &_sFieldname) const;
    // The display text of the focused cell, "" without one; also put on the clipboard when asked.
    QString CopySelectedCellContent(bool toClipBoard);

    // --- Value lists: the field's text of the selected records (the focused one without a selection) or of all.
    QString getSelectedAsList(const QString &_FieldName, const QString &_sSep);
    void getSelectedAsList(const QString &_FieldName, QStringList &_List);
    QString getAllAsList(const QString &_FieldName, const QString &_sSep);
    void getAllAsList(const QString &_FieldName, QStringList &_List);
    void getSelectedAsListIntern(const QString &_FieldName, QStringList &_List, bool _AddAll);

    // --- Navigation and selection
    void gotoFirst();
    void gotoNext();
    void gotoPrev();
    void gotoLast();
    bool bof() const;
    bool eof() const;
    void ClearSelection();
    void selectAll();
    void setMultiselectOn();
    void setMultiselectOff();

    // Run by the form once the grid is loaded: a double click runs EditEntry while the grid is enabled, unless the
    // form takes the view's double click itself; a change of the focused record checks the commands. Returns
    // StatusIntern.
    int InitAfterLoaded(int = 0);
    // Set by every mouse press; the data form reads and clears it.
    bool bMouseDown = false;
    // Shift was held at the last mouse press.
    bool ovkShiftdown = false;

    // --- Entries
    virtual void NewEntry();
    virtual void EditEntry();
    virtual void DelEntry();
    virtual void UserAction1();
    virtual void UserAction2();
    virtual void UserAction3();
    virtual void DoNewEntry();
    virtual void DoEditEntry() { }
    virtual void DoDelEntry(bool _HardDelete);
    virtual void DoUserAction1() { }
    virtual void DoUserAction2() { }
    virtual void DoUserAction3() { }

    TovkGridNotifyEvent OnBeforeNewEntry, OnAfterNewEntry, OnBeforeDelEntry, OnAfterDelEntry, OnBeforeEditEntry,
        OnAfterEditEntry, OnUserAction1, OnUserAction2, OnUserAction3;
    bool bNewMode = false;
    bool bDeleteMode = false;

    // --- Columns and view
    void DeleteColumns();
    // One column per field of the data set; wide columns are cut to the grid's width less 200 (at most 1000).
    void refreshColumns(QObject *_Owner = nullptr);
    // Disabling paints the grid in the framework's disabled colours and makes it read-only.
    void enable(bool bEnable);
    bool CtrlEnabled() const { return bCtrlEnabled; }

    // --- Commands: actions, popup menu, tool panel and keys
    // Once the form has set the grid up: actions, popup menu, tool panel and their state.
    void Loaded();
    void actionInit();
    void popupInit();
    void InitToolBar();
    void CheckMenuActions();
    // Repaints the tool buttons' glyphs; _Force also when they were painted already.
    void CheckToolbarImages(bool _Force);
    // The action of that name in the grid's list; nullptr before actionInit or for another name.
    QAction *gridAction(const QString &name) const;
    // A user button at a 1-based index; -2 for an index below 1, -3 for one already taken, else the index.
    int AddToolButton(int _iIndex, const QString &_sCaption, const QString &_sHint, int _iImageIndex,
        const TNotifyEvent &_UserEvent, QChar _ShortCutChar = QChar(), TShiftState _ShortCutShift = {});
    // nullptr outside 1 .. the number of user buttons.
    TovkBitBtn *GetToolButton(int _iIndex) const;
    QAction *GetUserAction(int _iIndex) const;
    TovkImageList *ovkImageList() const { return fovkImageList; }
    void setovkImageList(TovkImageList *Value);
    TovkToolbarOptions ovkToolbarOptions;
    // The grid's own popup menu (named PopupName) or a form's, into which popupInit merges a "Tabelle" submenu.
    QMenu *PopupMenu() const;
    void setPopupMenu(QMenu *Value);
    // "popupmenuFilterGrid" for a filter-row grid, else "popupmenuGrid99"; set by popupInit.
    QString PopupName;
    TovkMenuItemList MenuItemList;
    TovkActionList *actGridovkList = nullptr;
    TovkPanel *GridToolPanel = nullptr;
    bool bShowContextWhenDisabled = true;
    TovkGridNotifyEvent BeforeCheckActions, AfterCheckActions, OnSelectAll, OnBeforeClipPaste, OnAfterClipPaste,
        OnAfterConfig;
    // The popup menu half the tool panel's width across and 20 pixels down.
    void popupAtToolPanel();
    // The options dialog; after OK OnAfterConfig.
    void ConfigDialog();
    void toggleOption(TOvkGridOption option);
    void toggleFitColumnsInGrid();
    // The grid's options and state as lines in the message window of the process's user-interaction service.
    void ShowInternalParams();

    // --- Search in the focused column
    void TextSuchen();
    void TextWeiterSuchen();
    // The incremental search: the first record in the grid's order whose text in the column begins with Text,
    // without regard to case, becomes the focused one; false when there is none.
    bool locateIncremental(int column, const QString &Text);

    // --- Filters
    // The condition "field = value" of the focused cell (the value quoted for texts, "field = null" for Null).
    QString getFilterString() const;
    // Filters the data source by the focused cell, with _bAdd keeping the filters set before.
    void filterByFocusedCell(bool _bAdd);
    void removeUserFilters();
    void toggleAutoFilter();
    bool AutofilterActive() const;
    // A hook for descendants; the grid itself shows nothing.
    virtual void ActFilterAnzeige() { }

    // --- Sorting, grouping and sums of the view
    // Gives the visible column (every visible one for -1) the direction (none: unsorted); the other visible columns
    // lose theirs unless kept. 0 while a sorting runs; else StatusIntern.
    int SetSortOrder(int _Column, std::optional<Qt::SortOrder> _Direction, bool _bKeepExisting);
    // -1 with a warning for a field without column.
    int SetSortOrderByField(const QString &_sFieldname, std::optional<Qt::SortOrder> _Direction, bool _bKeepExisting);
    bool setColSorted(const QString &_sFieldname, std::optional<Qt::SortOrder> _Direction);
    // Ascending becomes descending, anything else ascending.
    void ToggleSortOrder(int _Column, bool _bKeepExisting);
    void DeleteSortOrder();
    // With it on, typing into the incremental search sorts the focused column ascending alone first.
    void SortOnIncSearch(bool value) { m_sortOnIncSearch = value; }
    void toggleGroupPanel();
    // The column is grouped after the others; the first grouped column counts its group's records.
    void DoAddGroupColumn(int _ColumnIdx);
    void groupByFocusedColumnOnly();
    void ClearGroupColumns();
    void DoClearGroupColumns();
    void DoGroupFullExpand();
    void DoGroupFullCollapse();
    void CheckGroupsExpanded();
    // Sum, minimum, maximum and average need a numeric column.
    void DoAddSumme(int _ColumnIdx, GridSummaryKind _SummaryType, const QString &_SummaryFormat);
    void DoClearSummen();
    // A sum shown in the groups of the last grouped column.
    void DoAddGroupSumme(int _ColumnIdx, GridSummaryKind _SummaryType, const QString &_SummaryFormat);
    void DoClearGroupSummen();

    // --- Column widths
    // 0, -1 when the grid is not ok or best-fit failed, -2 for an invalid index.
    int CalcOptWidthColumn(int _ColumnIndex);
    int CalcOptWidthAllColumns(int = 0);
    int CalcColumnsFitInGrid(int = 0);
    void setGridExtendMode();

    // --- Running numbers, cutting, copying and pasting records
    bool CanChangeOrder() const { return fovkGridOptions.testFlag(ovkCanMove); }
    bool isLfdnNrActive(bool _bMessage, const QString &_sMessage);
    int moveLfdnrBy(TovkMoveLfdnrMode mlmMode);
    void LfdNrUp();
    void LfdNrDown();
    void LfdNrReorg();
    void CutCurrentNode();
    void CopyCurrentNode();
    void PasteNode();

    // --- Layouts (GridLayout.cpp): the arrangement as an ini text whose sections address columns by field.
    void GetLayout(QStringList &_ParamList, const QString &_Path);
    // An empty list only warns; a text beginning with "[\" + path + "]" is of the old format.
    void SetLayout(const QStringList &_ParamList, const QString &_Path);
    QString getLayout(const QString &_Path);
    void setLayout(const QString &_Path, const QString &_Layout);
    // Keeps the designed layout once, before the first user layout; reset applies it again.
    void saveOrgLayout();
    void resetOrgLayout();
    void LoadOldLayout(const QStringList &_ParamList, const QString &_Path);
    // The section name of each column: path + "_Col_" + field name.
    QStringList ChangeColumnNames(const QString &_Path) const;
    // Sections of a form created under another name go by the form's class name in the text.
    void LayoutChkFormName(QStringList &_ParamList, bool _bReading) const;
    void LoadGridFromIniFile();
    void SaveGridToIniFile();
    void DeleteIniSettings();
    // The auto filter as an ini text (section "AutoFilter"); empty while column filtering is off.
    QString getAutoFilterString();
    // Loads all records and switches column filtering on, then applies the text's filter.
    void readAutoFilter(const QString &_sIniString);
    QString sOrgLayout;
    QString IniFileName;
    bool bLoadingFromIni = false;
    bool bExpandAllGroups = false;
    bool bChangeColumnNamesWhenSaveLayout = true;
    // The form stores the grid's layout for the user.
    bool bCanSaveLayout = false;

    // --- Records by key, view and output (ovkDBGridRecords.cpp, ovkDBGridSettings.cpp, ovkDBGridOutput.cpp)
    // The key field names (";"-separated) by which a view record is found in the data set.
    QString KeyField() const;
    void setKeyField(const QString &Value) { fKeyField = Value; }
    // The record number of the data set; writing 1 or more moves there.
    int Row() const { return GetFocusedRow(); }
    void setRow(int Value) { SetFocusedRow(Value); }
    int Col() const { return GetFocusedColumnIdx(); }
    void setCol(int Value) { SetFocusedColumn(Value); }
    // The focused record of the view; invalid without one.
    QModelIndex FocusedNode() const;
    // The key field value (several as a list) of the view record; null without a key field or for a group row.
    QVariant GetNodeID(const QModelIndex &_Node) const;
    // The data set is being loaded.
    bool getDataChangedBusy() const;
    bool isVScrollBarVisible() const;
    bool isHScrollBarVisible() const;
    // Calls the procedure for every record of the data set, or for every selected record located by its key.
    void ExecForAll(bool _OnlySelected, const TovkGridExecForAllProc &_Procedure);

    bool ovkFlatMode() const;
    void setovkFlatMode(bool Value);
    void setFlatMode(bool bFlat) override { setovkFlatMode(bFlat); }
    // The selected cells' texts to the clipboard: a line per record, the shown columns by tabs; without a
    // selection the focused cell.
    void copySelectedCells() override;
    bool ovkShowListpaper() const { return fovkShowListpaper; }
    void setovkShowListpaper(bool Value);
    // The most lines a cell shows; 0 for no limit.
    int ovkCellTextMaxLineCount() const { return fovkCellTextMaxLineCount; }
    void setovkCellTextMaxLineCount(int Value);
    // Removes columns and grouping and applies the default view options.
    void Clear();
    // Memo, date and text editors for the columns without one, all showing their text at the top.
    void setGridColumnMemoProperties();
    // Hands the columns' visibility and captions to their fields and adjusts the ID label.
    void PrepareForExport();
    int SelfTest(int _Level);
    // The view's records and the given field, to the debug monitor when it is open.
    void DebugGrid(const QString &sInfoFieldName);
    TovkGridNotifyEvent OnStatusCloseButton;

    QString ovkReportTitle;
    void Print();
    void Preview();
    // _Typ is a TovkGridSaveMode; all records with _All, else the selected ones. 0, -1 when the file cannot be
    // written, -2 for an unknown type. Without _CellFormats a spreadsheet holds the cells' texts. BlankedCharacters:
    // see GridSave2File.
    int save2File(
        const QString &_sFileName, int _Typ, bool _All, bool _CellFormats = true, int *blankedCharacters = nullptr);

    // Designer mode (SetDesignerMode, ResetDesignerMode): presses on the records go to the designer's callbacks
    // with (grid parent, grid), and a double click edits nothing.
    bool bDesignerMode() const { return DesignerMode(); }
    // The content colour when the grid was entered first; -1 before.
    TColor clStdColor = -1;

    // --- View order (ovkDBGridView.cpp). Sorting, grouping, summaries and the auto filter are work of the view:
    // the data set's rows are neither copied nor reordered. Without ovkLoadAllRecords they are unavailable: the
    // view then shows the data set's rows as they are, and the settings below are kept for when it is set again.
    // The data-set model under the view's proxies; nullptr while unbound.
    DataSetTableModel *dataModel() const { return model(); }
    // The data-set row (view index of the data set) shown at a view row; -1 for a group row.
    int sourceRowOf(int viewRow) const;
    // The view row showing a data-set row; -1 when it is filtered out or in a collapsed group.
    int viewRowOf(int sourceRow) const;

    // Sorting: model columns in sort order. Clicking a column header sorts by it (Shift keeps the others) only
    // while the user may sort (isUserSortable).
    QList<GridSortColumn> sortColumns() const;
    void setSortColumns(const QList<GridSortColumn> &columns);
    // The column's direction; nothing while it is not sorted.
    std::optional<Qt::SortOrder> columnSortOrder(int column) const;
    // ovkSortable and ovkLoadAllRecords are both set.
    bool isUserSortable() const;
    // Re-entry guard of sorting.
    bool bGridSorting = false;
    // After the sorting changed, go to the first record.
    bool ovkSortGotoTop = false;

    // Grouping: model columns in group order.
    QList<int> groupColumns() const;
    void setGroupColumns(const QList<int> &columns);
    int GroupColumnCount() const;
    bool isGroupRow(int viewRow) const;
    // A focused group row stands for no record: the data set still stands on the record focused before.
    bool groupRowFocused() const;
    // The group column's position (0 = first) of a group row; -1 for a record's row.
    int groupRowLevel(int viewRow) const;
    bool isGroupExpanded(int viewRow) const;
    void setGroupExpanded(int viewRow, bool expanded);
    void fullExpand();
    void fullCollapse();
    // The text of a group row: caption, value and its summaries.
    QString groupRowText(int viewRow) const;
    // True while a group expand or collapse runs.
    bool IsInExpandCollapse() const { return iExpandCollapsCount > 0; }
    int iExpandCollapsCount = 0;
    // The group-by box; hidden without ovkGroupable.
    bool ShowGroupPanel() const;
    void setShowGroupPanel(bool show);

    // Summaries. Footer items show in the footer under the view, which shows while items exist. Group items show
    // in the group rows of their group column.
    QList<GridSummaryItem> footerSummaryItems() const;
    void setFooterSummaryItems(const QList<GridSummaryItem> &items);
    void addFooterSummary(const GridSummaryItem &item);
    // The item's value over the records that pass the filter, and its text.
    QVariant footerSummaryValue(int item) const;
    QString footerSummaryText(int item) const;
    bool isFooterVisible() const;
    QList<GridSummaryItem> groupSummaryItems(int groupColumn) const;
    void setGroupSummaryItems(int groupColumn, const QList<GridSummaryItem> &items);
    // All group items by group column (for storing a layout).
    QMap<int, QList<GridSummaryItem>> allGroupSummaryItems() const;
    QVariant groupSummaryValue(int viewRow, int item) const;

    // The column auto filter: the drop-downs in the column headers (column filtering) and per column the allowed
    // display texts ("" is a blank cell). The criteria apply while the filter is active.
    bool isAutoFilterOn() const;
    void setAutoFilterOn(bool on);
    bool isAutoFilterActive() const;
    void setAutoFilterActive(bool active);
    void setColumnFilter(int column, const QStringList &allowedTexts);
    void clearColumnFilter(int column);
    void clearAutoFilter();
    QMap<int, QStringList> columnFilters() const;
    // The distinct display texts of a column, the choices of its drop-down.
    QStringList columnFilterChoices(int column) const;

    // Bands: a band header row over the column header; banded while bands exist.
    bool IsBanded() const;
    QList<GridBand> bands() const;
    void setBands(const QList<GridBand> &bands);

Q_SIGNALS:
    // The sorting, grouping or auto filter changed the view's rows.
    void sortingChanged();
    void groupingChanged();
    void autoFilterChanged();

public:
    // --- Filter row (a small grid above a master grid or tree list whose rows filter the master's data source)
    // Makes this grid the filter row of the master; only with an ok grid.
    void InitAsFilterGrid(QObject *_MasterGrid, TovkDatasource *_dsMaster);
    bool isFilterGrid() const { return !MasterGrid.isNull(); }
    bool HasFilterGrid() const { return !FilterGrid.isNull(); }
    // On the filter row: aligns the master's columns to this one; on a master: the filter row's, and its height.
    void AdjustMasterGrid(TovkAdjustColumnReason _Reason);
    void AdjustFilterGrid(TovkAdjustColumnReason _Reason);
    // The filter row's height from its rows: header, rows and 0.4 of a row, the scroll bar while shown.
    void CalcFilterGridHeight();
    // A filter row shows the record indicator only when its master is a data grid showing one.
    void applyFilterRowIndicator();
    // On a master: rebuilds the filter row's rows from the filter-row items of the master data source.
    void ShowFilterZeilenFilter();
    // On a master: deletes every row of its filter row.
    void ClearFilterGrid();
    void CheckFilterPopMenu();
    // Suppress the row events of the filter row while its rows are rebuilt; callable on either grid.
    void BeginUpdateFilterGrid();
    void EndUpdateFilterGrid();
    void FilterGridAfterInsert(TDataSet *_DataSet);
    void FilterGridAfterPost(TDataSet *_DataSet);
    void FilterGridDataChange(TField *_Field);
    // The filter row's commands: append a row, delete the current row, delete every row.
    void FilterGridInsert();
    void FilterGridDelete();
    void FilterGridDeleteAll();
    TovkGridNotifyEvent BeforeFilterGridDataChange, AfterFilterGridDataChange;
    // The links between a filter row and its master (a TovkDBGrid or a tree list).
    QPointer<QObject> MasterGrid;
    QPointer<TovkDatasource> dsMaster;
    QPointer<TovkDBGrid> FilterGrid;
    int iFilterGridUpdate = 0;
    int iAdjustLock = 0;
    bool bFilterPopMenuOk = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void DoEnter();

private:
    void focusedRecordChanged();
    // Output and record helpers (ovkDBGridOutput.cpp, ovkDBGridRecords.cpp).
    // Data-set rows in view order: those of every record that passes the filter (also in collapsed groups), and
    // the selected ones or else the focused one.
    QList<int> shownRecordRows() const;
    QList<int> selectedOrFocusedRecordRows() const;
    GridExportSource exportSource(const QList<int> &rows) const;
    // The data-set row of a node of the view; -1 for a group row.
    int dataRowOf(const QModelIndex &node) const;
    QVariant keyOfRow(int dataRow) const;
    TovkDatasource *ovkSource() const;
    void execForSelected(TovkDatasource *source, const TovkGridExecForAllProc &procedure);
    void applyCellTextMaxLineCount();

    void viewDoubleClicked(const QModelIndex &index);
    // The data-set rows of the selected view rows, in view order.
    QList<int> selectedSourceRows() const;
    void addAllTexts(TDataSet *ds, const QString &fieldName, QStringList &list) const;
    void addSelectedTexts(TDataSet *ds, TField *field, const QList<int> &rows, QStringList &list) const;
    DataSetTableModel *model() const;
    TDataSet *dataSet() const;
    bool hasRecord() const;
    // A record, and no group row, has the focus: the record commands act on it.
    bool recordFocused() const;
    // True when the grid is ok; else gives the warning naming the operation.
    bool checkOk(const char *op) const;
    void SetDefaultOptions();
    void applyOptions();
    // The record indicator's resize mode (a QHeaderView::ResizeMode), set only when it changes.
    void setIndicatorResizeMode(int Mode);
    void focusPosition(int position);
    // The focused record's position among the view's records; -1 without one.
    int focusedPosition() const;
    void runEntry(
        const TovkGridNotifyEvent &before, const std::function<void()> &work, const TovkGridNotifyEvent &after);
    void fitColumnWidths();
    // ovkDBGridView.cpp
    void createViewParts();
    // The defaults: group-by box and column filtering off.
    void setViewPartDefaults();
    void applyViewOptions();
    void viewOrderChanged();
    void refreshFooter();
    void refreshGroupPanel();
    void headerClicked(int column);
    void viewClicked(const QModelIndex &index);
    void focusSourceRow(int sourceRow);
    // The fields' names of the model's columns, as the column memory takes them.
    QStringList columnFields() const;
    TDataSet *filterRows() const;
    void hookFilterRowEvents(TDataSet *Rows);
    void leaveHiddenRecord();

    // Commands
    GridCommandInputs commandInputs() const;
    bool keyDown(const QKeyEvent &event);
    // The enabled action of the grid whose key is the one pressed; nullptr when there is none.
    QAction *ownKeyAction(const QKeyEvent &event) const;
    bool keyDownToolbar(const QKeyEvent &event);
    void searchFrom(bool continued);
    // A column index a command may use; -2 shows that no column is focused, another invalid one gives the warning.
    bool validCommandColumn(int _ColumnIdx, const QString &warning) const;
    bool summable(int column, GridSummaryKind kind) const;
    bool hasGroupSums() const;
    void sortForIncSearch(const QKeyEvent &event);
    void forgetClip();
    void pasteCopy(TovkDatasource &source);
    void pasteCut(TovkDatasource &source);
    void moveRecordTo(TovkDatasource &source, const QVariant &key, const QVariant &destKey);
    // The grid's key field, else its data source's: records are moved by it.
    QString recordKeyField() const;
    QVariant keyOfCurrent() const;
    void mergePopupInto(QMenu *formMenu, QMenu *gridItems);
    void removeMergedPopup();
    // The popup menu made again from the items of the grid's kind (a filter row's once it is one).
    void rebuildPopup();
    void buildToolButtons();
    // A record dragged with the mouse (while records may be moved) takes the place of the one it is dropped on.
    void dragMouse(const QEvent &event);
    void dragStart();
    void dragEnd();

    TovkImageList *fovkImageList = nullptr;
    QPointer<QMenu> fPopupMenu;
    QPointer<QAction> popGrid99Tabelle;
    QPointer<QAction> popGrid99Sort;
    QList<TovkBitBtn *> FToolButtonArray;
    QList<QAction *> FUserActionArray;
    bool bGlyphsDone = false;
    bool m_sortOnIncSearch = false;
    GridSearchState m_search;
    GridClipState m_clip;
    GridDragState m_drag;

    QTableView *m_view;
    int m_indicatorResizeMode = -1;
    GridProxyChain *m_chain = nullptr;
    GridGroupPanel *m_groupPanel = nullptr;
    GridBandHeader *m_bandHeader = nullptr;
    GridFooter *m_footer = nullptr;
    bool m_groupPanelWanted = false;
    QList<GridSummaryItem> m_footerItems;
    bool m_autoFilterOn = false;
    bool m_autoFilterActive = false;
    bool m_refocusAfterReset = false;
    // The view's state of the columns by field, kept while the data set is closed and opened again.
    ViewColumnMemory m_columnMemory;
    // While the model resets, the view's current row falls back as Qt chooses (closing an editor moves it to the
    // first row): that is no choice of the user's and must not move the data set, which would cancel a new row.
    bool m_viewResetting = false;
    TOvkGridOptions fovkGridOptions;
    TovkGridModus fovkGridModus = ovkUnspecified;
    bool bCtrlEnabled = true;
    bool OldValuesSaved = false;
    bool bEnabledReadonly = false;
    TColor clEnabledColor = -1;
    QString fKeyField;
    bool fovkShowListpaper = false;
    int fovkCellTextMaxLineCount = 0;
};
