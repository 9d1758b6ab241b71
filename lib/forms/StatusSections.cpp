/*
 * Shows a row of framed labels whose widths are computed from the bar's width. widthsFor holds the
 * rule, applyWidths puts it on the labels, and hit testing and tool tips read the widths back from
 * the labels. The class handles no resize itself, so its owner calls applyWidths when the bar's
 * width changes.
 */
#include "lib/forms/StatusSections.h"
#include "lib/controls/PlainTip.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace {

// The third section takes what the others leave.
constexpr int FixedWidths[StatusSections::Count] = { 100, 100, -1, 200, 80 };
// The sum of the fixed widths, 100 + 100 + 200 + 80; it has to change together with the table
// above.
constexpr int FixedSum = 480;

} // namespace

StatusSections::StatusSections(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < Count; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("statusSection%1").arg(i));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        m_labels.append(label);
    }
    // Takes up the space when the bar is wider than the widths last applied, so the labels stay at
    // the left.
    layout->addStretch();
    applyWidths(width());
}

QList<int> StatusSections::widthsFor(int BarWidth)
{
    QList<int> widths;
    // A bar of 1000 gives 100, 100, 520, 200, 80. Below 480 the third section is 0 and the others
    // keep their widths.
    for (const int w : FixedWidths)
        widths.append(w < 0 ? qMax(0, BarWidth - FixedSum) : w);
    return widths;
}

void StatusSections::applyWidths(int BarWidth)
{
    const QList<int> sizes = widthsFor(BarWidth);
    for (int i = 0; i < Count; ++i)
        m_labels[i]->setFixedWidth(sizes[i]);
}

QList<int> StatusSections::widths() const
{
    QList<int> sizes;
    // setFixedWidth sets the minimum at once, so this is right even before the layout has run,
    // when width() may still be old.
    for (const QLabel *label : m_labels)
        sizes.append(label->minimumWidth());
    return sizes;
}

void StatusSections::setText(int Section, const QString &Text)
{
    if (Section >= 0 && Section < Count)
        m_labels[Section]->setText(Text);
}

QString StatusSections::text(int Section) const
{
    return Section >= 0 && Section < Count ? m_labels[Section]->text() : QString();
}

int StatusSections::sectionAt(int X) const
{
    int right = 0;
    const QList<int> sizes = widths();
    for (int i = 0; i < Count; ++i) {
        // right is the exclusive end of the section: in a bar of 1000 the ends are 100, 200, 720,
        // 920 and 1000, so x = 719 is in section 2 and x = 720 in section 3.
        right += sizes[i];
        if (X < right)
            return i;
    }
    return Count - 1;
}

bool StatusSections::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // The tip reads a text that looks like markup as markup; the sections show theirs as plain text.
        const QString shown = text(sectionAt(help->pos().x()));
        QToolTip::showText(help->globalPos(), plainTip(shown), this);
        return true;
    }
    return QWidget::event(event);
}
