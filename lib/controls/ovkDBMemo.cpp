/*
 * Ties a multi-line memo to a text field through m_binding, which calls OnShow to fill the memo
 * and OnFetch to read its text back. Each change of the text is reported to the binding, and
 * leaving the memo posts it. F2 or a double click takes another path: the text goes to the text
 * editor, and a confirmed result is trimmed, cut to the field's limit and written at once.
 */
#include "lib/controls/ovkDBMemo.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/data/GloParams.h"
#include "lib/foundation/KeyModifiers.h"
#include "lib/foundation/qzvStrings.h"
#include "platform/core/TextCharacters.h"
#include "platform/dataset/Field.h"

#include <QFocusEvent>
#include <QKeyEvent>

int textLimitOf(const TField *Field)
{
    // 0 stands for no limit, and textWithinLimit passes a text through unchanged for it.
    return Field && !Field->IsBlob() ? Field->Size() : 0;
}

QString textWithinLimit(const QString &Result, int Limit)
{
    // left() counts UTF-16 units, of which a character outside the basic plane takes two. The
    // limit in characters is therefore converted first; cutting at the bare number could split
    // such a pair.
    return Limit > 0 ? Result.left(unitsOfCharacters(Result, Limit)) : Result;
}

TovkDBMemo::TovkDBMemo(QWidget *parent)
    : TovkMemoBasic(parent)
    , FieldBoundControl(this)
    , m_editControl(new TovkEditControl(this))
{
    m_editControl->init(this);
    // A field among fields: Tab walks on to the next one and puts no tab character into the text.
    setTabChangesFocus(true);
    m_binding.OnShow = [this](const TField *field) { setText(field ? field->AsString() : QString()); };
    m_binding.OnFetch = [this] { return QVariant(Text()); };
    // textChanged also fires when the program sets the text, so changed() can be reached while
    // OnShow fills the memo, not only by typing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { m_binding.changed(); });
}

void TovkDBMemo::enable(bool bEnable, bool bKeepEnableState)
{
    m_editControl->enable(this, bEnable, bKeepEnableState);
}

void TovkDBMemo::GotoTextStart()
{
    setFocus();
    TovkMemoBasic::GotoTextStart();
}

void TovkDBMemo::CallMemoDialog()
{
    MemoEditRequest request;
    request.Caption = QStringLiteral("Texteingabe");
    request.Text = Text();
    request.MaxLength = textLimitOf(m_binding.Field());
    // The editor follows the memo's own font: a family such as "Courier New" asks for the fixed
    // font there too.
    request.FixedFont = font().family().contains(QStringLiteral("courier"), Qt::CaseInsensitive);
    request.SaveMode = TextSavemode;
    request.FormName = ParentFormname.trimmed().isEmpty() ? holdingFormName(this) : ParentFormname;
    // A confirmed text that the field cannot take would be lost.
    request.Editable = !isReadOnly() && !m_binding.refusesInput();
    // Text blocks belong to a form, so they are offered only with a form name and only where the
    // text may be changed.
    request.TextBlocks = request.Editable && !request.FormName.trimmed().isEmpty();
    QString result;
    // A cancelled editor writes nothing. Trimming comes before the cut so that trailing blanks do
    // not count: with a limit of 5, "abcde" followed by two blanks goes in whole.
    if (callMemoEditText(request, result))
        m_binding.writeNow(textWithinLimit(strTrimRight(result), request.MaxLength));
}

void TovkDBMemo::keyPressEvent(QKeyEvent *event)
{
    // The binding sees the key first; one it uses to cancel the input must not reach the memo as
    // well.
    if (m_binding.cancelInput(event))
        return;
    if (event->key() == Qt::Key_F2 && pressedAlone(*event)) {
        runGuarded(this, QStringLiteral("TovkDBMemo.KeyDown"), [this] { CallMemoDialog(); });
        event->accept();
        return;
    }
    TovkMemoBasic::keyPressEvent(event);
}

void TovkDBMemo::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_editControl->DesignerMode())
        return;
    // Set before the dialog opens, so that a dialog ending in an error still keeps the double
    // click from the base class.
    bool opened = false;
    runGuarded(this, QStringLiteral("TovkDBMemo.DblClick"), [&] {
        if (ovkEditOnDblClick && gloBool(QStringLiteral("EditOnDblClick"))) {
            opened = true;
            CallMemoDialog();
        }
    });
    if (!opened)
        TovkMemoBasic::mouseDoubleClickEvent(event);
}

void TovkDBMemo::focusInEvent(QFocusEvent *event)
{
    m_editControl->focusEntered(this, event);
    TovkMemoBasic::focusInEvent(event);
}

void TovkDBMemo::focusOutEvent(QFocusEvent *event)
{
    // Only a real change of focus posts; a popup menu that takes the focus for a moment leaves the
    // input pending.
    if (m_editControl->isFocusChange(event))
        runGuarded(this, QStringLiteral("TovkDBMemo.Exit"), [this] { m_binding.post(); });
    m_editControl->focusLeft(this, event);
    TovkMemoBasic::focusOutEvent(event);
}
