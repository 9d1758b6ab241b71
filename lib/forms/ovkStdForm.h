#pragma once

// The base of every standard form: how it was opened (two parameter objects with backups for reinit), the
// initialisation from a parameter block, and a fixed set of steps (new, delete, save, the can-checks, details,
// scroll, cancel, help ...). Each step fires its event first; unless the handler sets bDone, the overridable
// default ("do" + the step's name) decides. 0 is success, 99 a refusal by the user.
//
// The designer and the stored layouts come later; until then their seams answer as a form that has none of them.

#include "lib/controls/FormRoles.h"
#include "lib/controls/FormSettings.h"
#include "lib/controls/ovkNotifyEvent.h"
#include "lib/forms/StdFormStopWatch.h"
#include "lib/forms/ovkCustomForm.h"
#include "lib/forms/ovkFormCallBacks.h"
#include "lib/forms/ovkStdFormPages.h"
#include "lib/foundation/ovkCallParams.h"

#include "lib/controls/ControlColors.h"
#include "lib/controls/ovkDesignerMode.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QEventLoop;
class QModelIndex;
class QStyleOptionViewItem;
class QToolBar;
class TovkDBGrid;
class TovkDBTreeList;
class QTimer;
class QAbstractButton;
class QMenu;
class QPixmap;
class QPushButton;
class TLocalConnection;
class TovkCustomConnection;
class TovkImageList;
class TovkDatasource;
class TovkEditDatasources;
struct TFormDictionaryRule;

// The events of the steps; Sender is the form.
using TovkStdFormStep = std::function<void(QObject *Sender, int &iResult, bool &bDone)>;
using TForminit = TovkStdFormStep;
using TForminitAfter = TovkStdFormStep;
using TNewEntry = TovkStdFormStep;
using TDelEntry = TovkStdFormStep;
using TDelQuery = TovkStdFormStep;
using TCanShow = TovkStdFormStep;
using TCanEdit = TovkStdFormStep;
using TCanNew = TovkStdFormStep;
using TCanDel = TovkStdFormStep;
using TCanSave = TovkStdFormStep;
using TCanDuplicate = TovkStdFormStep;
using TCanEnableDetails = TovkStdFormStep;
using TAfterNew = TovkStdFormStep;
using TAfterDel = TovkStdFormStep;
using TAfterSave = TovkStdFormStep;
using TCheckChangecount = TovkStdFormStep;
using TRefreshDetails = TovkStdFormStep;
using TEnableDetails = std::function<void(QObject *Sender, int &iResult, bool bEnable, bool &bDone)>;
using TSaveData = std::function<void(QObject *Sender, int &iResult, const QString &sJN, bool &bDone)>;
using TRefreshDetailsPages = std::function<void(QObject *Sender, int &iResult, int iPage, bool &bDone)>;
using TCanSaveData = std::function<void(QObject *Sender, bool &CanSave)>;
using TRecordChange = std::function<void(QObject *Sender, bool bRecordChangeModified, bool &bCancel)>;

class TfrmovkStdForm : public TovkForm, public IovkStandardForm, public IovkConnectionUser, public TovkFormCallBacks {
    Q_OBJECT
public:
    explicit TfrmovkStdForm(QWidget *AOwner = nullptr, bool CreateContainer = false);
    ~TfrmovkStdForm() override;

    // Back to the state after creation: parameter objects from their backups, flags reset.
    void reinit();

    // --- Published --------------------------------------------------------------------------------------------
    TovkCustomConnection *Connection() const { return Fconnection; }
    // A connection of another kind than the framework's leaves the form without one.
    void setConnection(TLocalConnection *AConnection) override;
    TovkStdFormParamsObj *ovkStdFormParamsObj() const { return stdFormParamsObj; }
    TovkStdFormDBGridParamsObj *ovkStdFormDBGridParamsObj() const { return stdFormDBGridParamsObj; }
    TovkEditDatasources *EditDataSources() const { return FEditDataSources; }
    // Copies the items.
    void setEditDataSources(const TovkEditDatasources &AValue);

