/*
 * Gives a closed cell the buttons of its editor without keeping an editor. The constructor reduces
 * a sample widget to either a spin flag or a list of icons, and the geometry and painting work
 * from these alone. Spin parts are placed by the style, while line edit buttons are computed from
 * its pixel metrics. Icons are painted inside the rectangles of buttonRect, so both stay in step.
 */
#include "lib/featuretree/MerkmalEditButtons.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionSpinBox>
#include <QToolButton>

namespace {

QStyle *styleOf(const QWidget *View)
{
    return View ? View->style() : QApplication::style();
}

// The side buttons of a line edit as QLineEdit places them: the first added at the right end, each one further
// left by its width and the margin.
struct SideButtons {
    // With an icon size of 16 and a margin of 4, a button is 22 wide and 18 high, and each further
    // one starts 26 to the left.
    int iconSize;
    int margin;
    int width() const { return iconSize + 6; }
    int height() const { return iconSize + 2; }
    int step() const { return width() + margin; }
};

SideButtons sideButtons(const QWidget *View)
{
    QStyle *style = styleOf(View);
    return { style->pixelMetric(QStyle::PM_LineEditIconSize, nullptr, View),
        style->pixelMetric(QStyle::PM_LineEditIconMargin, nullptr, View) };
}

QStyleOptionSpinBox spinOption(const QRect &Cell, const QWidget *View, bool Enabled)
{
    QStyleOptionSpinBox option;
    if (View)
        option.initFrom(View);
    // The state comes from the whole view; without this, each painted cell would look focused or
    // hovered whenever the view is.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.state.setFlag(QStyle::State_Enabled, Enabled);
    option.rect = Cell;
    option.frame = false;
    option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled
        = Enabled ? QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled : QAbstractSpinBox::StepNone;
    return option;
}

// A part of a spin box laid over the cell; the style places parts as in a widget of the cell's size.
QRect spinPart(const QRect &Cell, const QWidget *View, QStyle::SubControl Part)
{
    const QStyleOptionSpinBox option = spinOption(QRect(QPoint(0, 0), Cell.size()), View, true);
    return styleOf(View)->subControlRect(QStyle::CC_SpinBox, &option, Part, View).translated(Cell.topLeft());
}

// QLineEdit makes a tool button child for an action added with a position. An action without such
// a button takes no room in the cell.
bool isSideButton(const QAction *Action, const QWidget *Editor)
{
    const QList<QObject *> shown = Action->associatedObjects();
    return std::any_of(shown.begin(), shown.end(), [Editor](const QObject *object) {
        return qobject_cast<const QToolButton *>(object) && object->parent() == Editor;
    });
}

} // namespace

MerkmalEditButtons::MerkmalEditButtons(const QWidget *Editor)
{
    // A null editor fails both casts and leaves the object empty.
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(Editor)) {
        m_spin = spin->buttonSymbols() != QAbstractSpinBox::NoButtons;
        return;
    }
    if (!qobject_cast<const QLineEdit *>(Editor))
        return;
    for (const QAction *action : Editor->actions())
        if (action->isVisible() && isSideButton(action, Editor))
            m_icons.append(action->icon());
}

QRect MerkmalEditButtons::textRect(const QRect &Cell, const QWidget *View) const
{
    if (m_spin)
        return spinPart(Cell, View, QStyle::SC_SpinBoxEditField);
    return Cell.adjusted(0, 0, -int(m_icons.size()) * sideButtons(View).step(), 0);
}

QRect MerkmalEditButtons::buttonRect(const QRect &Cell, const QWidget *View, int Index) const
{
    if (m_spin) {
        if (Index < 0 || Index > 1)
            return QRect();
        return spinPart(Cell, View, Index == 0 ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown);
    }
    if (Index < 0 || Index >= m_icons.size())
        return QRect();
    const SideButtons side = sideButtons(View);
    // In a cell from 0 to 100 wide with the sizes 16 and 4, button 0 starts at 74 and button 1 at
    // 48. For two icons textRect takes off 52, so the text ends where button 1 begins.
    const int left = Cell.left() + Cell.width() - side.width() - side.margin - Index * side.step();
    return QRect(left, Cell.top() + (Cell.height() - side.height()) / 2, side.width(), side.height());
}

void MerkmalEditButtons::paint(QPainter *Painter, const QRect &Cell, const QWidget *View, bool Enabled) const
{
    if (m_spin) {
        // The option starts at the origin and the painter is moved instead, as in spinPart, so the
        // arrows appear where buttonRect reports them.
        const QStyleOptionSpinBox option = spinOption(QRect(QPoint(0, 0), Cell.size()), View, Enabled);
        Painter->save();
        Painter->translate(Cell.topLeft());
        styleOf(View)->drawComplexControl(QStyle::CC_SpinBox, &option, Painter, View);
        Painter->restore();
        return;
    }
    const int iconSize = sideButtons(View).iconSize;
    for (int i = 0; i < m_icons.size(); ++i) {
        QRect icon(0, 0, iconSize, iconSize);
        icon.moveCenter(buttonRect(Cell, View, i).center());
        m_icons.at(i).paint(Painter, icon, Qt::AlignCenter, Enabled ? QIcon::Normal : QIcon::Disabled);
    }
}
