#pragma once

// The framework's data tree list: a tree view over the tree model of one data source, built from a key field and a
// parent field. It keeps the derived tree fields of the rows (TV_LVL, TV_HC, TV_POS, TV_CODE) consistent when nodes
// are cut, copied, pasted, dragged or moved among their siblings, and walks all nodes with a callback.
//
// Operations that write rows work on keys: they read what they need from the tree model first and then locate each
// row in the data set, because the model stays frozen while the data controls are disabled.

#include "lib/controls/ControlColors.h"
#include "lib/controls/GridHooks.h"
#include "lib/controls/ovkDesignerMode.h"
#include "lib/controls/ovkNotifyEvent.h"
#include "lib/grid/DBTreeView.h"
#include "lib/grid/ViewColumnMemory.h"
#include "lib/grid/ovkGridOptions.h"
#include "lib/grid/ovkTreeFieldParams.h"
#include "lib/source/ovkTreeModes.h"

#include <QFlags>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DataSetTreeModel;
class QTreeView;
class TDataSet;
class TDataSource;
class TField;
class TovkDatasource;
class TovkDBGrid;
class TovkDBTreeList;
class TovkActionList;
class TovkPanel;
class TreeFlatModel;
struct GridExportSource;
class TovkImageList;
class TovkTreeAction;
class QMenu;

// The tree fields a recalculation may be asked for.
enum TovkTreeFieldCode { tbtfc_TV_LVL, tbtfc_TV_HC, tbtfc_TV_IMG, tbtfc_TV_POS, tbtfc_TV_CODE, tbtfc_TV_OWN };
using TovkTreeFieldCodeSet = QSet<TovkTreeFieldCode>;

enum TovkTreeSaveMode { tsm_Excel, tsm_HTML, tsm_XML };

// Where a moved node goes: in front of the target, or as the target's last child.
enum TovkTreeAttachMode { tlamInsert, tlamAddChild };

// Before printing or previewing; setting _bDone cancels. There is no report link object: _ReportLink is nullptr.
using TovkTreePrintNotifyEvent = std::function<void(QObject *_Sender, QObject *_ReportLink, bool &_bDone)>;

// The callback of ExecForAll; setting _Abbruch stops the walk.
using TovkTreeExecForAllProc = std::function<void(TovkDatasource *_DataSource, const QModelIndex &_Node,
    const QVariant &_KeyValue, const QVariant &_ParentValue, bool &_Abbruch)>;

// Makes every node down to a level visible, as an ExecForAll callback.
class TLevelExpander {
public:
    TLevelExpander(TovkDBTreeList &Tree, int Level);
    int iLevel;
    void DoExpandToLevel(TovkDatasource *_DataSource, const QModelIndex &_Node, const QVariant &_KeyValue,
        const QVariant &_ParentValue, bool &_Abbruch);

private:
    TovkDBTreeList &m_tree;
};

// The filter row attached to a tree list aligns its columns to the tree's through this routine, which the filter
// row's unit installs; ColPosChanged says the column order changed.
using TreeFilterRowAligner = std::function<void(TovkDBTreeList *Tree, TovkDBGrid *FilterGrid, bool ColPosChanged)>;
void setTreeFilterRowAligner(TreeFilterRowAligner Aligner);

class TovkDBTreeList : public QWidget, public IovkGridControl, private DBTreeViewOwner {
    Q_OBJECT
public:
    explicit TovkDBTreeList(QWidget *_Owner = nullptr);
    ~TovkDBTreeList() override;

    QTreeView *view() const;
    DataSetTreeModel *treeModel() const { return m_model; }

    // --- Data binding
    // Reading fails when the source is not a TovkDatasource.
    TovkDatasource *DataSource() const;
    void setDataSource(TDataSource *Source);
    // The bound source, whatever its class; nullptr when none.
    TDataSource *boundSource() const;
    QString KeyField() const;
    void setKeyField(const QString &Value);
    QString ParentField() const;
    void setParentField(const QString &Value);
    // Parent value of the top-level rows: -1 or Null.
    QVariant RootValue() const;
    void setRootValue(const QVariant &Value);