    TForminit OnForminit;
    TForminitAfter OnForminitAfter;
    TNewEntry OnNewEntry;
    TDelEntry OnDelEntry;
    TDelQuery OnDelQuery;
    TCanShow OnCanShow;
    TCanEdit OnCanEdit;
    TCanNew OnCanNew;
    TCanDuplicate OnCanDuplicate;
    TCanDel OnCanDel;
    TCanSave OnCanSave;
    TEnableDetails OnEnableDetails;
    TSaveData OnSaveData;
    TCanSaveData OnCanSaveData;
    TAfterNew OnAfterNew;
    TAfterDel OnAfterDel;
    TAfterSave OnAfterSave;
    TCheckChangecount OnCheckChangecount;
    TRefreshDetails OnRefreshDetails;
    TRefreshDetailsPages OnRefreshDetailsPages;
    TRecordChange OnRecordChange;
    // Fired by canEnableDetails; not published.
    TCanEnableDetails FOnCanEnableDetails;

    // --- Public properties ------------------------------------------------------------------------------------
    bool MoveMode() const { return bMoveMode; }
    bool HideMode() const { return bHideMode; }
    bool isNewMode() const { return stdFormParamsObj->NewMode; }
    void setNewMode(bool AValue) { stdFormParamsObj->NewMode = AValue; }
    bool isDeleteMode() const { return stdFormParamsObj->DelMode; }
    void setDeleteMode(bool AValue) { stdFormParamsObj->DelMode = AValue; }
    bool isNewInProgress() const { return stdFormParamsObj->NewMode && bNewInProgress; }
    void setNewInProgress(bool AValue) { bNewInProgress = AValue; }
    bool isShowMode() const;
    void setShowMode(bool AValue) { stdFormParamsObj->Readonly = AValue; }
    bool isModal() const { return stdFormParamsObj->Formstyle == stdffs_Modal; }
    void setModal(bool AValue) { stdFormParamsObj->Formstyle = AValue ? stdffs_Modal : stdffs_Container; }
    bool isDuplicateMode() const { return bDuplicateMode; }
    bool Canceled() const { return bCancel; }
    QString ResultString() const { return stdFormParamsObj->Resultstring; }
    void setResultString(const QString &AValue) { stdFormParamsObj->Resultstring = AValue; }
    int ResultValue() const { return stdFormParamsObj->Resultvalue; }
    void setResultValue(int AValue) { stdFormParamsObj->Resultvalue = AValue; }
    // The host callback (CallBackProc, CallBack, setCallBack) and its processes come with TovkFormCallBacks.

