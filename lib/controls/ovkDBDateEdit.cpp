#include "lib/controls/ovkDBDateEdit.h"

#include "lib/controls/DateTextParser.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/KeyModifiers.h"
#include "platform/core/DateTimeValue.h"
#include "platform/core/Exception.h"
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
    m_binding.OnFetch = [this] {
        // A record posted while the edit still has the focus takes the typed text as well; a text that is no date
        // refuses the post.
        QString error;
        if (!textTaken() && !validateText(&error))
            throw EovkException(error);
        return date().isValid() ? QVariant(dateTimeFromQDate(date())) : QVariant();
    };
    connect(this, &QLineEdit::textEdited, this, [this] { m_binding.changed(); });
    connect(this, &TovkDateEdit::dateChanged, this, [this] { m_binding.changed(); });
    // Connected after the base: the calendar is open, the date still the one before it.
    connect(dropDownButton(), &QAction::triggered, this, [this] { PrevDropDownValue = date(); });
}

void TovkDBDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_binding.cancelInput(event))
        return;
    const bool plain = !isReadOnly() && pressedAlone(*event);
    if (plain && event->key() == Qt::Key_F2)
        PrevDropDownValue = date();
    TovkDateEdit::keyPressEvent(event);
    if (plain && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down))
        runGuarded(this, QStringLiteral("TovkDBDateEdit.KeyDown"), [this] { m_binding.post(); });
}

bool TovkDBDateEdit::textTaken() const
{
    return text() == dateEditText(date());
}

void TovkDBDateEdit::focusOutEvent(QFocusEvent *event)
{
    const bool exit = EditControl()->isFocusChange(event);
    // The date edit turns the typed text into the date first.
    TovkDateEdit::focusOutEvent(event);
    // A text that is no date stays for the user, who has been told; the field keeps its date.
    if (exit && textTaken())
        runGuarded(this, QStringLiteral("TovkDBDateEdit.Exit"), [this] { m_binding.post(); });
}
