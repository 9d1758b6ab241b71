/*
 * Joins a date edit and a time edit into one TDateTime. A change of either part reaches Change,
 * which rebuilds FDateTime from both parts and fires OnChange; setters go the other way, writing
 * the parts inside a ChangeScope, so that Change runs once when the outermost scope ends. The
 * parts therefore hold the truth and FDateTime is derived from them. Enabled, read-only, tab-stop
 * and visible state are each resolved per part through modeIncludes. An event filter on both parts
 * forwards their key, mouse and focus events to the control's own handlers.
 */
#include "lib/controls/ovkDateTimeEdit.h"

#include "lib/controls/DateTextParser.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ReadOnlyLift.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/qzvDates.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace {

constexpr int PartHeight = 21;
constexpr qint64 MSecsPerDay = 86400000;
const QString EmptyDateMask = QStringLiteral("  .  .    ");

qint64 wholeDaysOf(TDateTime value)
{
    // Truncation goes towards zero, so -1.25 gives day -1; a NaN or infinite value counts as the
    // empty date.
    return std::isfinite(value) ? qint64(std::trunc(value)) : qint64(EditNullDate);
}

qint64 msOfDayOf(TDateTime value)
{
    if (!std::isfinite(value))
        return 0;
    // The fraction counts forward from midnight for negative values too: -1.25 gives 0.25, which
    // is 21600000 ms or 06:00. The cap keeps a fraction that rounds up to a full day within the
    // range QTime accepts.
    return qMin(qint64(std::llround(std::fabs(value - std::trunc(value)) * double(MSecsPerDay))), MSecsPerDay - 1);
}

// Half the gap, a half rounded to the even neighbour.
int halfGap(int gap)
{
    // 7 is halved to 3.5 and gives 4, 5 is halved to 2.5 and gives 2.
    const int half = gap / 2;
    return gap % 2 == 1 && half % 2 == 1 ? half + 1 : half;
}

QDate dateOfDays(qint64 days)
{
    return days == qint64(EditNullDate) ? QDate() : DateTimeParts::BaseDate.addDays(days);
}

} // namespace

// dtmDateTime matches both parts and dtmNone neither: dtmDate gives true with datePart and false
// without.
bool modeIncludes(TovkDateTimeMode Mode, bool datePart)
{
    return Mode == dtmDateTime || Mode == (datePart ? dtmDate : dtmTime);
}

TovkCustomDateTimeEdit::ChangeScope::ChangeScope(TovkCustomDateTimeEdit *Edit)
    : m_edit(Edit)
{
    ++m_edit->FChanging;
}

TovkCustomDateTimeEdit::ChangeScope::~ChangeScope()
{
    // The counter is back at zero before Change runs, so a handler that sets the value from
    // OnChange opens an outermost scope of its own.
    if (--m_edit->FChanging == 0)
        m_edit->Change();
}

TovkCustomDateTimeEdit::TovkCustomDateTimeEdit(QWidget *parent)
    : QWidget(parent)
    , FDateEdit(new TovkdteDateEdit(this))
    , FEditControl(nullptr)
    , FTimeEdit(new TovkdteTimeEdit(this))
{
    setFixedHeight(PartHeight);
    setMinimumWidth(FGap + 44);
    resize(145, PartHeight);
    FTimeEdit->setTimeEditFormat(tfHourMin);
    connect(FDateEdit, &TovkDateEdit::dateChanged, this, &TovkCustomDateTimeEdit::partChanged);
    connect(FTimeEdit, &TovkTimeEdit::timeChanged, this, &TovkCustomDateTimeEdit::partChanged);
    // Typing counts as a change before the text is read as a date, so that a record being edited knows of it.
    connect(FDateEdit, &QLineEdit::textEdited, this, &TovkCustomDateTimeEdit::partChanged);
    for (QWidget *part : { static_cast<QWidget *>(FDateEdit), static_cast<QWidget *>(FTimeEdit) })
        part->installEventFilter(this);
    // Both parts share one check; the sender tells validatePart which of them asked.
    FDateEdit->OnValidate
        = [this](QObject *Part, QVariant &, QString &ErrorText, bool &Error) { validatePart(Part, ErrorText, Error); };
    FTimeEdit->OnValidate = FDateEdit->OnValidate;
    FEditControl = new TovkEditControl(this);
    FEditControl->init(this);
    FEditControl->AddSubControl(FDateEdit);
    FEditControl->AddSubControl(FTimeEdit);
    FEditControl->setColorMode(1);
    applyLayout();
}