    // --- Virtual operations, in the order of their slots -------------------------------------------------------
    virtual bool hideForm();
    virtual void setFormControlsControl(QObject *ctrl, bool &bDone);
    // Non-zero: the form must not be shown.
    virtual int FormInitParams(TovkCallParams &CallParams);
    virtual void doActivate();
    virtual void doDeactivate();
    virtual int forminit();
    virtual int forminitAfter();
    virtual int forminitMatchControl();
    virtual bool hasrecord();
    virtual int newEntry();
    virtual int delEntry();
    virtual int delQuery();
    virtual bool canShow();
    virtual bool canEdit();
    virtual bool canNew();
    virtual bool canDuplicate();
    virtual bool canDel();
    virtual bool canSave();
    virtual bool enableDetails(bool bEnable);
    virtual bool canSaveData();
    virtual int saveData(const QString &sJN);
    virtual int afterNew();
    virtual int afterDel();
    virtual int afterSave();
    virtual bool checkChangecount();
    virtual int refreshDetails();
    int refreshDetailsPages(int iPage) override;
    virtual int afterShow();
    virtual int afterShow0();
    // True when the current record may be left.
    virtual bool recordChange();
    virtual bool recordChanged();
    virtual int refreshFormData(const QString &sParam);
    virtual int doForminit();
    virtual int doForminitAfter();
    virtual int doNewEntry();
    virtual int doDelEntry();
    virtual int doDelQuery();
    virtual bool doCanShow();
    virtual bool doCanEdit();
    virtual bool doCanNew();
    virtual bool doCanDuplicate();
    virtual bool doCanDel();
    virtual bool doCanSave();
    virtual bool doCanEnableDetails();
    virtual bool doEnableDetails(bool bEnable);
    virtual bool doVisibleDetails(bool bVisible);
    virtual int doSaveData(const QString &sJN);
    virtual int doAfterNew();
    virtual int doAfterDel();
    virtual int doAfterSave();
    virtual bool doCheckChangecount();
    virtual int doRefreshDetails();
    virtual int doRefreshDetailsPages(int iPage);
    virtual int doFilterExecute();
    virtual int doFilterDel();
    virtual int doDuplicate();
    virtual int doSave(const QString &sJN, bool bForce);
    virtual int doNew(bool bDuplicate);
    virtual int doDelete();
    virtual bool doBeforeScroll();
    virtual bool doAfterScroll(bool bForce);
    virtual bool doAfterScrollDetails();
    virtual bool doCancel();
    virtual void setStatusMessage(int iSection, const QString &sText);
    virtual void setPanelTitle(const QString &s);
    virtual QString getMainTablename();
    void setPanelButtons(bool bOn) override;
    virtual QString getFormname();
    virtual void refreshToolbar();
    virtual void doHelp();
    virtual void doQM();
    virtual void doFAQ(const QString &sFileFAQ);
    virtual void doManual(bool bUseManual);
    virtual void doOpenDocuments();
    virtual QString getD0101_ID();
    virtual QString getGloMainForm_ID();
    virtual void EditDataSourcesChanged(QObject *Sender);

    // The description of the focused field from the form dictionary (Alt+F1, Shift+F1).
    virtual void doManualContext();

    // --- Object data through the lookup cache; a blank SID or code means the form's own object ----------------
    QString getObjektVal(const QString &sSID, const QString &sField);
    // The column of the code's object in the user's active role; empty for an empty key.
    QString getObjektValByCode(const QString &sCode, const QString &sField);
    // Reads the own object's row into the lookup cache.
    void initObjectCache();
    // "-1" for an empty key.
    QString getObjektCode(const QString &sSID);
    QString getObjektBez(const QString &sSID);
    QString getCodeObjektBez(const QString &sCode);
    // Whether the user may write with some of the letters of sFB on this form's menu entry.
    bool isFBStringWrite(const QString &sFB);
    // The function-right letters of an establishment (blank: the trace parameter "D0101_ID") that the user may
    // write with; the column is named by the global parameter "FB_FIELD".
    QString getFBStringWrite(const QString &sID);

    // --- Further operations -----------------------------------------------------------------------------------
    // canEnableDetails fires FOnCanEnableDetails, default doCanEnableDetails.
    bool canEnableDetails();
    // FormInitParams with an empty parameter block.
    int formInitParams();
    QString getparam(const QString &sParam, const QString &sDefault = QString()) const;
    int setparam(const QString &sParam, const QString &sVal);
    int getparamInt(const QString &sParam, int iDefault) const;
    int setparamInt(const QString &sParam, int iVal);
    bool getparamBool(const QString &sParam, bool bDefault) const;
    int setparamBool(const QString &sParam, bool bVal);
    void statusMessage(const QString &sText);
    void refreshPanelTitle(const QString &s, bool bUseFormTitle, const QString &sZusatz);
    void setScrollOn();
    void setScrollOff();
    bool isScrolling() const;
    void lockwindow() override;
    void unlockwindow() override;
    static QString resultstr(int iResult);
    static int bool2result(bool b);
    QString getMandantSID() const;
    int getZugriffBenutzer() const;
    bool doSaveOk(const QString &sJN, bool bForce);
    bool doSaveJaNein(bool bCancelAllowed, bool bNoAllowed);
    bool doSaveOkCancel();
    bool doStopTimeStart();
    QString getStopTimeString(qint64 iStopTime = 0);
    bool callObjectCommand(const QString &sCommand, const QString &sOptions, QString &sProtLine);
    // The small icons: imgListStandard, else those of the parameter object, else the owner standard form's.
    TovkImageList *getStdImgList() const;
    // The parameter object's small icons.
    TovkImageList *smallIcons() const override;
    // Image 27 of the standard icons on a button named "btnOk", image 1 on one named "btnCancel".
    void refreshButtons();
    // Copies image iImageIndex of imgList (the parameter object's small icons when null); false without a list.
    bool setGlyph(int iImageIndex, QPixmap &glyph, TovkImageList *imgList) const;
    // Sizes the scrollable detail area; true when panelMain changed its size. Nothing while the form is hidden.
    bool resizePanels(QWidget *scrollBox, QWidget *panelMain, QWidget *panelLeft, int iWidth, int iHeight);
    // Shows the form modally and returns when it is hidden or closed; the result is ResultValue.
    int ShowModal();

