#pragma once

// The base of the data forms: a standard form with a title panel, a status bar of five sections, the framework's
// standard actions with their captions, the standard popup menus, the edit styles and the edit repository (the
// grid cells' editors as delegates), and the export, flat-style and clipboard commands.

#include "lib/forms/ovkStdForm.h"

#include <QString>

class QAction;
class QStyledItemDelegate;
class TDataSource;
class TovkActionList;
class TovkCheckEditStyleController;
class TovkEditRepository;
class TovkEditStyleController;
class TovkLabel;
class TovkPanel;
class TovkPopupMenu;
class TovkStatusBar;
class TovkTimer;
class StatusSections;

class TfrmovkStdFormDBCustom : public TfrmovkStdForm {
    Q_OBJECT
public:
    explicit TfrmovkStdFormDBCustom(QWidget *AOwner = nullptr, bool CreateContainer = false);
    ~TfrmovkStdFormDBCustom() override;

    int FormInitParams(TovkCallParams &CallParams) override;

    // The export dialog for the control (grid or tree list) and its data source, with the user's last export of
    // this form as defaults; its result. Stores the choice back when the dialog says it exported.
    virtual bool doExport(QWidget *gList, TDataSource *dsGrid);
    // The form's connection; raises without one.
    TovkCustomConnection *getConnection() const;
    // Flat grids, tree lists, buttons and page controls; the host is told.
    void setflatStyle(bool bFlat);
    // The title panel in the active or the inactive caption colours.
    void doOnEnter();
    void doOnExit();

    // The action of that name, nullptr for another name.
    QAction *action(const QString &Name) const;
    // The status bar's sections (0 to 4).
    StatusSections *statusSections() const { return m_sections; }

    // --- Action handlers
    // Cut, copy and paste on the focused editing control; a focused grid or tree list copies its cells.
    void actCutExecute();
    void actCopyExecute();
    void actPasteExecute();
    void actCopyGridExecute() { }
    void actFlatmodeExecute() { }
    // "Beschreibung der Hilfe": the help's description, when it exists.
    void helpDescriptionClick();
    // The memo item's button in a grid cell: the focused column's text in the text-block editor.
    void memoItemButtonClick(QWidget *Editor, int AButtonIndex);

    // --- Components of the form
    TovkPanel *panelTitle = nullptr;
    TovkLabel *labelTitle = nullptr;
    TovkStatusBar *statusbar1 = nullptr;
    TovkActionList *Actionlist1 = nullptr;
    TovkImageList *ImgList1 = nullptr;
    TovkImageList *imgTree = nullptr;
    TovkTimer *timerScroll = nullptr;
    TovkCheckEditStyleController *styleCheck = nullptr;
    TovkEditStyleController *styleEdit = nullptr;
    TovkEditStyleController *styleEditNew = nullptr;
    TovkEditRepository *ovkEditRepository = nullptr;
    QStyledItemDelegate *ovkEditRepositoryDateItem = nullptr;
    QStyledItemDelegate *ovkEditRepositoryCheckBoxItem = nullptr;
    QStyledItemDelegate *ovkEditRepositoryDateTimeItem = nullptr;
    QStyledItemDelegate *ovkEditRepositoryMemoItem_OhneButton = nullptr;
    QStyledItemDelegate *ovkEditRepositoryCurrencyItem = nullptr;
    QStyledItemDelegate *ovkEditRepositoryMemoItem = nullptr;

    TovkPopupMenu *popViewToggle = nullptr;
    TovkPopupMenu *popFind = nullptr;
    TovkPopupMenu *popNewDoc = nullptr;
    TovkPopupMenu *popReport = nullptr;
    TovkPopupMenu *popImportExport = nullptr;
    TovkPopupMenu *popLayout = nullptr;
    TovkPopupMenu *popFilter = nullptr;
    TovkPopupMenu *popLinks = nullptr;
    TovkPopupMenu *popHelp = nullptr;
    TovkPopupMenu *popStyle = nullptr;
    // The "3D" item of "Grids" in popStyle: its check is the grids' 3D look.
    QAction *popStyleGrids3D = nullptr;

    // The actions the data forms use by name; the others are found with action().
    QAction *actNew = nullptr;
    QAction *actDel = nullptr;
    QAction *actEdit = nullptr;
    QAction *actCut = nullptr;
    QAction *actCopy = nullptr;
    QAction *actPaste = nullptr;
    QAction *actSave = nullptr;
    QAction *actFind = nullptr;
    QAction *actFindNext = nullptr;
    QAction *actHelp = nullptr;
    QAction *actPrint = nullptr;
    QAction *actPreview = nullptr;
    QAction *actExport = nullptr;
    QAction *actImport = nullptr;
    QAction *actExit = nullptr;
    QAction *actOK = nullptr;
    QAction *actCancel = nullptr;
    QAction *actFirst = nullptr;
    QAction *actPrior = nullptr;
    QAction *actNext = nullptr;
    QAction *actLast = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actFilter = nullptr;
    QAction *actFilterDel = nullptr;
    QAction *actDuplicate = nullptr;
    QAction *actReport = nullptr;
    QAction *actImportExport = nullptr;
    QAction *actLayout = nullptr;
    QAction *actLinks = nullptr;
    QAction *actManual = nullptr;
    QAction *actHelpUse = nullptr;
    QAction *actQMDoc = nullptr;
    QAction *actFlatmode = nullptr;
    QAction *actCopyGrid = nullptr;
    QAction *actConfig = nullptr;

private:
    void createTitleAndStatus();
    void createActions();
    void wireActions();
    void createPopupMenus();
    void createEditRepository();
    void createPopStyle();
    void takeSmallIcons();

    StatusSections *m_sections = nullptr;
};
