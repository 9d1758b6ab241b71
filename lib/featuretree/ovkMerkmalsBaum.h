#pragma once

// The feature tree control: a tree whose rows are features and whose cells are typed editors (check boxes,
// numbers, dates, times, texts, memos, selections through match definitions), with a tool bar on the left, a
// filter row that a descendant may place above the tree and a description panel below it. Forms fill it through
// the add operations, the user fills the cells in place, and forms read the results by alias. It checks duty
// cells, sums risk points, expands and filters rows, mirrors cells into trace parameters and prints the tree.

#include "lib/controls/ControlColors.h"
#include "lib/controls/FeatureTreeHooks.h"
#include "lib/controls/IovkEditControl.h"
#include "lib/controls/ovkImageList.h"
#include "lib/featuretree/MerkmalCellHost.h"
#include "lib/featuretree/MerkmalTreeHost.h"
#include "lib/featuretree/ovkMerkmalModel.h"
#include "lib/featuretree/ovkToolButtons.h"

#include <QPointer>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <memory>

class MerkmalBandHeader;
class MerkmalCellDelegate;
class MerkmalEditRepository;
class MerkmalShownRows;
class QMenu;
class QPlainTextEdit;
class QTableWidget;
class TreeFlatModel;
struct GridExportSource;
class TField;
class TMatchControl;
class TovkEdit;
class TovkPanel;
class TovkSplitter;

using TovkMerkmalsBaumGetPopup = std::function<void(QObject *Sender, const QString &Alias, QMenu *&Popup)>;

class TovkCustomMerkmalsBaum;

// The tree list of the control: it reports keys, clicks and focus changes to the control and opens editors only
// where the control allows.
class TTreeListHack : public QTreeView {
    Q_OBJECT
public:
    explicit TTreeListHack(TovkCustomMerkmalsBaum *Owner, QWidget *parent);
    // Closes the open in-place editor without a hint.
    void closeInplace();
    QWidget *inplaceWidget() const;
    using QTreeView::edit;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &options, const QModelIndex &index) const override;
    void resizeEvent(QResizeEvent *event) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override;

private:
    // A press on a button that the cell showed goes on to that button of the editor just opened.
    void pressEditorButton(const QPoint &Position);

    TovkCustomMerkmalsBaum *m_owner;
};

