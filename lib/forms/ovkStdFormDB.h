#pragma once

// The data form: a data-form base bound to one data source through a data link. It steps through the records
// (through the list grid gList when the form has one), refreshes the details after a record change (at once for
// the mouse, navigation and new entries; 600 ms after the last key while the user scrolls with the keyboard),
// enables the tool bar by the form's rights and the record, and runs new, delete, save, cancel, duplicate and the
// search in the list grid. Record counter, messages and the date show in the five status sections.

#include "lib/forms/ovkStdFormDBCustom.h"
#include "lib/grid/NavDirection.h"

#include <QPointer>
#include <QStringList>

class QLineEdit;
class QToolButton;
class TovkClientDataSet;
class TovkDataLink;
class TovkDatasource;
class TovkDBGrid;
class TovkMainMenu;
class TovkSplitter;
class TovkToolBar;
class TovkCacheControl;

class TfrmovkStdFormDB : public TfrmovkStdFormDBCustom {
    Q_OBJECT
public:
    explicit TfrmovkStdFormDB(QWidget *AOwner = nullptr, bool CreateContainer = false);
    ~TfrmovkStdFormDB() override;

    // The data source of the data link; the form reacts to its record changes only.
    TDataSource *DataSource() const;
    void setDataSource(TDataSource *Value);
    // The delay of the details refresh while the user scrolls with the keyboard (600 ms).
    int scrollDelay() const { return m_scrollDelay; }
    void setScrollDelay(int Msec) { m_scrollDelay = Msec; }

    // --- Virtual operations added by the data form, in slot order
    virtual void refreshFBFilter(const QString &s);
    // Run by the data link when the record changes.
    virtual void doAfterScrollTimer();
    virtual void refreshRecnoCount();
    // Raises for a direction that is none of the four.
    virtual bool navigate(TNavDirection iNavDirection);
    virtual void checkNavigateButtons(TDataSource *ds);

    // --- Overrides of the base form
    int FormInitParams(TovkCallParams &CallParams) override;
    int doForminit() override;
    void doActivate() override;
    void doDeactivate() override;
    bool doAfterScroll(bool bForce) override;
    void refreshToolbar() override;
    int doDelQuery() override;
    int doDelete() override;
    int doDelEntry() override;
    int doSave(const QString &sJN, bool bForce) override;
    int doSaveData(const QString &sJN) override;
    bool doCheckChangecount() override;
    int doDuplicate() override;
    void setStatusMessage(int iSection, const QString &sText) override;
    void setPanelTitle(const QString &s) override;
    // True when the form may close; asks to save what changed.
    virtual bool CloseQuery();

    // --- Search in a grid (gList when null) in the focused column
    void gridFindField(TovkDBGrid *_gList);
    void gridFindNext(TovkDBGrid *_gList);
    void setFormReadonly() { }
    // The navigation actions and the record counter after the grid's focused record changed.
    void doGridChangeNode();

    // --- Action handlers
    void actNewExecute();
    void actDelExecute();
    void actSaveExecute();
    void actOKExecute();
    void actCancelExecute();
    void actDuplicateExecute();
    void actFindExecute();
    void actFindNextExecute();
    void actPrintExecute();
    void actHelpExecute();
    void actExitExecute();
    void actLinksExecute();
    // Drops down the menu of a tool button of the form.
    void dropDown(QToolButton *Button);
    // Gives a command without picture the platform's standard picture (a QStyle::StandardPixmap).
    void defaultIcon(QAction *Action, int Pixmap) const;

    // --- Components
    TovkPanel *panelCoolbar = nullptr;
    TovkSplitter *splitterCoolbar1 = nullptr;
    TovkSplitter *splitterCoolbar3 = nullptr;
    TovkToolBar *toolbarEdit = nullptr;
    TovkToolBar *toolBarForm = nullptr;
    TovkToolBar *toolbarExit = nullptr;
    QToolButton *tbNew = nullptr;
    QToolButton *tbSave = nullptr;
    QToolButton *tbCancel = nullptr;
    QToolButton *tbReport = nullptr;
    QToolButton *tbImportExport = nullptr;
    QToolButton *tbRefresh = nullptr;
    QToolButton *tbFilter = nullptr;
    QToolButton *tbFilterDel = nullptr;
    QToolButton *tbListeditor = nullptr;
    QToolButton *tbFind = nullptr;
    QToolButton *tbFirst = nullptr;
    QToolButton *tbPrior = nullptr;
    QToolButton *tbNext = nullptr;
    QToolButton *tbLast = nullptr;
    QToolButton *tbLinks = nullptr;
    QToolButton *tbHelp = nullptr;
    QToolButton *tbExit = nullptr;
    QLineEdit *edDummy = nullptr;
    TovkMainMenu *MainMenu1 = nullptr;
    QAction *Filterentfernen1_ = nullptr;
    TovkClientDataSet *cds0 = nullptr;
    TovkDatasource *ds0 = nullptr;

    // --- Fields
    TovkDataLink *datalink = nullptr;
    // The list grid when the descendant has one.
    QPointer<TovkDBGrid> gList;
    // The SIDs behind the link menu.
    QStringList ssExterneLinks;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createToolBars();
    void createMainMenu();
    void wireDataActions();
    // The record counter after the rows change without a change of record (a filter, a refresh).
    void followRowChanges();
    void initStandAlone(TovkCallParams &CallParams);
    void setDataControlsEnabled(bool bEnable);
    // The focus passes through edDummy: the control that had it hands over what was typed into it (an edit posts its
    // text, an open grid cell editor writes it into the record).
    void takeFocusedInput();
    bool dataSourceActive() const;
    TovkDatasource *ovkDataSource() const;
    void setNavigateEnabled(bool bFirstPrior, bool bNextLast);
    void setEditingEnabled(bool bNew, bool bRecord);
    void runScrollTimer();
    bool handleDataFormKey(const QKeyEvent *event);
    void searchInGrid(TovkDBGrid *grid, bool bNext);

    int m_scrollDelay = 600;
    QPointer<TovkCacheControl> m_standAloneCache;
};
