#pragma once

// The framework's data grid: one table view over the data-set model of a data source. The grid never holds rows of
// its own; every cell is read through the data set. It is ok only while its view is bound to a data-set model;
// every operation first checks that and otherwise gives the internal warning "TovkDBGrid.<op> : grid not ok".

#include "lib/controls/ControlColors.h"
#include "lib/grid/ovkGridOptions.h"

#include <QPointer>
#include <QWidget>

class DataSetTableModel;
class QTableView;
class TDataSource;
class TDataSet;
class TField;
class TovkDatasource;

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

private:
    void viewDoubleClicked();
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
    TDataSet *filterRows() const;
    void hookFilterRowEvents(TDataSet *Rows);

    QTableView *m_view;
    TOvkGridOptions fovkGridOptions;
    TovkGridModus fovkGridModus = ovkUnspecified;
    bool bCtrlEnabled = true;
    bool OldValuesSaved = false;
    bool bEnabledReadonly = false;
    TColor clEnabledColor = -1;
};
