#include "lib/controls/ovkDBTimeEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"
#include "platform/core/DateTimeValue.h"
#include "platform/dataset/Field.h"

#include <QFocusEvent>

namespace {

QTime timeOfDay(TDateTime value)
{
    return qDateTimeFromDateTime(value).time();
}

} // namespace

TovkDBTimeEdit::TovkDBTimeEdit(QWidget *parent)
    : TovkTimeEdit(parent)
    , FieldBoundControl(this)
{
    m_binding.OnShow = [this](const TField *field) {
        setTime(field && !field->IsNull() ? timeOfDay(field->AsDateTime()) : QTime());
    };
    m_binding.OnFetch = [this] { return fieldValueOfTime(); };
    connect(this, &TovkTimeEdit::timeChanged, this, [this] { m_binding.changed(); });
}

bool TovkDBTimeEdit::holdsNoTime() const
{
    return !isEmpty() && !time().isValid();
}

QVariant TovkDBTimeEdit::fieldValueOfTime() const
{
    const TField *field = m_binding.Field();
    // A text that is no time gives way to the field's value: Null would wipe the date of the field as well.
    if (holdsNoTime())
        return field && !field->IsNull() ? QVariant(field->AsDateTime()) : QVariant();
    const QTime shown = time();
    if (!shown.isValid())
        return QVariant();
    // The field's day keeps its place: before 30.12.1899 the value runs below its day, the time counting upwards.
    const qint64 day = field && !field->IsNull() ? DateTimeParts::carriedDateTime(field->AsDateTime()).days : 0;
    return QVariant(DateTimeParts::composeDateTime(day, shown.msecsSinceStartOfDay()));
}

void TovkDBTimeEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_binding.cancelInput(event))
        TovkTimeEdit::keyPressEvent(event);
}

void TovkDBTimeEdit::focusOutEvent(QFocusEvent *event)
{
    const bool exit = EditControl()->isFocusChange(event);
    const bool noTime = exit && holdsNoTime();
    // The time edit empties a text that is no time first; here the field's time comes back instead.
    TovkTimeEdit::focusOutEvent(event);
    if (!exit)
        return;
    runGuarded(this, QStringLiteral("TovkDBTimeEdit.Exit"), [this, noTime] {
        if (noTime)
            m_binding.reset();
        else
            m_binding.post();
    });
}
