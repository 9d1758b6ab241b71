// Modes, keys and the mouse of the feature tree: which cell takes the focus, when an in-place editor opens and
// closes, and how the focus leaves the tree at either end.
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/controls/ovkPanel.h"
#include "lib/featuretree/MerkmalShownRows.h"
#include "lib/featuretree/ovkMerkmalMatchEdit.h"
#include "lib/featuretree/ovkMerkmalsBaum.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

// --- The tree list ----------------------------------------------------------------------------------------------

TTreeListHack::TTreeListHack(TovkCustomMerkmalsBaum *Owner, QWidget *parent)
    : QTreeView(parent)
    , m_owner(Owner)
{
    // Editors open through the owner's modes alone, not by Qt's own triggers. With Qt's tab
    // navigation off as well, Tab reaches focusNextPrevChild and from there KeyDown.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setAllColumnsShowFocus(false);
    setTabKeyNavigation(false);
    // A bar that is always there keeps the viewport width steady while rows open and close, so the
    // fitted columns still match.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    // Cells wrap their texts: a new column width gives new row heights.
    connect(header(), &QHeaderView::sectionResized, this, [this] { scheduleDelayedItemsLayout(); });
}

// NoHint closes the editor without moving on to another cell. Nothing is committed here, because
// the cell took its values when the editor reported them.
void TTreeListHack::closeInplace()
{
    if (QWidget *editor = inplaceWidget())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QWidget *TTreeListHack::inplaceWidget() const
{
    return m_owner->InplaceEditor();
}

bool TTreeListHack::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Cells are edited only in the edit mode, and only those with an editor.
    if (m_owner->Mode() != mmEdit || !m_owner->shownRows()->editorAt(index))
        return false;
    return QTreeView::edit(index, trigger, event);
}

// The owner sees the key first; QTreeView gets what KeyDown declines, such as the plain arrow
// keys.
void TTreeListHack::keyPressEvent(QKeyEvent *event)
{
    bool consumed = false;
    runGuarded(m_owner, QStringLiteral("TovkCustomMerkmalsBaum.KeyDown"),
        [&] { consumed = m_owner->KeyDown(event->key(), event->modifiers(), event->text()); });
    if (!consumed)
        QTreeView::keyPressEvent(event);
}

void TTreeListHack::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first because it moves the current cell. nodeClicked then opens the
    // editor for that cell, and only after that can pressEditorButton find a button in it. A click
    // below the rows leaves the mode alone.
    QTreeView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    runGuarded(m_owner, QStringLiteral("TovkCustomMerkmalsBaum.Click"), [&] { m_owner->nodeClicked(index); });
    if (event->button() == Qt::LeftButton)
        pressEditorButton(event->position().toPoint());
}

// The press that opened the editor went to the viewport, since the editor did not exist yet. It is
// repeated on the button under the mouse, so that one click both opens the cell and works its
// button.
void TTreeListHack::pressEditorButton(const QPoint &Position)
{
    QWidget *editor = inplaceWidget();
    if (!editor || !editor->geometry().contains(Position))
        return;
    // Both the position and the editor's geometry are in viewport coordinates: with the editor at
    // (100, 40) a click at (112, 45) becomes (12, 5).
    const QPoint inEditor = editor->mapFrom(viewport(), Position);
    QWidget *part = editor->childAt(inEditor);
    // The icon buttons of a line edit are child buttons; a spin box draws its own beside its line edit.
    const bool onButton = qobject_cast<QAbstractButton *>(part) || (qobject_cast<QAbstractSpinBox *>(editor) && !part);
    if (!onButton)
        return;
    QWidget *target = part ? part : editor;
    const QPointF local = target->mapFrom(editor, inEditor);
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // A button fires on release, and the real release will go to the viewport, so one is sent as
    // well.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void TTreeListHack::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    QTreeView::dataChanged(topLeft, bottomRight, roles);
    // A cell that grew with its text takes its open editor along.
    if (inplaceWidget())
        updateEditorGeometries();
}