    // --- Designer mode (ovkStdFormDesigner.cpp) -----------------------------------------------------------------
    // The designer form itself is not kept. "btnOk", "btnCancel", "gList" and "gTreeList" keep working.
    void AttachDesignerForm(QWidget *_DesignerForm, TDesignerCallbackProc _DesignerCallbackClick,
        TDesignerCallbackProc _DesignerCallbackDblClick);
    void DetachDesignerForm();
    // By the full name, else by the part after the last "."; highlights the control and brings it into view.
    void setControlDesigning(const QString &_ControlName);
    void ClearControlDesigning();
    void SetDesignControl(QWidget *_Control);
    void ResetDesignControl();
    QWidget *DesignControl() const { return m_designControl; }

    // --- Panel arrangement (ovkStdFormPanels.cpp): only while MoveMode or HideMode is set -------------------------
    void ctrlClick(QWidget *ctrl, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos);
    TovkPanel *panelMove() const;

    // --- List display helpers (ovkStdFormLists.cpp) -----------------------------------------------------------
    // Null dates empty in every grid of the form, memo properties for all but the match filter grids; 1.
    int doInitGridColumns();
    void initGridColums(TovkDBGrid *g);
    // The view columns of "ROW_COLOR_FG" and "ROW_COLOR_BG" (-1 when absent); installs the row colours.
    virtual void initHighlight(TovkDBGrid *tv);
    // The row's colours on the cell's style, except on the focused cell.
    void drawCellColorFromColumn(TovkDBGrid *tv, QStyleOptionViewItem &AViewInfo, const QModelIndex &Index);
    static void cleanToolbar(QToolBar *toolBarForm);
    // Each grid of the form updates its menu actions.
    void gridCheckMenuActions();

    // --- Stored layouts (ovkStdFormLayouts.cpp): the form's lists, splitters and feature trees in the user's rows ---
    bool loadFormControls(bool bLoadGridLayouts);
    bool saveFormControls();
    bool resetFormControls();
    // The user's own list layout of g when it is visible, else of tv, under kind iModus and sKey; with bAbfrage the
    // user is told. False when there was no list to take it from.
    bool layoutUserSave(TovkCustomConnection *conn, TovkDBGrid *g, TovkDBTreeList *tv, int iModus, const QString &sKey,
        const QString &s5200_SID, const QString &s1711_SID, bool bAbfrage);
    // Clears the stored layout and takes the visible grid, else the tree list, back to its designed layout.
    bool layoutUserRestore(TovkCustomConnection *conn, TovkDBGrid *g, TovkDBTreeList *tv, int iModus,
        const QString &sKey, const QString &s5200_SID, const QString &s1711_SID);
    static QString convertGridLayout(const QObject *frm, const QString &sGridLayout, const QString &sGridTableviewName);

