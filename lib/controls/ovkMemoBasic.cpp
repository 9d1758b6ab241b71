/*
 * Extends the plain text edit with a search, font size keys and a translation between offsets in
 * the loaded text and positions in the document. Key presses pass through KeyDown first and reach
 * the base class when it does not take them. The search dialog and the repeated search both end in
 * findText, which moves the selection; sFindText and bForwardSearch carry the text and direction
 * from one search to the next. Offsets are resolved against the text last given to setText, not
 * against later edits.
 */
#include "lib/controls/ovkMemoBasic.h"

#include "lib/controls/FindKeys.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Lower case character by character, so that positions stay those of the text. A selection proposed as search text
// holds its non-breaking spaces and line ends as the document does; the plain text has blanks and LF in their place.
QString lowerKeepingPositions(QString text)
{
    for (QChar &ch : text) {
        if (ch == QChar::Nbsp)
            ch = u' ';
        else if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator)
            ch = u'\n';
        else
            ch = ch.toLower();
    }
    return text;
}

} // namespace

TovkMemoBasic::TovkMemoBasic(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

QString memoDocumentText(const QTextDocument &document)
{
    // The raw text keeps non-breaking spaces, which toPlainText would turn into blanks, so a text
    // read back keeps them.
    QString text = document.toRawText();
    for (QChar &ch : text) {
        if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator)
            ch = u'\n';
    }
    return text;
}

QString TovkMemoBasic::Text() const
{
    return memoDocumentText(*document()).replace(u'\n', CRLF);
}

void TovkMemoBasic::setText(const QString &text)
{
    m_loadedText = text;
    setPlainText(text);
}

int TovkMemoBasic::positionOfOffset(int offset) const
{
    // The document holds one separator for each CR LF.
    const int end = std::clamp(offset, 0, int(m_loadedText.size()));
    // In "a", CR, LF, "b" the offset 3 of "b" has one complete pair before it and gives position
    // 2, where the document has "b".
    int pairs = 0;
    for (int i = 1; i < end; ++i)
        if (m_loadedText.at(i - 1) == u'\r' && m_loadedText.at(i) == u'\n')
            ++pairs;
    // characterCount includes the final block's separator, so one less is the last position a
    // cursor can take.
    return std::min(end - pairs, document()->characterCount() - 1);
}

void TovkMemoBasic::selectWordAt(int position)
{
    // At least one character is taken, so a position on a blank or sign still shows a selection;
    // at the end of the text the selection stays empty.
    const int length = std::max(1, strCountWordChars(toPlainText(), position + 1));
    QTextCursor cursor = textCursor();
    cursor.setPosition(position);
    cursor.setPosition(std::min(position + length, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

bool TovkMemoBasic::findText(const QString &search, bool bForward)
{
    // Stored before the search, so that a repeated search keeps this direction even when nothing
    // was found.
    bForwardSearch = bForward;
    HourglassScope hourglass;
    try {
        const QString text = lowerKeepingPositions(toPlainText());
        const QString needle = lowerKeepingPositions(search);
        const QTextCursor current = textCursor();
        qsizetype found = -1;
        if (bForward) {
            // Starting behind the selection keeps the match found last from being found again.
            found = text.indexOf(needle, current.selectionEnd());
        } else {
            // The last start at which a match still ends before the selection: with the selection
            // at 10 and 3 characters to find, it is 7. A negative start is caught here because
            // lastIndexOf would count it from the end of the text.
            const qsizetype last = current.selectionStart() - needle.size();
            found = last < 0 ? -1 : text.lastIndexOf(needle, last);
        }
        if (found < 0)
            return false;
        QTextCursor cursor = textCursor();
        cursor.setPosition(int(found));
        cursor.setPosition(int(found + needle.size()), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        return true;
    } catch (const Exception &e) {
        ShowException(e, this, QStringLiteral("TovkMemoBasic.findText()"));
        return false;
    }
}

bool TovkMemoBasic::findText_m(bool bForward)
{
    const QString selected = textCursor().selectedText();
    const QString proposal = selected.isEmpty() ? sFindText : selected;
    QString title = QStringLiteral("Text suchen");
    if (!bForward)
        title += QStringLiteral(" (rückwärts)");
    bool ok = false;
    const QString answer
        = QInputDialog::getText(this, title, QStringLiteral("Suchtext:"), QLineEdit::Normal, proposal, &ok);
    if (!ok)
        return false;
    // Remembered before searching, so a text that was not found is proposed again; cancelling
    // leaves the former one.
    sFindText = answer;
    if (findText(answer, bForward))
        return true;
    reportNotFound(answer);
    return false;
}

bool TovkMemoBasic::findTextNext_m()
{
    if (sFindText.isEmpty()) {
        findText_m(true);
        return false;
    }
    if (findText(sFindText, bForwardSearch))
        return true;
    reportNotFound(sFindText);
    return false;
}

void TovkMemoBasic::reportNotFound(const QString &text) const
{
    ShowInfo(QStringLiteral("Der Text '") + text + QStringLiteral("' wurde nicht gefunden."));
}

void TovkMemoBasic::GotoTextStart()
{
    moveCursor(QTextCursor::Start);
}

void TovkMemoBasic::GotoTextEnd()
{
    moveCursor(QTextCursor::End);
}

void TovkMemoBasic::changeFontSize(int points)
{
    QFont f = font();
    // The floor keeps the size valid, as Qt does not take a point size of zero or less.
    f.setPointSizeF(std::max(1.0, f.pointSizeF() + points));
    setFont(f);
}

bool TovkMemoBasic::KeyDown(QKeyEvent *event)
{
    // Other modifiers are masked out, so the arrows of the keypad, which carry a flag of their
    // own, match as well. The comparisons are exact: Ctrl alone opens the search dialog, Ctrl with
    // Shift repeats the search.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const bool ctrlShift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    if (ctrlShift && event->key() == Qt::Key_Up) {
        changeFontSize(1);
        return true;
    }
    if (ctrlShift && event->key() == Qt::Key_Down) {
        changeFontSize(-1);
        return true;
    }
    if (mods == Qt::ControlModifier && isFindKey(event)) {
        findText_m(true);
        return true;
    }
    if (ctrlShift && isFindKey(event)) {
        findTextNext_m();
        return true;
    }
    return false;
}

void TovkMemoBasic::keyPressEvent(QKeyEvent *event)
{
    if (KeyDown(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