    // --- Options and modes
    TOvkGridOptions ovkTreeOptions() const { return fovkTreeOptions; }
    void SetovkTreeOptions(TOvkGridOptions Value);
    TovkGridModus ovkTreeModus() const { return fovkTreeModus; }
    // Raises for a value that is no mode.
    void SetovkGridModus(TovkGridModus Value);
    TovkTreeFieldParams *ovkTreeFieldParams() const { return m_treeFieldParams; }
    bool ovkResetTreeOptions() const { return false; }
    void setovkResetTreeOptions(bool) { }
    QPointer<TovkImageList> ovkImageList;
    // Takes the images and paints the tool buttons with them again.
    void setovkImageList(TovkImageList *Value);
    TovkToolbarOptions ovkToolbarOptions;
    bool ovkShowAsGrid = false;
    bool ShowAsGrid() const { return ovkShowAsGrid; }
    void setShowAsGrid(bool Value) { ovkShowAsGrid = Value; }
    // Lines between the rows and between the columns.
    bool showGridLines() const;
    void setShowGridLines(bool Value);
    bool ovkFlatMode() const { return m_flat; }
    void setovkFlatMode(bool Value);
    void setFlatMode(bool bFlat) override { setovkFlatMode(bFlat); }
    bool ovkShowListpaper = false;

    // --- Events
    TovkGridNotifyEvent OnBeforeNewEntry, OnAfterNewEntry, OnBeforeDelEntry, OnAfterDelEntry, OnBeforeEditEntry,
        OnAfterEditEntry, OnBeforeClipPaste, OnAfterClipPaste, OnAfterConfig, OnUserAction1, OnUserAction2,
        OnUserAction3, BeforeCheckActions, AfterCheckActions, AfterSetovkOptions, OnSelectAll;
    // Kept for the form; the tree list does not fire it.
    TNotifyEvent OnSortChange;
    TovkTreePrintNotifyEvent OnBeforePrint;

    // --- Fields other parts set
    bool SetParentToFolderAfterMove = true;
    // False forbids cut, copy and paste of nodes.
    bool ChangeStructEnabled = true;
    bool ChangeEditMode = false;
    QPointer<TovkDBGrid> FilterGrid;
    int iAdjustLock = 0;
    QString IniFileName;
    bool bCanSaveLayout = false;
    QString ovkReportTitle;

    // --- Entries
    virtual void NewEntry();
    virtual void DelEntry();
    virtual void EditEntry();
    virtual void UserAction1();
    virtual void UserAction2();
    virtual void UserAction3();
    virtual void DoNewEntry();
    virtual void DoDelEntry(bool _HardDelete);
    virtual void DoEditEntry() { }
    virtual void DoUserAction1() { }
    virtual void DoUserAction2() { }
    virtual void DoUserAction3() { }
    // "Neuer Untereintrag": a child row, without the entry events.
    void NewChildEntry();

    // --- Cut, copy, paste and moving
    void CutCurrentNode();
    void CopyCurrentNode();
    void PasteNode();
    // The key of the node chosen for cut or copy, Null when none.
    QVariant clipboardKey() const { return m_clipKey; }
    bool clipboardCut() const { return m_clipCut; }
    // The move operation of drop and paste: the nodes go in front of the target, or below it when Ctrl is held
    // and the mode says so; copying appends a new row instead of moving.
    void MoveNodes(
        const QModelIndex &_Target, TovkTreeAttachMode _AttachMode, const QModelIndexList &_Nodes, bool _Copy);
    void LfdNrUp();
    void LfdNrDown();
    void LfdNrUpDown(TovkMoveLfdnrMode _mlmMode);

    // --- Tree fields
    void CalcTreeFields(const QModelIndex &_Node, const TovkTreeFieldCodeSet &_FieldCodeSet = {});
    // The next free CODE for the current record below its parent.
    void CalcCode(const QModelIndex &_Node = QModelIndex());
    void CalcLevelAll();

    // --- Sorting
    void SortByTVPos();
    // A column of the sequence field exists and is sorted ascending.
    bool IsSortFieldActive() const;
    QString sequenceFieldName() const;

    // --- Walking and navigation
    void ExecForAll(bool _bAlle, bool _bRekursiv, const TovkTreeExecForAllProc &_Procedure, bool _SubnodesOnly = false,
        int _MaxRecurseDepth = -1, const QModelIndex &_StartNode = QModelIndex(), bool _ExecChildsFirst = false);
    void ExpandToLevel(int _iLevel);
    // "Baum vollständig öffnen": level by level, as deep as the view can lay out; the user is told when deeper
    // levels stay closed.
    void expandAllLevels();
    // Expands every ancestor of the node.
    void MakeVisible(const QModelIndex &_Node);
    void gotoFirst();
    void gotoLast();
    // Focuses the first node without children, depth first; false when there is none.
    bool gotoFirstEntry();
    QModelIndex FocusedNode() const;
    void setFocusedNode(const QModelIndex &_Node);
    // The node at the top of the visible area.
    QModelIndex TopVisibleNode() const;
    void setTopVisibleNode(const QModelIndex &_Node);

