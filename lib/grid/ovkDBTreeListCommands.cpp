// The data tree list's commands: its actions and their states, the context menu, the keys it handles itself, the
// search per column, column fitting, the information box and the file export.
#include "lib/controls/AlignLayout.h"
#include "lib/controls/ControlFocus.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkImageList.h"
#include "lib/controls/ovkPanel.h"
#include "lib/foundation/ovkStringList.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ActionMenuItem.h"
#include "lib/grid/GridClipboard.h"
#include "lib/grid/GridColumnEditors.h"
#include "lib/grid/GridCommandHooks.h"
#include "lib/grid/GridPrinting.h"
#include "lib/grid/GridSaveToFile.h"
#include "lib/grid/GridToolPanel.h"
#include "lib/grid/IdFieldLabel.h"
#include "lib/grid/TreeFlatModel.h"
#include "lib/grid/ovkAction.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/grid/ovkGridOptionsDlg.h"
#include "platform/dataset/DataSetTreeModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

#include <map>

namespace {

// Runs the tree list's commands, all addressed by a short suffix such as "SortAdd". The suffix
// finds the action made in CreateActions, its handler in runAction and its place in the menu or
// tool panel, so the spelling must agree in all of these. Loaded creates the actions first,
// because the menu and the tool panel look them up by name, and sets their states last. Both
// searches share the stored text and column, which lets the second one go on from the focused
// node. File export, printing and preview all work on a flattened copy of the tree's rows built by
// exportSource.
const QString ACTION_PREFIX = QStringLiteral("actovkTree");
const QString MENU_PREFIX = QStringLiteral("popovkTree");
const QString CATEGORY = QStringLiteral("beabeiten");
const QString SEPARATOR = QStringLiteral("-");

// One command of the tree. The suffix is its identity and must stay plain ASCII, since it is read
// as Latin-1, while caption and hint are read as UTF-8. An empty key leaves the command without a
// shortcut.
struct TreeActionEntry {
    const char *suffix;
    const char *caption;
    const char *hint;
    int image;
    QKeySequence key;
};

QKeySequence keys(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    return QKeySequence(QKeyCombination(modifiers, key));
}

const Qt::KeyboardModifiers CTRL_SHIFT = Qt::ControlModifier | Qt::ShiftModifier;

// The list is built at the first call and then shared by all tree lists. A new entry also needs a
// handler under the same suffix in runAction, otherwise triggering it does nothing.
const QList<TreeActionEntry> &treeActionEntries()
{
    static const QList<TreeActionEntry> entries = {
        { "WidthCurrCol", "Optimale Spaltenbreite aktuelle Spalte",
            "Es wird die optimale Spaltenbreite für die aktuelle Spalte eingestellt.", -1, {} },
        { "WidthAllCol", "Optimale Spaltenbreite alle Spalten",
            "Es wird die optimale Spaltenbreite für alle Spalten eingestellt.", -1, {} },
        { "Search", "Suchen", "In aktuellem Feld suchen", -1, keys(CTRL_SHIFT, Qt::Key_F) },
        { "SearchOn", "Weitersuchen", "Nach letztem Suchwort weitersuchen", -1, keys(CTRL_SHIFT, Qt::Key_F3) },
        { "SelectAll", "Alles markieren", "Es werden alle Datensätze markiert", -1, {} },
        { "New", "Neu", "Fügt einen neuen Eintrag an", 0, keys(CTRL_SHIFT, Qt::Key_N) },
        { "NewUnter", "Neuer Untereintrag", "Fügt einen neuen Untereintrag an", -1,
            keys(Qt::ControlModifier, Qt::Key_U) },
        { "Edit", "Editieren", "aktuellen Knoten editieren", 15, keys(CTRL_SHIFT, Qt::Key_F2) },
        { "Del", "Löschen", "Löscht den aktuellen Eintrag", 1, keys(CTRL_SHIFT, Qt::Key_Delete) },
        { "User1", "UserAktion 1", "Userdefinierte Aktion 1", -1, {} },
        { "User2", "UserAktion 2", "Userdefinierte Aktion 2", -1, {} },
        { "User3", "UserAktion 3", "Userdefinierte Aktion 3", -1, {} },
        { "Print", "Drucken", "Drucken der angezeigten Datenmenge", -1, keys(CTRL_SHIFT, Qt::Key_P) },
        { "Export", "Export", "Exportieren der angezeigten Datenmenge", -1, {} },
        { "GridConfig", "Eigenschaften",
            "Öffnet ein Fenster zur Bearbeitung der Baumansicht, ruft den Konfigurationsdialog für den Tree auf, um "
            "Spaltenweiten, -fonts, -farben usw. einzustellen",
            -1, {} },
        { "FitColumnsInGrid", "Alle Spalten in Tabelle einpassen",
            "Setzt die Spaltenbreite aller Spalten so, dass alle Spalten in die Tabelle passen", -1, {} },
        { "SortCurrField", "Sortieren nach aktueller Spalte",
            "Die Datensätze werden nach der aktuellen Spalte sortiert oder die Sortierung wird umgekehrt", 86, {} },
        { "SortAdd", "Sortierung hinzufügen",
            "Es wird zusätzlich nach der aktuellen Spalte sortiert oder die Sortierung wird umgekehrt", 86, {} },
        { "SortDel", "Sortierung(en) aufheben", "Löscht alle Spaltensortierungen", 86, {} },
        { "CutNode", "Knoten ausschneiden",
            "schneidet den aktuellen Knoten aus, um ihn woanders wieder einfügen zu können", -1, {} },
        { "CopyNode", "Knoten kopieren", "Kopiert den aktuellen Knoten, um ihn woanders wieder einfügen zu können", -1,
            {} },
        { "PasteNode", "Knoten einfügen",
            "fügt einen kopierten oder ausgeschnittenen Knoten an der aktuellen Stelle ein", -1, {} },
        { "ReCalcTreeFields", "Treefelder neu berechnen (aktuell)",
            "Berechnet die Werte der Treefelder TV_HC, TV_LVL, TV_POS, TV_CODE neu - nur für den aktuellen Eintrag", -1,
            {} },
        { "ReCalcTreeFieldsAll", "Treefelder neu berechnen (alle)",
            "Berechnet die Werte der Treefelder TV_HC, TV_LVL, TV_POS, TV_CODE neu - für alle Einträge", -1, {} },
        { "CollapseAll", "Baum vollständig schließen", "Schliesst alle untergeordneten Knoten bis auf die erste Ebene",
            -1, {} },
        { "ExpandAll", "Baum vollständig öffnen", "Expandiert den Baum, so daß alle Knoten sichtbar sind", -1, {} },
        { "Collapse", "Baumknoten schließen", "Schliesst den aktuellen Knoten", -1,
            keys(Qt::ControlModifier, Qt::Key_Up) },
        { "Expand", "Baumknoten öffnen", "Expandiert den aktuellen Knoten", -1,
            keys(Qt::ControlModifier, Qt::Key_Down) },
        { "InternalConfig", "Grid-interne Parameter", "Zeigt die gridinternen Parameter an", -1, {} },
        { "KontextMenu", "Kontextmenü", "Kontextmenü anzeigen", 99, {} },
        { "CopyCell", "Zelleninhalt kopieren", "Kopiert den aktuellen Inhalt der selektierten Zelle in das Clipboard",
            -1, {} },
    };
    return entries;
}

// The context menu's items by suffix, "-" for a separator; "Output" is the submenu of Print and Export.
QStringList contextMenuItems(bool editModeable)
{
    // Edit, User1 to User3 and KontextMenu are left out on purpose of this list: they are reached
    // through the tool panel or, for Edit, its shortcut.
    QStringList items { "SortCurrField", "SortAdd", "SortDel", "-", "CutNode", "CopyNode", "PasteNode", "CopyCell", "-",
        "ReCalcTreeFields", "ReCalcTreeFieldsAll", "-" };
    // The group brings its own closing separator, so leaving it out does not put two separators
    // next to each other.
    if (editModeable)
        items << QStringList { "New", "NewUnter", "Del", "-" };
    items << QStringList { "WidthCurrCol", "WidthAllCol", "FitColumnsInGrid", "-", "Expand", "Collapse", "ExpandAll",
        "CollapseAll", "-", "Search", "SearchOn", "-", "SelectAll", "-", "Output", "-", "InternalConfig",
        "GridConfig" };
    return items;
}

// A value matches when it begins with the text, or holds it anywhere; without regard to case.
bool matches(const QString &value, const QString &text, bool anywhere)
{
    return anywhere ? value.contains(text, Qt::CaseInsensitive) : value.startsWith(text, Qt::CaseInsensitive);
}

} // namespace

