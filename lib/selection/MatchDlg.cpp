/*
 * Shows the rows of a match control in a grid or a tree and lets the user choose one row or tick
 * several, modally or in the drop-down of an edit. prepareFor binds the dialog to a control and
 * closes the old rows; with the data set open again, InitDialog applies the control's settings and
 * builds the columns, and ResetDialog unbinds the lists. A single choice is the current row of
 * dsMatch, while ticks are written into the rows' multi-select field. m_firstMultiSelect marks a
 * multiple choice without ticks in which the focused row counts as chosen. One shared instance
 * sits behind a service that installMatchDialog registers.
 */
#include "lib/selection/MatchDlg.h"

#include "lib/controls/AlignLayout.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkPlainControls.h"
#include "lib/data/DataSetGuards.h"
#include "lib/data/DataSetInfo.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/forms/StatusSections.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/SiteSwitches.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/CheckBoxColumn.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/plugin/DialogHooks.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/MatchControl_p.h"
#include "lib/selection/MatchDescription.h"
#include "lib/selection/MatchDialogHook.h"
#include "lib/selection/MatchMultiSelColumn.h"
#include "lib/selection/ovkMatchEdit.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/DataSetTreeModel.h"
#include "platform/dataset/Field.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <exception>
#include <functional>
#include <memory>

namespace {

// No exception of a step leaves a Qt handler of the dialog.
template <class Work> void guarded(const QObject *Form, const char *Handler, Work &&work) noexcept
{
    // The function is noexcept: an exception that got past runGuarded would end the process
    // instead of unwinding through Qt.
    runGuarded(Form, QString::fromLatin1(Handler), std::forward<Work>(work));
}

const QString InaktivFilterID = QStringLiteral("ID_MatchFilterInaktiv");
// showVersion passes this character to the lookup as separator and splits the result by it, so
// both places have to use the same one.
const QChar LookupSeparator(2);

// The field an item of the field list binds: "expr as NAME" binds NAME.
QString boundFieldName(const QString &Item)
{
    // It takes at least three words with an "as" among them to make an alias: "upper(x) as NAME"
    // gives NAME, while "NAME" or "a b" comes back trimmed as a whole.
    const QString item = Item.trimmed();
    const QStringList words = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() > 2 && words.contains(QStringLiteral("as"), Qt::CaseInsensitive))
        return words.last();
    return item;
}

// Compares whole words without regard to case: NAME is found in "code; name" but not in
// "NAME2,CODE". Semicolons, commas and blanks all separate.
bool isWordOf(const QString &Name, const QString &List)
{
    const QStringList words = List.split(QRegularExpression(QStringLiteral("[;, ]")), Qt::SkipEmptyParts);
    return words.contains(Name, Qt::CaseInsensitive);
}

// Whole numbers only: " 42 " and "-7" count, while "4.5", an empty text and a number beyond 64
// bits do not.
bool isNumber(const QString &Text)
{
    bool ok = false;
    Text.trimmed().toLongLong(&ok);
    return ok;
}

// The row cursor is kept while all rows are visited: the grid follows the data set. Each row once: a tick moves
// its row in an order by the choice column.
template <typename Visit> void forEachRow(TDataSet &DataSet, Visit visit)
{
    const int recNo = DataSet.RecNo();
    DataSet.DisableControls();
    visitEveryRowOnce(&DataSet, visit);
    // The position is restored before the controls are enabled again, so that bound views meet the
    // old row and not the last one visited. Without a positive record number there is no row to go
    // back to.
    if (recNo > 0)
        DataSet.setRecNo(recNo);
    DataSet.EnableControls();
}

} // namespace

TfrmMatchDlg::TfrmMatchDlg(QWidget *AOwner)
    : TfrmovkStdFormDB(AOwner)
{
    setObjectName(QStringLiteral("frmMatchDlg"));
    // Modal or dropped down, the dialog shows its counter and version in its own status bar.
    ovkStdFormParamsObj()->Localmessage = true;
    // The components come before the actions: createActions connects a switch to panelButtons,
    // which has to exist by then.
    createComponents();
    createActions();
    resize(640, 480);
}

// While a popup holds gMatch, the dialog is not its Qt parent and would not delete it. In its
// normal place the grid goes with the dialog's other children.
TfrmMatchDlg::~TfrmMatchDlg()
{
    // A grid still shown in a drop-down goes with the dialog, not with the popup.
    if (gMatch->parent() != this)
        delete gMatch;
}

// Builds the parts that each match needs: data source, grid, filter row and panels. The tree is
// left to createTreeList, so code that touches tvMatch has to allow for null.
void TfrmMatchDlg::createComponents()
{
    dsMatch = new TovkDatasource(this);
    dsMatch->setObjectName(QStringLiteral("dsMatch"));
    dsMatch->ovkStandardFieldParams()->setEnabled(false);

    gMatch = new TovkDBGrid(this);
    gMatch->setObjectName(QStringLiteral("gMatch"));
    gMatch->SetovkGridOptions(ovkSortable | ovkSortActive | ovkIncSearchable | ovkSortGotoTop | ovkFilterable
        | ovkGroupable | ovkEditModeable | ovkEditModeActive | ovkFitColumnsInGridActive | ovkLoadAllRecords);
    setControlAlign(gMatch, alClient);
    gList = gMatch;
    // The grid's own select-all chooses all rows instead of selecting them.
    gMatch->OnSelectAll = [this](QObject *, bool &Done) {
        // A single choice returns with Done untouched. In a multiple choice the rows are ticked
        // through SetSelection, and Done reports the command as dealt with.
        if (!IsMultiSelect())
            return;
        SetSelection(0);
        Done = true;
    };
    // Both objects are watched because eventFilter takes key presses from the view, which has the
    // focus, and mouse events from its viewport, where Qt delivers them.
    gMatch->view()->installEventFilter(this);
    gMatch->view()->viewport()->installEventFilter(this);

    connectDoubleClick(gMatch->view());
    createFilterRow();
    createPanels();
}

// Made for the first tree match only: a table match, by far the most frequent, never shows it.
void TfrmMatchDlg::createTreeList()
{
    if (tvMatch)
        return;
    tvMatch = new TovkDBTreeList(this);
    tvMatch->setObjectName(QStringLiteral("tvMatch"));
    tvMatch->SetovkTreeOptions(ovkSortable | ovkSortActive | ovkIncSearchable | ovkSortOnIncSearch | ovkSortGotoTop
        | ovkReadOnly | ovkCanModify | ovkFitColumnsInGridActive);
    tvMatch->ChangeStructEnabled = false;
    // A double click ticks or chooses a row through listDoubleClicked; it must not open or close
    // the branch as well.
    tvMatch->view()->setExpandsOnDoubleClick(false);
    tvMatch->view()->installEventFilter(this);
    tvMatch->view()->viewport()->installEventFilter(this);
    // Copies the handler of the grid, which createComponents has to have set before.
    tvMatch->OnSelectAll = gMatch->OnSelectAll;
    setControlAlign(tvMatch, alClient);
    tvMatch->hide();
    // Made after the rest, it would come last in the keyboard's order: Tab leads from the list to the buttons. The
    // views, as the lists themselves take no focus.
    QWidget::setTabOrder(gMatch->view(), tvMatch->view());
    connectDoubleClick(tvMatch->view());
}

void TfrmMatchDlg::connectDoubleClick(QAbstractItemView *View)
{
    connect(View, &QAbstractItemView::doubleClicked, this, [this, View](const QModelIndex &Index) {
        guarded(this, "MatchDblClick", [&] {
            // A group row stands for no record: the grid opens or closes it, the record focused before is no choice.
            if (View != gMatch->view() || !gMatch->isGroupRow(Index.row()))
                listDoubleClicked();
        });
    });
}

// Only the grid can have group rows; for a tree the answer is false whatever the grid last had in
// focus.
bool TfrmMatchDlg::focusOnGroupRow() const
{
    return !IsTreeSelect() && gMatch->groupRowFocused();
}

// In a multiple choice a double click only turns the tick and leaves the list open, in a drop-down
// too. A tree row that cannot be selected is passed over silently, while in the grid closeWith
// goes on to CloseQuery, which tells the user.
void TfrmMatchDlg::listDoubleClicked()
{
    if (IsMultiSelect())
        AuswahlChanged(false);
    else if (m_isDropDown)
        closeDropDown(true);
    else if (!IsTreeSelect() || IsSelectable())
        closeWith(true);
}

