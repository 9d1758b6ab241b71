#include "lib/controls/ovkDBDateEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"
#include "platform/core/DateTimeValue.h"
#include "platform/dataset/Field.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>

TovkDBDateEdit::TovkDBDateEdit(QWidget *parent)
    : TovkDateEdit(parent)
    , FieldBoundControl(this)
{
    dropDownButton()->setIcon(QIcon(QStringLiteral(":/MATCH_DATEEDIT")));
    m_binding.OnShow = [this](const TField *field) {
        setDate(field && !field->IsNull() ? qDateFromDateTime(field->AsDateTime()) : QDate());
    };
    m_binding.OnFetch = [this] { return date().isValid() ? QVariant(dateTimeFromQDate(date())) : QVariant(); };
    connect(this, &QLineEdit::textEdited, this, [this] { m_binding.changed(); });
    connect(this, &TovkDateEdit::dateChanged, this, [this] { m_binding.changed(); });
    // Connected after the base: the calendar is open, the date still the one before it.
    connect(dropDownButton(), &QAction::triggered, this, [this] { PrevDropDownValue = date(); });
}

void TovkDBDateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool plain = !isReadOnly() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() == Qt::Key_F2)
        PrevDropDownValue = date();
    TovkDateEdit::keyPressEvent(event);
    if (plain && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down))
        runGuarded(this, QStringLiteral("TovkDBDateEdit.KeyDown"), [this] { m_binding.post(); });
}

void TovkDBDateEdit::focusOutEvent(QFocusEvent *event)
{
    const bool exit = EditControl()->isFocusChange(event);
    // The date edit turns the typed text into the date first.
    TovkDateEdit::focusOutEvent(event);
    if (exit)
        runGuarded(this, QStringLiteral("TovkDBDateEdit.Exit"), [this] { m_binding.post(); });
}
