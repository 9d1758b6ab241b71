// The source editor host: the code proposal and the parameter hint.
#include "lib/controls/ControlColors.h"
#include "lib/controls/SynEditParamHint.h"
#include "lib/controls/ovkSynEditWrapper.h"

#include <QPixmap>
#include <QTimer>

namespace {

using QsciBase = QsciScintillaBase;

// Scintilla parts list entries with a space and image numbers with a question mark unless told
// otherwise; with newline and tab, a display text may hold both of those.
constexpr char kListSeparator = '\n';
constexpr char kImageSeparator = '\t';
constexpr int kProposalLines = 8;
constexpr int kParamHintDelay = 600;

long caretPosition(QsciScintilla *editor)
{
    return editor->SendScintilla(QsciBase::SCI_GETCURRENTPOS);
}

// Where the word that ends at the caret starts.
long wordStart(QsciScintilla *editor)
{
    // With true the search goes back over word characters only, so after a blank or a bracket the
    // start equals the caret and the word is empty.
    return editor->SendScintilla(
        QsciBase::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(caretPosition(editor)), static_cast<long>(true));
}

// The first character of a parameter character setting; none for an empty one.
QChar firstOf(const QString &text)
{
    return text.isEmpty() ? QChar() : text.at(0);
}

// The positions count UTF-8 bytes, not characters, so the text may be shorter than to - from: a
// lone "ä" spans two positions and gives one character.
QString textBetween(QsciScintilla *editor, long from, long to)
{
    // bytes() carries the terminating zero of the text range.
    return QString::fromUtf8(editor->bytes(int(from), int(to)).chopped(1));
}

} // namespace

void TovkSynEditWrapper::createProposals()
{
    FEditor->registerImage(0, QPixmap(QStringLiteral(":/SYNEDIT_PROPOSAL_ATTRIB")));
    FEditor->registerImage(1, QPixmap(QStringLiteral(":/SYNEDIT_PROPOSAL_METHOD")));
    FEditor->setCallTipsBackgroundColor(colorToQColor(clInfoBk));
    FParamsTimer = new QTimer(this);
    // A start() during the wait begins it anew, so quick typing leads to one hint after the last
    // trigger.
    FParamsTimer->setSingleShot(true);
    FParamsTimer->setInterval(kParamHintDelay);
    connect(FParamsTimer, &QTimer::timeout, this, &TovkSynEditWrapper::ExecuteParamHint);
    // Scintilla inserts nothing when an entry of a user list is picked; it only reports the
    // choice, and proposalChosen() does the insertion.
    connect(FEditor, &QsciScintilla::userListActivated, this, &TovkSynEditWrapper::proposalChosen);
    connect(FEditor, &QsciScintillaBase::SCN_CHARADDED, this, &TovkSynEditWrapper::characterAdded);
}

void TovkSynEditWrapper::clearProposals()
{
    FCodeCompletionList.clear();
    FParamCompletionList.clear();
    FProposalItems.clear();
}

void TovkSynEditWrapper::loadLanguage(const TovkCodeProposalLanguage &language)
{
    FParamsStart = language.ParamStart;
    FParamsEnd = language.ParamEnd;
    FParamsSeperator = language.ParamSeperator;
    clearProposals();
    for (int i = 0; i < language.CodeList.size(); ++i) {
        FProposalItems << proposalItem(language, i);
        const QString parameters = language.ParamsList.value(i);
        // The two completion lists run in parallel and hold only entries with parameters, so their
        // index is not that of CodeList: if only the third entry has parameters, it gets index 0
        // in both.
        if (parameters.isEmpty())
            continue;
        FCodeCompletionList << proposalIdentifier(language, i);
        FParamCompletionList << parameters;
    }
}

void TovkSynEditWrapper::ExecuteCodeProposal()
{
    // An empty prefix matches every item, so a call away from a word shows the whole list.
    const QString prefix = textBetween(FEditor, wordStart(FEditor), caretPosition(FEditor));
    // The filtered items are kept after the call because proposalChosen() finds the text to insert
    // through them.
    FShownItems.clear();
    for (const TSynProposalItem &item : std::as_const(FProposalItems))
        if (item.Insert.startsWith(prefix, Qt::CaseInsensitive))
            FShownItems << item;
    if (FShownItems.isEmpty()) {
        FEditor->cancelList();
        return;
    }
    // The list shows the items plain, each with its image, in the language's order.
    QByteArray list;
    for (const TSynProposalItem &item : std::as_const(FShownItems)) {
        if (!list.isEmpty())
            list += kListSeparator;
        list += item.Display.toUtf8() + kImageSeparator + QByteArray::number(item.Image);
    }
    // Separators, order and height must be set before the list is shown, as Scintilla reads the
    // text by them at that moment.
    FEditor->SendScintilla(QsciBase::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>(kListSeparator));
    FEditor->SendScintilla(QsciBase::SCI_AUTOCSETTYPESEPARATOR, static_cast<unsigned long>(kImageSeparator));
    // By default Scintilla expects a sorted list; the custom order lets it find entries in one
    // that is not.
    FEditor->SendScintilla(QsciBase::SCI_AUTOCSETORDER, static_cast<unsigned long>(QsciBase::SC_ORDER_CUSTOM));
    FEditor->SendScintilla(QsciBase::SCI_AUTOCSETIGNORECASE, static_cast<unsigned long>(true));
    FEditor->SendScintilla(QsciBase::SCI_AUTOCSETMAXHEIGHT, static_cast<unsigned long>(kProposalLines));
    FEditor->SendScintilla(QsciBase::SCI_USERLISTSHOW, static_cast<unsigned long>(CodeProposalList), list.constData());
}