// The filter row above the rows; shown when the dialog opens.
void TfrmMatchDlg::createFilterRow()
{
    // The filter row is a second grid on a data set of its own. The narrow panel at its right only
    // takes up space: resizeMatchFilterPanel gives it the width of the list's scroll bar.
    panelMatchFilterGrid = new TovkPanel(this);
    panelMatchFilterGrid->setObjectName(QStringLiteral("panelMatchFilterGrid"));
    panelMatchFilterGridScroll = new TovkPanel(panelMatchFilterGrid);
    panelMatchFilterGridScroll->setObjectName(QStringLiteral("panelMatchFilterGridScroll"));
    setControlAlign(panelMatchFilterGridScroll, alRight);
    cdsMatchFilterGrid = new TovkClientDataSet(this);
    cdsMatchFilterGrid->setObjectName(QStringLiteral("cdsMatchFilterGrid"));
    dsMatchFilterGrid = new TovkDatasource(this);
    dsMatchFilterGrid->setObjectName(QStringLiteral("dsMatchFilterGrid"));
    dsMatchFilterGrid->ovkStandardFieldParams()->setEnabled(false);
    dsMatchFilterGrid->setDataSet(cdsMatchFilterGrid);
    gMatchFilterGrid = new TovkDBGrid(panelMatchFilterGrid);
    gMatchFilterGrid->setObjectName(QStringLiteral("gMatchFilterGrid"));
    gMatchFilterGrid->setDataSource(dsMatchFilterGrid);
    setControlAlign(gMatchFilterGrid, alClient);
    setControlAlign(panelMatchFilterGrid, alTop);
    panelMatchFilterGrid->hide();
}

void TfrmMatchDlg::createPanels()
{
    panel_Beschreibung = new TovkPanel(this);
    panel_Beschreibung->setObjectName(QStringLiteral("panel_Beschreibung"));
    edBeschreibung = new QTextEdit(panel_Beschreibung);
    edBeschreibung->setObjectName(QStringLiteral("edBeschreibung"));
    edBeschreibung->setReadOnly(true);
    setControlAlign(edBeschreibung, alClient);
    setControlAlign(panel_Beschreibung, alBottom);
    panel_Beschreibung->hide();

    panelButtons = new TovkPanel(this);
    panelButtons->setObjectName(QStringLiteral("panelButtons"));
    auto *row = new QHBoxLayout(panelButtons);
    btnBeschreibung = new QPushButton(QStringLiteral("Beschreibung  >>"), panelButtons);
    btnBeschreibung->setObjectName(QStringLiteral("btnBeschreibung"));
    btnBeschreibung->hide();
    panel_Optionen = new TovkPanel(panelButtons);
    panel_Optionen->setObjectName(QStringLiteral("panel_Optionen"));
    auto *options = new QHBoxLayout(panel_Optionen);
    rbVIPEintraege = new QRadioButton(QStringLiteral("VIP-Einträge"), panel_Optionen);
    rbAlleEintraege = new QRadioButton(QStringLiteral("alle Einträge"), panel_Optionen);
    options->addWidget(rbVIPEintraege);
    options->addWidget(rbAlleEintraege);
    btnOK = new QPushButton(QStringLiteral("OK"), panelButtons);
    btnOK->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), panelButtons);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    setDialogButtons(btnOK, btnCancel);
    row->addWidget(btnBeschreibung);
    row->addWidget(panel_Optionen);
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    // Derived from the button, so that a larger font does not cut it off: a size hint of 24 gives
    // a panel at least 40 high.
    panelButtons->setMinimumHeight(btnOK->sizeHint().height() + 16);
    setControlAlign(panelButtons, alBottom);

    connect(btnOK, &QPushButton::clicked, this, [this] { guarded(this, "btnOK", [this] { closeWith(true); }); });
    connect(
        btnCancel, &QPushButton::clicked, this, [this] { guarded(this, "btnCancel", [this] { closeWith(false); }); });
    connect(btnBeschreibung, &QPushButton::clicked, this,
        [this] { guarded(this, "btnBeschreibung", [this] { ToggleBeschreibung(); }); });
    // clicked is used and not toggled, because setChecked does not emit it: InitDialog can show
    // the control's state on the radio buttons without CheckVIP reading the rows again.
    connect(
        rbVIPEintraege, &QRadioButton::clicked, this, [this] { guarded(this, "rbVIP", [this] { CheckVIP(true); }); });
    connect(rbAlleEintraege, &QRadioButton::clicked, this,
        [this] { guarded(this, "rbAlle", [this] { CheckVIP(false); }); });
}

void TfrmMatchDlg::createActions()
{
    // Makes an action whose work runs guarded. Adding it to the dialog itself lets its shortcut
    // work in the whole window, even when no menu or tool bar holds it. The lambda keeps only the
    // pointer Name, so callers have to pass a string that lives as long as the action, such as a
    // literal.
    const auto make = [this](const char *Name, const QString &Caption, const QString &Hint, QKeySequence Key,
                          std::function<void()> Run) {
        auto *action = new QAction(Caption, this);
        action->setObjectName(QLatin1String(Name));
        action->setToolTip(Hint.isEmpty() ? Caption : Hint);
        action->setShortcut(Key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, Name, Run] { guarded(this, Name, Run); });
        return action;
    };
    actSelectAll = make("actSelectAll", QStringLiteral("alle auswählen"), QString(),
        QKeySequence(QStringLiteral("Ctrl+A")), [this] { SetSelection(0); });
    actDeselectAll
        = make("actDeselectAll", QStringLiteral("keinen auswählen"), QStringLiteral("Auswahl für alle löschen"),
            QKeySequence(QStringLiteral("Ctrl+K")), [this] { SetSelection(1); });
    actToggleSelection = make("actToggleSelection", QStringLiteral("Auswahl umkehren"),
        QStringLiteral("Auswahl umdrehen"), QKeySequence(QStringLiteral("Ctrl+U")), [this] { SetSelection(2); });
    actShowSelectedOnly = make("actShowSelectedOnly", QStringLiteral("Nur Ausgewählte anzeigen"), QString(), {},
        [this] { showSelectedOnly(true); });
    actShowAll
        = make("actShowAll", QStringLiteral("Alle anzeigen"), QString(), {}, [this] { showSelectedOnly(false); });
    // The two actions show one state between them. No action group ties them together:
    // showSelectedOnly checks the one and unchecks the other.
    actShowSelectedOnly->setCheckable(true);
    actShowAll->setCheckable(true);
    actShowAll->setChecked(true);
    actShow_All = make("actShow_All", QStringLiteral("alle zeigen"), QString(), {}, [this] { SetInaktivModus(0); });
    actShow_NurAktiv
        = make("actShow_NurAktiv", QStringLiteral("nur aktive"), QString(), {}, [this] { SetInaktivModus(1); });
    actShow_NurInaktiv
        = make("actShow_NurInaktiv", QStringLiteral("nur inaktive"), QString(), {}, [this] { SetInaktivModus(2); });
    for (QAction *action : { actShow_All, actShow_NurAktiv, actShow_NurInaktiv })
        action->setCheckable(true);
    actBeschreibungToggle
        = make("actBeschreibung", QStringLiteral("Beschreibung  >>"), QString(), {}, [this] { ToggleBeschreibung(); });
    actLayoutSave = make("actLayoutUserSave", QStringLiteral("Layout speichern"), QString(), {},
        [this] { layoutUserSave(Connection(), gMatch, tvMatch, 2, sFormKey, QString(), QString(), true); });
    actLayoutRestore = make("actLayoutUserRestore", QStringLiteral("Layout wiederherstellen"), QString(), {},
        [this] { layoutUserRestore(Connection(), gMatch, tvMatch, 2, sFormKey, QString(), QString()); });
    const auto viewSwitch = [&](const char *Name, const QString &Caption, QWidget *Shown) {
        // The triggered work is empty because toggled drives the widget: a setChecked from code
        // shows or hides it just as a click does. The action starts checked, and Shown has to
        // exist when it is made.
        QAction *action = make(Name, Caption, QString(), {}, [] {});
        action->setCheckable(true);
        action->setChecked(true);
        connect(action, &QAction::toggled, Shown, &QWidget::setVisible);
        return action;
    };
    actShowTitel = viewSwitch("actShowTitel", QStringLiteral("Titelzeile anzeigen"), panelTitle);
    actShowToolbar = viewSwitch("actShowToolbar", QStringLiteral("Toolbar anzeigen"), panelCoolbar);
    actShowPanelButtons
        = viewSwitch("actShowPanelButtons", QStringLiteral("OK- / Abbrechen-Button anzeigen"), panelButtons);
    // A match is shown as a grid or as a tree by its definition; the user does not switch.
    actShowTreeList = make("actShowTreeList", QStringLiteral("Baumstruktur anzeigen"), QString(), {}, [] {});
    actShowGrid = make("actShowGrid", QStringLiteral("Tabelle anzeigen"), QString(), {}, [] {});
    for (QAction *action : { actShowTreeList, actShowGrid }) {
        action->setVisible(false);
        action->setEnabled(false);
    }
    actMultiSelect = make("actMultiSelect", QStringLiteral("Mehrfach-Auswahl aktivieren"), QString(), {}, [] {});
    actMultiSelect->setVisible(false);
    // The two radio buttons switch; the action only shows the state.
    actVIPAnzeige = make("actVIPAnzeige", QStringLiteral("VIP-Einträge anzeigen"),
        QStringLiteral("nur VIP-Einträge / alle Einträge"), {}, [] {});
    actVIPAnzeige->setCheckable(true);
    // tbListenansicht is read when the action runs, not here; placeActions sets it at the end of
    // this method.
    actListenansicht = make("actListenansicht", QStringLiteral("Listenansicht auswählen..."), QString(), {},
        [this] { dropDown(tbListenansicht); });
    placeActions();
}