    // --- Links, help and catalogues (ovkStdFormHelp.cpp) -----------------------------------------------------------
    // The menu of stored reports from the lines of sExternalLinks; true when it has entries.
    bool initExternalLinks(QStringList &ssExterneLinks, const QString &sExternalLinks, QMenu *popLinks,
        const TNotifyEvent &externalLinksClick);
    bool initHelpmenu(QMenu *pop);
    void helpClick(QObject *Sender);
    bool isHelpHelpUse() const;
    bool isHelpManual() const;
    QString getManualContextReportSID();
    bool isD0101(bool bD0101_only = false);
    QString getD0303Filter(const QString &sD0101_ID);
    // The select of the catalogue in the current row of dsS01; empty for a blank or unusable table name.
    static QString getKatalogSelect(TovkDatasource *dsS01);
    static bool useGrid_ID(const QString &s);

    // --- Fields the framework uses ----------------------------------------------------------------------------
    QString sFindField;
    QString sFindValue;
    bool bStdFormNewMode = false;
    bool bALMode = false;
    bool bIs0141Init = false;
    bool bCancel = false;
    bool bFormKeyDown = false;
    bool bFormMouseDown = false;
    bool bGridMouseDown = false;
    bool bFormNavigate = false;
    bool bCloseQuery = false;
    bool bCloseSaved = false;
    bool bNewInProgress = false;
    bool bSaveInProgress = false;
    bool bNoRecordchange = false;
    bool bRefreshDetails = true;
    bool bFirstRefreshDetails = false;
    bool bUsePageSave = false;
    bool bUseDocSave = false;
    bool bDetailsEnabled = true;
    bool bDetailsEnabledOld = true;
    bool bDetailsVisible = true;
    bool bNoRefreshToolbar = false;
    bool bFormInitDone = false;
    bool bFormShowDone = false;
    bool bFormShowDoneAfter = false;
    bool bShowZoomed = false;
    bool bShowNormal = false;
    bool bAdminMode = false;
    bool bSuperMode = false;
    bool bTavekMode = false;
    // Who may edit: 0 all, 1 admin, 2 super admin, 3 maker mode.
    int iEditLevel = 0;
    bool bListenansicht = false;
    bool bRecordChangeModified = false;
    bool bModalNewModeBreakOK = false;
    QString sForceFormname;
    QString sFormKey;
    bool bDesignerMode = false;
    bool bCheckObjektAccess = false;
    bool bGetWindowView = true;
    bool bEnableS0141 = true;
    bool bSetFocusToNextControlAfterCloseUp = true;
    TovkDatasource *dsTempIntern = nullptr;
    QStringList ssHelpLinks;
    QString sSystemFilterBasic;
    int iROW_COLOR_FG = -2;
    int iROW_COLOR_BG = -2;
    bool bHighlightingColumn = false;
    // The grids, collected by setFormControls, and the controls named by the form dictionary.
    QList<TovkDBGrid *> alControlsGrid;
    QList<QPointer<QWidget>> alControlsDisable;
    QList<QPointer<QWidget>> alControlsInVisible;
    QList<QPointer<QWidget>> alControlsPColor;
    QList<QPointer<QWidget>> alControlsSColor;
    QList<QPointer<QWidget>> alControlsAColor;
    TovkImageList *imgListStandard = nullptr;
    QTimer *timerNew = nullptr;
    QTimer *timerS0141 = nullptr;

protected:
    // Marks a save as running while it lives, also when the save raises.
    class SaveInProgressScope {
    public:
        explicit SaveInProgressScope(TfrmovkStdForm *AForm);
        ~SaveInProgressScope();
        SaveInProgressScope(const SaveInProgressScope &) = delete;
        SaveInProgressScope &operator=(const SaveInProgressScope &) = delete;

    private:
        TfrmovkStdForm *m_form;
        bool m_previous;
    };

