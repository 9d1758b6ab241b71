/*
 * Draws, measures and edits the cells of the feature tree on behalf of a MerkmalCellHost. The item
 * and the editor behind a cell come from the model index as pointers. lookOf chooses the colours
 * that paint uses, and paint and textHeight share cellOption and the buttons' text rectangle, so
 * that text is measured with the font and width it is drawn with. An in-place editor is created
 * and set up by the host, which also sees key presses first and is told when the editor closes.
 */
#include "lib/featuretree/MerkmalCellDelegate.h"

#include "lib/controls/EventGuard.h"
#include "lib/featuretree/MerkmalCellHost.h"
#include "lib/featuretree/MerkmalEditButtons.h"
#include "lib/featuretree/MerkmalShownRows.h"
#include "lib/featuretree/ovkMerkmalModel.h"
#include "lib/foundation/ovkContext.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTreeView>

#include <cmath>

namespace {

// Without a global context the given default colour applies.
TColor globalColor(const QString &Name, TColor Default)
{
    return GlobalContext ? GlobalContext->GloParamInt(Name, Default) : Default;
}

// The pointer travels through the model's data as void*, so the model must store exactly this type
// under the role. An index without such data gives null, which callers have to test for.
TovkMerkmalEditor *editorOf(const QModelIndex &Index)
{
    return static_cast<TovkMerkmalEditor *>(Index.data(MerkmalShownRows::EditorRole).value<void *>());
}

TovkMerkmalItem *itemOf(const QModelIndex &Index)
{
    return static_cast<TovkMerkmalItem *>(Index.data(MerkmalShownRows::ItemRole).value<void *>());
}

// Group 0 stands for no group. A single filled editor in any other group is enough, whichever
// group it is.
bool conditionalGroupFilled(const TovkMerkmalItem *Item)
{
    for (int i = 0; i < Item->EditorCount(); ++i) {
        const TovkMerkmalEditor *editor = Item->GetEditor(i);
        if (editor->ConditionalDutyGroup != 0 && !editor->IsEmpty())
            return true;
    }
    return false;
}

// A cell grows with its text up to this many lines.
constexpr int maxTextLines = 5;

// The width the view gives the cell: its column, in the tree column less the indentation of the row's level.
int cellWidth(const QStyleOptionViewItem &Option, const QModelIndex &Index)
{
    // Outside a tree view no width can be worked out; textHeight then keeps the rectangle it was
    // given.
    const auto *view = qobject_cast<const QTreeView *>(Option.widget);
    if (!view)
        return -1;
    int width = view->columnWidth(Index.column());
    if (Index.column() == view->header()->logicalIndex(view->treePosition())) {
        int level = view->rootIsDecorated() ? 1 : 0;
        for (QModelIndex parent = Index.parent(); parent.isValid(); parent = parent.parent())
            ++level;
        // Example: a child of a top-level row in a tree with decorated roots is at level 2, so
        // with an indentation of 20 a column of 200 leaves 160 for the cell.
        width -= level * view->indentation();
    }
    return width;
}

} // namespace

MerkmalCellDelegate::MerkmalCellDelegate(MerkmalCellHost *Owner, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_owner(Owner)
{
}

MerkmalCellLook MerkmalCellDelegate::lookOf(const QModelIndex &Index) const
{
    MerkmalCellLook look;
    const TovkMerkmalEditor *editor = editorOf(Index);
    const TovkMerkmalItem *item = itemOf(Index);
    const bool focusedNode = m_owner->isFocusedNode(Index);
    const bool focusedCell = focusedNode && m_owner->focusedColumn() == Index.column();
    // The highlight covers the focused row except for the focused cell, which keeps its own
    // colours and so stands out.
    const bool highlighted = focusedNode && !focusedCell;
    if (editor && editor->CanFocus()) {
        look.background = clWindow;
        // The highlight goes before the required colour, and that before the recommended one.
        // Default values are greyed only outside the highlight.
        if (highlighted) {
            look.background = clHighlight;
            look.text = clHighlightText;
        } else if (editor->Mode == emRequired)
            look.background = globalColor(QStringLiteral("GloPflichtColor"), 255);
        else if (editor->Mode == emRecommended)
            look.background = globalColor(QStringLiteral("GloSollColor"), 65535);
        if (!highlighted && editor->IsDefault())
            look.text = editor->EditorType() == etCheck ? clGray : clGrayText;
        return look;
    }
    // From here on the cell has no editor that can take the focus. Later assignments replace
    // earlier ones, so the order of the tests is their precedence.
    look.background = highlighted ? clHighlight : m_owner->Color();
    look.text = highlighted ? clHighlightText : clWindowText;
    if (editor && editor->EditorType() == etCheck && editor->ReadOnly() && !highlighted)
        look.background = clBtnFace;
    const auto kind = MerkmalTreeColumn::Kind(Index.data(MerkmalShownRows::ColumnKindRole).toInt());
    // This and the next test do not ask for the highlight: their background shows on the focused
    // row too, together with the highlight's text colour.
    if (item && kind == MerkmalTreeColumn::KtrPkt && item->IsVerstoss())
        look.background = clRed;
    if (item && kind == MerkmalTreeColumn::Caption && conditionalGroupFilled(item))
        look.background = globalColor(QStringLiteral("GloPflichtColor"), 255);
    return look;
}

void MerkmalCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    runGuarded(this, QStringLiteral("TovkCustomMerkmalsBaum.DrawCell"), [&] {
        const MerkmalCellLook look = lookOf(index);
        const TovkMerkmalEditor *editor = editorOf(index);
        QStyleOptionViewItem cell = cellOption(option, index);
        // Selection and focus are already expressed by lookOf; with these flags left in, the style
        // would draw its own marks over them.
        cell.state &= ~QStyle::State_Selected;
        cell.state &= ~QStyle::State_HasFocus;
        // The cell's own colours; the style draws the text only.
        painter->fillRect(option.rect, colorToQColor(look.background));
        // initStyleOption may have taken a background from the model, which the style would paint
        // over the fill above.
        cell.backgroundBrush = Qt::NoBrush;
        cell.palette.setColor(QPalette::Text, colorToQColor(look.text));
        const auto kind = MerkmalTreeColumn::Kind(index.data(MerkmalShownRows::ColumnKindRole).toInt());
        if (kind == MerkmalTreeColumn::Image) {
            const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
            if (!picture.isNull())
                painter->drawPixmap(option.rect.topLeft(), picture);
            return;
        }
        if (editor && editor->EditorType() == etCheck) {
            QStyleOptionButton box;
            // The style supplies the size of the box; its position is then replaced by the middle
            // of the cell.
            box.rect = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box);
            box.rect.moveCenter(option.rect.center());
            box.state = QStyle::State_Enabled | (editor->AsBoolean() ? QStyle::State_On : QStyle::State_Off);
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
            return;
        }
        // The editor's buttons show in the cell while the editor is closed.
        const MerkmalEditButtons &buttons = m_owner->editButtons(editor);
        // The text gives up the room the buttons take, while the buttons are painted relative to
        // the full cell.
        cell.rect = buttons.textRect(option.rect, cell.widget);
        cell.widget->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        if (editor)
            buttons.paint(painter, option.rect, cell.widget, editor->CanFocus() && m_owner->CanEdit());
    });
}