// The view menu, the extras menu and the tool bar of the selection.
void TfrmMatchDlg::placeActions()
{
    // Finds a menu of the form's menu bar by its exact text, the "&" included. If no text fits,
    // the answer is null and the actions are left out of that menu, though they still exist on the
    // dialog.
    const auto menuNamed = [this](const QString &Title) -> QMenu * {
        for (QAction *item : MainMenu1->actions())
            if (item->menu() && item->text() == Title)
                return item->menu();
        return nullptr;
    };
    if (QMenu *view = menuNamed(QStringLiteral("&Ansicht"))) {
        view->addActions({ actShowGrid, actShowTreeList });
        view->addSeparator();
        view->addActions({ actShowSelectedOnly, actShowAll });
        view->addSeparator();
        view->addActions({ actShow_All, actShow_NurAktiv, actShow_NurInaktiv });
        view->addSeparator();
        view->addActions({ actShowTitel, actShowToolbar, actShowPanelButtons });
        view->addSeparator();
        view->addActions({ actLayoutSave, actLayoutRestore });
    }
    if (QMenu *extras = menuNamed(QStringLiteral("&Extras")))
        extras->addAction(actMultiSelect);
    // The tool bar shows pictures only: the platform's own for commands the image list has none for.
    const auto icon = [this](QAction *Action, QStyle::StandardPixmap Pixmap) { defaultIcon(Action, Pixmap); };
    icon(actShowGrid, QStyle::SP_FileDialogDetailedView);
    icon(actShowTreeList, QStyle::SP_DirOpenIcon);
    icon(actShowSelectedOnly, QStyle::SP_FileDialogContentsView);
    icon(actShowAll, QStyle::SP_FileDialogListView);
    icon(actSelectAll, QStyle::SP_DialogApplyButton);
    icon(actDeselectAll, QStyle::SP_DialogResetButton);
    icon(actToggleSelection, QStyle::SP_BrowserReload);
    icon(actVIPAnzeige, QStyle::SP_DialogYesButton);
    icon(actListenansicht, QStyle::SP_FileDialogInfoView);
    toolBarForm->addSeparator();
    toolBarForm->addActions({ actShowGrid, actShowTreeList, actShowSelectedOnly, actShowAll });
    toolBarForm->addSeparator();
    toolBarForm->addActions({ actSelectAll, actDeselectAll, actToggleSelection });
    toolBarForm->addSeparator();
    toolBarForm->addAction(actVIPAnzeige);
    // The tool bar makes a button only when an action is added, so widgetForAction can be asked
    // only after addAction. InitDialog later hides this button.
    tbVIPAnzeige = qobject_cast<QToolButton *>(toolBarForm->widgetForAction(actVIPAnzeige));
    toolBarForm->addAction(actListenansicht);
    tbListenansicht = qobject_cast<QToolButton *>(toolBarForm->widgetForAction(actListenansicht));
    tbListenansicht->setObjectName(QStringLiteral("tbListenansicht"));
    // With MenuButtonPopup the arrow part of the button opens popLayout, while a click on the
    // button itself triggers actListenansicht.
    tbListenansicht->setMenu(popLayout);
    tbListenansicht->setPopupMode(QToolButton::MenuButtonPopup);
}

// --- Preparing ------------------------------------------------------------------------------------------------

void TfrmMatchDlg::prepareFor(TMatchControl &Control)
{
    // First the lists are unbound and the scroll handler of the previous match is taken off; only
    // then do the new control and its connection come in.
    ResetDialog();
    m_control = &Control;
    setConnection(Control.Connection());
    dsMatch->setConnection(Control.Connection());
    gMatch->setKeyField(Control.RefKeyField);
    QString name = Control.Title.isEmpty() ? QStringLiteral("Auswahl") : Control.Title;
    strValidFileChars(name, false, false, false);
    ovkStdFormParamsObj()->Winname = QStringLiteral("MatchDlg_") + name;
    // The key under which the list's layout is saved and restored: the control's label, else the
    // definition's code, else the window name. With neither label nor code and no title, that is
    // "MatchDlg_Auswahl". In this last case matches with the same title share one layout, and a
    // new title means a new key.
    sFormKey = !Control.LayoutLabel.isEmpty()   ? Control.LayoutLabel
        : !Control.AAMatchDefDDCode().isEmpty() ? Control.AAMatchDefDDCode()
                                                : ovkStdFormParamsObj()->Winname;
    // The rows of the match before must not be taken for those of this one. BuildColumns does
    // nothing until the data set is open again.
    if (TDataSet *dataSet = dsMatch->DataSet(); dataSet && dataSet->Active())
        dataSet->Close();
}

// Applies the settings of the control that prepareFor has set; without one nothing happens. The
// order matters: first tree or grid is settled, then BuildColumns finds the column indices, then
// InitMultiSelect counts the ticks, and the inactive filter and the first focus come when the list
// is bound.
void TfrmMatchDlg::InitDialog(
    const QString &_sSuchbegriff, bool _IsDropDown, QWidget *_MatchEdit, int _MinDropDownWidth)
{
    if (!m_control)
        return;
    TMatchControl &control = *m_control;
    panel_Beschreibung->hide();
    const QString title = control.Title.isEmpty() ? QStringLiteral("Auswahl") : control.Title;
    if (!control.OkCaption.isEmpty())
        btnOK->setText(control.OkCaption);
    if (!control.CancelCaption.isEmpty())
        btnCancel->setText(control.CancelCaption);
    if (!control.OkHint.isEmpty())
        btnOK->setToolTip(control.OkHint);
    if (!control.CancelHint.isEmpty())
        btnCancel->setToolTip(control.CancelHint);
    setPanelTitle(control.PanelTitle.isEmpty() ? title : control.PanelTitle);
    setWindowTitle(title);
    setStatusMessage(2, control.AAMatchDefDDCode());
    showVersion();

    m_isDropDown = _IsDropDown;
    m_matchEdit = _MatchEdit;
    // The indices belong to the columns of the previous match. -1 means "no such column", and
    // BuildColumns relies on this start value when it looks for the search column.
    m_searchColumn = m_multiSelColumn = m_selectableColumn = -1;
    setDataSource(dsMatch);
    const bool tree = IsTreeSelect();
    if (tree)
        createTreeList();
    gMatch->setVisible(!tree);
    if (tvMatch)
        tvMatch->setVisible(tree);
    if (tree) {
        // Only the list that is shown stays bound to dsMatch; the other would follow the same rows
        // unseen.
        gMatch->setDataSource(nullptr);
        tvMatch->setKeyField(control.RefKeyField);
        tvMatch->setParentField(control.ParentField);
    } else {
        if (tvMatch)
            tvMatch->setDataSource(nullptr);
        // An open data set is bound by BuildColumns once the captions are set: bound here too, the grid would take
        // in all its rows twice.
        const TDataSet *dataSet = dsMatch->DataSet();
        if (!dataSet || !dataSet->Active())
            gMatch->setDataSource(dsMatch);
    }
    // Widths of the definition stand; without them the columns fill the grid.
    gMatch->SetovkGridOptions(
        gMatch->ovkGridOptions().setFlag(ovkFitColumnsInGridActive, control.ColumnWidthList.isEmpty()));
    BuildColumns();

    const bool multi = IsMultiSelect();
    for (QAction *action : { actSelectAll, actDeselectAll, actToggleSelection, actShowSelectedOnly, actShowAll })
        action->setEnabled(multi);
    gMatch->SetovkGridOptions(gMatch->ovkGridOptions() & ~TOvkGridOptions(ovkSortOnIncSearch));
    InitMultiSelect();

    placeGrid(_IsDropDown, _MinDropDownWidth);
    // The list as the clerk saved it for this choice.
    if (!_IsDropDown)
        loadFormControls(false);

    // Comes after BuildColumns, as SetInaktivModus asks the grid for its focused node in order to
    // find the row again behind the new filter.
    if (control.isInaktivFilterActive())
        SetInaktivModus(control.InaktivFilterStartMode);
    else
        for (QAction *action : { actShow_All, actShow_NurAktiv, actShow_NurInaktiv })
            action->setEnabled(false);

    const bool vip = control.isVIPSearch();
    panel_Optionen->setVisible(vip);
    // The tool button loses its action: the radio buttons switch.
    tbVIPAnzeige->hide();
    actVIPAnzeige->setEnabled(vip);
    actVIPAnzeige->setChecked(vip && control.VIPFilterActive);
    if (vip) {
        const QSignalBlocker blockVip(rbVIPEintraege);
        const QSignalBlocker blockAll(rbAlleEintraege);
        rbVIPEintraege->setChecked(control.VIPFilterActive);
        rbAlleEintraege->setChecked(!control.VIPFilterActive);
    }
    InitBeschreibung();
    hideDataCommands();
    // The focus goes to the view itself, because eventFilter takes Space, Return and Escape only
    // from there.
    listView()->setFocus();
    if (_IsDropDown) {
        // A drop-down shows only the grid: the dialog's show handler does not run.
        SelectInitialNode();
        // Runs after SelectInitialNode, so that a row found for the typed text wins over the row
        // of the initial value.
        locateSearchText();
    }
}