// --- Actions -------------------------------------------------------------------------------------------------------

void TovkDBTreeList::Loaded()
{
    // In the designer no actions and no menu are made; the later methods cope with that by testing
    // m_actionList and m_contextMenu. A repeated call makes nothing twice, because CreateActions,
    // BuildContextMenu and InitToolBar each test for what they have already built.
    if (m_designer.designerMode())
        return;
    CreateActions();
    BuildContextMenu();
    LoadTreeFromIniFile();
    InitToolBar();
    CheckMenuActions();
}

// Finds an action by its object name, prefix plus suffix, among the direct children of the action
// list. Gives null before CreateActions has run and for an unknown suffix, so callers must test
// the result or go through actionEnabled.
TovkTreeAction *TovkDBTreeList::treeAction(const QString &Suffix) const
{
    return m_actionList ? m_actionList->findChild<TovkTreeAction *>(ACTION_PREFIX + Suffix, Qt::FindDirectChildrenOnly)
                        : nullptr;
}

void TovkDBTreeList::CreateActions()
{
    if (m_actionList)
        return;
    m_actionList = new TovkActionList(this);
    m_actionList->setObjectName(QStringLiteral("actovkTreeActionList_") + objectName());
    for (const TreeActionEntry &entry : treeActionEntries()) {
        const QString suffix = QString::fromLatin1(entry.suffix);
        // The lambda keeps its own copy of the suffix, as the loop variable is gone by the time
        // the action is triggered.
        auto *action = new TovkTreeAction(
            this, ACTION_PREFIX + suffix, QString::fromUtf8(entry.caption), QString::fromUtf8(entry.hint), CATEGORY,
            entry.image, [this, suffix](QObject *) { runAction(suffix); }, m_actionList);
        action->setShortcut(entry.key);
        // The shortcut works only while the focus is in this tree list or one of its children, so
        // several lists in one window can use the same keys. For that the action must also be
        // added to the widget, which addAction does below.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    // The states depend on the focused record, so they are checked again whenever the current cell
    // moves. The connection belongs to the present selection model: giving the view another model
    // or selection model later would need a new connection.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        runGuarded(this, QStringLiteral("TovkDBTreeList.CheckMenuActions"), [this] { CheckMenuActions(); });
    });
}