void TTreeListHack::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A cell with an editor does not pass its double click to QTreeView, which would open or close
    // the row.
    if (!index.isValid() || !m_owner->shownRows()->editorAt(index)) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    runGuarded(m_owner, QStringLiteral("TovkCustomMerkmalsBaum.DblClick"), [&] { m_owner->nodeDoubleClicked(index); });
}

void TTreeListHack::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    // Focus that comes by mouse or from the program keeps the current cell; Tab starts at the
    // first editable cell, Backtab at the last.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        runGuarded(m_owner, QStringLiteral("TovkCustomMerkmalsBaum.Enter"),
            [&] { m_owner->enteredByKey(event->reason() == Qt::BacktabFocusReason); });
}

// Sends Qt's request to move the focus through KeyDown as a Tab key, so the focus walks the cells
// before it leaves the tree.
bool TTreeListHack::focusNextPrevChild(bool next)
{
    bool consumed = false;
    runGuarded(m_owner, QStringLiteral("TovkCustomMerkmalsBaum.KeyDown"),
        [&] { consumed = m_owner->KeyDown(next ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier); });
    return consumed || QTreeView::focusNextPrevChild(next);
}

void TTreeListHack::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    runGuarded(m_owner, QStringLiteral("TovkCustomMerkmalsBaum.FocusedChanged"),
        [&] { m_owner->focusChanged(current, previous); });
    // The focused row is drawn as a whole.
    viewport()->update();
}

void TTreeListHack::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    runGuarded(m_owner, QStringLiteral("TovkCustomMerkmalsBaum.Resize"), [this] { m_owner->fitColumns(); });
}

void TTreeListHack::drawRow(QPainter *painter, const QStyleOptionViewItem &options, const QModelIndex &index) const
{
    // Works on a copy without the selected state, so that the style does not paint the row as
    // selected.
    QStyleOptionViewItem plain = options;
    plain.state &= ~QStyle::State_Selected;
    QTreeView::drawRow(painter, plain, index);
}

// --- Modes ------------------------------------------------------------------------------------------------------

void TovkCustomMerkmalsBaum::setMode(TovkMerkmalMode Value)
{
    // A refused edit mode leaves the present mode as it is, so callers must check m_inplace or the
    // mode afterwards. Going back to navigation is not refused.
    if (Value == mmEdit && !CanEdit())
        return;
    // The mode must be set before the editor opens, because TTreeListHack::edit refuses while
    // Mode() is not mmEdit. Setting the same mode again is not cut short: it opens the editor of a
    // newly focused cell.
    m_mode = Value;
    if (TovkMerkmalItem *item = FocusedItem())
        m_model->rowChanged(item);
    if (Value == mmEdit)
        openEditorOfFocusedCell();
    else
        closeEditor();
}

void TovkCustomMerkmalsBaum::openEditorOfFocusedCell()
{
    const QModelIndex current = m_tree->currentIndex();
    // The editor of this cell is already open; reopening it would lose the cursor and a search
    // text not yet matched.
    if (m_inplace && m_inplaceCell == m_model->editorAt(current))
        return;
    closeEditor();
    // Whether an editor really came is seen from m_inplace, as the call to edit gives no answer.
    if (current.isValid() && m_model->editorAt(current)) {
        m_tree->edit(current);
        if (m_inplace)
            m_inplace->setFocus(Qt::OtherFocusReason);
    }
}

void TovkCustomMerkmalsBaum::closeEditor()
{
    if (!m_inplace)
        return;
    // Leaving a match cell runs its exit handling now: a search text typed is matched before the editor goes.
    if (auto *match = qobject_cast<TovkMerkmalMatchEdit *>(m_inplace.data());
        match && match->isModified() && !match->IsMatching() && !m_destroying) {
        match->DoMatch(false);
        // Marks the text as handled, so that closing again does not start a second match.
        match->setModified(false);
    }
    // The match runs handlers that can close the editor themselves, so it is tested again before
    // going on.
    if (!m_inplace)
        return;
    // Must be read before the editor goes. Focus returns to the tree only if the editor had it;
    // otherwise closing would pull it away from another control.
    const bool hadFocus = m_inplace->isAncestorOf(QApplication::focusWidget()) || m_inplace->hasFocus();
    m_tree->closeInplace();
    // Qt deletes a closed editor later, from the event loop. Clearing both members now makes the
    // tree count as having no editor at once.
    m_inplace = nullptr;
    m_inplaceCell = nullptr;
    if (hadFocus && !m_destroying)
        m_tree->setFocus(Qt::OtherFocusReason);
}

