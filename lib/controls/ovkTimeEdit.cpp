/*
 * Shows a time as masked text and reads it back; the text is the only store of the value, parsed
 * anew by each time() call. The chosen format decides both the mask and whether setTime() writes
 * seconds. Focus events pass through the edit companion, and leaving an edit that is not read-only
 * runs validate() before the companion learns of the exit.
 */
#include "lib/controls/ovkTimeEdit.h"

#include "lib/controls/DateTextParser.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/qzvMessages.h"

#include <QFocusEvent>

namespace {

// Every digit required once one is typed; the literals belong to the value, a blank shows an empty position.
QString maskOf(TovkTimeEditFormat format)
{
    return format == tfHourMinSec ? QStringLiteral("00:00:00;1; ") : QStringLiteral("00:00;1; ");
}

} // namespace

TovkTimeEdit::TovkTimeEdit(QWidget *parent)
    : MaskedLineEdit(parent)
    , m_editControl(new TovkEditControl(this))
{
    m_editControl->init(this);
    setEditMask(maskOf(m_format));
    connect(this, &QLineEdit::textChanged, this, &TovkTimeEdit::timeChanged);
}

void TovkTimeEdit::enable(bool bEnable, bool bKeepEnableState)
{
    m_editControl->enable(this, bEnable, bKeepEnableState);
}

void TovkTimeEdit::setTimeEditFormat(TovkTimeEditFormat Format)
{
    // The time is read before the mask changes, because it exists only as text in the old mask.
    const QTime kept = time();
    m_format = Format;
    setEditMask(maskOf(Format));
    setTime(kept);
}

QTime TovkTimeEdit::time() const
{
    return timeFromText(EditValue());
}

void TovkTimeEdit::setTime(const QTime &time)
{
    setEditValue(timeEditText(time, m_format == tfHourMinSec));
}

bool TovkTimeEdit::validate()
{
    // Emptying comes first, so OnValidate receives either a valid time or a null value, not a
    // broken text.
    if (!isEmpty() && !time().isValid())
        clearTime();
    bool failed = false;
    QString errorText;
    if (OnValidate) {
        QVariant value = time().isValid() ? QVariant(time()) : QVariant();
        OnValidate(this, value, errorText, failed);
    }
    if (failed)
        ShowError(errorText);
    return !failed;
}

void TovkTimeEdit::focusInEvent(QFocusEvent *event)
{
    // Clearing the flag on entry lets focusOutEvent() report to the companion whether this visit
    // changed the text.
    if (m_editControl->focusEntered(this, event))
        setModified(false);
    MaskedLineEdit::focusInEvent(event);
}

void TovkTimeEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_editControl->isFocusChange(event) && !isReadOnly())
        runGuarded(this, QStringLiteral("TovkTimeEdit.Exit"), [&] { validate(); });
    m_editControl->focusLeft(this, event, isModified());
    MaskedLineEdit::focusOutEvent(event);
}