// The handler table is static and serves every tree list, so a handler captures nothing and works
// only on the list passed to it. A suffix without a handler is ignored.
void TovkDBTreeList::runAction(const QString &suffix)
{
    static const QHash<QString, std::function<void(TovkDBTreeList &)>> handlers = {
        { "WidthCurrCol", [](TovkDBTreeList &t) { t.CalcOptWidthColumn(t.m_view->currentIndex().column()); } },
        { "WidthAllCol", [](TovkDBTreeList &t) { t.CalcOptWidthAllColumns(); } },
        { "Search", [](TovkDBTreeList &t) { t.TextSuchen(); } },
        { "SearchOn", [](TovkDBTreeList &t) { t.TextWeiterSuchen(); } },
        { "SelectAll", [](TovkDBTreeList &t) { t.selectAll(); } },
        { "New", [](TovkDBTreeList &t) { t.NewEntry(); } },
        { "NewUnter", [](TovkDBTreeList &t) { t.NewChildEntry(); } },
        { "Edit", [](TovkDBTreeList &t) { t.EditEntry(); } },
        { "Del", [](TovkDBTreeList &t) { t.DelEntry(); } },
        { "User1", [](TovkDBTreeList &t) { t.UserAction1(); } },
        { "User2", [](TovkDBTreeList &t) { t.UserAction2(); } },
        { "User3", [](TovkDBTreeList &t) { t.UserAction3(); } },
        { "FitColumnsInGrid", [](TovkDBTreeList &t) { t.fitColumnsInGrid(); } },
        { "SortCurrField", [](TovkDBTreeList &t) { t.sortByFocusedColumn(false); } },
        { "SortAdd", [](TovkDBTreeList &t) { t.sortByFocusedColumn(true); } },
        { "SortDel",
            [](TovkDBTreeList &t) {
                // The column keys go first, so that SortByTVPos starts from a model without column
                // sorting.
                t.m_model->setSortKeys({});
                t.SortByTVPos();
            } },
        { "CutNode", [](TovkDBTreeList &t) { t.CutCurrentNode(); } },
        { "CopyNode", [](TovkDBTreeList &t) { t.CopyCurrentNode(); } },
        { "PasteNode", [](TovkDBTreeList &t) { t.PasteNode(); } },
        { "ReCalcTreeFields",
            [](TovkDBTreeList &t) {
                // The cell editor is dealt with before the calculation, so that a value still
                // being typed can count in the tree fields.
                ctrlCommitCellEditor(t.view());
                t.CalcTreeFields(t.FocusedNode());
            } },
        { "ReCalcTreeFieldsAll", [](TovkDBTreeList &t) { t.CalcLevelAll(); } },
        { "CollapseAll", [](TovkDBTreeList &t) { t.m_view->collapseAll(); } },
        { "ExpandAll", [](TovkDBTreeList &t) { t.expandAllLevels(); } },
        { "Collapse", [](TovkDBTreeList &t) { t.m_view->collapse(t.FocusedNode()); } },
        { "Expand", [](TovkDBTreeList &t) { t.m_view->expand(t.FocusedNode()); } },
        { "InternalConfig", [](TovkDBTreeList &t) { t.ShowInternalConfig(); } },
        { "GridConfig",
            [](TovkDBTreeList &t) {
                // The handler is called only when the dialog reports success. The flag is there
                // for the event's signature; its value is not read afterwards.
                bool done = false;
                if (TreeOptionsDialog(t.window(), &t) && t.OnAfterConfig)
                    t.OnAfterConfig(&t, done);
            } },
        { "KontextMenu", [](TovkDBTreeList &t) { t.popupAtToolPanel(); } },
        { "Print", [](TovkDBTreeList &t) { t.Print(); } },
        { "Export", [](TovkDBTreeList &t) { RunTreeExportDialog(t); } },
        { "CopyCell", [](TovkDBTreeList &t) { t.CopySelectedCellContent(true); } },
    };
    if (const auto handler = handlers.find(suffix); handler != handlers.end())
        handler.value()(*this);
}

