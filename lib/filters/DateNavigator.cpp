/*
 * Extends the Qt calendar, which selects one day, by a marked range of days. The marking is done
 * with text formats on the days, and the event filter notes the modifier keys that dayClicked
 * later needs to tell a Shift click from a plain one.
 */
#include "lib/filters/DateNavigator.h"

#include "lib/controls/EventGuard.h"

#include <QInputEvent>
#include <QTableView>
#include <QTextCharFormat>

#include <algorithm>

TovkDateNavigator::TovkDateNavigator(QWidget *parent)
    : QCalendarWidget(parent)
{
    setFirstDayOfWeek(Qt::Monday);
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    QPalette grey = palette();
    grey.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    grey.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(grey);
    // The day table is reached by its object name inside QCalendarWidget; if it is not found, no
    // modifiers are recorded and a click selects one day.
    if (auto *days = findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"))) {
        days->installEventFilter(this);
        days->viewport()->installEventFilter(this);
    }
    connect(this, &QCalendarWidget::clicked, this, [this](const QDate &day) {
        runGuarded(this, QStringLiteral("TovkDateNavigator.Click"), [&] { dayClicked(day); });
    });
}

void TovkDateNavigator::mark(bool On)
{
    if (!m_first.isValid())
        return;
    QTextCharFormat format;
    if (On) {
        format.setBackground(palette().color(QPalette::Highlight));
        format.setForeground(palette().color(QPalette::HighlightedText));
    }
    // An empty format takes the marking away again, along with any other format set on these days.
    for (QDate day = m_first; day <= m_last; day = day.addDays(1))
        setDateTextFormat(day, format);
}

void TovkDateNavigator::setSelectedRange(const QDate &First, const QDate &Last)
{
    // The old marking must go before m_first and m_last change, since mark works on the current
    // members.
    mark(false);
    m_first = First;
    m_last = Last.isValid() && Last >= First ? Last : First;
    mark(true);
    if (m_first.isValid()) {
        setCurrentPage(m_first.year(), m_first.month());
        setSelectedDate(m_first);
    }
}

void TovkDateNavigator::clearSelectedRange()
{
    mark(false);
    m_first = QDate();
    m_last = QDate();
}

bool TovkDateNavigator::isMarked(const QDate &Day) const
{
    return m_first.isValid() && Day >= m_first && Day <= m_last;
}

void TovkDateNavigator::dayClicked(const QDate &Day)
{
    // The anchor stays put while extending: after a click on the 10th, Shift on the 15th gives 10
    // to 15, and Shift on the 7th then gives 7 to 10.
    const bool extend = m_selectsRanges && m_anchor.isValid() && (m_modifiers & Qt::ShiftModifier);
    const QDate first = extend ? std::min(m_anchor, Day) : Day;
    const QDate last = extend ? std::max(m_anchor, Day) : Day;
    if (!extend)
        m_anchor = Day;
    setSelectedRange(first, last);
    Q_EMIT rangeSelected(first, last);
}

bool TovkDateNavigator::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
        // The clicked signal carries no modifiers, so they are kept from the input event, which
        // passes here before the table handles it.
        m_modifiers = static_cast<QInputEvent *>(event)->modifiers();
        break;
    default:
        break;
    }
    return QCalendarWidget::eventFilter(watched, event);
}