// --- Cells ------------------------------------------------------------------------------------------------------

bool TovkCustomMerkmalsBaum::editable(const QModelIndex &Index) const
{
    const TovkMerkmalEditor *editor = m_model->editorAt(Index);
    return editor && editor->CanFocus();
}

// Finds the next editable cell in reading order, or in reverse, and gives an invalid index at the
// end. Column 0 is left out. With four columns, going forward from column 2 tries 3 and then 1 to
// 3 of the row below; going back tries 1 and then 3 to 1 of the row above.
QModelIndex TovkCustomMerkmalsBaum::nextEditableCell(const QModelIndex &From, bool Forward) const
{
    const int columns = m_model->columnCount();
    QModelIndex row = From.isValid() ? From.siblingAtColumn(0) : QModelIndex();
    // Without a start cell the search begins just outside the columns: 0 makes the first try
    // column 1, the column count makes it the last column.
    int column = From.isValid() ? From.column() : (Forward ? 0 : columns);
    if (!row.isValid()) {
        row = Forward ? m_model->index(0, 0) : QModelIndex();
        if (!Forward) {
            // The last shown row: down the last children of expanded rows.
            QModelIndex last = m_model->index(m_model->rowCount() - 1, 0);
            while (last.isValid() && m_tree->isExpanded(last) && m_model->rowCount(last) > 0)
                last = m_model->index(m_model->rowCount(last) - 1, 0, last);
            row = last;
        }
    }
    while (row.isValid()) {
        for (int c = Forward ? column + 1 : column - 1; Forward ? c < columns : c >= 1; Forward ? ++c : --c) {
            const QModelIndex cell = row.siblingAtColumn(c);
            if (editable(cell))
                return cell;
        }
        // indexBelow and indexAbove walk over the rows on display, so cells in collapsed rows are
        // passed over.
        row = Forward ? m_tree->indexBelow(row) : m_tree->indexAbove(row);
        column = Forward ? 0 : columns;
    }
    return QModelIndex();
}

TovkMerkmalEditor *TovkCustomMerkmalsBaum::FirstEditor() const
{
    return m_model->editorAt(nextEditableCell(QModelIndex(), true));
}

TovkMerkmalEditor *TovkCustomMerkmalsBaum::LastEditor() const
{
    return m_model->editorAt(nextEditableCell(QModelIndex(), false));
}

void TovkCustomMerkmalsBaum::focusCell(const QModelIndex &Index)
{
    if (!Index.isValid())
        return;
    // Closing first lets a typed search text be matched while its own cell is still current. In
    // edit mode setCurrentIndex already opens the new editor through focusChanged; the call below
    // then finds it open and leaves it.
    closeEditor();
    m_tree->setCurrentIndex(Index);
    m_tree->scrollTo(Index);
    if (m_mode == mmEdit)
        openEditorOfFocusedCell();
    else
        m_tree->setFocus(Qt::OtherFocusReason);
}