// Modal: the grid fills the dialog, with indicator and header. Drop-down: the popup places it, without indicator,
// at least as wide as the edit, and with a single column without header.
void TfrmMatchDlg::placeGrid(bool bDropDown, int MinDropDownWidth)
{
    QTableView *view = gMatch->view();
    if (!bDropDown) {
        takeBackGrid();
        view->horizontalHeader()->show();
        view->verticalHeader()->show();
        return;
    }
    setControlAlign(gMatch, alNone);
    // Without widths in the definition 250 pixels are assumed. An edit that asks for at least 180
    // then gets a grid of 250, one that asks for 400 gets 400.
    const int widths = m_control->ColumnWidthList.isEmpty() ? 250 : m_control->GetSummeColWidth();
    gMatch->resize(qMax(MinDropDownWidth, widths), gMatch->height());
    // Counts the columns that BuildColumns left visible, so it has to run after it. A list of ID
    // (hidden) and NAME counts as one column and goes without header.
    int visible = 0;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        visible += view->isColumnHidden(c) ? 0 : 1;
    view->horizontalHeader()->setVisible(visible != 1);
    view->verticalHeader()->hide();
}

void TfrmMatchDlg::takeBackGrid()
{
    // A grid that is already in the dialog is left alone, so the call can be repeated. setParent
    // hides a widget in Qt, which is why show follows at the end.
    if (gMatch->parent() == this)
        return;
    gMatch->setParent(this);
    setControlAlign(gMatch, alClient);
    gMatch->show();
}

// The typed text is found in the search column, as the grid's incremental search would.
void TfrmMatchDlg::locateSearchText()
{
    // Needs an open data set, a search column found by BuildColumns and a text that is not blank.
    // Otherwise the row that SelectInitialNode chose stays in focus.
    TDataSet *dataSet = dsMatch->DataSet();
    const QString text = m_control->Suchbegriff.trimmed();
    if (!dataSet || !dataSet->Active() || m_searchColumn < 0 || !gMatch->dataModel() || text.isEmpty())
        return;
    gMatch->locateIncremental(m_searchColumn, text);
}

// A selection neither steps through records nor changes them.
void TfrmMatchDlg::hideDataCommands()
{
    for (QAction *action : { actFirst, actPrior, actNext, actLast, actNew, actLinks })
        if (action)
            action->setVisible(false);
    // Duplicating and deleting are greyed but not hidden here. Disabling an action also switches
    // off its shortcut.
    for (QAction *action : { actNew, actDuplicate, actDel })
        if (action)
            action->setEnabled(false);
}

// "Version: " + the definition's date, with its code in brackets when it has one.
void TfrmMatchDlg::showVersion()
{
    const QString code = m_control->AAMatchDefDDCode();
    QString text;
    if (!code.isEmpty()) {
        // One lookup fetches both fields, joined by LookupSeparator. A date D with the code 7
        // becomes "Version: D(7)", without a blank between them; if the date is empty, the status
        // section stays empty even when there is a code.
        const QString found = lookup_value(Connection(), QStringLiteral("vis_s0104"), QString(), code,
            QStringLiteral("code"), QStringLiteral("upd_date;coden"), true, QString(LookupSeparator));
        const QStringList parts = found.split(LookupSeparator);
        if (!found.isEmpty() && !parts.value(0).isEmpty()) {
            text = QStringLiteral("Version: ") + parts.value(0);
            if (!parts.value(1).trimmed().isEmpty())
                text += QStringLiteral("(") + parts.value(1) + QStringLiteral(")");
        }
    }
    setStatusMessage(3, text);
}

// Goes through the control's field list and settles width, visibility, search column and delegates
// for each column found; columns that the list does not name are hidden at the end. While the data
// set is closed it returns at once, and the column indices stay at -1.
void TfrmMatchDlg::BuildColumns()
{
    TDataSet *dataSet = dsMatch->DataSet();
    if (!m_control || !dataSet || !dataSet->Active())
        return;
    // Has to come first, as it binds the list anew. Widths, hidden columns and delegates are then
    // set on the columns that result from it.
    applyColumnSettings();
    const bool tree = IsTreeSelect();
    QAbstractItemView *view = listView();
    const auto findColumn = [&](const QString &Name) {
        return tree ? tvMatch->FindColumnByFieldName(Name) : gMatch->FindColumnByFieldName(Name, false);
    };
    const auto setWidth = [&](int Column, int Width) {
        tree ? tvMatch->view()->setColumnWidth(Column, Width) : gMatch->view()->setColumnWidth(Column, Width);
    };
    const auto setHidden = [&](int Column, bool Hidden) {
        tree ? tvMatch->view()->setColumnHidden(Column, Hidden) : gMatch->view()->setColumnHidden(Column, Hidden);
    };
    const QStringList items = matchListItems(m_control->FieldList);
    const QStringList widths = m_control->ColumnWidthList.split(QLatin1Char(';'));
    // The numeric search counts only when the typed text is itself a whole number: "4711" can move
    // the search column to NumSearchFieldName, "abc" leaves it at the first search field.
    const bool numericSearch = m_control->IsNumericSearch() && isNumber(m_control->Suchbegriff);
    const QString firstSearchField = matchListItems(m_control->SearchField).value(0).trimmed();
    QStringList shown;
    for (int i = 0; i < items.size(); ++i) {
        const QString name = boundFieldName(items.at(i));
        const int column = findColumn(name);
        if (column < 0)
            continue;
        // Kept in upper case, since the last loop looks the data set's field names up in this
        // form.
        shown << name.toUpper();
        bool hidden = false;
        bool okWidth = false;
        // Widths belong to the field list by position: "80;0;120" makes the first column 80 wide,
        // hides the second and gives the third 120. An empty or missing entry is no number and
        // changes nothing. An item without a column still uses up its position.
        const int width = widths.value(i).trimmed().toInt(&okWidth);
        if (okWidth && width == 0)
            hidden = true;
        else if (okWidth)
            setWidth(column, width);
        if (name.compare(QStringLiteral("TV_POS"), Qt::CaseInsensitive) == 0
            || name.compare(QStringLiteral("TV_IMG"), Qt::CaseInsensitive) == 0)
            hidden = true;
        // The field says for each row whether it may be chosen. The user does not see the column,
        // but its index tells IsSelectable and SetSelection that the restriction applies.
        if (name.compare(QStringLiteral("AUSWAHL"), Qt::CaseInsensitive) == 0) {
            hidden = true;
            m_selectableColumn = column;
        }
        setHidden(column, hidden);
        // The numeric field replaces a search column found earlier, while the first search field
        // is taken only if there is none yet. So the numeric field wins wherever it stands in the
        // list.
        if (numericSearch && name.compare(m_control->NumSearchFieldName, Qt::CaseInsensitive) == 0)
            m_searchColumn = column;
        else if (m_searchColumn < 0 && name.compare(firstSearchField, Qt::CaseInsensitive) == 0)
            m_searchColumn = column;
        // A view does not take ownership of a column's delegate; with the view as parent it is
        // deleted together with it.
        if (isWordOf(name, m_control->CheckColumns))
            view->setItemDelegateForColumn(column, new TovkCheckBoxColumn(view));
    }
    if (IsMultiSelect()) {
        const QString multiName = m_control->multiSelFieldOrDefault();
        m_multiSelColumn = findColumn(multiName);
        if (m_multiSelColumn >= 0) {
            // Noted as shown even if the field list does not name it, or the last loop would hide
            // the column with the ticks.
            shown << multiName.toUpper();
            // The delegate asks the lambda whether a cell lies in the row that stands for the
            // choice while nothing is ticked. Both indexes are moved to column 0, so that rows are
            // compared whatever column has the focus.
            view->setItemDelegateForColumn(
                m_multiSelColumn, new TovkMatchMultiSelColumn(view, [this, view](const QModelIndex &Index) {
                    return m_firstMultiSelect && Index.siblingAtColumn(0) == view->currentIndex().siblingAtColumn(0);
                }));
            // The greyed box moves with the focused row.
            connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view->viewport(),
                qOverload<>(&QWidget::update), Qt::UniqueConnection);
            view->model()->setHeaderData(m_multiSelColumn, Qt::Horizontal, QStringLiteral(" "));
        }
    }
    // Fields that the match needs but its list does not name stay out of sight: with the list
    // "ID;NAME" over the fields ID, NAME and TV_X, the column TV_X is hidden. They remain in the
    // data set and can still be read there.
    for (int c = 0; c < dataSet->FieldCount(); ++c) {
        TField *field = dataSet->Fields(c);
        const int column = findColumn(field->FieldName());
        if (column >= 0 && !shown.contains(field->FieldName().toUpper()))
            setHidden(column, true);
    }
    if (!tree)
        sortBySearchColumns(shown, numericSearch);
}

