/*
 * Places the children of a container by an alignment stored beside each layout item. Callers go
 * through setControlAlign, which finds or creates the layout on the parent, records the alignment
 * and has everything placed at once by realignControls. Placement starts from the whole rectangle
 * and cuts a strip off it for each visible edge-aligned child, so what a later child gets depends
 * on the sizes of those before it. The present widget sizes are the input, so a child resized from
 * outside moves its neighbours only at the next placement.
 */
#include "lib/controls/AlignLayout.h"

#include <QWidget>

AlignLayout::AlignLayout(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    setSizeConstraint(QLayout::SetNoConstraint);
}

AlignLayout::~AlignLayout()
{
    // takeAt(0) gives null once the list is empty, which ends the loop. Deleting a widget item
    // leaves its widget alive.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void AlignLayout::addItem(QLayoutItem *item)
{
    m_entries.append({ item, alNone });
}

QLayoutItem *AlignLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

QLayoutItem *AlignLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return m_entries.takeAt(index).item;
}

int AlignLayout::count() const
{
    return int(m_entries.size());
}

QSize AlignLayout::sizeHint() const
{
    // The container's size is set from outside; the children follow it.
    return parentWidget() ? parentWidget()->size() : QSize();
}

TAlign AlignLayout::alignOf(const QWidget *widget) const
{
    for (const Entry &entry : m_entries) {
        if (entry.item->widget() == widget)
            return entry.align;
    }
    return alNone;
}

void AlignLayout::setAlignOf(QWidget *widget, TAlign align)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).item->widget() != widget)
            continue;
        if (align == alNone) {
            delete m_entries.takeAt(i).item;
        } else {
            // The entry keeps its place in the list, so a new alignment does not change its rank
            // among its neighbours.
            m_entries[i].align = align;
        }
        invalidate();
        return;
    }
    if (align == alNone)
        return;
    addChildWidget(widget);
    m_entries.append({ new QWidgetItem(widget), align });
    invalidate();
}

void AlignLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    QRect rest = rect;
    const auto place = [](QWidget *widget, const QRect &area) { widget->setGeometry(area); };
    // Top first, then bottom, left, right and client, as the class library does.
    for (TAlign pass : { alTop, alBottom, alLeft, alRight, alClient }) {
        for (const Entry &entry : std::as_const(m_entries)) {
            QWidget *widget = entry.item->widget();
            // alNone and alCustom match no pass, so such children keep their geometry; hidden ones
            // take up no room.
            if (entry.align != pass || !widget || widget->isHidden())
                continue;
            const int w = widget->width();
            const int h = widget->height();
            switch (pass) {
            case alTop:
                place(widget, QRect(rest.left(), rest.top(), rest.width(), h));
                rest.setTop(rest.top() + h);
                break;
            case alBottom:
                // QRect::bottom() is the last row inside, hence the + 1. With rows 20 to 99 left
                // and h = 10 the child starts at row 90, and rest then ends at row 89.
                place(widget, QRect(rest.left(), rest.bottom() + 1 - h, rest.width(), h));
                rest.setBottom(rest.bottom() - h);
                break;
            case alLeft:
                place(widget, QRect(rest.left(), rest.top(), w, rest.height()));
                rest.setLeft(rest.left() + w);
                break;
            case alRight:
                place(widget, QRect(rest.right() + 1 - w, rest.top(), w, rest.height()));
                rest.setRight(rest.right() - w);
                break;
            default:
                // The rest is not reduced here, so several client children share the same area.
                place(widget, rest);
                break;
            }
        }
    }
}

TAlign controlAlign(const QWidget *widget)
{
    const QWidget *parent = widget ? widget->parentWidget() : nullptr;
    const auto *layout = parent ? qobject_cast<const AlignLayout *>(parent->layout()) : nullptr;
    return layout ? layout->alignOf(widget) : alNone;
}

void setControlAlign(QWidget *widget, TAlign align)
{
    QWidget *parent = widget ? widget->parentWidget() : nullptr;
    if (!parent)
        return;
    auto *layout = qobject_cast<AlignLayout *>(parent->layout());
    if (!layout) {
        // A widget can have only one layout, so a parent laid out by another class is left alone.
        if (parent->layout() || align == alNone)
            return;
        layout = new AlignLayout(parent);
    }
    layout->setAlignOf(widget, align);
    realignControls(parent);
}

void realignControls(QWidget *container)
{
    // Calling setGeometry directly places the children before this returns, without waiting for a
    // posted layout request.
    if (auto *layout = container ? qobject_cast<AlignLayout *>(container->layout()) : nullptr)
        layout->setGeometry(container->contentsRect());
}