QStyleOptionViewItem MerkmalCellDelegate::cellOption(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The editor's font replaces the one from the model. It is set here so that drawing and
    // measuring cannot differ.
    if (const TovkMerkmalEditor *editor = editorOf(index))
        cell.font = editor->Font;
    return cell;
}

int MerkmalCellDelegate::textHeight(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = cellOption(option, index);
    const int width = cellWidth(option, index);
    // The width decides where the text wraps, so it has to be the width left beside the buttons,
    // just as in paint.
    if (width > 0)
        cell.rect = m_owner->editButtons(editorOf(index)).textRect(QRect(0, 0, width, 1), cell.widget);
    const QWidget *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const int height = style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), widget).height();
    const int lines = int(std::ceil(maxTextLines * QFontMetricsF(cell.font).height()));
    if (height <= lines)
        return height;
    // Beyond the last line: what the style adds to a line of text.
    cell.text = QStringLiteral("X");
    // A single letter shows what the style adds around a line. With a font height of 16 the limit
    // is 80; if one line measures 20, the addition is 4 and the cell stops at 84. Text of exactly
    // five lines also needs 84, so it is not cut.
    const int oneLine = style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), widget).height();
    return lines + qMax(0, oneLine - int(std::ceil(QFontMetricsF(cell.font).height())));
}

QSize MerkmalCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The width stays as the base class gives it; only the height is replaced below.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const TovkMerkmalItem *item = itemOf(index);
    if (!item)
        return size;
    // The buttons beside the text come from the cell-editor choice, which asks the form's popup-menu handler.
    runGuarded(this, QStringLiteral("TovkCustomMerkmalsBaum.NodeHeight"), [&] {
        size.setHeight(textHeight(option, index));
        // The row is never lower than a line in the item's font plus 6 pixels: a font height of 16
        // asks for at least 22. A shown picture can raise this further.
        size.setHeight(qMax(size.height(), QFontMetrics(item->Font).height() + 6));
        if (m_owner->showsImages() && !item->Picture().isNull())
            size.setHeight(qMax(size.height(), item->Picture().height()));
    });
    return size;
}

QWidget *MerkmalCellDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // Stays null when the host supplies no widget, and the view then opens no editor.
    QWidget *widget = nullptr;
    runGuarded(this, QStringLiteral("TovkCustomMerkmalsBaum.CreateEditor"),
        [&] { widget = m_owner->createInplace(parent, editorOf(index)); });
    return widget;
}

void MerkmalCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The view asks again on every change of the cell's row; the cell takes its values from the editor, so the
    // editor is set up once, when it opens.
    if (editor->property("merkmalSetUp").toBool())
        return;
    // Marked before the set-up runs, so that a row change caused by the set-up itself does not
    // start it again.
    editor->setProperty("merkmalSetUp", true);
    runGuarded(this, QStringLiteral("TovkCustomMerkmalsBaum.InitEdit"),
        [&] { m_owner->setUpInplace(editor, editorOf(index)); });
}

void MerkmalCellDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // The host is told first, while the widget still exists; the base class then disposes of it.
    m_owner->inplaceClosed(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Returning true keeps an event from the editor widget. The host gets each key press first, and
// what it consumes goes no further.
bool MerkmalCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        bool consumed = false;
        runGuarded(this, QStringLiteral("TovkCustomMerkmalsBaum.KeyDown"),
            [&] { consumed = m_owner->KeyDown(key->key(), key->modifiers(), key->text()); });
        if (consumed)
            return true;
        // Tab, Return and Escape belong to the control; the editor keeps every other key.
        switch (key->key()) {
        // The base class would commit or close the editor on these keys. Returning true prevents
        // that and also keeps them from the widget.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return true;
        default:
            // Returned directly, without asking the base class, so the key goes straight to the
            // widget.
            return false;
        }
    }
    if (event->type() == QEvent::FocusOut)
        return false; // leaving the editor does not close it; the control's modes do
    return QStyledItemDelegate::eventFilter(object, event);
}