    // --- Columns and view
    void DeleteColumns();
    // The first column bound to the field (names without case); -1 when none.
    int FindColumnByFieldName(const QString &_sFieldName) const;
    bool IsBanded() const { return false; }
    QString strRecnoCount() const;
    // 0 whatever is selected.
    int SelectedCount() const { return 0; }
    bool select0() { return false; }
    bool select1() { return false; }
    bool isVScrollBarVisible() const;
    // Width of the tool panel, 0 without one.
    int getToolBarWidth() const;
    TovkPanel *toolPanel() const { return m_toolPanel; }
    // Aligns the attached filter row to the tree's columns.
    void AdjustFilterGrid(TovkAdjustColumnReason _Reason);

    // --- Layouts: the columns' order, widths and visibility as lines of an ini store (section "Main", key
    // "Version" = 2); only that version is restored, and only existing columns are touched.
    void GetLayout(QStringList &_ParamList, const QString &_Path = QString()) const;
    QString getLayout(const QString &_Path = QString()) const;
    void SetLayout(const QStringList &_ParamList, const QString &_Path);
    void setLayout(const QString &_Path, const QString &_Layout);
    // Takes the designed layout once; resetOrgLayout goes back to it.
    void saveOrgLayout();
    void resetOrgLayout();
    bool orgLayoutTaken() const { return m_orgLayoutTaken; }
    // Stores into IniFileName when it is set, keeping what else the file holds.
    void SaveTreeToIniFile();
    // Loading from the file is switched off: only a warning when IniFileName is set.
    void LoadTreeFromIniFile();

    // --- Commands
    // Makes the actions, the context menu and reads the layout file; nothing in designer mode.
    virtual void Loaded();
    // The action "actovkTree" + suffix; nullptr before Loaded.
    TovkTreeAction *treeAction(const QString &Suffix) const;
    TovkActionList *actionList() const { return m_actionList; }
    // A popup menu the form gives the tree list before Loaded; the commands then go into its "Tabelle" submenu.
    QPointer<QMenu> PopupMenu;
    void CheckMenuActions();
    void TextSuchen();
    void TextWeiterSuchen();
    // The display text of the focused cell, "" without one; also put on the clipboard when asked.
    QString CopySelectedCellContent(bool toClipBoard);
    // The selected cells of the shown columns, a line per node in the order the tree shows them; without a
    // selection the focused cell.
    void copySelectedCells() override;
    void selectAll();
    // 0, or -1 after showing the exception.
    int CalcOptWidthColumn(int index);
    int CalcOptWidthAllColumns();
    void ShowInternalConfig();
    // 0 saved; -1 when the file cannot be replaced or written; -2 for an unknown type. All nodes are written,
    // expanded and indented by level. BlankedCharacters: see GridSave2File.
    int save2File(const QString &_sFileName, TovkTreeSaveMode _Typ, int *blankedCharacters = nullptr);
    // All nodes expanded and indented, on A4 with ovkReportTitle; OnBeforePrint may cancel.
    void Print();
    void Preview();
    void PrepareForExport();

    // --- Designer mode and enabling
    void SetDesignerMode(TDesignerCallbackProc _DesignerCallbackClick, TDesignerCallbackProc _DesignerCallbackDblClick);
    void ResetDesignerMode();
    bool designerMode() const { return m_designer.designerMode(); }
    void enable(bool bEnable);
    bool CtrlEnabled() const { return bCtrlEnabled; }

protected:
    // The key-state helper; tests hold Ctrl through it.
    virtual bool ctrlHeld() const;
    // The input query of the search; false when the user cancels.
    virtual bool askSearchText(const QString &Caption, const QString &Prompt, QString &Text);

private:
    // What a node is in the tree, read from the model before rows are written.
    struct NodeFacts {
        QVariant key;
        QVariant parentKey;
        int level = 0;
        bool hasChildren = false;
        int position = 0;
        int siblingCount = 0;
        // The parent's TV_CODE as a walk of parents before children has just left it, so that no one goes back
        // to the parent's row for it.
        std::optional<QString> parentCode;
    };
    struct Visit {
        QPersistentModelIndex node;
        QVariant key;
        QVariant parentKey;
        bool start = false;
    };

    // DBTreeViewOwner
    bool treeDragMove(QDragMoveEvent *event) override;
    void treeDrop(QDropEvent *event) override;
    void treeDragEnded() override;
    bool treeMousePress(QMouseEvent *event) override;
    bool treeKeyPress(QKeyEvent *event) override;
    void treeContextMenu(const QPoint &globalPos) override;