// An empty date part becomes EditNullDate and an empty time part 0 ms, so FDateTime alone cannot
// tell an empty time from midnight. The value is stored before OnChange runs, so the handler reads
// the new one.
void TovkCustomDateTimeEdit::Change()
{
    const QDate date = FDateEdit->date();
    const QTime time = partTime();
    FDateTime
        = DateTimeParts::composeDateTime(date.isValid() ? DateTimeParts::BaseDate.daysTo(date) : qint64(EditNullDate),
            time.isValid() ? time.msecsSinceStartOfDay() : 0);
    if (OnChange)
        runGuarded(this, QStringLiteral("TovkDateTimeEdit.OnChange"), [&] { OnChange(this); });
}

QTime TovkCustomDateTimeEdit::partTime()
{
    const QTime shown = FTimeEdit->time();
    const bool withSeconds = FTimeEdit->TimeEditFormat() == tfHourMinSec;
    // Compares what the user can see, not the times themselves. With 14:30:45 set and seconds
    // hidden, an untouched 14:30 still yields 14:30:45. Once another time shows, the set time is
    // dropped, and typing 14:30 again does not bring the seconds back.
    if (shown.isValid() && FSetTime.isValid()
        && timeEditText(shown, withSeconds) == timeEditText(FSetTime, withSeconds))
        return FSetTime;
    FSetTime = QTime();
    return shown;
}

void TovkCustomDateTimeEdit::partChanged()
{
    if (FChanging == 0)
        Change();
}

void TovkCustomDateTimeEdit::setDateTime(TDateTime Value)
{
    const ChangeScope change(this);
    // Without ShowMidnight, 0 stands for no value and empties both parts. The early return still
    // ends the scope, so Change runs here too.
    if (Value == 0 && !FShowMidnight) {
        FDateEdit->clearDate();
        FTimeEdit->clearTime();
        return;
    }
    {
        // The inner block destroys both lifts before applyReadOnly runs, which then has the last
        // word on the parts' read-only state.
        const ReadOnlyLift dateWritable(FDateEdit);
        const ReadOnlyLift timeWritable(FTimeEdit);
        FDateEdit->setDate(dateOfDays(wholeDaysOf(Value)));
        const qint64 ms = msOfDayOf(Value);
        // Midnight leaves the time part empty unless ShowMidnight is on: day 2.0 shows only a
        // date, 2.5 shows the date and 12:00. FSetTime must be in place before the scope ends,
        // because Change reads it through partTime.
        FSetTime = ms != 0 || FShowMidnight ? QTime::fromMSecsSinceStartOfDay(int(ms)) : QTime();
        FTimeEdit->setTime(FSetTime);
    }
    applyReadOnly();
}

TDateTime TovkCustomDateTimeEdit::Date() const
{
    return TDateTime(wholeDaysOf(FDateTime));
}

void TovkCustomDateTimeEdit::setDate(TDateTime Value)
{
    // Only the whole days of Value count; its fraction is ignored in favour of the current time of
    // day.
    setDateTime(DateTimeParts::composeDateTime(wholeDaysOf(Value), msOfDayOf(FDateTime)));
}

TDateTime TovkCustomDateTimeEdit::Time() const
{
    return double(msOfDayOf(FDateTime)) / double(MSecsPerDay);
}

void TovkCustomDateTimeEdit::setTime(TDateTime Value)
{
    setDateTime(DateTimeParts::composeDateTime(wholeDaysOf(FDateTime), msOfDayOf(Value)));
}

void TovkCustomDateTimeEdit::setCenter(int Value)
{
    FCenter = qBound(0, Value, width());
    applyLayout();
}

void TovkCustomDateTimeEdit::setGap(int Value)
{
    FGap = qMax(0, Value);
    setMinimumWidth(FGap + 44);
    applyLayout();
}

void TovkCustomDateTimeEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Leaves at least 20 pixels for the time part by moving the centre left. With centre 88 and
    // gap 4, a width of 100 gives 76. FCenter itself is overwritten, so widening the control again
    // does not restore 88.
    if (width() < FCenter + FGap + 20)
        FCenter = width() - FGap - 20;
    FCenter = qBound(0, FCenter, width());
    applyLayout();
}

void TovkCustomDateTimeEdit::applyLayout()
{
    const bool dateVisible = modeIncludes(FVisibleMode, true);
    const bool timeVisible = modeIncludes(FVisibleMode, false);
    if (dateVisible && timeVisible) {
        // The gap is split around the centre. Centre 88, gap 4 and width 145 give a date part 86
        // wide and a time part from 90 with a width of 55.
        const int dateWidth = qMax(0, FCenter - halfGap(FGap));
        const int timeLeft = dateWidth + FGap;
        FDateEdit->setGeometry(0, 0, dateWidth, PartHeight);
        FTimeEdit->setGeometry(timeLeft, 0, qMax(0, width() - timeLeft), PartHeight);
        return;
    }
    FDateEdit->setGeometry(0, 0, dateVisible ? width() : 0, PartHeight);
    FTimeEdit->setGeometry(0, 0, timeVisible ? width() : 0, PartHeight);
}

void TovkCustomDateTimeEdit::setMin(TDateTime Value)
{
    FMin = Value;
    if (FMin != 0 && FMax != 0 && FMin > FMax)
        FMax = FMin;
    applyRange();
}

void TovkCustomDateTimeEdit::setMax(TDateTime Value)
{
    FMax = Value;
    if (FMin != 0 && FMax != 0 && FMin > FMax)
        FMin = FMax;
    applyRange();
}

void TovkCustomDateTimeEdit::applyRange()
{
    // A bound of 0 becomes a null date, which leaves that side of the calendar open. Setting the
    // value again does not clamp it to the bounds, but it does run Change.
    const auto bound = [](TDateTime value) { return value != 0 ? dateOfDays(wholeDaysOf(value)) : QDate(); };
    FDateEdit->setDateRange(bound(FMin), bound(FMax));
    setDateTime(FDateTime);
}

void TovkCustomDateTimeEdit::setShowMidnight(bool Value)
{
    if (Value == FShowMidnight)
        return;
    FShowMidnight = Value;
    // Zero milliseconds may mean midnight or no time, so the parts decide: the time part shows
    // 00:00, or it is empty beside a valid date. A fully empty control is left alone, so switching
    // the option on does not invent a time.
    const bool atMidnight = msOfDayOf(FDateTime) == 0
        && (FTimeEdit->time() == QTime(0, 0) || (FTimeEdit->isEmpty() && FDateEdit->date().isValid()));
    if (!atMidnight)
        return;
    const ChangeScope change(this);
    const ReadOnlyLift dateWritable(FDateEdit);
    const ReadOnlyLift timeWritable(FTimeEdit);
    if (Value)
        FTimeEdit->setTime(QTime(0, 0));
    else
        FTimeEdit->clearTime();
}

void TovkCustomDateTimeEdit::setTimeEditFormat(TovkTimeEditFormat Value)
{
    // While the scope is open, partTime cannot run on a half-changed display and drop FSetTime
    // before it is shown again.
    const ChangeScope change(this);
    FTimeEdit->setTimeEditFormat(Value);
    // Seconds the former format hid show now.
    if (FSetTime.isValid())
        FTimeEdit->setTime(FSetTime);
}

bool TovkCustomDateTimeEdit::partEnabled(bool datePart) const
{
    return FovkEnabled && modeIncludes(FovkEnabledMode, datePart);
}

void TovkCustomDateTimeEdit::Enable(bool AEnable, bool AKeepEnableState)
{
    FovkEnabled = AEnable;
    // The companions are called directly because the parts' own enable does nothing. applyReadOnly
    // and applyEditColor come last, so they settle the final state on top of what the companions
    // set.
    FDateEdit->EditControl()->enable(FDateEdit, partEnabled(true), AKeepEnableState);
    FTimeEdit->EditControl()->enable(FTimeEdit, partEnabled(false), AKeepEnableState);
    FDateEdit->dropDownButton()->setVisible(FDateEdit->EditControl()->CtrlEnabled());
    applyReadOnly();
    applyEditColor();
}

