#pragma once

// The date navigator of the time-span dialog: a calendar that marks a range of days. A click selects one day,
// a click with Shift the days from the last clicked one to it (when ranges are allowed); either is reported.

#include <QCalendarWidget>
#include <QDate>

class TovkDateNavigator : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TovkDateNavigator(QWidget *parent = nullptr);

    // Marks First to Last (First alone when Last is null or before it) and shows First's month.
    void setSelectedRange(const QDate &First, const QDate &Last);
    void clearSelectedRange();
    QDate rangeFirst() const { return m_first; }
    QDate rangeLast() const { return m_last; }
    bool isMarked(const QDate &Day) const;
    void setSelectsRanges(bool Value) { m_selectsRanges = Value; }
    bool selectsRanges() const { return m_selectsRanges; }

Q_SIGNALS:
    // The user selected the days First to Last.
    void rangeSelected(const QDate &First, const QDate &Last);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dayClicked(const QDate &Day);
    void mark(bool On);

    QDate m_first;
    QDate m_last;
    QDate m_anchor;
    bool m_selectsRanges = true;
    // The keys held at the last mouse or key input of the day table.
    Qt::KeyboardModifiers m_modifiers;
};