void TfrmMatchDlg::sortBySearchColumns(const QStringList &Shown, bool NumericSearch)
{
    // SortModus decides which names count: the search fields, together with the numeric field for
    // a numeric search, or else the sort fields; in another mode nothing is sorted. The columns
    // are taken in the order of the field list: with NAME before CITY there, a search field
    // "city;name" still sets NAME first.
    const auto sortColumnOf = [&](const QString &Name) {
        if (m_control->SortModus == mtSort_SearchField)
            return (NumericSearch && Name.compare(m_control->NumSearchFieldName, Qt::CaseInsensitive) == 0)
                || isWordOf(Name, m_control->SearchField);
        return m_control->SortModus == mtSort_SortField && isWordOf(Name, m_control->SortFieldName);
    };
    for (const QString &name : Shown)
        if (sortColumnOf(name))
            gMatch->SetSortOrder(gMatch->FindColumnByFieldName(name, false),
                m_control->SortDesc ? Qt::DescendingOrder : Qt::AscendingOrder, true);
}

// Captions before the columns are made: the grid shows the fields' display labels.
void TfrmMatchDlg::applyColumnSettings()
{
    TDataSet *dataSet = dsMatch->DataSet();
    // Labels belong to the field list by position. Surplus labels and items without a field are
    // skipped, and fields beyond the last label keep the caption they have.
    const QStringList items = matchListItems(m_control->FieldList);
    const QStringList labels = m_control->ColumnLabelList.split(QLatin1Char(';'));
    for (int i = 0; i < items.size() && i < labels.size(); ++i)
        if (TField *field = dataSet->FindField(boundFieldName(items.at(i))))
            field->setDisplayLabel(labels.at(i));
    if (IsTreeSelect()) {
        // Unbinding first makes the list take the data set in anew, with the captions just set.
        tvMatch->setDataSource(nullptr);
        tvMatch->setDataSource(dsMatch);
    } else {
        gMatch->setDataSource(nullptr);
        gMatch->setDataSource(dsMatch);
    }
}

// --- Choosing ---------------------------------------------------------------------------------------------------

bool TfrmMatchDlg::IsMultiSelect() const
{
    return m_control && m_control->MultiSelActive;
}

bool TfrmMatchDlg::IsTreeSelect() const
{
    return m_control && m_control->TreeListable && m_control->TreeListActive;
}

QAbstractItemView *TfrmMatchDlg::listView() const
{
    // tvMatch is still null when a control asks for a tree but InitDialog has not run yet; the
    // grid's view stands in until then.
    if (IsTreeSelect() && tvMatch)
        return tvMatch->view();
    return gMatch->view();
}

TField *TfrmMatchDlg::multiSelField() const
{
    // Null without a data set or control, and also when the rows lack the field. The methods here
    // check for null before they use it.
    TDataSet *dataSet = dsMatch->DataSet();
    return dataSet && m_control ? dataSet->FindField(m_control->multiSelFieldOrDefault()) : nullptr;
}

bool TfrmMatchDlg::rowSelectable() const
{
    TDataSet *dataSet = dsMatch->DataSet();
    // Rows without this field are all selectable. Where it exists, only the value 1 allows the
    // choice; null and 0 refuse it.
    TField *selectable = dataSet ? dataSet->FindField(QStringLiteral("AUSWAHL")) : nullptr;
    return !selectable || (!selectable->IsNull() && selectable->AsInteger() == 1);
}

bool TfrmMatchDlg::IsSelectable() const
{
    // Answers for the current row. AllSelectable overrides the rows' own flag, and the flag counts
    // only if BuildColumns found its column in the field list.
    return (m_control && m_control->AllSelectable) || m_selectableColumn < 0 || rowSelectable();
}

void TfrmMatchDlg::InitMultiSelect()
{
    m_firstMultiSelect = false;
    // The tree is made only for a definition that shows one.
    if (tvMatch)
        tvMatch->setShowGridLines(IsMultiSelect() && GlobalContext
            && GlobalContext->GetParamBool(QStringLiteral("Main"), QStringLiteral("Controls"),
                QStringLiteral("GitterbeiBaumMehrfachauswahl"), false));
    if (!IsMultiSelect())
        return;
    TField *field = multiSelField();
    if (!field) {
        IntWarning(
            QStringLiteral("Keine Spalte fuer das MultiSelFeld gefunden : ") + m_control->multiSelFieldOrDefault(),
            this);
        return;
    }
    // The rows may arrive with ticks already set, so these are counted first.
    int count = 0;
    forEachRow(*dsMatch->DataSet(), [&] { count += (!field->IsNull() && field->AsInteger() == 1) ? 1 : 0; });
    // Without a tick, and if the control wants it, the focused row stands for the choice: the
    // status then says 1 although no row holds a 1. With three rows ticked it says 3 and the focus
    // means nothing.
    m_firstMultiSelect = count == 0 && m_control->MultiSelSelectFocused;
    setChosenCount(m_firstMultiSelect ? 1 : count);
}

void TfrmMatchDlg::setChosenCount(int Count)
{
    m_count = Count;
    setStatusMessage(1, QString::number(Count) + QStringLiteral(" ausgewählt"));
    // The greyed box depends on m_firstMultiSelect and the focus and not on a value in the data
    // set, so a repaint has to be asked for.
    listView()->viewport()->update();
}

void TfrmMatchDlg::AuswahlChanged(bool)
{
    if (!IsMultiSelect() || !IsSelectable())
        return;
    TField *field = multiSelField();
    if (!field)
        return;
    if (m_firstMultiSelect) {
        // The count of 1 stood for the focused row, which had no tick. It starts again from 0, so
        // that the tick set below brings it to 1 and not to 2.
        m_firstMultiSelect = false;
        m_count = 0;
    }
    const QString value = field->AsString();
    // An empty field counts as not ticked. Another text than 0 or 1 is refused before the row is
    // put into edit mode.
    if (value != QStringLiteral("0") && value != QStringLiteral("1") && !value.isEmpty()) {
        IntWarning(QStringLiteral("ungueltiger Wert fuer MultiSelect-Feld : ") + value, this);
        return;
    }
    const bool chosen = value == QStringLiteral("1");
    TDataSet *dataSet = dsMatch->DataSet();
    dataSet->Edit();
    field->setAsInteger(chosen ? 0 : 1);
    dataSet->Post();
    // The count moves with the tick and is not taken from the rows again: unticking one of three
    // gives 2. Changes to the field by another way have to set the count themselves, as
    // SetSelection and tickAgain do.
    setChosenCount(m_count + (chosen ? -1 : 1));
}

// _Modus 0 ticks the selectable rows, 1 takes all ticks away and 2 inverts them. From here on the
// focused row no longer stands for the choice, even if no tick remains.
void TfrmMatchDlg::SetSelection(int _Modus)
{
    m_firstMultiSelect = false;
    TField *field = multiSelField();
    if (!field) {
        IntWarning(QStringLiteral("MultiSelFieldName existiert nicht"), this);
        return;
    }
    if (_Modus < 0 || _Modus > 2) {
        IntWarning(QStringLiteral("SetSelection : _Modus ungueltig"), this);
        return;
    }
    // Goes back to all rows first. With only the ticked ones shown, the loop would miss the
    // others, and a row that lost its tick would drop out of the view during the loop.
    showSelectedOnly(false);
    TDataSet *dataSet = dsMatch->DataSet();
    const bool allSelectable = m_control->AllSelectable || m_selectableColumn < 0;
    // "keinen auswählen" takes the ticks of the rows the filters hide too: OK gives back the rows the filter row
    // hides, so a tick left there came back as chosen while the count said none.
    const bool clearHidden = _Modus == 1 && dataSet->Filtered();
    // Record numbers change when the filter goes off and on again, so the focused row is kept as a
    // bookmark and not by its number.
    const TBookmark focused = clearHidden ? dataSet->GetBookmark() : TBookmark();
    if (clearHidden)
        dataSet->setFiltered(false);
    int count = 0;
    forEachRow(*dataSet, [&] {
        const bool chosen = !field->IsNull() && field->AsInteger() == 1;
        const bool selectable = allSelectable || rowSelectable();
        // Take A ticked, B free and C not selectable. Mode 0 leaves A and B ticked, mode 1 none
        // and mode 2 only B. A tick on a row that is not selectable survives mode 0, but mode 2
        // removes it and cannot set it again. Only rows whose tick changes are posted.
        const bool next = _Modus == 0 ? (chosen || selectable) : _Modus == 1 ? false : (!chosen && selectable);
        if (next != chosen) {
            dataSet->Edit();
            field->setAsInteger(next ? 1 : 0);
            dataSet->Post();
        }
        count += next ? 1 : 0;
    });
    if (clearHidden) {
        restoreRowFilters();
        // With the filters back, the bookmark is used only if it still leads to a row.
        if (!focused.isEmpty() && dataSet->BookmarkValid(focused))
            dataSet->GotoBookmark(focused);
    }
    setChosenCount(count);
    // New ticks may lie in closed branches, so the tree is opened to show them. After clearing
    // there is nothing to show.
    if (IsTreeSelect() && _Modus != 1)
        ExpandTreeFull();
}