void TovkCustomDateTimeEdit::setOvkEnabledMode(TovkDateTimeMode Value)
{
    FovkEnabledMode = Value;
    Enable(FovkEnabled, false);
}

void TovkCustomDateTimeEdit::applyReadOnly()
{
    // A part is writable only when it is framework-enabled, FReadOnly is off and the mode leaves
    // it out. With dtmDate and FReadOnly off, the time part stays editable.
    FDateEdit->setReadOnly(!partEnabled(true) || FReadOnly || modeIncludes(FReadOnlyMode, true));
    FTimeEdit->setReadOnly(!partEnabled(false) || FReadOnly || modeIncludes(FReadOnlyMode, false));
}

void TovkCustomDateTimeEdit::setReadOnly(bool Value)
{
    FReadOnly = Value;
    applyReadOnly();
}

void TovkCustomDateTimeEdit::setReadOnlyMode(TovkDateTimeMode Value)
{
    FReadOnlyMode = Value;
    FDateEdit->setReadOnly(modeIncludes(Value, true));
    FTimeEdit->setReadOnly(modeIncludes(Value, false));
}

void TovkCustomDateTimeEdit::setEditColor(TColor Value)
{
    FEditColor = Value;
    applyEditColor();
}

void TovkCustomDateTimeEdit::applyEditColor()
{
    // A disabled part keeps the colours its companion gave it; Enable calls this again, so a
    // colour set meanwhile appears once the part is enabled.
    if (partEnabled(true))
        FDateEdit->EditControl()->InternSetColor(FEditColor, clWindowText);
    if (partEnabled(false))
        FTimeEdit->EditControl()->InternSetColor(FEditColor, clWindowText);
}

void TovkCustomDateTimeEdit::setEnabledMode(TovkDateTimeMode Value)
{
    FEnabledMode = Value;
    applyEnabledMode();
}

void TovkCustomDateTimeEdit::applyEnabledMode()
{
    FDateEdit->setEnabled(modeIncludes(FEnabledMode, true));
    FTimeEdit->setEnabled(modeIncludes(FEnabledMode, false));
}

void TovkCustomDateTimeEdit::changeEvent(QEvent *event)
{
    // A disabled control disables both parts with it; enabled again, the mode decides.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        applyEnabledMode();
    QWidget::changeEvent(event);
}

void TovkCustomDateTimeEdit::setTabStop(bool Value)
{
    FTabStop = Value;
    applyTabStops();
}

void TovkCustomDateTimeEdit::setTabStopMode(TovkDateTimeMode Value)
{
    FTabStopMode = Value;
    applyTabStops();
}

void TovkCustomDateTimeEdit::applyTabStops()
{
    // ClickFocus takes a part out of the Tab order but still lets the mouse focus it.
    FDateEdit->setFocusPolicy(FTabStop && modeIncludes(FTabStopMode, true) ? Qt::StrongFocus : Qt::ClickFocus);
    FTimeEdit->setFocusPolicy(FTabStop && modeIncludes(FTabStopMode, false) ? Qt::StrongFocus : Qt::ClickFocus);
}

void TovkCustomDateTimeEdit::setVisibleMode(TovkDateTimeMode Value)
{
    FVisibleMode = Value;
    FDateEdit->setVisible(modeIncludes(Value, true));
    FTimeEdit->setVisible(modeIncludes(Value, false));
    // The widths depend on FVisibleMode, so a part left alone takes the full width and regains its
    // share when both show.
    applyLayout();
}

void TovkCustomDateTimeEdit::Clear()
{
    const ChangeScope change(this);
    FDateEdit->clearDate();
    FTimeEdit->clearTime();
}

void TovkCustomDateTimeEdit::ClearDate()
{
    const ChangeScope change(this);
    FDateEdit->clearDate();
}

void TovkCustomDateTimeEdit::ClearTime()
{
    const ChangeScope change(this);
    FTimeEdit->clearTime();
}

void TovkCustomDateTimeEdit::SetFocus()
{
    if (FVisibleMode == dtmTime || FVisibleMode == dtmNone)
        SetTimeFocus();
    else
        SetDateFocus();
}

