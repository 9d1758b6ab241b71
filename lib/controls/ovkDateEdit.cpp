/*
 * Edits a date as text, with a calendar to pick from, and keeps the date next to the text. Set
 * dates, arrow-key steps and calendar picks go through takeDate, which updates date and text
 * together and signals a change. Typed text becomes a date only when Enter or leaving the edit
 * validates it: the text is parsed, the date is set, and then OnValidate may object. The calendar
 * is created at the first drop-down and reused.
 */
#include "lib/controls/ovkDateEdit.h"

#include "lib/controls/DateTextParser.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/FormPosition.h"
#include "lib/controls/ReadOnlyLift.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/KeyModifiers.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/DateTimeValue.h"
#include "platform/core/Exception.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>

#include <cmath>

namespace {

const QDate LastCalendarDate(9999, 12, 31);

} // namespace

TovkDateEdit::TovkDateEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_editControl(new TovkEditControl(this))
    , m_dropDown(addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition))
{
    m_editControl->init(this);
    m_dropDown->setToolTip(QStringLiteral("Kalender"));
    connect(m_dropDown, &QAction::triggered, this, [this] { doDropDown(); });
}

void TovkDateEdit::enable(bool bEnable, bool bKeepEnableState)
{
    m_editControl->enable(this, bEnable, bKeepEnableState);
}

void TovkDateEdit::setDate(const QDate &date)
{
    takeDate(date, false);
}

void TovkDateEdit::takeDate(const QDate &date, bool modified)
{
    const QDate valid = date.isValid() ? date : QDate();
    const bool changed = valid != m_date;
    m_date = valid;
    // A time of day has no meaning without a date, so emptying the date drops it too.
    if (!m_date.isValid())
        m_time = QTime();
    // QLineEdit::setText clears the modified flag, so a change by the user has to set it
    // afterwards.
    setText(dateEditText(m_date));
    if (modified)
        setModified(true);
    // The signal comes last, when date and text already agree. Taking the same date again rewrites
    // the text but sends no signal.
    if (changed)
        Q_EMIT dateChanged();
}

void TovkDateEdit::setDateRange(const QDate &minimum, const QDate &maximum)
{
    // The bounds are kept because the calendar may not exist yet; createCalendar applies them
    // later. An invalid bound leaves its side open, down to 1.1.0001 or up to 31.12.9999.
    m_minimum = minimum;
    m_maximum = maximum;
    if (m_calendar)
        m_calendar->setDateRange(
            m_minimum.isValid() ? m_minimum : QDate(1, 1, 1), m_maximum.isValid() ? m_maximum : LastCalendarDate);
}

void TovkDateEdit::clearDate()
{
    // The date passes through 0 on its way to empty; only the empty date is seen.
    takeDate(QDate(), false);
}

bool TovkDateEdit::assignDate(double d)
{
    const ReadOnlyLift writable(this);
    // The fraction is the time of day: without WithTime, 45000.75 becomes 45000.
    const TDateTime value = WithTime ? ValidDateOrZero(d) : std::trunc(ValidDateOrZero(d));
    // Emptied first, so a value of 0 or less leaves the edit empty and returns false. Replacing
    // one date by another therefore sends dateChanged twice, first for the empty date.
    takeDate(QDate(), false);
    if (value <= 0)
        return false;
    const QDateTime moment = qDateTimeFromDateTime(value);
    takeDate(moment.date(), false);
    // takeDate can only clear the time, not set it, so the time follows once the date is in.
    m_time = WithTime ? moment.time() : QTime();
    // A value between 0 and 1, such as 0.5 with WithTime, falls on the base date itself and counts
    // as no date; the time goes with it.
    if (!(m_date > DateTimeParts::BaseDate))
        takeDate(QDate(), false);
    return true;
}

bool TovkDateEdit::droppedDown() const
{
    // The calendar is null until the first drop-down.
    return m_calendar && m_calendar->isVisible();
}

void TovkDateEdit::createCalendar()
{
    m_calendar = new QCalendarWidget(this);
    // The edit owns the calendar as its child, while the popup flag makes it a window of its own
    // that closes on a click outside.
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(true);
    // Passes on the bounds that were set before the calendar existed.
    setDateRange(m_minimum, m_maximum);
    const auto pick = [this](const QDate &picked) {
        m_calendar->hide();
        // On a read-only edit a pick only closes the calendar.
        if (!isReadOnly())
            takeDate(picked, true);
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, pick);
    // Enter on the day walked to with the arrow keys.
    connect(m_calendar, &QCalendarWidget::activated, this, pick);
}