void TfrmMatchDlg::showSelectedOnly(bool bOnly)
{
    if (!IsMultiSelect())
        return;
    actShowSelectedOnly->setChecked(bOnly);
    actShowAll->setChecked(!bOnly);
    TDataSet *dataSet = dsMatch->DataSet();
    if (!dataSet || !multiSelField())
        return;
    if (bOnly) {
        // This takes the place of the filter that the data set had until now, so the ticked rows
        // stand alone until restoreRowFilters brings the others back.
        dataSet->setFilter(m_control->multiSelFieldOrDefault() + QStringLiteral(" = 1"));
        dataSet->setFiltered(true);
    } else if (dataSet->Filtered()) {
        restoreRowFilters();
        gotoFirstSelected(false);
    }
    refreshRecnoCount();
}

// The filters of the rows' own data source, such as "nur aktive", the filter row or a search in a given data source,
// come back.
void TfrmMatchDlg::restoreRowFilters()
{
    TovkDatasource *filters = m_control->MatchDataSource();
    (filters ? filters : dsMatch)->FilterSync();
}

// Only an OK can be refused; closing in another way always passes. Where the choice rests on the
// focused row, that row has to exist, stand for a record and be selectable. A multiple choice that
// has left this state passes without a check, even with no row ticked.
bool TfrmMatchDlg::CloseQuery()
{
    if (!m_closingWithOk)
        return true;
    if (!IsMultiSelect() || m_firstMultiSelect) {
        // The filter row may have hidden every row: then there is no row to take, and OK would empty the field.
        TDataSet *dataSet = dsMatch->DataSet();
        if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
            return false;
        // Nor is there one on a group row: the data set still stands on the record focused before.
        if (focusOnGroupRow())
            return false;
        if (!IsSelectable()) {
            ShowInfo(QStringLiteral("Dieser Eintrag kann nicht ausgewählt werden !"));
            return false;
        }
        // The focused row stood for the choice without a tick. It gets a real one now, so that the
        // rows themselves hold what was chosen.
        if (m_firstMultiSelect)
            AuswahlChanged(false);
    }
    return true;
}

bool TfrmMatchDlg::pressDialogButton(const QKeyEvent &Key)
{
    // A drop-down shows the grid without the dialog's buttons, so Return and Escape must not press
    // them; eventFilter closes the popup for these keys.
    return !m_isDropDown && TfrmovkStdFormDB::pressDialogButton(Key);
}

void TfrmMatchDlg::closeWith(bool bOk)
{
    if (bOk) {
        // The flag is true only during the question. The rollback takes it back even when
        // CloseQuery refuses or raises, so that a later close without OK is not checked as one.
        QScopedValueRollback closingWithOk(m_closingWithOk, true);
        if (!CloseQuery())
            return;
    }
    // The result is set before the dialog hides, as the modal call that ends with it returns this
    // value.
    setResultValue(bOk ? mrOk : mrCancel);
    hide();
}

void TfrmMatchDlg::closeDropDown(bool bEnter)
{
    // Null when the drop-down was opened for another kind of widget, or when there is none.
    // Otherwise the edit closes its own popup, and bEnter tells it whether the row is taken.
    auto *edit = qobject_cast<TovkMatchEdit *>(m_matchEdit.data());
    if (!edit) {
        IntWarning(QStringLiteral("MatchKeyDown : DropDown Active, MatchEdit nil"), this);
        return;
    }
    edit->CloseUp(bEnter);
}

void TfrmMatchDlg::updateOk()
{
    // OK can be pressed only while there is a row to take. Called on showing and after the VIP and
    // inactive switches, which change the rows.
    TDataSet *dataSet = dsMatch->DataSet();
    btnOK->setEnabled(dataSet && dataSet->Active() && !dataSet->IsEmpty());
}

// --- Opening and focusing ----------------------------------------------------------------------------------------

void TfrmMatchDlg::showEvent(QShowEvent *event)
{
    TfrmovkStdFormDB::showEvent(event);
    guarded(this, "showEvent", [this] {
        hideDataCommands();
        updateOk();
        if (!IsTreeSelect()) {
            InitMatchFilterGrid();
            setMatchFilterGrid();
        }
        // ToggleBeschreibung opens the description at this height but not below 60: a grid of 600
        // gives 200, one of 150 gives 60 instead of 50. It is measured here, before the panel
        // takes space from the grid.
        m_beschreibungHeight = gMatch->height() / 3;
        // A missing search column is only reported; the dialog opens all the same, without a
        // focused column.
        if (m_searchColumn < 0 && m_control)
            IntWarning(QStringLiteral("Keine Spalte fuer das Suchfeld gefunden : ") + m_control->SearchField, this);
        else if (m_searchColumn >= 0 && !IsTreeSelect())
            gMatch->SetFocusedColumn(m_searchColumn);
        SelectInitialNode();
        refreshRecnoCount();
    });
}

// Sets where the user starts. A tree with an opening mode is opened or closed as the mode says,
// and then only a multiple choice looks for its first tick. In the other cases the first ticked
// row or the row of the initial value gets the focus, or the first row if there is none.
void TfrmMatchDlg::SelectInitialNode()
{
    if (!m_control)
        return;
    const TTreeListOpenMode mode = m_control->TreeListOpenMode;
    if (IsTreeSelect() && mode != tlom_None && mode != tlom_ShowFirstEntry) {
        switch (mode) {
        case tlom_ExpandLevel1:
        case tlom_ExpandLevel2:
        case tlom_ExpandLevel3:
            // Relies on the three level modes following one another in the enum: tlom_ExpandLevel2
            // - tlom_ExpandLevel1 + 1 gives 2. A new value between them would shift the levels.
            ExpandTreeToLevel(mode - tlom_ExpandLevel1 + 1);
            break;
        case tlom_ExpandFull:
            ExpandTreeFull();
            break;
        case tlom_Collapsed:
            // With an initial value the tree is left as it is, so that an open branch does not
            // close over the row.
            if (m_control->InitValues.isEmpty())
                CollapseTree();
            break;
        default:
            IntWarning(QStringLiteral("unbekannter OpenTree-Modus: ") + QString::number(mode), this);
            return;
        }
        if (IsMultiSelect())
            gotoFirstSelected(false);
        return;
    }
    if (IsMultiSelect()) {
        // In a tree the branches are closed first, so that only the paths to ticked rows stand
        // open afterwards.
        if (!gotoFirstSelected(IsTreeSelect()))
            gotoFirst();
    } else if (!GotoInitValue())
        gotoFirst();
}

void TfrmMatchDlg::ExpandTreeToLevel(int _iLevel)
{
    tvMatch->ExpandToLevel(_iLevel);
}

void TfrmMatchDlg::ExpandTreeFull()
{
    tvMatch->expandAllLevels();
}

void TfrmMatchDlg::CollapseTree()
{
    tvMatch->view()->collapseAll();
}

void TfrmMatchDlg::gotoFirst()
{
    TDataSet *dataSet = dsMatch->DataSet();
    if (!dataSet || !dataSet->Active())
        return;
    // For the grid the first record is enough. In a tree the first record need not be the first
    // node shown, so the tree moves the focus itself.
    if (!IsTreeSelect()) {
        dataSet->First();
        return;
    }
    CollapseTree();
    tvMatch->gotoFirst();
    const QModelIndex first = tvMatch->FocusedNode();
    // A single root node would leave one line to look at, so it is opened at once.
    if (first.isValid() && tvMatch->treeModel()->rowCount() == 1)
        tvMatch->view()->expand(first);
}

// Focuses the first ticked row and tells whether there is one. The grid stops at the first hit
// with the cursor on it. A tree reads on to the end, because the branch of each ticked row has to
// be opened. Without a hit the cursor stands on the first record and the caller decides what
// follows.
bool TfrmMatchDlg::gotoFirstSelected(bool _bCollapseFirst)
{
    TField *field = multiSelField();
    if (!field || m_multiSelColumn < 0) {
        IntWarning(QStringLiteral("Index der MultiSelect-Column ist nicht gueltig"), this);
        return false;
    }
    TDataSet *dataSet = dsMatch->DataSet();
    QVariant firstKey;
    QVariantList chosenKeys;
    TField *key = dataSet->FindField(m_control->RefKeyField);
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
        if (!field->IsNull() && field->AsInteger() == 1) {
            if (!IsTreeSelect())
                return true;
            chosenKeys << (key ? key->Value() : QVariant());
        }
    dataSet->First();
    if (!IsTreeSelect() || chosenKeys.isEmpty())
        return false;
    if (_bCollapseFirst)
        CollapseTree();
    DataSetTreeModel *model = tvMatch->treeModel();
    // Nodes are found by key, as the record cursor says nothing about their place in the tree.
    // This follows the collapse, which would otherwise close the branches again.
    for (const QVariant &chosen : std::as_const(chosenKeys))
        tvMatch->MakeVisible(model->indexOfKey(chosen));
    const QModelIndex first = model->indexOfKey(chosenKeys.first());
    if (!first.isValid()) {
        IntWarning(QStringLiteral("FirstSelectedNode nicht gefunden"), this);
        return false;
    }
    tvMatch->setFocusedNode(first);
    return true;
}