void TovkCustomMerkmalsBaum::leaveTree(bool Forward)
{
    setMode(mmNavigate);
    // The widget before or after the control in the window's focus chain takes the focus.
    QWidget *candidate = Forward ? nextInFocusChain() : previousInFocusChain();
    // Walks the focus chain until it finds a visible, enabled widget of the same window that takes
    // Tab, passing over the tree's own parts. Back at the tree itself, the search ends and the
    // focus stays.
    while (candidate && candidate != this) {
        if (!isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus) && candidate->isVisibleTo(window())
            && candidate->isEnabled() && candidate->window() == window()) {
            candidate->setFocus(Forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
        candidate = Forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    }
}

void TovkCustomMerkmalsBaum::enteredByKey(bool Backwards)
{
    const QModelIndex cell = nextEditableCell(QModelIndex(), !Backwards);
    if (cell.isValid())
        m_tree->setCurrentIndex(cell);
}

void TovkCustomMerkmalsBaum::focusChanged(const QModelIndex &Current, const QModelIndex &Previous)
{
    TovkMerkmalItem *now = MerkmalShownRows::itemAt(Current);
    TovkMerkmalItem *before = MerkmalShownRows::itemAt(Previous);
    // Moving within a row changes the cell but not the item, so the description and risk points
    // are left alone.
    if (now != before)
        DoFocusedItemChanged(now, before);
    // In edit mode the editor follows the current cell, whether the move came from keys, mouse or
    // program. An editor already open for this cell is kept.
    if (m_mode == mmEdit && m_inplaceCell != m_model->editorAt(Current)) {
        closeEditor();
        openEditorOfFocusedCell();
    }
}

void TovkCustomMerkmalsBaum::DoFocusedItemChanged(TovkMerkmalItem *ANewItem, TovkMerkmalItem *AOldItem)
{
    // The row being left gets its risk points refreshed.
    if (AOldItem)
        AOldItem->RefreshRiskPoints();
    if (m_panelBeschreibung->isVisibleTo(this))
        m_edBeschreibung->setPlainText(ANewItem ? ANewItem->Beschreibung : QString());
}

void TovkCustomMerkmalsBaum::RefreshItems()
{
    // Passes the focused row as both old and new, which refreshes its risk points and description
    // without moving the focus.
    DoFocusedItemChanged(FocusedItem(), FocusedItem());
}

// --- Mouse ------------------------------------------------------------------------------------------------------

void TovkCustomMerkmalsBaum::nodeClicked(const QModelIndex &Index)
{
    // A click on a cell that cannot be edited, such as one in the tree column without an editor,
    // goes back to navigation and so closes an open editor.
    setMode(editable(Index) ? mmEdit : mmNavigate);
}

void TovkCustomMerkmalsBaum::nodeDoubleClicked(const QModelIndex &Index)
{
    if (!editable(Index))
        return;
    // The cell must be current before the mode changes, because setMode opens the editor of the
    // current cell. If no editor opens, openSelectionOrDropDown does nothing.
    m_tree->setCurrentIndex(Index);
    setMode(mmEdit);
    openSelectionOrDropDown(m_model->editorAt(Index));
}

void TovkCustomMerkmalsBaum::openSelectionOrDropDown(TovkMerkmalEditor *AEditor)
{
    if (!AEditor || !inplaceOpenFor(AEditor))
        return;
    if (auto *match = qobject_cast<TovkMerkmalMatchEdit *>(m_inplace.data()))
        match->DoMatch(true);
    else if (auto *date = qobject_cast<TovkDateEdit *>(m_inplace.data()))
        date->doDropDown();
}

// --- Keys -------------------------------------------------------------------------------------------------------

namespace {

// A key that types a character (never a function key), Backspace or Space.
bool typesIntoCell(int Key, Qt::KeyboardModifiers Modifiers)
{
    // Tested before the modifiers, so these two count even with Ctrl held. Backspace has a key
    // code outside the ranges below.
    if (Key == Qt::Key_Backspace || Key == Qt::Key_Space)
        return true;
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F35)
        return false;
    if (Modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Qt's codes for these keys are the Latin-1 characters themselves, for instance 0x41 for A and
    // 0xC4 for Ä; arrows, Delete and the like lie far above.
    return (Key >= 0x20 && Key <= 0x7E) || (Key >= 0xA0 && Key <= 0xFF);
}

// The character of a key sent without its text.
QString keyText(int Key, Qt::KeyboardModifiers Modifiers)
{
    if (Key == Qt::Key_Space)
        return QStringLiteral(" ");
    if (Key == Qt::Key_Backspace)
        return QString();
    // Qt names letter keys by their capitals: Key_A is 0x41, which gives "a", or "A" with Shift.
    const QChar character(Key);
    return (Modifiers & Qt::ShiftModifier) ? QString(character) : QString(character.toLower());
}

} // namespace

// Answers true when the key is used up and false when the caller should hand it to the view.
// Movement and mode keys come first; what is left may type into the focused cell and so open its
// editor.
bool TovkCustomMerkmalsBaum::KeyDown(int Key, Qt::KeyboardModifiers Modifiers, const QString &Text)
{
    const bool ctrl = Modifiers & Qt::ControlModifier;
    const QModelIndex current = m_tree->currentIndex();
    switch (Key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Shift+Tab can arrive as Backtab or as Tab with Shift; both go backwards. With no cell
        // left in that direction the focus leaves the tree.
        const bool forward = Key == Qt::Key_Tab && !(Modifiers & Qt::ShiftModifier);
        const QModelIndex next = nextEditableCell(current, forward);
        if (next.isValid())
            focusCell(next);
        else
            leaveTree(forward);
        return true;
    }
    case Qt::Key_Escape:
        if (m_mode != mmEdit)
            return false;
        setMode(mmNavigate);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return confirms by moving on like Tab while editing; in navigation it starts editing.
        if (m_mode == mmEdit)
            return KeyDown(Qt::Key_Tab, Qt::NoModifier);
        setMode(mmEdit);
        return true;
    case Qt::Key_F2: {
        TovkMerkmalEditor *editor = m_model->editorAt(current);
        if (m_mode != mmNavigate || !editor || Modifiers != Qt::NoModifier)
            return false;
        const TovkEditorType type = editor->EditorType();
        // F2 is for cells with something to open. Date, match and pick cells get their list or
        // selection; a memo just gets its editor.
        if (type != etDate && type != etMatch && type != etPick && type != etMemo)
            return false;
        setMode(mmEdit);
        openSelectionOrDropDown(editor);
        return true;
    }
    case Qt::Key_Down:
        if (!ctrl)
            return false;
        m_tree->expand(current.siblingAtColumn(0));
        return true;
    case Qt::Key_Up: {
        if (!ctrl)
            return false;
        const QModelIndex node = current.siblingAtColumn(0);
        // An open row is closed first. A closed row or a leaf closes its parent instead and moves
        // the focus there, in the same column, so repeated presses climb the tree. At a closed top
        // row nothing happens, but the key is still used up.
        if (m_tree->isExpanded(node))
            m_tree->collapse(node);
        else if (node.parent().isValid()) {
            m_tree->collapse(node.parent());
            m_tree->setCurrentIndex(node.parent().siblingAtColumn(current.column()));
        }
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!ctrl)
            return false;
        // An invalid start means the first cell going forward and the last going back. Without an
        // editable cell focusCell gets an invalid index and does nothing.
        focusCell(nextEditableCell(QModelIndex(), Key == Qt::Key_Home));
        return true;
    default:
        break;
    }
    if (m_mode != mmNavigate || !typesIntoCell(Key, Modifiers) || !m_model->editorAt(current))
        return false;
    setMode(mmEdit);
    // The edit mode may have been refused or no editor made; the key is used up all the same.
    if (!m_inplace)
        return true;
    QWidget *target = m_inplace;
    // The old text is selected so that the typed character replaces it and Backspace empties the
    // cell. The key goes to the editor itself, or to the line edit inside it where that is a
    // separate child.
    if (auto *line = qobject_cast<QLineEdit *>(m_inplace->focusProxy() ? m_inplace->focusProxy() : m_inplace.data()))
        line->selectAll();
    else if (auto *line = m_inplace->findChild<QLineEdit *>()) {
        line->selectAll();
        target = line;
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(m_inplace.data()))
        memo->selectAll();
    // Press and release: a check box toggles on the release of Space.
    const QString typed = Text.isEmpty() ? keyText(Key, Modifiers) : Text;
    QKeyEvent press(QEvent::KeyPress, Key, Modifiers, typed);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Modifiers, typed);
    QApplication::sendEvent(target, &release);
    return true;
}