// False for a missing action as well, so after a true result treeAction can be used without a null
// test.
bool TovkDBTreeList::actionEnabled(const QString &suffix) const
{
    const TovkTreeAction *action = treeAction(suffix);
    return action && action->isEnabled();
}

// Sets which actions are enabled from the options, the data set and the focused record. A
// BeforeCheckActions handler that sets done takes over completely: neither the rules below nor
// AfterCheckActions run then.
void TovkDBTreeList::CheckMenuActions()
{
    if (!m_actionList)
        return;
    bool done = false;
    if (BeforeCheckActions)
        BeforeCheckActions(this, done);
    if (done)
        return;
    const TOvkGridOptions o = fovkTreeOptions;
    const TDataSet *ds = dataSet();
    const bool record = hasRecord();
    // A suffix without an action is passed over, so the rules below need no test of their own.
    const auto enable = [this](const char *suffix, bool on) {
        if (TovkTreeAction *action = treeAction(QString::fromLatin1(suffix)))
            action->setEnabled(on);
    };
    enable("SelectAll", o.testFlag(ovkMultiSelect));
    // Without a data set these actions keep the state they had before.
    if (ds) {
        enable("New", o.testFlag(ovkCanInsert));
        enable("NewUnter", o.testFlag(ovkCanInsert));
        enable("Del", o.testFlag(ovkCanDelete) && record);
        enable("Edit", bCtrlEnabled && record);
        enable("CollapseAll", record);
        enable("ExpandAll", record);
        enable("CutNode", o.testFlag(ovkCanMove) && record);
        enable("CopyNode", o.testFlag(ovkCanMove) && record);
        // Pasting asks for a remembered node key but not for a focused record, so it stays
        // possible in an empty tree.
        enable("PasteNode", o.testFlag(ovkCanMove) && !m_clipKey.isNull());
        // Recalculating writes to the records, so the option, the data set and a present record
        // must all allow it.
        const bool recalc = o.testFlag(ovkCanModify) && ds->CanModify() && record;
        enable("ReCalcTreeFields", recalc);
        enable("ReCalcTreeFieldsAll", recalc);
    }
    if (TovkTreeAction *action = treeAction(QStringLiteral("InternalConfig")))
        action->setVisible(true);
    // This handler runs last and can therefore override any state set above.
    if (AfterCheckActions)
        AfterCheckActions(this, done);
}

// --- Tool panel ----------------------------------------------------------------------------------------------------

void TovkDBTreeList::InitToolBar()
{
    // The panel is built once and only if the option asks for it. Loaded calls this after
    // CreateActions, since the buttons take their actions from treeAction.
    if (!ovkToolbarOptions.testFlag(ovkToolbarEnabled) || m_toolPanel)
        return;
    // The alignment is read before the panel exists and set again at the end, once the panel has
    // its buttons.
    const TAlign align = controlAlign(this);
    CreateGridToolPanel(this, m_toolPanel, align);
    // The menu button is one pixel higher than the header but at least 21: a header of 24 gives
    // 25, one of 15 gives 21.
    const int menuHeight = qMax(m_view->header()->height() + 1, 21);
    CreateGridToolButton(
        m_toolPanel, QStringLiteral("Menue"), objectName(), treeAction(QStringLiteral("KontextMenu")), menuHeight);
    // Option, button name and action suffix. Name and suffix can differ: the button "Neu" triggers
    // the action "New".
    const std::tuple<TovkToolbarOption, const char *, const char *> buttons[] = {
        { ovkToolbarNew, "Neu", "New" },
        { ovkToolbarEdit, "Edit", "Edit" },
        { ovkToolbarDelete, "Del", "Del" },
        { ovkToolbarUser1, "User1", "User1" },
        { ovkToolbarUser2, "User2", "User2" },
        { ovkToolbarUser3, "User3", "User3" },
    };
    for (const auto &[option, name, suffix] : buttons)
        if (ovkToolbarOptions.testFlag(option))
            CreateGridToolButton(
                m_toolPanel, QString::fromLatin1(name), objectName(), treeAction(QString::fromLatin1(suffix)), 0);
    AdjustToolButtonGlyphs(m_glyphsDone, ovkImageList, m_toolPanel);
    setControlAlign(this, align);
}