bool TfrmMatchDlg::GotoInitValue()
{
    if (IsMultiSelect()) {
        IntWarning(QStringLiteral("Match.GotoInitValue: Aufruf nur im Single-Select-Modus erlaubt"), this);
        return false;
    }
    TDataSet *dataSet = dsMatch->DataSet();
    if (m_control->InitValues.isEmpty() || !dataSet || !dataSet->Active())
        return false;
    const QStringList values = m_control->InitValues.split(QLatin1Char(';'));
    const QStringList fields = m_control->ResultFields.split(QLatin1Char(';'));
    bool found = false;
    // Several values need as many result fields and belong to them by position: "7;A" with
    // "ID;CODE" finds the row with ID 7 and CODE A. A single value is looked up in the first
    // result field, however many there are. Two values with three fields give a warning and false,
    // and the caller goes to the first row.
    if (values.size() == fields.size() && values.size() > 1) {
        found = dataSet->Locate(fields.join(QLatin1Char(';')), QVariant(values), {});
    } else if (values.size() == 1 && !fields.isEmpty()) {
        // As a search finds it: a value kept in other case than the list's still finds its row.
        found = dsMatch->LocateField(fields.first().trimmed(), values.first());
    } else {
        IntWarning(QStringLiteral("Match.GotoInitValue: Anzahl ResultFields und InitValues stimmt nicht ueberein: ")
                + m_control->ResultFields + QStringLiteral(" <> ") + m_control->InitValues,
            this);
        return false;
    }
    // The tree follows the cursor into a collapsed branch: it is opened.
    if (found && IsTreeSelect())
        tvMatch->MakeVisible(tvMatch->FocusedNode());
    return found;
}

void TfrmMatchDlg::refreshRecnoCount()
{
    TfrmovkStdFormDB::refreshRecnoCount();
    // The tree words its own count; for the grid the text comes from the record position in the
    // data set.
    setStatusMessage(0, tvMatch && tvMatch->isVisible() ? tvMatch->strRecnoCount() : RecordPosText(dsMatch->DataSet()));
    // A change in the number of rows can make the list's scroll bar come or go, so the filter row
    // is measured again.
    resizeMatchFilterPanel();
}

void TfrmMatchDlg::InitMatchFilterGrid()
{
    gMatchFilterGrid->InitAsFilterGrid(gMatch, dsMatch);
}

void TfrmMatchDlg::setMatchFilterGrid()
{
    // InitMatchFilterGrid has to run before, as isFilterGrid tells here whether there is a filter
    // row to show. The panel takes its height from the list, so the dialog is aligned afterwards.
    panelMatchFilterGrid->setVisible(gMatchFilterGrid->isFilterGrid());
    resizeMatchFilterPanel();
    realignControls(this);
}

// The filter row's height follows its rows; a spacer over the list's scroll bar keeps the columns in line.
void TfrmMatchDlg::resizeMatchFilterPanel()
{
    if (!gMatchFilterGrid->isFilterGrid())
        return;
    // Zero without a scroll bar: the spacer is then hidden, and the filter row is as wide as the
    // list.
    const int scrollWidth = gMatch->isVScrollBarVisible() ? gMatch->view()->verticalScrollBar()->sizeHint().width() : 0;
    panelMatchFilterGridScroll->setFixedWidth(scrollWidth);
    panelMatchFilterGridScroll->setVisible(scrollWidth > 0);
    gMatchFilterGrid->CalcFilterGridHeight();
    realignControls(panelMatchFilterGrid);
}

// --- Switches ----------------------------------------------------------------------------------------------------

void TfrmMatchDlg::CheckVIP(bool bVIP)
{
    if (!m_control)
        return;
    // Collected before Refresh replaces the rows; afterwards the ticks could not be read any more.
    const QSet<QString> chosen = chosenKeys();
    m_control->VIPFilterActive = bVIP;
    m_control->Refresh();
    if (IsMultiSelect())
        tickAgain(chosen);
    updateOk();
    gotoFirst();
}

// The keys of the ticked rows of a multiple choice.
QSet<QString> TfrmMatchDlg::chosenKeys() const
{
    QSet<QString> keys;
    TField *field = IsMultiSelect() ? multiSelField() : nullptr;
    TDataSet *dataSet = dsMatch->DataSet();
    // A field found means that there is a data set too, so it is used here without a check of its
    // own.
    TField *key = field ? dataSet->FindField(m_control->RefKeyField) : nullptr;
    // While only the focused row stands for the choice there are no ticks to remember. The empty
    // set leads tickAgain to InitMultiSelect, which can bring that state back.
    if (!key || m_firstMultiSelect)
        return keys;
    forEachRow(*dataSet, [&] {
        if (!field->IsNull() && field->AsInteger() == 1)
            keys.insert(key->AsString());
    });
    return keys;
}

// The rows read anew come without ticks: those of the keys the clerk had ticked get theirs back, so that the count
// and what OK gives back stay the choice he sees.
void TfrmMatchDlg::tickAgain(const QSet<QString> &Keys)
{
    TField *field = multiSelField();
    TDataSet *dataSet = dsMatch->DataSet();
    TField *key = field && dataSet->Active() ? dataSet->FindField(m_control->RefKeyField) : nullptr;
    // With nothing to give back, the rows are treated as on opening: their own ticks are counted,
    // and the focused row may stand for the choice.
    if (!key || Keys.isEmpty()) {
        InitMultiSelect();
        return;
    }
    int count = 0;
    forEachRow(*dataSet, [&] {
        // Keys whose rows are gone after the switch get no tick and are not counted: of three keys
        // with two rows left, the count is 2.
        const bool next = Keys.contains(key->AsString());
        if (next != (!field->IsNull() && field->AsInteger() == 1)) {
            dataSet->Edit();
            field->setAsInteger(next ? 1 : 0);
            dataSet->Post();
        }
        count += next ? 1 : 0;
    });
    // The user had made a choice, so the focused row does not step in for it, even when none of
    // the rows came back and the count is 0.
    m_firstMultiSelect = false;
    setChosenCount(count);
}

// _Modus picks the entry of the table: 0 shows all rows, 1 those with Match_Aktiv_Inaktiv = 0 and
// 2 those with -1. Without the control's inactive filter nothing happens. Menu marks and status
// text are set even while the data set is closed; only the filter itself needs open rows.
void TfrmMatchDlg::SetInaktivModus(int _Modus)
{
    if (!m_control || !m_control->isInaktivFilterActive())
        return;
    static const struct {
        const char *filter;
        const char *status;
    } modes[] = { { "", "alle anzeigen (inaktive und aktive)" }, { "Match_Aktiv_Inaktiv = 0", "nur aktive anzeigen" },
        { "Match_Aktiv_Inaktiv = -1", "nur inaktive anzeigen" } };
    if (_Modus < 0 || _Modus > 2) {
        IntWarning(QStringLiteral("ungueltiger Inaktiv-Modus : ") + QString::number(_Modus), this);
        return;
    }
    m_inaktivModus = _Modus;
    actShow_All->setChecked(_Modus == 0);
    actShow_NurAktiv->setChecked(_Modus == 1);
    actShow_NurInaktiv->setChecked(_Modus == 2);
    statusMessage(QLatin1String(modes[_Modus].status));
    TDataSet *dataSet = dsMatch->DataSet();
    if (!dataSet || !dataSet->Active())
        return;
    // Filtering can move the cursor, so the key of the focused row is kept and looked up again
    // below. If the new filter hides that row, the lookup finds nothing.
    const QVariant key = gMatch->GetNodeID(gMatch->FocusedNode());
    const QString filter = QLatin1String(modes[_Modus].filter);
    // The filter of the mode before goes first, so that two modes never apply together: "= 0" and
    // "= -1" at once would leave no row. The second argument is true only when no new filter
    // follows.
    dsMatch->DelFilterByID(InaktivFilterID, filter.isEmpty());
    if (!filter.isEmpty())
        dsMatch->AddFilter(filter, true, QString(), false, fo_programmed, QString(), QString(), nullptr, nullptr,
            InaktivFilterID, 0, QStringLiteral("Anzeigefilter (aktiv / inaktiv)"));
    if (!key.isNull())
        dataSet->Locate(m_control->RefKeyField, key, {});
    refreshRecnoCount();
    updateOk();
}

// --- Description -------------------------------------------------------------------------------------------------

void TfrmMatchDlg::InitBeschreibung()
{
    const bool has = m_control && m_control->hasBeschreibung();
    btnBeschreibung->setVisible(has);
    actBeschreibungToggle->setVisible(has);
    m_beschreibungSQL.clear();
    if (!has)
        return;
    const QString table = m_control->RefTableName;
    if (table.isEmpty()) {
        IntWarning(QStringLiteral("Match - InitBeschreibung : Tabellenname kann nicht ermittelt werden"), this);
        return;
    }
    // For table T and key field K this gives SELECT BESCHREIBUNG FROM T WHERE K = :ID. The second
    // text is asked for only if the control has one. RefreshBeschreibung supplies the key of the
    // current row for :ID, so one statement serves all rows.
    m_beschreibungSQL = QStringLiteral("SELECT BESCHREIBUNG \r\n")
        + (m_control->hasAnwBeschreibung() ? QStringLiteral("     , BESCHREIBUNG_ANW \r\n") : QString())
        + QStringLiteral("FROM ") + table + QStringLiteral("\r\n") + QStringLiteral("WHERE ") + m_control->RefKeyField
        + QStringLiteral(" = :ID ") + QStringLiteral("\r\n");
    // The text follows the cursor from now on. ResetDialog takes the handler off only if
    // m_beschreibungSQL is not empty, so the statement and the handler have to be set and cleared
    // together.
    dsMatch->DataSet()->AfterScroll
        = [this](TDataSet *) { guarded(this, "AfterScroll", [this] { RefreshBeschreibung(); }); };
}

