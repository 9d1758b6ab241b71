#include "lib/controls/ovkDBEdit.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"
#include "platform/core/TextCharacters.h"
#include "platform/dataset/DbTypes.h"
#include "platform/dataset/Field.h"

#include <QFocusEvent>
#include <QScopedValueRollback>

namespace {

// The characters a text field holds, as the class library's data-aware edit limits its input; never less than the
// text shown, so that no text of the field is cut by showing it. 0: no limit.
qsizetype fieldLengthLimit(const TField *Field, const QString &Shown)
{
    if (!Field || Field->Size() <= 0)
        return 0;
    const TFieldType type = Field->DataType();
    if (!isStringType(type) && type != TFieldType::ftFixedChar && type != TFieldType::ftFixedWideChar)
        return 0;
    return qMax(qsizetype(Field->Size()), characterCount(Shown));
}

} // namespace

TovkDBEdit::TovkDBEdit(QWidget *parent)
    : TovkEdit(parent)
    , FieldBoundControl(this)
{
    m_binding.OnShow = [this](const TField *field) {
        const QString text = field ? field->Text() : QString();
        m_fieldLength = fieldLengthLimit(field, text);
        setText(text);
    };
    m_binding.OnFetch = [this] { return QVariant(text()); };
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_cutting)
            return;
        cutToFieldLength();
        m_binding.changed();
    });
}

// The column counts characters, a line edit's own limit UTF-16 units and would cut an emoji in half: the input just
// made, which ends at the cursor, loses its end as far as the field cannot take it. The input is taken back and the cut
// text put in its place, so that undoing it is one step back to the text before it.
void TovkDBEdit::cutToFieldLength()
{
    const QString typed = text();
    // Blanks at the end count for nothing: the server drops those beyond the column, as they pad a fixed-length one.
    qsizetype counted = typed.size();
    while (counted > 0 && typed.at(counted - 1) == u' ')
        --counted;
    const qsizetype excess = characterCount(QStringView(typed).left(counted)) - m_fieldLength;
    if (m_fieldLength <= 0 || excess <= 0)
        return;
    const int end = cursorPosition();
    const QStringView input = QStringView(typed).left(end);
    const int keep = int(unitsOfCharacters(input, qMax(characterCount(input) - excess, qsizetype(0))));
    const QString kept = typed.left(keep) + typed.mid(end);
    const QScopedValueRollback<bool> cutting(m_cutting, true);
    if (isUndoAvailable())
        undo();
    selectAll();
    insert(kept);
    setCursorPosition(keep);
}

void TovkDBEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_binding.cancelInput(event))
        TovkEdit::keyPressEvent(event);
}

void TovkDBEdit::focusOutEvent(QFocusEvent *event)
{
    if (EditControl()->isFocusChange(event)) {
        runGuarded(this, QStringLiteral("TovkDBEdit.Exit"), [this] {
            if (acceptsTextOnExit())
                m_binding.post();
        });
    }
    TovkEdit::focusOutEvent(event);
}