// Clearing the flag lets the glyphs be set again from the new list. If there is no tool panel yet,
// InitToolBar does this later with the list stored here.
void TovkDBTreeList::setovkImageList(TovkImageList *Value)
{
    ovkImageList = Value;
    m_glyphsDone = false;
    if (m_toolPanel)
        AdjustToolButtonGlyphs(m_glyphsDone, ovkImageList, m_toolPanel);
}

int TovkDBTreeList::getToolBarWidth() const
{
    return m_toolPanel ? m_toolPanel->width() : 0;
}

// Opens the menu in the middle of the tool panel, 20 pixels below its top edge; at a width of 60
// that is the point (30, 20). Without a panel the tree list itself is the reference.
void TovkDBTreeList::popupAtToolPanel()
{
    QWidget *at = m_toolPanel ? static_cast<QWidget *>(m_toolPanel) : this;
    treeContextMenu(at->mapToGlobal(QPoint(at->contentsRect().width() / 2, 20)));
}

// --- Context menu and keys -----------------------------------------------------------------------------------------

void TovkDBTreeList::BuildContextMenu()
{
    // Nothing is built when a menu exists already or when the assigned PopupMenu bears the name
    // given to a tree list's own menu further down.
    if (m_contextMenu || (PopupMenu && PopupMenu->objectName() == QStringLiteral("popupmenuovkTree")))
        return;
    QMenu *target = nullptr;
    if (PopupMenu) {
        // An older "Tabelle" submenu and the separator left at the end are removed first, so
        // building again on the same PopupMenu does not pile up entries. The ampersand is dropped
        // for the comparison, so "&Tabelle" counts too. The loop runs over a copy of the action
        // list and is not disturbed by the deletions.
        for (QAction *item : PopupMenu->actions())
            if (item->text().remove(u'&') == QStringLiteral("Tabelle"))
                delete item;
        const QList<QAction *> left = PopupMenu->actions();
        if (!left.isEmpty() && left.last()->isSeparator())
            delete left.last();
        PopupMenu->addSeparator();
        target = PopupMenu->addMenu(QStringLiteral("Tabelle"));
        target->menuAction()->setObjectName(MENU_PREFIX + QStringLiteral("Tabelle"));
        // The commands go into the submenu, but the whole assigned menu is what gets opened, so
        // its own items stay reachable.
        m_contextMenu = PopupMenu;
    } else {
        target = new QMenu(this);
        target->setObjectName(QStringLiteral("popupmenuovkTree"));
        m_contextMenu = target;
    }
    // The option is read only now, while building; switching ovkEditModeable later does not change
    // a menu that exists.
    for (const QString &suffix : contextMenuItems(fovkTreeOptions.testFlag(ovkEditModeable))) {
        if (suffix == SEPARATOR) {
            target->addSeparator();
        } else if (suffix == QStringLiteral("Output")) {
            QMenu *output = target->addMenu(QStringLiteral("Ausgabe"));
            output->menuAction()->setObjectName(MENU_PREFIX + QStringLiteral("Output"));
            for (const char *item : { "Print", "Export" })
                actionMenuItem(treeAction(QString::fromLatin1(item)), MENU_PREFIX + QString::fromLatin1(item), output);
        } else {
            actionMenuItem(treeAction(suffix), MENU_PREFIX + suffix, target);
        }
    }
}

// The states are checked again just before opening, because options, data or the remembered node
// may have changed without the current cell moving.
void TovkDBTreeList::treeContextMenu(const QPoint &globalPos)
{
    if (!m_contextMenu || m_designer.designerMode())
        return;
    CheckMenuActions();
    m_contextMenu->popup(globalPos);
}

// Handles the keys that the action table gives no shortcut, and Escape. The result says whether
// the key was dealt with here; false leaves it to the caller.
bool TovkDBTreeList::treeKeyPress(QKeyEvent *event)
{
    // Other modifiers, such as the one for the numeric keypad, are masked out so that the exact
    // comparisons below still hold.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // The key counts as handled even when the action is disabled. So Ctrl+A does not fall through
    // to the view's own selection while SelectAll is switched off.
    const auto run = [this](const char *suffix) {
        const QString name = QString::fromLatin1(suffix);
        if (actionEnabled(name))
            treeAction(name)->trigger();
        return true;
    };
    // Escape cancels the row only while the view itself has the focus; in an open cell editor the
    // key is left to the editor.
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Escape && QApplication::focusWidget() == m_view)
        return cancelRowEdit(dataSet());
    if (mods == CTRL_SHIFT) {
        switch (event->key()) {
        case Qt::Key_X:
            return run("CutNode");
        case Qt::Key_C:
            return run("CopyNode");
        case Qt::Key_V:
            return run("PasteNode");
        default:
            return false;
        }
    }
    if (mods == (Qt::ControlModifier | Qt::AltModifier) && event->key() == Qt::Key_C)
        return run("CopyCell");
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_A)
        return run("SelectAll");
    return false;
}

