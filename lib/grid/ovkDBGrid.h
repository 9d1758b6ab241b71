#pragma once

// The framework's data grid: one table view over the data-set model of a data source. The grid never holds rows of
// its own; every cell is read through the data set. It is ok only while its view is bound to a data-set model;
// every operation first checks that and otherwise gives the internal warning "TovkDBGrid.<op> : grid not ok".

#include "lib/controls/ControlColors.h"
#include "lib/controls/ovkDesignerMode.h"
#include "lib/controls/ovkMenuItemList.h"
#include "lib/controls/ovkNotifyEvent.h"
#include "lib/grid/GridCommandMemory.h"
#include "lib/grid/ovkGridOptions.h"
#include "lib/source/ovkTreeModes.h"

#include <QPointer>
#include <QWidget>

class DataSetTableModel;
class QAction;
class QMenu;
class QTableView;
class TovkActionList;
class TovkBitBtn;
class TovkDatasource;
class TovkImageList;
class TovkPanel;
class TDataSource;
class TDataSet;
class TField;

// The three commands of a filter-row grid.
enum class TovkFilterRowCommand { Insert, Delete, DeleteAll };

class TovkDBGrid : public QWidget {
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
    int ovkCellTextMaxLineCount = 0;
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

    // Hooks the double click to EditEntry while the grid is enabled; returns StatusIntern.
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
    // Set on the grid that serves as a master's filter row.
    bool bIsFilterRowGrid = false;
    TovkGridNotifyEvent BeforeCheckActions, AfterCheckActions, OnSelectAll, OnBeforeClipPaste, OnAfterClipPaste,
        OnAfterConfig;
    // The popup menu half the tool panel's width across and 20 pixels down.
    void popupAtToolPanel();
    // The options dialog; after OK OnAfterConfig.
    void ConfigDialog();
    void toggleOption(TOvkGridOption option);
    void toggleFitColumnsInGrid();
    void runFilterRowCommand(TovkFilterRowCommand command);
    // The grid's options and state as lines in the message window of the process's user-interaction service.
    void ShowInternalParams();

    // --- Search in the focused column
    void TextSuchen();
    void TextWeiterSuchen();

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

Q_SIGNALS:
    // The user filters changed through a command; a master's filter row clears itself.
    void userFiltersReset();
    // A command changed the column widths; a master's filter row follows them.
    void columnWidthsChanged();
    // A filter-row grid's command, carried out by the filter row.
    void filterRowCommandRequested(TovkFilterRowCommand command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void viewDoubleClicked();
    void focusedRecordChanged();
    QList<int> selectedViewRows() const;
    void addAllTexts(TDataSet *ds, const QString &fieldName, QStringList &list) const;
    void addSelectedTexts(TDataSet *ds, TField *field, const QList<int> &rows, QStringList &list) const;
    DataSetTableModel *model() const;
    TDataSet *dataSet() const;
    bool hasRecord() const;
    // True when the grid is ok; else gives the warning naming the operation.
    bool checkOk(const char *op) const;
    void SetDefaultOptions();
    void applyOptions();
    void focusRow(int row);
    int focusedRow() const;
    void runEntry(
        const TovkGridNotifyEvent &before, const std::function<void()> &work, const TovkGridNotifyEvent &after);
    void fitColumnWidths();

    // Commands
    TovkDatasource *ovkSource() const;
    bool keyDown(const QKeyEvent &event);
    bool keyDownToolbar(const QKeyEvent &event);
    void searchFrom(bool continued);
    void clearAutoFilter();
    void forgetClip();
    void pasteCopy(TovkDatasource &source);
    void pasteCut(TovkDatasource &source);
    QVariant keyOfCurrent() const;
    // The model's row shown at a view row.
    int sourceRowAt(int viewRow) const;
    bool columnSortedAscending(int column) const;
    void mergePopupInto(QMenu *formMenu, QMenu *gridItems);
    void removeMergedPopup();
    void buildToolButtons();
    void dragStart();
    void dragEnd(int destinationRow);

    TovkImageList *fovkImageList = nullptr;
    QPointer<QMenu> fPopupMenu;
    QPointer<QAction> popGrid99Tabelle;
    QPointer<QAction> popGrid99Sort;
    QList<TovkBitBtn *> FToolButtonArray;
    QList<QAction *> FUserActionArray;
    bool bGlyphsDone = false;
    GridSearchState m_search;
    GridClipState m_clip;
    GridDragState m_drag;

    QTableView *m_view;
    TOvkGridOptions fovkGridOptions;
    TovkGridModus fovkGridModus = ovkUnspecified;
    bool bCtrlEnabled = true;
    bool OldValuesSaved = false;
    bool bEnabledReadonly = false;
    TColor clEnabledColor = -1;
};