void TfrmMatchDlg::ToggleBeschreibung()
{
    if (!m_control || !m_control->hasBeschreibung()) {
        IntWarning(QStringLiteral("ungueltige Kombination MatchControl.hasBeschreibung / bInit"), this);
        return;
    }
    const bool show = !panel_Beschreibung->isVisible();
    panel_Beschreibung->setVisible(show);
    if (show)
        panel_Beschreibung->resize(panel_Beschreibung->width(), qMax(m_beschreibungHeight, 60));
    const QString caption = show ? QStringLiteral("Beschreibung  <<") : QStringLiteral("Beschreibung  >>");
    btnBeschreibung->setText(caption);
    actBeschreibungToggle->setText(caption);
    // While the panel was hidden, scrolling read nothing, so the text of the current row is
    // fetched when it opens.
    RefreshBeschreibung();
}

void TfrmMatchDlg::RefreshBeschreibung()
{
    TDataSet *dataSet = dsMatch->DataSet();
    // Runs on each move of the cursor; with the panel closed it returns here and costs no request.
    if (!panel_Beschreibung->isVisible() || m_beschreibungSQL.isEmpty() || !dataSet || !dataSet->Active())
        return;
    TField *key = dataSet->FindField(m_control->RefKeyField);
    if (!key)
        return;
    // The request fills a data set of its own, so the rows of the match and their cursor stay as
    // they are. Both objects live only for this call. The data source is declared second and
    // therefore goes first, while its data set still exists.
    TovkClientDataSet rowData;
    TovkDatasource row;
    row.ovkStandardFieldParams()->setEnabled(false);
    row.setDataSet(&rowData);
    // A result other than 0 means failure: the user gets a message, and the panel keeps the text
    // it had.
    if (data_request(
            Connection(), &row, m_beschreibungSQL, QStringLiteral("Beschreibung ermitteln"), key->AsString(), true)
        != 0) {
        ShowError(QStringLiteral("Fehler beim Lesen der Beschreibung"));
        return;
    }
    TDataSet *found = row.DataSet();
    // A missing column gives an empty text, such as BESCHREIBUNG_ANW when the statement did not
    // ask for it.
    const auto text = [found](const char *Name) {
        TField *field = found ? found->FindField(QLatin1String(Name)) : nullptr;
        return field ? field->AsString() : QString();
    };
    edBeschreibung->setHtml(
        matchDescriptionHtml(text("BESCHREIBUNG"), text("BESCHREIBUNG_ANW"), m_control->hasAnwBeschreibung()));
}

// --- Keys and clicks ---------------------------------------------------------------------------------------------

bool TfrmMatchDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Set inside the guarded step and read after it: if a step fails before it is set, the event
    // goes on to the base form.
    bool handled = false;
    guarded(this, "eventFilter", [&] {
        if (event->type() == QEvent::KeyPress && watched == listView()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && IsMultiSelect()) {
                if (!focusOnGroupRow())
                    AuswahlChanged(false);
                // Set on a group row too: Space does nothing there, but it must not reach the list
                // either.
                handled = true;
            } else if (m_isDropDown && (enter || key->key() == Qt::Key_Escape)) {
                closeDropDown(enter);
                handled = true;
            } else {
                // Before the list: it would take Return as a step to the next row.
                handled = pressDialogButton(*key);
            }
        } else if (event->type() == QEvent::MouseButtonRelease && watched == gMatch->view()->viewport() && m_isDropDown
            && !IsMultiSelect()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = gMatch->view()->indexAt(mouse->position().toPoint());
            // A click beside the rows has no valid index and leaves the popup open, as do the
            // other mouse buttons.
            if (index.isValid() && mouse->button() == Qt::LeftButton) {
                // The choice is the current row, so the clicked one has to become current before
                // the popup closes.
                gMatch->view()->setCurrentIndex(index);
                closeDropDown(true);
                handled = true;
            }
        } else if (event->type() == QEvent::MouseButtonPress && watched == listView()->viewport() && IsMultiSelect()
            && m_multiSelColumn >= 0) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = listView()->indexAt(mouse->position().toPoint());
            // Only the tick column reacts; a click in another column just moves the focus. The row
            // is made current first, because AuswahlChanged works on the current record. As the
            // event is used up, the view does not deal with the press a second time.
            if (index.isValid() && index.column() == m_multiSelColumn) {
                listView()->setCurrentIndex(index);
                AuswahlChanged(true);
                handled = true;
            }
        }
    });
    return handled || TfrmovkStdFormDB::eventFilter(watched, event);
}

void TfrmMatchDlg::panelClick(TovkPanel *p, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos)
{
    // In debug mode a click on the button panel logs the index; -1 means that no column restricts
    // the choice.
    if (p == panelButtons && IsDebugMode())
        WriteLogLine(
            QStringLiteral("SelectableColumn : ") + QString::number(m_selectableColumn), QStringLiteral("DEBUG"));
    TfrmovkStdFormDB::panelClick(p, Button, Shift, Pos);
}

void TfrmMatchDlg::ResetDialog()
{
    // Taken off before the lists are unbound, so that a later move of the cursor in this data set
    // does not call back into a dialog that is done with it.
    if (TDataSet *dataSet = dsMatch->DataSet(); dataSet && !m_beschreibungSQL.isEmpty())
        dataSet->AfterScroll = nullptr;
    m_beschreibungSQL.clear();
    // Unbound lists have nothing to reset.
    if (gMatch->dataModel()) {
        gMatch->DeleteColumns();
        gMatch->setDataSource(nullptr);
    }
    if (tvMatch && tvMatch->boundSource()) {
        tvMatch->DeleteColumns();
        tvMatch->setDataSource(nullptr);
    }
}

// --- The shared instance ------------------------------------------------------------------------------------------

namespace {

// Holds the one dialog of the process. It is null before the first InitMatchDataSource and again
// after FreeMatchDialog; the pointers to its data source and grid that the service hands out end
// with it.
std::unique_ptr<TfrmMatchDlg> &shared()
{
    static std::unique_ptr<TfrmMatchDlg> dialog;
    return dialog;
}

// Connects the match control's hook with the shared dialog. Only InitMatchDataSource makes the
// dialog; while there is none, the other calls do nothing or answer null or false.
class MatchDlgService : public IMatchDialogService {
public:
    TovkDatasource *InitMatchDataSource(TMatchControl &Control) override
    {
        if (!shared())
            shared() = std::make_unique<TfrmMatchDlg>();
        shared()->prepareFor(Control);
        return shared()->dsMatch;
    }
    void BindMatchDialog(TMatchControl &) override
    {
        if (shared())
            shared()->setDataSource(shared()->dsMatch);
    }
    bool ShowMatchDialog(const QString &SearchText) override
    {
        // The dialog shows the control of the last InitMatchDataSource. Without that call there is
        // no dialog, and the answer is the same as for a cancelled choice.
        TfrmMatchDlg *dialog = shared().get();
        if (!dialog)
            return false;
        dialog->InitDialog(SearchText, false, nullptr, 0);
        HourglassReset();
        const bool ok = dialog->ShowModal() == mrOk;
        // Unbinds the lists but neither closes the data set nor moves its cursor on purpose, so
        // the chosen row can still be read after the return.
        dialog->ResetDialog();
        return ok;
    }
    void ResetMatchDialog() override
    {
        if (shared())
            shared()->ResetDialog();
    }
    void FreeMatchDialog() override { shared().reset(); }
    TovkDatasource *MatchDataSource() const override { return shared() ? shared()->dsMatch : nullptr; }
    void InitMatchDialog(TMatchControl &Control, QWidget *Owner, bool IsDropDown, int MinWidth) override
    {
        // Takes only the search text from Control. The other settings come from the control that
        // prepareFor stored, so InitMatchDataSource has to have run for the same one.
        if (shared())
            shared()->InitDialog(Control.Suchbegriff, IsDropDown, Owner, MinWidth);
    }
    QWidget *MatchGrid() const override { return shared() ? shared()->gMatch : nullptr; }
    void ReleaseMatchGrid() override
    {
        if (shared())
            shared()->takeBackGrid();
    }
};

} // namespace

void installMatchDialog()
{
    // Static because the hook stores only the address and does not own the service; it has to
    // outlive this call.
    static MatchDlgService service;
    installMatchDialogService(&service);
    // The hooks are read, one is replaced and the set is written back, so that the others
    // registered before stay in place.
    TDialogHooks hooks = dialogHooks();
    hooks.freeMatchDialog = [] { FreeMatchDialog(); };
    setDialogHooks(hooks);
}

TfrmMatchDlg *sharedMatchDialog()
{
    // Does not create the dialog: null means that no match has prepared it yet or that it has been
    // freed.
    return shared().get();
}