// --- Sorting, cells and columns ------------------------------------------------------------------------------------

// The focused column descending when it was ascending, else ascending; the others kept or cleared.
void TovkDBTreeList::sortByFocusedColumn(bool keepOthers)
{
    const TField *field = m_model->fieldAt(m_view->currentIndex().column());
    if (!field)
        return;
    QList<DataSetTreeModel::SortKey> keys = keepOthers ? m_model->sortKeys() : QList<DataSetTreeModel::SortKey>();
    Qt::SortOrder order = Qt::AscendingOrder;
    // The old direction is looked up in the model's keys, not in the new list, which is empty when
    // the others are not kept. Otherwise a second call could never turn the order round.
    for (const DataSetTreeModel::SortKey &key : m_model->sortKeys())
        if (key.fieldName.compare(field->FieldName(), Qt::CaseInsensitive) == 0 && key.order == Qt::AscendingOrder)
            order = Qt::DescendingOrder;
    keys.removeIf([&](const DataSetTreeModel::SortKey &key) {
        return key.fieldName.compare(field->FieldName(), Qt::CaseInsensitive) == 0;
    });
    // The column moves to the end and becomes the least significant key. With "Name" ascending and
    // "Ort" descending, adding "Name" again gives "Ort" descending, then "Name" descending.
    keys.append({ field->FieldName(), order });
    m_model->setSortKeys(keys);
    // The header can mark just one column, so it shows the one sorted last, even when several keys
    // apply.
    m_view->header()->setSortIndicator(m_view->currentIndex().column(), order);
}

// Takes the text as displayed. Without a current cell it is empty, and with toClipBoard set the
// clipboard then receives that empty text.
QString TovkDBTreeList::CopySelectedCellContent(bool toClipBoard)
{
    const QModelIndex current = m_view->currentIndex();
    const QString text = current.isValid() ? current.data(Qt::DisplayRole).toString() : QString();
    if (toClipBoard)
        QGuiApplication::clipboard()->setText(text);
    return text;
}

// Copies the selected cells as lines with tabs between the columns. With no selection the current
// cell is copied instead.
void TovkDBTreeList::copySelectedCells()
{
    const QModelIndexList cells = m_view->selectionModel()->selectedIndexes();
    if (cells.isEmpty()) {
        CopySelectedCellContent(true);
        return;
    }
    // A node's row numbers from the top down sort the nodes as the tree shows them; its row alone is only its place
    // among its siblings.
    std::map<QList<int>, QMap<int, QString>> rows;
    for (const QModelIndex &cell : cells) {
        if (m_view->isColumnHidden(cell.column()))
            continue;
        // The path lists the row numbers from the root down. The third child of the first root
        // gets {0, 2} and sorts after {0} and before {1}, so a parent comes before its children
        // and these before the next root.
        QList<int> path;
        for (QModelIndex node = cell.siblingAtColumn(0); node.isValid(); node = node.parent())
            path.prepend(node.row());
        // The visual index as key puts the columns in the order seen on screen, even after the
        // user has moved them.
        rows[path][m_view->header()->visualIndex(cell.column())] = ClipboardCell(cell.data().toString());
    }
    QStringList lines;
    // Only selected cells are joined: a row with its first and third column selected gives two
    // values with one tab and no gap for the second.
    for (const auto &[path, row] : rows)
        lines << row.values().join(u'\t');
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
}

// A handler that sets done replaces the view's own selection.
void TovkDBTreeList::selectAll()
{
    bool done = false;
    if (OnSelectAll)
        OnSelectAll(this, done);
    if (!done)
        m_view->selectAll();
}

// Returns 0, or -1 after an exception, which is shown here and not passed on. fitColumnsInGrid has
// no such result.
int TovkDBTreeList::CalcOptWidthColumn(int index)
{
    try {
        m_view->resizeColumnToContents(index);
        return 0;
    } catch (const Exception &e) {
        ShowException(e, this, QStringLiteral("TovkDBTreeList.CalcOptWidthColumn (%1)").arg(index));
        return -1;
    }
}