    // The object log-in: 0 when the form may open, 1 when the user cancelled.
    virtual int checkObjektLogin();
    // Prepares the form's components and those of its frames; 1.
    virtual int setFormControls();
    // Reads the form dictionary's rules once (again with bForce) while "GloCheckFormularDictionary" is on.
    virtual void s0141Init(bool bForce);
    // Disables, hides and colours the controls the rules name; 0.
    virtual int alCheckS0141();
    // Seams of the parts that come later: the stored window placement. A form without it stores nothing.
    virtual void restoreWindowPlacement();
    virtual void saveWindowPlacement();
    // Panel moving and hiding (ovkStdFormPanels.cpp).
    void panelClick(TovkPanel *p, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void scrollboxClick(TovkScrollBox *sc, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos) override;
    // "table.field" of a data-bound control; empty when the control is bound to nothing.
    virtual QString ctrlGetFieldPath(QWidget *ctrl);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The buttons a form that is no Qt dialog presses as a dialog would: Default becomes the default button, and
    // Escape presses Cancel. Either may be null.
    void setDialogButtons(QPushButton *Default, QPushButton *Cancel);
    // Return and Enter press the focused button, else the default one; Escape presses the cancel button. True where
    // the key means one of them (pressed when it is shown and enabled).
    virtual bool pressDialogButton(const QKeyEvent &Key);

    QString callBackComponentName() const override { return objectName(); }
    QString callBackObjektCode() const override { return stdFormParamsObj->sObjektCode; }
    QWidget *callBackForm() const override { return const_cast<TfrmovkStdForm *>(this); }
    TovkCustomConnection *callBackConnection() const override;

    bool bMoveMode = false;
    bool bHideMode = false;
    bool bScroll = false;
    int iScrollStack = 0;
    bool bDuplicateMode = false;
    TovkCustomConnection *Fconnection = nullptr;
    TovkEditDatasources *FEditDataSources = nullptr;
    TovkStdFormParamsObj *stdFormParamsObj = nullptr;
    TovkStdFormDBGridParamsObj *stdFormDBGridParamsObj = nullptr;
    TovkStdFormParamsObj *stdFormParamsObj_0 = nullptr;
    TovkStdFormDBGridParamsObj *stdFormDBGridParamsObj_0 = nullptr;
    TStdFormStopWatch stopWatch;
    TDesignerCallbackProc DesignerCallbackProcClick;
    TDesignerCallbackProc DesignerCallbackDblClick;
    TColor DesignCtrlLastColor = clNone;
    bool DesignCtrlLastEnabled = true;
    // The panel picked in move mode and its colour before.
    QPointer<QWidget> m_panelMove;
    TColor clPanelMove = clNone;

private:
    void timerNewTimer();
    void runDeferredNew();
    // The steps of FormInitParams, grouped.
    void initConnection(TovkCallParams &CallParams);
    void initObjectIdentity(TovkCallParams &CallParams);
    bool takeCallBack(const TovkCallParams &CallParams);
    void initStyleAndModes(const TovkCallParams &CallParams);
    void initFilters(const TovkCallParams &CallParams);
    void initMenuEntry(const TovkCallParams &CallParams);
    void initIconsAndLabel(const TovkCallParams &CallParams);
    // Admin, super admin and maker mode, the edit level and the new-entry right; 1 when refused.
    int initUserModes();
    // The object table's column for the form's own object; empty without connection or object.
    QString objectValue(const QString &sField);
    // Saves without asking; false when the save failed.
    bool saveNow();
    void publishObjCode();
    void reactivateOwner();
    void applyComponentParams();
    void prepareComponent(QObject *Component, const QString &ListName);
    void prepareGrid(TovkDBGrid *Grid);
    void connectComponent(QObject *Component);
    void clearDictionaryLists();
    void takeDictionaryRule(const TFormDictionaryRule &Rule, bool bForce);
    void applyMenuEntryFilters();
    void showControlName(Qt::KeyboardModifiers Modifiers);
    void setModalBorderIcons();
    void beforeShow();
    void afterInheritedShow();
    void defaultWindowNames();
    void afterClose();
    // True when the key is the form's own.
    bool handleFormKey(const QKeyEvent *event);

    QEventLoop *m_modalLoop = nullptr;
    QPointer<QPushButton> m_defaultButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QWidget> m_designControl;
    void togglePanelHidden(TovkPanel *panel);
    void pickPanel(TovkPanel *panel);
    void movePickedPanel(TovkPanel *target);
    void endPanelPick();
};
