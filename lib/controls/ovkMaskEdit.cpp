#include "lib/controls/ovkMaskEdit.h"

#include "lib/controls/ovkEditControl.h"
#include "platform/core/SystemCase.h"

#include <QFocusEvent>

TovkMaskEdit::TovkMaskEdit(QWidget *parent)
    : MaskedLineEdit(parent)
    , m_editControl(new TovkEditControl(this))
{
    m_editControl->init(this);
    connect(this, &QLineEdit::textEdited, this, [this] { applyCharCase(); });
}

void TovkMaskEdit::setCharCase(TEditCharCase Case)
{
    m_charCase = Case;
    applyCharCase();
}

void TovkMaskEdit::applyCharCase()
{
    if (m_charCase == ecNormal)
        return;
    // With a mask the mask holds the value: the case is changed there, so that text and value agree.
    if (mask().isMasked()) {
        QChar (*convert)(QChar) = [](QChar ch) { return ch.toLower(); };
        if (m_charCase == ecUpperCase)
            convert = [](QChar ch) { return ch.toUpper(); };
        convertTypedChars(convert);
        return;
    }
    // Character by character: a full case mapping (ß to SS) would move the text behind the cursor.
    const QString converted = m_charCase == ecUpperCase ? strUpperSys(text()) : strLowerSys(text());
    if (converted == text())
        return;
    const int cursor = cursorPosition();
    setText(converted);
    setCursorPosition(cursor);
}

// The mask's keys change the text without textEdited; other keys leave it as loaded.
void TovkMaskEdit::keyPressEvent(QKeyEvent *event)
{
    const QString before = text();
    MaskedLineEdit::keyPressEvent(event);
    if (mask().isMasked() && text() != before)
        applyCharCase();
}

void TovkMaskEdit::enable(bool bEnable, bool bKeepEnableState)
{
    m_editControl->enable(this, bEnable, bKeepEnableState);
}

void TovkMaskEdit::beforeMaskSwitch()
{
    if (showsEmptyValue())
        setModified(false);
}

void TovkMaskEdit::focusInEvent(QFocusEvent *event)
{
    // The line edit's modified flag counts the changes since the entry.
    if (m_editControl->focusEntered(this, event))
        setModified(false);
    MaskedLineEdit::focusInEvent(event);
}

void TovkMaskEdit::focusOutEvent(QFocusEvent *event)
{
    m_editControl->focusLeft(this, event, isModified());
    MaskedLineEdit::focusOutEvent(event);
}