void TovkSynEditWrapper::proposalChosen(int id, const QString &text)
{
    if (id != CodeProposalList)
        return;
    // The list returns only the display text; the first shown item with that text supplies the
    // insertion, and without a match the text itself goes in.
    QString insert = text;
    for (const TSynProposalItem &item : std::as_const(FShownItems))
        if (item.Display == text) {
            insert = item.Insert;
            break;
        }
    // The typed part of the word is replaced, from its start to the caret; characters after the
    // caret stay.
    const long start = wordStart(FEditor);
    FEditor->SendScintilla(
        QsciBase::SCI_SETSEL, static_cast<unsigned long>(start), static_cast<long>(caretPosition(FEditor)));
    FEditor->replaceSelectedText(insert);
    // Scintilla reports typed characters only, not text inserted by a call, so characterAdded()
    // does not see this opening sign and the timer is started here.
    if (!FParamsStart.isEmpty() && insert.endsWith(FParamsStart))
        FParamsTimer->start();
}

void TovkSynEditWrapper::characterAdded(int character)
{
    const auto c = QChar(character);
    // Each further word character filters again with the longer prefix, and closes the list once
    // nothing matches.
    if (FEditor->isListActive() && (c.isLetterOrNumber() || c == u'_'))
        ExecuteCodeProposal();
    // The opening sign waits for the timer, while any other character updates a tip that is
    // already open at once, so that a separator moves the highlight without delay.
    if (!FParamsStart.isEmpty() && c == FParamsStart.at(0))
        FParamsTimer->start();
    else if (FEditor->SendScintilla(QsciBase::SCI_CALLTIPACTIVE))
        ExecuteParamHint();
}

void TovkSynEditWrapper::ExecuteParamHint()
{
    const long caret = caretPosition(FEditor);
    const int line = int(FEditor->SendScintilla(QsciBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)));
    const long lineStart = FEditor->SendScintilla(QsciBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The scan wants a column in characters but the caret is a byte position, so the text before
    // it is decoded and measured: after "ä(" the caret is 3 bytes into the line, the column is 2.
    const QString before = textBetween(FEditor, lineStart, caret);
    const QString lineText = FEditor->text(line).remove(u'\r').remove(u'\n');
    const TSynParamHintPosition at = scanParamHint(lineText, int(before.size()), firstOf(FParamsStart),
        firstOf(FParamsEnd), firstOf(FParamsSeperator), FCodeCompletionList);
    if (at.function < 0) {
        cancelParamHint();
        return;
    }
    const TSynParamHintTip tip
        = paramHintTip(FParamCompletionList.value(at.function), firstOf(FParamsSeperator), at.parameter);
    // A tip already open for the same function is left where it stands and only its highlight
    // moves; showing it again would shift it to the new caret.
    if (at.function != FHintFunction || !FEditor->SendScintilla(QsciBase::SCI_CALLTIPACTIVE))
        FEditor->SendScintilla(
            QsciBase::SCI_CALLTIPSHOW, static_cast<unsigned long>(caret), tip.text.toUtf8().constData());
    // Scintilla counts the highlight in bytes of the UTF-8 text: in "ä, b" the character index 3
    // becomes byte 4.
    const auto byteAt = [&tip](qsizetype i) { return static_cast<long>(tip.text.left(i).toUtf8().size()); };
    FEditor->SendScintilla(
        QsciBase::SCI_CALLTIPSETHLT, static_cast<unsigned long>(byteAt(tip.highlightStart)), byteAt(tip.highlightEnd));
    FHintFunction = at.function;
    FHintParameter = at.parameter;
}

void TovkSynEditWrapper::cancelParamHint()
{
    FEditor->SendScintilla(QsciBase::SCI_CALLTIPCANCEL);
    // No function has the index -1, so the next hint is shown afresh.
    FHintFunction = -1;
    FHintParameter = -1;
}