int TovkDBTreeList::CalcOptWidthAllColumns()
{
    try {
        // Fitting to the grid is switched off first, as it would compete with the widths measured
        // below.
        SetovkTreeOptions(fovkTreeOptions & ~TOvkGridOptions(ovkFitColumnsInGridActive));
        for (int c = 0; c < m_model->columnCount(); ++c)
            m_view->resizeColumnToContents(c);
        AdjustFilterGrid(adjReas_ColWidthChanged);
        return 0;
    } catch (const Exception &e) {
        ShowException(e, this, QStringLiteral("TovkDBTreeList.CalcOptWidthAllColumns"));
        return -1;
    }
}

void TovkDBTreeList::fitColumnsInGrid()
{
    // The exclusive or toggles the option, so calling the command again ends the fitting.
    SetovkTreeOptions(fovkTreeOptions ^ TOvkGridOptions(ovkFitColumnsInGridActive));
    AdjustFilterGrid(adjReas_ColWidthChanged);
}

void TovkDBTreeList::ShowInternalConfig()
{
    if (QWidget *editor = m_view->indexWidget(m_view->currentIndex()))
        SendDebugLogText(QStringLiteral("inplace-Editor : ") + QString::fromLatin1(editor->metaObject()->className()));
    QStringList lines { QStringLiteral("Name     : ") + objectName(), QStringLiteral("KeyField : ") + KeyField(),
        QStringLiteral("Modus    : ") + GridModusToStr(fovkTreeModus), QStringLiteral("Default-Optionen : ") };
    const QModelIndex node = m_model->currentIndex();
    // Key and parent value are read only when there is a record and a valid node; otherwise the
    // line says that no data is there.
    lines << (hasRecord() && node.isValid()
            ? m_model->keyOf(node).toString() + QStringLiteral(" / ") + m_model->parentValueOf(node).toString()
            : QStringLiteral("DataSource nicht aktiv / keine Daten vorhanden"));
    ShowInfo(lines.join(u'\n'));
}

// --- Search --------------------------------------------------------------------------------------------------------

bool TovkDBTreeList::askSearchText(const QString &Caption, const QString &Prompt, QString &Text)
{
    // The caller's text changes only when the dialog is accepted. An empty answer that was
    // accepted also returns true, so the caller has to test for it.
    bool ok = false;
    const QString answer = QInputDialog::getText(this, Caption, Prompt, QLineEdit::Normal, Text, &ok);
    if (ok)
        Text = answer;
    return ok;
}

// Lists every node of the model, collapsed ones included, each parent before its children. The
// list of pending nodes works as a stack and is filled from the last row to the first, so the
// first row is taken next. Two roots of which the first has two children give root 0, its children
// 0 and 1, then root 1.
QList<QModelIndex> TovkDBTreeList::nodesInTreeOrder() const
{
    QList<QModelIndex> nodes;
    QList<QModelIndex> pending;
    for (int row = m_model->rowCount() - 1; row >= 0; --row)
        pending.append(m_model->index(row, 0));
    while (!pending.isEmpty()) {
        const QModelIndex node = pending.takeLast();
        nodes.append(node);
        for (int row = m_model->rowCount(node) - 1; row >= 0; --row)
            pending.append(m_model->index(row, 0, node));
    }
    return nodes;
}

// Asks for the text and searches the column of the current cell; without a current cell nothing
// happens. The last text is offered again, and cancelling leaves text, column and selection as
// they were.
void TovkDBTreeList::TextSuchen()
{
    const int column = m_view->currentIndex().column();
    if (column < 0)
        return;
    QString text = m_searchText;
    if (!askSearchText(QStringLiteral("Suche in ") + m_model->headerData(column, Qt::Horizontal).toString(),
            QStringLiteral("Suchwort ( #* möglich):"), text))
        return;
    m_view->clearSelection();
    // Stored before the test for blank text, so after a blank entry TextWeiterSuchen asks again
    // instead of searching.
    m_searchText = text;
    m_searchColumn = column;
    if (text.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral(" Bitte geben Sie einen Suchtext ein"));
        return;
    }
    runSearch();
}

// Goes on without asking only if a text is stored and the focus is still in the column searched
// last; in another column a new search begins.
void TovkDBTreeList::TextWeiterSuchen()
{
    if (m_searchText.trimmed().isEmpty() || m_searchColumn != m_view->currentIndex().column())
        TextSuchen();
    else
        runSearch();
}

// Searches from the node after the focused one, so each repetition moves on to the next match.
// After a miss it offers to start again from the top, unless the search had begun at the first
// node.
void TovkDBTreeList::runSearch()
{
    m_searchFromFirst = FocusedNode() == m_model->index(0, 0);
    if (searchFrom(FocusedNode(), false))
        return;
    const QString notFound = u'\'' + m_searchText + QStringLiteral("' wurde nicht gefunden.");
    if (m_searchFromFirst) {
        ShowInfo(notFound);
        return;
    }
    // The second pass includes the first node, and a miss there is reported without another
    // question.
    if (AskYesNo(notFound + QStringLiteral(" Wollen Sie ") + QStringLiteral("die Suche vom Anfang erneut beginnen?"))
        && !searchFrom(m_model->index(0, 0), true))
        ShowInfo(notFound);
}