    TDataSet *dataSet() const;
    TovkDatasource *ovkSource() const;
    bool hasRecord() const;
    bool locateKey(const QVariant &key) const;
    NodeFacts factsOf(const QModelIndex &node) const;
    // The same for a node whose level the caller knows.
    NodeFacts factsOf(const QModelIndex &node, int level) const;
    QList<NodeFacts> siblingFactsOf(const QModelIndex &node) const;
    QModelIndex nodeOfKey(const QVariant &key) const;
    // The parent's key; -1 for a top-level node.
    QVariant parentKeyOrRoot(const QModelIndex &node) const;
    bool isRootValue(const QVariant &value) const;
    QVariant parentValueInFrontOf(const QModelIndex &target) const;
    bool wouldOwnItself(const QModelIndex &node, const QModelIndex &target, const QVariant &newParent) const;

    void SetDefaultOptions();
    void applyOptions();
    void lockInputWhileReadOnly();
    void runEntry(
        const TovkGridNotifyEvent &before, const std::function<void()> &work, const TovkGridNotifyEvent &after);
    QModelIndex nodeToFocusAfterDelete(const QModelIndex &node) const;

    void repaintTree();
    bool canDropOn(const QModelIndex &target) const;

    // The move operation's steps.
    struct MovePlan;
    bool prepareMove(
        MovePlan &plan, const QModelIndex &target, TovkTreeAttachMode mode, const QModelIndexList &nodes, bool copy);
    void writeMovePositions(MovePlan &plan);
    void copyMovedRow(MovePlan &plan);
    void writeNewParent(const QVariant &key, const QVariant &parentValue);
    void recalcAfterMove(const MovePlan &plan);
    void recalcSiblings(const QModelIndex &node);
    bool writeSequence(const QVariant &key, int value);
    // False when the node's row was not found (nothing written).
    bool calcNodeFields(const NodeFacts &facts, const TovkTreeFieldCodeSet &set);
    void writeTreeFields(const NodeFacts &facts, const TovkTreeFieldCodeSet &set);
    QString treeCodeOf(const NodeFacts &facts);
    void setFieldIfDiffers(const QString &fieldName, const QVariant &value);
    void collectVisits(
        const QModelIndex &start, bool recursive, bool childrenFirst, int maxDepth, QList<Visit> &visits) const;
    void rememberExpanded();
    void restoreExpanded();
    // The fields' names of the model's columns, as the column memory takes them.
    QStringList columnFields() const;
    void columnResized();
    void columnMoved();

    DBTreeView *m_view;
    DataSetTreeModel *m_model;
    TovkTreeFieldParams *m_treeFieldParams;
    TOvkGridOptions fovkTreeOptions;
    TovkGridModus fovkTreeModus = ovkUnspecified;
    bool m_flat = false;

    // Cut and copy.
    QVariant m_clipKey;
    bool m_clipCut = false;
    QStringList m_clipFieldNames;
    QVariantList m_clipFieldValues;
    QPersistentModelIndex m_dropTarget;

    // Enabling.
    TColor clEnabledColor = -1;
    TColor clStandardColor = -1;
    bool bEnabledReadonly = false;
    bool OldValuesSaved = false;
    bool bCtrlEnabled = true;

    // Commands.
    void CreateActions();
    void InitToolBar();
    void popupAtToolPanel();
    // The shown columns over all nodes laid flat; the model lives as long as the returned pointer.
    std::unique_ptr<TreeFlatModel> exportSource(GridExportSource &source) const;
    bool beforePrint();
    void BuildContextMenu();
    bool actionEnabled(const QString &suffix) const;
    void runAction(const QString &suffix);
    void sortByFocusedColumn(bool keepOthers);
    void fitColumnsInGrid();
    bool searchFrom(const QModelIndex &start, bool includeStart);
    void runSearch();
    QList<QModelIndex> nodesInTreeOrder() const;
    TovkActionList *m_actionList = nullptr;
    QPointer<QMenu> m_contextMenu;
    TovkPanel *m_toolPanel = nullptr;
    bool m_glyphsDone = false;
    QString m_searchText;
    int m_searchColumn = -1;
    bool m_searchFromFirst = false;

    bool m_sorting = false;
    QString m_orgLayout;
    bool m_orgLayoutTaken = false;
    QList<QVariant> m_expandedKeys;
    // The view's state of the columns by field, kept while the data set is closed and opened again.
    ViewColumnMemory m_columnMemory;
    TovkDesignerFields m_designer;
};