void TovkDateEdit::doDropDown()
{
    if (!m_editControl->CtrlEnabled())
        return;
    if (!m_calendar)
        createCalendar();
    // An empty edit opens the calendar on today.
    m_calendar->setSelectedDate(m_date.isValid() ? m_date : DateTimeParts::currentDate());
    placeDropDown(m_calendar, this);
    m_calendar->show();
}

bool TovkDateEdit::validateText(QString *ErrorText)
{
    QString display = text();
    QString error;
    bool failed = false;
    TovkDateEditProperties::ValidateDisplayValue(display, error, failed, this);
    if (ErrorText)
        *ErrorText = error;
    return !failed;
}

bool TovkDateEdit::stepKey(QKeyEvent *event)
{
    if (isReadOnly() || !pressedAlone(*event))
        return false;
    switch (event->key()) {
    // Up goes to the next day and Down to the one before: Up on 31.01.2024 gives 01.02.2024. The
    // keys count as used even when the date is empty or at its end and nothing moves.
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The calendar ends with 31.12.9999; a day after it has no text and no value.
        if (m_date > DateTimeParts::BaseDate && (event->key() == Qt::Key_Down || m_date < LastCalendarDate))
            takeDate(m_date.addDays(event->key() == Qt::Key_Up ? 1 : -1), true);
        return true;
    case Qt::Key_F2:
        doDropDown();
        return true;
    default:
        return false;
    }
}

void TovkDateEdit::keyPressEvent(QKeyEvent *event)
{
    bool consumed = false;
    runGuarded(this, QStringLiteral("TovkDateEdit.KeyDown"), [&] {
        consumed = stepKey(event);
        // Enter validates a changed text but is not consumed, so QLineEdit still handles the key
        // afterwards.
        if (!consumed && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isModified()) {
            QString error;
            if (!validateText(&error))
                ShowError(error);
        }
    });
    if (consumed) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TovkDateEdit::focusInEvent(QFocusEvent *event)
{
    // Clearing the flag on entry makes Enter validate only a text changed since then.
    if (m_editControl->focusEntered(this, event))
        setModified(false);
    QLineEdit::focusInEvent(event);
}

void TovkDateEdit::focusOutEvent(QFocusEvent *event)
{
    // Unlike Enter, leaving validates an unmodified text too. A failure shows the error but does
    // not hold the focus back.
    if (m_editControl->isFocusChange(event) && !isReadOnly()) {
        runGuarded(this, QStringLiteral("TovkDateEdit.Exit"), [&] {
            QString error;
            if (!validateText(&error))
                ShowError(error);
        });
    }
    m_editControl->focusLeft(this, event, isModified());
    QLineEdit::focusOutEvent(event);
}

void TovkDateEditProperties::ValidateDisplayValue(
    QString &ADisplayValue, QString &AErrorText, bool &AError, QObject *AEdit)
{
    auto *edit = qobject_cast<TovkDateEdit *>(AEdit);
    if (!edit)
        throw EovkException(QStringLiteral("TovkDateEditProperties nicht mit TcxCustomDateEdit verwendet."));
    QDate date;
    // Any result other than 0 means the text is no date; the edit then keeps its text and its
    // former date.
    if (ParseDateText(edit, date) != 0) {
        AErrorText = dateInputHelpText(DateTimeParts::currentDate());
        AError = true;
        return;
    }
    ADisplayValue = dateEditText(date);
    // The date is set before OnValidate runs, so the handler finds it in the edit, and it stays
    // there even if the handler reports an error.
    edit->setDate(date);
    if (edit->OnValidate) {
        QVariant value(ADisplayValue);
        edit->OnValidate(edit, value, AErrorText, AError);
        ADisplayValue = value.toString();
    }
}

int ParseDateText(TovkDateEdit *Edit, QDate &Date)
{
    const int result = ParseDateText(Edit->text(), DateTimeParts::currentDate(), Date);
    // A result of 0 can come with an invalid date; the text is then left as it stands.
    if (result == 0 && Date.isValid() && Edit->text() != dateEditText(Date)) {
        // SetDateEditText: the edit shows the recognised date and counts as modified since the entry.
        Edit->setText(dateEditText(Date));
        Edit->setModified(true);
    }
    return result;
}