// Focuses the first node after (or from) the start whose cell in the search column matches; false when none does.
bool TovkDBTreeList::searchFrom(const QModelIndex &start, bool includeStart)
{
    QString text = m_searchText;
    // A leading #, * or ? is cut off and widens the search to any position: "berg" finds "Bergen"
    // but not "Nürnberg", "*berg" finds both. Only this first character is special; at most 254
    // characters after it are used.
    const bool anywhere = text.startsWith(u'#') || text.startsWith(u'*') || text.startsWith(u'?');
    if (anywhere)
        text = text.mid(1, 254);
    const QList<QModelIndex> nodes = nodesInTreeOrder();
    // For a start at position 4 the search begins at 5, or at 4 when the start is included. An
    // invalid or unknown start gives -1 and so begins at 0 either way.
    qsizetype from = start.isValid() ? nodes.indexOf(start.siblingAtColumn(0)) : -1;
    if (!includeStart)
        ++from;
    for (qsizetype i = qMax<qsizetype>(from, 0); i < nodes.size(); ++i) {
        if (!matches(nodes.at(i).siblingAtColumn(m_searchColumn).data().toString(), text, anywhere))
            continue;
        // The focus goes into the search column, so that TextWeiterSuchen finds the same column
        // again and does not ask for a new text.
        setFocusedNode(nodes.at(i).siblingAtColumn(m_searchColumn));
        m_view->scrollTo(nodes.at(i));
        return true;
    }
    return false;
}

// --- Export --------------------------------------------------------------------------------------------------------

std::unique_ptr<TreeFlatModel> TovkDBTreeList::exportSource(GridExportSource &source) const
{
    // Fills the source with the visible columns in screen order, each with its logical number, and
    // with every row of the flattened tree. The source holds only a bare pointer to the flat
    // model, so the caller must keep the returned object for as long as it uses the source.
    const QHeaderView *header = m_view->header();
    // Stays -1 when all columns are hidden; the source then has no columns.
    int firstShown = -1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        if (firstShown < 0)
            firstShown = column;
        source.columns.append({ column, m_model->headerData(column, Qt::Horizontal).toString() });
    }
    auto flat = std::make_unique<TreeFlatModel>(*m_model, firstShown);
    source.model = flat.get();
    for (int row = 0; row < flat->rowCount(); ++row)
        source.rows.append(row);
    source.title = GridPrintTitle(ovkReportTitle);
    return flat;
}

int TovkDBTreeList::save2File(const QString &_sFileName, TovkTreeSaveMode _Typ, int *blankedCharacters)
{
    GridExportSource source;
    // Looks unread, but it owns the model the source points to and must live until GridSave2File
    // returns.
    const std::unique_ptr<TreeFlatModel> flat = exportSource(source);
    return GridSave2File(source, _sFileName, int(_Typ), QStringLiteral("TovkDBTreeList"), blankedCharacters);
}

// The handler sets done to stop the output, hence the negation. Print and Preview ask here,
// save2File does not.
bool TovkDBTreeList::beforePrint()
{
    bool done = false;
    if (OnBeforePrint)
        OnBeforePrint(this, nullptr, done);
    return !done;
}

// Columns, rows and title are gathered before OnBeforePrint is called, so a handler that changes
// them does not affect the list already collected for this printout. Preview follows the same
// order.
void TovkDBTreeList::Print()
{
    GridExportSource source;
    const std::unique_ptr<TreeFlatModel> flat = exportSource(source);
    if (beforePrint())
        GridPrint(source, this);
}

void TovkDBTreeList::Preview()
{
    GridExportSource source;
    const std::unique_ptr<TreeFlatModel> flat = exportSource(source);
    if (beforePrint())
        GridPreview(source, this);
}

void TovkDBTreeList::PrepareForExport()
{
    // Everything is read from the model and the view before the first field is changed, so that
    // the effects of setVisible or setDisplayLabel cannot mix into the values still to be read.
    // Columns without a field are left out.
    QList<std::tuple<TField *, bool, QString>> columns;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (TField *field = m_model->fieldAt(c))
            columns.append({ field, !m_view->isColumnHidden(c), m_model->headerData(c, Qt::Horizontal).toString() });
    for (const auto &[field, visible, caption] : columns) {
        field->setVisible(visible);
        field->setDisplayLabel(caption);
    }
    // Comes last, because the loop above has just overwritten the display labels.
    AdjustIdFieldLabel(boundSource());
}
