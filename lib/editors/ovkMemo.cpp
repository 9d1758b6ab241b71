#include "lib/editors/ovkMemo.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/MemoEditHook.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/data/GloParams.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace {

Qt::KeyboardModifiers shiftKeysOf(const QKeyEvent *event)
{
    return event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

TovkMemo::TovkMemo(QWidget *parent)
    : TovkMemoBasic(parent)
    , m_editControl(new TovkEditControl(this))
{
    m_editControl->init(this);
    // A field among fields: Tab walks on to the next one and puts no tab character into the text.
    setTabChangesFocus(true);
}

void TovkMemo::enable(bool bEnable, bool bKeepEnableState)
{
    m_editControl->enable(this, bEnable, bKeepEnableState);
}

void TovkMemo::focusInEvent(QFocusEvent *event)
{
    m_editControl->focusEntered(this, event);
    TovkMemoBasic::focusInEvent(event);
}

void TovkMemo::focusOutEvent(QFocusEvent *event)
{
    m_editControl->focusLeft(this, event);
    TovkMemoBasic::focusOutEvent(event);
}

void TovkMemo::setProperties(const TovkMemoProperties &Value)
{
    m_properties.Assign(Value);
    setReadOnly(m_properties.ReadOnly);
    setLineWrapMode(m_properties.WordWrap ? WidgetWidth : NoWrap);
}

void TovkMemo::CallMemoEditor()
{
    fEditOnDblClick = true;
    MemoEditRequest request;
    request.Caption = QStringLiteral("Texteingabe");
    request.Text = Text();
    request.FormName
        = m_properties.ParentFormName().trimmed().isEmpty() ? holdingFormName(this) : m_properties.ParentFormName();
    request.Editable = !isReadOnly();
    request.NoWordWrap = true;
    request.TextBlocks = request.Editable && !request.FormName.trimmed().isEmpty();
    request.SaveMode = smOnlyinDataRow;
    QString result;
    if (callMemoEditText(request, result) && result != request.Text)
        replaceTextAsTyped(result);
}

// Through the cursor, so that the memo takes it as the user's change (undo, change signal).
void TovkMemo::replaceTextAsTyped(const QString &Text)
{
    QString lines = Text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(lines);
    setTextCursor(cursor);
}

// The document keeps one separator per line, which Text gives back as CR LF, so the new break is CR LF as well.
void TovkMemo::breakLine()
{
    QTextCursor cursor = textCursor();
    cursor.insertText(QStringLiteral("\n"));
    setTextCursor(cursor);
}

void TovkMemo::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers shiftKeys = shiftKeysOf(event);
    if (event->key() == Qt::Key_F2 && shiftKeys == Qt::NoModifier) {
        runGuarded(this, QStringLiteral("TovkMemo.KeyDown"), [this] { CallMemoEditor(); });
        event->accept();
        return;
    }
    if (isEnter(event) && shiftKeys == Qt::AltModifier) {
        if (!isReadOnly())
            breakLine();
        event->accept();
        return;
    }
    // Find and find next on the key "<" are the memo's own.
    TovkMemoBasic::keyPressEvent(event);
}

void TovkMemo::mouseDoubleClickEvent(QMouseEvent *event)
{
    bool opened = false;
    runGuarded(this, QStringLiteral("TovkMemo.DblClick"), [&] {
        if (fEditOnDblClick && gloBool(QStringLiteral("EditOnDblClick"))) {
            opened = true;
            CallMemoEditor();
        }
    });
    if (!opened)
        TovkMemoBasic::mouseDoubleClickEvent(event);
}