void TovkCustomDateTimeEdit::SetDateFocus()
{
    FDateEdit->setFocus();
}

void TovkCustomDateTimeEdit::SetTimeFocus()
{
    FTimeEdit->setFocus();
}

void TovkCustomDateTimeEdit::SetDesignerMode(
    TDesignerCallbackProc _DesignerCallbackClick, TDesignerCallbackProc _DesignerCallbackDblClick)
{
    FEditControl->SetDesignerMode(std::move(_DesignerCallbackClick), std::move(_DesignerCallbackDblClick));
}

void TovkCustomDateTimeEdit::ResetDesignerMode()
{
    FEditControl->ResetDesignerMode();
}

void TovkCustomDateTimeEdit::validatePart(QObject *Part, QString &ErrorText, bool &Error)
{
    // The flag passed to the form's handler means accepted, the reverse of the part's Error, so it
    // is turned round afterwards. Without a handler the text is accepted. The handler gets a copy
    // of FDateTime, and what it writes there is not read back. Change runs at the end even after a
    // rejection.
    bool accepted = true;
    if (OnValidate) {
        QVariant value(FDateTime);
        OnValidate(this, value, ErrorText, accepted);
    }
    Error = !accepted;
    if (Part == FDateEdit)
        takeDatePartText();
    Change();
}

void TovkCustomDateTimeEdit::takeDatePartText()
{
    const QString text = FDateEdit->text();
    QDate date;
    // Blank text and a mask without digits both empty the date. Text that is not recognised as a
    // date leaves the part as it is.
    if (text.trimmed().isEmpty() || text == EmptyDateMask)
        FDateEdit->clearDate();
    else if (IsDateStrDE(text) && ParseDateText(text, DateTimeParts::currentDate(), date) == 0)
        FDateEdit->setDate(date);
}

void TovkCustomDateTimeEdit::controlExited()
{
    if (OnExit)
        OnExit(this);
}

bool TovkCustomDateTimeEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FDateEdit && watched != FTimeEdit)
        return QWidget::eventFilter(watched, event);
    // A handler that throws leaves this false, so the part still processes the event itself.
    bool consumed = false;
    runGuarded(this, QStringLiteral("TovkDateTimeEdit.Event"), [&] { consumed = forwardEvent(watched, event); });
    return consumed;
}

bool TovkCustomDateTimeEdit::forwardEvent(QObject *watched, QEvent *event)
{
    const auto key = [&](const TovkKeyEvent &handler) {
        if (handler)
            handler(this, static_cast<QKeyEvent *>(event));
    };
    const auto mouse = [&](const TovkMouseEvent &handler) {
        if (handler)
            handler(this, static_cast<QMouseEvent *>(event));
    };
    switch (event->type()) {
    case QEvent::KeyPress:
        // One key press fires both handlers in this order, and only then may partKeyPressed
        // consume the key. The other events always go on to the part.
        key(OnKeyDown);
        key(OnKeyPress);
        return partKeyPressed(static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        key(OnKeyUp);
        return false;
    case QEvent::MouseButtonPress:
        mouse(OnMouseDown);
        return false;
    case QEvent::MouseMove:
        mouse(OnMouseMove);
        return false;
    case QEvent::MouseButtonRelease:
        mouse(OnMouseUp);
        return false;
    case QEvent::FocusIn:
        // The flag makes OnEnter fire once per visit, not again when the focus moves to the other
        // part or returns from a popup.
        if (!m_focusInside) {
            m_focusInside = true;
            if (OnEnter)
                OnEnter(this);
        }
        return false;
    case QEvent::FocusOut: {
        // Moving between the parts, or to a popup, does not leave the control.
        const QWidget *next = QApplication::focusWidget();
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Qt has already set the new focus widget when FocusOut arrives. A null one, as when the
        // window loses activation, counts as leaving. The flag is cleared first, so an exit
        // handler that puts the focus back triggers OnEnter again.
        if (m_focusInside && reason != Qt::PopupFocusReason && !(next && isAncestorOf(next))) {
            m_focusInside = false;
            controlExited();
        }
        return false;
    }
    default:
        return false;
    }
}