class TovkCustomMerkmalsBaum : public QWidget,
                               public MerkmalTreeHost,
                               public MerkmalCellHost,
                               public IovkFeatureTree,
                               public IovkEditControl {
    Q_OBJECT
public:
    explicit TovkCustomMerkmalsBaum(QWidget *parent = nullptr);
    ~TovkCustomMerkmalsBaum() override;

    // --- Parts ---------------------------------------------------------------------------------------------------
    TovkPanel *ToolBar() const { return m_toolBar; }
    TovkToolButtons &ToolButtons() { return m_toolButtons; }
    TTreeListHack *Tree() const { return m_tree; }
    MerkmalBandHeader *BandHeader() const { return m_bands; }
    // Without a parent until a descendant places it.
    QTableWidget *FilterGrid() const { return m_filterGrid; }
    TovkPanel *PanelBeschreibung() const { return m_panelBeschreibung; }
    QPlainTextEdit *EdBeschreibung() const { return m_edBeschreibung; }
    TovkMerkmalColumns &Columns() { return m_columns; }
    TovkMerkmalItems &Items() { return *m_items; }
    TovkMerkmalEditors &Editors() { return *m_editors; }
    MerkmalShownRows *shownRows() const { return m_model; }

    // --- Properties ----------------------------------------------------------------------------------------------
    TovkMerkmalMode Mode() const { return m_mode; }
    void setMode(TovkMerkmalMode Value);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool Value);
    QString ColWidths() const { return m_colWidths; }
    // Raises EovkException for an entry below -1; applied now when showing, else when next shown.
    void setColWidths(const QString &Value);
    TovkMerkmalEditor *FirstEditor() const;
    TovkMerkmalEditor *LastEditor() const;
    TovkMerkmalItem *FocusedItem() const;
    TovkMerkmalEditor *FocusedEditor() const;
    int HeightBeschreibung() const override;
    void setHeightBeschreibung(int Value) override;
    QWidget *InplaceEditor() const;
    TovkMerkmalEditor *inplaceCell() const { return m_inplaceCell; }
    int KtrPktCount() const;
    bool Modified = false;
    TColor Color() const override { return m_backgroundColor; }
    bool showsImages() const override { return m_columns.Images(); }
    int focusedColumn() const override { return m_tree->currentIndex().column(); }
    void setColor(TColor Value);
    TovkMerkmalsBaumGetPopup OnGetPopupMenu;
    TovkCustomConnection *connection() const override { return m_connection; }
    TovkImageList *Images() const { return m_images; }
    void setImages(TovkImageList *Value);

    // --- Operations ----------------------------------------------------------------------------------------------
    virtual void InplaceAfterMatch(
        QObject *Sender, TField *Field, TMatchControl *MatchControl, int ResultCode, bool &Continue);
    virtual void InplaceBeforeMatch(
        QObject *Sender, TField *Field, TMatchControl *MatchControl, int ResultCode, bool &Continue);
    virtual TovkMerkmalColumn *AddColumn(const QString &ABandName, const QString &ACaption);
    virtual TovkMerkmalEditor *AddEditor(TovkMerkmalItem *AItem, TovkMerkmalColumn *AColumn, TovkEditorType AType);
    virtual TovkMerkmalItem *AddItem(TovkMerkmalItem *AParent, const QString &ACaption);
    bool CanEdit() const override;
    virtual void DoFocusedItemChanged(TovkMerkmalItem *ANewItem, TovkMerkmalItem *AOldItem);
    virtual void DoEditorValueChanged(TovkMerkmalEditor *AEditor, bool AInternal);
    virtual TovkMerkmalItem *GetItemClass(TovkMerkmalItems *AParent);
    virtual void DoEditorButtonClick(QObject *Sender, int AButtonIndex);
    virtual void SetConnection(TovkCustomConnection *AConnection);
    virtual void Clear(bool ADefaults);
    virtual void Filter(int Col, const QString &AText);
    virtual void Filter(TovkFilterMode AMode, TovkEmptyMode AEmptyMode);
    virtual void Refresh() { }
    virtual void RefreshColumns();
    virtual void RefreshEditors() { }
    virtual void RefreshItems();
    virtual void RefreshTraceParams();

    void Loaded();
    void BeginUpdate();
    void EndUpdate();
    bool AliasExists(const QString &AAlias) const;
    QVariant GetValueByAlias(const QString &AAlias) const;
    QVariant GetKeyValueByAlias(const QString &AAlias) const;
    void SetValueByAlias(const QString &AAlias, const QVariant &AValue, const QVariant &AKeyValue, bool AIsDefault);
    void SetRisikoByAlias(const QString &AAlias, double AValue);
    bool CheckDutyFields() const;
    bool CheckDutyFieldsExt(QString &MissingFields) const;
    void Enable(bool DoEnable);
    void enable(bool bEnable, bool bKeepEnableState) override;
    void Expand(TovkExpandMode AMode);
    void ExpandAll();
    TovkMerkmalItem *GetKtrPkt(int AIndex) const;
    void MoveItem(TovkMerkmalItem *AItem, TovkMerkmalItem *ANewParent, int Position);
    void Print();
    void Preview();
    // What Print and Preview put on paper: the shown rows laid flat (the caption indented by level) with the shown
    // columns, under an empty report title; the model returned is the source's.
    std::unique_ptr<TreeFlatModel> printSource(GridExportSource &Source) const;
    void RebuildTree();
    void SetColumnMode(int AColumn);
    // The width a column was given (its own, or from ColWidths); the tree shares its width out in these proportions.
    int designedColumnWidth(int Column) const { return m_designWidths.value(Column); }
    void fitColumns();
    // Re-applies the filter row: all rows visible, then the text filter of every filter-row column with a text.
    void applyFilterRow();
    // The control's key handling; true when the key was consumed.
    bool KeyDown(int Key, Qt::KeyboardModifiers Modifiers, const QString &Text = QString()) override;
    // The cell's look as the delegate draws it.
    bool isFocusedNode(const QModelIndex &Index) const override;

    // --- MerkmalTreeHost -----------------------------------------------------------------------------------------
    TovkMerkmalItem *createItem(TovkMerkmalItems *AParent) override { return GetItemClass(AParent); }
    void freeNode(TovkMerkmalItem *AItem) override;
    void rowChanged(TovkMerkmalItem *AItem) override;
    bool isExpanded(const TovkMerkmalItem *AItem) const override;
    void cellChanged(TovkMerkmalEditor *AEditor) override;
    bool isFocused(const TovkMerkmalEditor *AEditor) const override;
    bool inplaceOpenFor(const TovkMerkmalEditor *AEditor) const override;
    void inplacePutValue(TovkMerkmalEditor *AEditor, const QVariant &AValue) override;
    void inplacePutKey(TovkMerkmalEditor *AEditor, const QVariant &AKey) override;
    void editorRemoved(TovkMerkmalEditor *AEditor) override;

    // --- For the tree and the delegate ---------------------------------------------------------------------------
    // The cell-editor choice: "Label", "Mask", "Check", "Spin", "Date", "Time", "Memo", "Match", "PopupMatch" or
    // blank for a cell without editor.
    QString cellEditorKind(const TovkMerkmalEditor *AEditor) const;
    const MerkmalEditButtons &editButtons(const TovkMerkmalEditor *AEditor) const override;
    QWidget *createInplace(QWidget *Parent, TovkMerkmalEditor *AEditor) override;
    void setUpInplace(QWidget *Widget, TovkMerkmalEditor *AEditor) override;
    void inplaceClosed(QWidget *Widget) override;
    void nodeClicked(const QModelIndex &Index);
    void nodeDoubleClicked(const QModelIndex &Index);
    void focusChanged(const QModelIndex &Current, const QModelIndex &Previous);
    void enteredByKey(bool Backwards);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The splitter above the description area sits in a column layout, where it finds no neighbour: the control
    // moves the area's border itself.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildParts();
    void columnsChanged();
    void refreshButtons();
    void applyColWidths();
    void rebuildFilterRow();
    void copyWidthsToFilterRow();
    void expandCollected();
    void applyExpansion();
    void openEditorOfFocusedCell();
    void closeEditor();
    // The next or previous cell with an editor that can take the focus, from the given cell; invalid at the end.
    QModelIndex nextEditableCell(const QModelIndex &From, bool Forward) const;
    bool editable(const QModelIndex &Index) const;
    void focusCell(const QModelIndex &Index);
    void leaveTree(bool Forward);
    void openSelectionOrDropDown(TovkMerkmalEditor *AEditor);
    void takeInplaceValue(TovkMerkmalEditor *AEditor);
    void takeMatchValue(TovkMerkmalEditor *AEditor, TMatchControl *Match);
    void clearRadioGroup(TovkMerkmalEditor *AEditor);
    bool filterVisible(TovkMerkmalItem *Item, const std::function<bool(TovkMerkmalItem *)> &Qualifies);
    bool hasShownRow() const;
    TovkMerkmalEditor *editorByAlias(const QString &AAlias) const;
    void setUpMatchEdit(QWidget *Widget, TovkMerkmalEditor *AEditor);
    void connectInplace(QWidget *Widget, TovkMerkmalEditor *AEditor);
    void putIntoInplace(TovkMerkmalEditor *AEditor, const QVariant &AValue, bool AIsKey);

    TovkMerkmalColumns m_columns;
    std::unique_ptr<TovkMerkmalEditors> m_editors;
    std::unique_ptr<TovkMerkmalItems> m_items;
    TovkToolButtons m_toolButtons;
    TovkPanel *m_toolBar = nullptr;
    TovkPanel *m_gridPanel = nullptr;
    TTreeListHack *m_tree = nullptr;
    MerkmalBandHeader *m_bands = nullptr;
    TovkEdit *m_behindTree = nullptr;
    TovkSplitter *m_splitter = nullptr;
    TovkPanel *m_panelBeschreibung = nullptr;
    // The description area's height as last set; a small control shows less of it for the time being.
    int m_heightBeschreibung = 60;
    // While the splitter is dragged: where the drag began (screen y) and the area's height then.
    bool m_splitterDragging = false;
    int m_splitterGrabY = 0;
    int m_splitterGrabHeight = 0;
    QPlainTextEdit *m_edBeschreibung = nullptr;
    QTableWidget *m_filterGrid = nullptr;
    MerkmalShownRows *m_model = nullptr;
    MerkmalCellDelegate *m_delegate = nullptr;
    MerkmalEditRepository *m_repository = nullptr;
    bool m_columnsQuiet = false;
    bool m_columnsPending = false;
    TovkMerkmalMode m_mode = mmNavigate;
    bool m_readOnly = false;
    bool m_enabled = true;
    int m_updateCount = 0;
    bool m_settingUp = false;
    bool m_takingValue = false;
    bool m_destroying = false;
    QString m_colWidths;
    QList<int> m_designWidths;
    bool m_colWidthsPending = false;
    TovkCustomConnection *m_connection = nullptr;
    QPointer<TovkImageList> m_images;
    TColor m_backgroundColor = clBtnFace;
    QPointer<QWidget> m_inplace;
    TovkMerkmalEditor *m_inplaceCell = nullptr;
    // The definition's display fields of an open match cell that also takes texts outside the catalogue; its edit
    // runs without them.
    QString m_inplaceDisplayFields;
    // The receiver of signals that may come while the base widget is destroyed: the inplace editors' (one closed
    // but not yet deleted goes with the base widget) and the application's focus change. Declared last, it goes
    // first, so that none of them reaches the members above once they are gone.
    QObject m_signalContext;
};
