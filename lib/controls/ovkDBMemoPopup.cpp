/*
 * Shows a text field as a single line and lets it be changed only through the text editor. The
 * binding fills the line by OnShow; the way back does not use the line, because the confirmed text
 * goes straight to writeNow. The button and F2 both lead to doCall_memoedit, and keys that would
 * alter the line are swallowed.
 */
#include "lib/controls/ovkDBMemoPopup.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkDBMemo.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/KeyModifiers.h"
#include "lib/foundation/qzvStrings.h"
#include "platform/dataset/Field.h"

#include <QAction>
#include <QKeyEvent>

namespace {

// The keys that would change the line's text.
bool changesText(const QKeyEvent *event)
{
    // Paste and cut are matched as key sequences, since the text of such a key press is a control
    // character and would pass the printable test below.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    // Keys without printable text, such as the arrows, Tab or the copy shortcut, stay with the
    // line edit.
    return !event->text().isEmpty() && event->text().at(0).isPrint();
}

} // namespace

TovkDBMemoPopup::TovkDBMemoPopup(QWidget *parent)
    : TovkButtonEdit(parent)
    , FieldBoundControl(this)
{
    const int index = addButton(QIcon(QStringLiteral(":/MATCH_MEMOEDIT")));
    // Connected after the base: the button's own event runs first.
    connect(button(index), &QAction::triggered, this,
        [this] { runGuarded(this, QStringLiteral("TovkDBMemoPopup.ButtonClick"), [this] { doCall_memoedit(); }); });
    m_binding.OnShow = [this](const TField *field) {
        // One line: the line breaks show as blanks.
        QString shown = field ? field->AsString() : QString();
        // The pair is replaced first so that it gives one blank: "a\r\nb" becomes "a b", whereas
        // replacing the single characters first would give two blanks.
        setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' '));
        // setText leaves the cursor at the end; a long text is to be seen from its beginning.
        setCursorPosition(0);
    };
}

void TovkDBMemoPopup::doCall_memoedit()
{
    if (EditControl()->DesignerMode())
        return;
    MemoEditRequest request;
    request.Caption = QStringLiteral("Texteingabe");
    request.FormName = holdingFormName(this);
    TDataSet *data = m_binding.DataLink().DataSet();
    // Posting comes before the text is read, so the editor starts from the record as posted. If
    // Post raises, the editor does not open.
    if (data && (data->State() == TDataSetState::dsEdit || data->State() == TDataSetState::dsInsert))
        data->Post();
    // A confirmed text that the field cannot take would be lost.
    request.Editable = !isReadOnly() && !request.FormName.trimmed().isEmpty() && !m_binding.refusesInput();
    // Editable already requires a form name, so text blocks need no test of their own.
    request.TextBlocks = request.Editable;
    const TField *field = m_binding.Field();
    // The text comes from the field and not from the line, where the line breaks have become
    // blanks.
    request.Text = field ? field->AsString() : QString();
    request.MaxLength = textLimitOf(field);
    request.FixedFont = field && field->FieldName().compare(QStringLiteral("PARAMS"), Qt::CaseInsensitive) == 0;
    request.SaveMode = TextSavemode;
    QString result;
    if (!callMemoEditText(request, result))
        return;
    // The result is tested before trimming: only a completely empty one becomes Null, while one
    // made of blanks takes the other branch.
    if (bClearIfEmpty && result.isEmpty())
        m_binding.writeNow(QVariant());
    else
        m_binding.writeNow(textWithinLimit(strTrimRight(result), request.MaxLength));
}

void TovkDBMemoPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2 && pressedAlone(*event)) {
        runGuarded(this, QStringLiteral("TovkDBMemoPopup.KeyDown"), [this] { doCall_memoedit(); });
        event->accept();
        return;
    }
    if (changesText(event)) {
        // Accepting the event keeps Qt from offering the swallowed key to the parent widget.
        event->accept();
        return;
    }
    TovkButtonEdit::keyPressEvent(event);
}
