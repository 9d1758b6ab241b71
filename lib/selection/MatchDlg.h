#pragma once

// The selection dialog: the rows of a match in the data grid, OK and Cancel, the multiple choice with its
// commands, the VIP and active/inactive switches and the description of the focused row. One instance serves the
// whole plug-in call; installMatchDialog makes it the match control's dialog and lets the plug-in frame free it
// at the end of each call.

#include "lib/forms/ovkStdFormDB.h"

#include <QPointer>
#include <QSet>

class QAction;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;
class TField;
class TovkClientDataSet;
class TMatchControl;
class QAbstractItemView;
class TovkDBGrid;
class TovkDBTreeList;
class TovkDatasource;
class TovkPanel;

class TfrmMatchDlg : public TfrmovkStdFormDB {
    Q_OBJECT
public:
    explicit TfrmMatchDlg(QWidget *AOwner = nullptr);
    ~TfrmMatchDlg() override;

    // Prepares the dialog for the control: window name, form key, grid settings, an empty dsMatch bound.
    void prepareFor(TMatchControl &Control);
    void InitDialog(const QString &_sSuchbegriff, bool _IsDropDown, QWidget *_MatchEdit, int _MinDropDownWidth);
    void ResetDialog();
    // The grid comes back from a drop-down's popup into the dialog.
    void takeBackGrid();
    void BuildColumns();
    // 0 all (selectable rows only), 1 none, 2 toggle (only selectable rows become chosen).
    void SetSelection(int _Modus);
    // Flips the focused row's choice in a multiple choice.
    void AuswahlChanged(bool _Checkbox);
    void SelectInitialNode();
    bool GotoInitValue();
    bool gotoFirstSelected(bool _bCollapseFirst);
    void gotoFirst();
    bool IsMultiSelect() const;
    // A tree match shows its rows in tvMatch instead of gMatch.
    bool IsTreeSelect() const;
    void ExpandTreeToLevel(int _iLevel);
    void ExpandTreeFull();
    void CollapseTree();
    bool IsSelectable() const;
    void SetInaktivModus(int _Modus);
    void CheckVIP(bool bVIP);
    void ToggleBeschreibung();
    void RefreshBeschreibung();
    void refreshRecnoCount() override;
    // The filter row over dsMatch, shown above the list and as high as its rows.
    void InitMatchFilterGrid();
    void setMatchFilterGrid();
    void resizeMatchFilterPanel();
    bool CloseQuery() override;
    // The number of chosen rows; in the first-multi-select state 1 while none is chosen.
    int chosenCount() const { return m_count; }
    bool firstMultiSelect() const { return m_firstMultiSelect; }

    TovkDatasource *dsMatch = nullptr;
    TovkDBGrid *gMatch = nullptr;
    // Made by the first tree match; null while the dialog has shown only tables.
    TovkDBTreeList *tvMatch = nullptr;
    TovkPanel *panelButtons = nullptr;
    TovkPanel *panelMatchFilterGrid = nullptr;
    TovkPanel *panelMatchFilterGridScroll = nullptr;
    TovkDBGrid *gMatchFilterGrid = nullptr;
    TovkDatasource *dsMatchFilterGrid = nullptr;
    TovkClientDataSet *cdsMatchFilterGrid = nullptr;
    TovkPanel *panel_Optionen = nullptr;
    TovkPanel *panel_Beschreibung = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnBeschreibung = nullptr;
    QRadioButton *rbVIPEintraege = nullptr;
    QRadioButton *rbAlleEintraege = nullptr;
    QTextEdit *edBeschreibung = nullptr;
    QAction *actSelectAll = nullptr;
    QAction *actDeselectAll = nullptr;
    QAction *actToggleSelection = nullptr;
    QAction *actShowSelectedOnly = nullptr;
    QAction *actShowAll = nullptr;
    QAction *actShow_All = nullptr;
    QAction *actShow_NurAktiv = nullptr;
    QAction *actShow_NurInaktiv = nullptr;
    QAction *actBeschreibungToggle = nullptr;
    QAction *actLayoutSave = nullptr;
    QAction *actLayoutRestore = nullptr;
    QAction *actShowTreeList = nullptr;
    QAction *actShowGrid = nullptr;
    QAction *actShowTitel = nullptr;
    QAction *actShowToolbar = nullptr;
    QAction *actShowPanelButtons = nullptr;
    QAction *actMultiSelect = nullptr;
    QAction *actVIPAnzeige = nullptr;
    // "Listenansicht auswählen...": drops down the layout menu.
    QAction *actListenansicht = nullptr;
    QToolButton *tbVIPAnzeige = nullptr;
    QToolButton *tbListenansicht = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A drop-down keeps its own keys.
    bool pressDialogButton(const QKeyEvent &Key) override;
    // In debug mode a click on the button panel tells the selectable column.
    void panelClick(TovkPanel *p, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos) override;

private:
    void createComponents();
    void createTreeList();
    void connectDoubleClick(QAbstractItemView *View);
    void createFilterRow();
    void createPanels();
    void listDoubleClicked();
    // A group row of the grouped list has the focus: there is no record to take.
    bool focusOnGroupRow() const;
    void createActions();
    void placeActions();
    void hideDataCommands();
    void showVersion();
    void applyColumnSettings();
    void InitMultiSelect();
    void InitBeschreibung();
    void setChosenCount(int Count);
    void showSelectedOnly(bool bOnly);
    void restoreRowFilters();
    QSet<QString> chosenKeys() const;
    void tickAgain(const QSet<QString> &Keys);
    void closeWith(bool bOk);
    // Closes the match edit's drop-down: Enter takes the focused row, else cancelled.
    void closeDropDown(bool bEnter);
    void placeGrid(bool bDropDown, int MinDropDownWidth);
    void locateSearchText();
    void sortBySearchColumns(const QStringList &Shown, bool NumericSearch);
    // The grid, or the tree of a tree match.
    QAbstractItemView *listView() const;
    void updateOk();
    TField *multiSelField() const;
    bool rowSelectable() const;

    QPointer<TMatchControl> m_control;
    QPointer<QWidget> m_matchEdit;
    bool m_isDropDown = false;
    int m_searchColumn = -1;
    int m_multiSelColumn = -1;
    int m_selectableColumn = -1;
    int m_count = 0;
    bool m_firstMultiSelect = false;
    // Set while OK closes: the window's close button cancels and checks nothing.
    bool m_closingWithOk = false;
    int m_inaktivModus = 0;
    int m_beschreibungHeight = 0;
    QString m_beschreibungSQL;
};

// --- The shared instance ------------------------------------------------------------------------------------------

// Makes the shared dialog the match control's dialog service and the plug-in frame's end-of-call release.
void installMatchDialog();
// The shared dialog, nullptr when there is none.
TfrmMatchDlg *sharedMatchDialog();
