/*
 * Carries out searching and replacing in a Scintilla editor. showDialog passes the stored settings
 * to the dialog, takes them back when it is accepted and starts DoSearchReplaceText, which
 * ContinueSearch also calls with the settings of the last search. That method picks the engine and
 * the range and then either selects one hit or hands all hits to replaceHits, which asks about
 * them one by one. Positions are byte offsets throughout, as in Scintilla and the engines.
 */
#include "lib/controls/SynEditSearchReplace.h"

#include "lib/controls/Qsci.h"
#include "lib/controls/SynEditSearchDialog.h"
#include "lib/controls/SynEditSearchEngine.h"
#include "lib/foundation/ovkIOService.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalBlocker>

namespace {

void showWarning(const QString &text)
{
    // Prefers the application's own output service; if there is none, or it is of another type,
    // the cast gives null and a message box is shown.
    const InterfacePtr<IovkIOService> service = GetGlobalIOService();
    if (auto *io = dynamic_cast<TovkCustomIO *>(service.get())) {
        io->Warn(text, QString());
        return;
    }
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
        QApplication::activeWindow());
    box.exec();
}

// A message with numeric arguments; byte positions fit Scintilla's long.
qsizetype send(QsciScintilla *editor, unsigned int message, qsizetype wParam = 0, qsizetype lParam = 0)
{
    return qsizetype(editor->SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam)));
}

// Points into Scintilla's own buffer and is valid only until the text changes, so use it at once
// or copy the bytes.
const char *editorBytes(QsciScintilla *editor)
{
    return reinterpret_cast<const char *>(editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
}

} // namespace

TovkSynEditSearchReplace::TovkSynEditSearchReplace(QObject *parent)
    : QObject(parent)
    , FSynEditSearch(std::make_unique<TovkSynEditSearchEngine>(false))
    , FSynEditRegexSearch(std::make_unique<TovkSynEditSearchEngine>(true))
{
}

TovkSynEditSearchReplace::~TovkSynEditSearchReplace()
{
    delete FSearchReplaceDialog;
    delete FConfirmReplaceDialog;
}

void TovkSynEditSearchReplace::setEditor(QsciScintilla *value)
{
    FEditor = value;
    // The dialogs are centred on the editor's window; created once, they follow it.
    delete FSearchReplaceDialog;
    delete FConfirmReplaceDialog;
    // Without an editor the dialogs get no parent, and showDialog returns before using them.
    FSearchReplaceDialog = new TfmSynEditSearchReplace(value ? value->window() : nullptr);
    FConfirmReplaceDialog = new TfmSynEditConfirmReplaceDialog(value ? value->window() : nullptr);
}

void TovkSynEditSearchReplace::ShowSearchDialog()
{
    showDialog(false);
}

void TovkSynEditSearchReplace::ShowReplaceDialog()
{
    showDialog(true);
}

void TovkSynEditSearchReplace::showDialog(bool replaceMode)
{
    if (!FEditor)
        return;
    FReplaceMode = replaceMode;
    TfmSynEditSearchReplace *dialog = FSearchReplaceDialog;
    // The dialog object is reused, so everything is loaded again; this also discards what was
    // entered before an earlier cancel.
    dialog->setSearchBackwards(FSearchBackwards);
    dialog->setSearchCaseSensitive(FSearchCaseSensitive);
    dialog->setSearchFromCursor(FSearchFromCaret);
    dialog->setSearchInSelectionOnly(FSearchSelectionOnly);
    dialog->setSearchWholeWords(FSearchWholeWords);
    dialog->setSearchRegularExpression(FSearchRegex);
    dialog->setSearchTextHistory(FSearchHistory);
    dialog->setSearchText(FSearchText);
    if (replaceMode) {
        dialog->setReplaceTextHistory(FReplaceHistory);
        dialog->setReplaceText(FReplaceText);
    }
    dialog->setReplaceMode(replaceMode);
    // Cancelling leaves the stored settings as they were.
    if (dialog->exec() != QDialog::Accepted)
        return;
    takeOverDialog();
    if (!FSearchText.isEmpty()) {
        DoSearchReplaceText();
        // ContinueSearch has to go on from the hit just selected; with "from cursor" off it would
        // start again at the edge of the text and find the same hit.
        FSearchFromCaret = true;
    }
}

void TovkSynEditSearchReplace::takeOverDialog()
{
    const TfmSynEditSearchReplace *dialog = FSearchReplaceDialog;
    FSearchBackwards = dialog->SearchBackwards();
    FSearchCaseSensitive = dialog->SearchCaseSensitive();
    FSearchFromCaret = dialog->SearchFromCursor();
    FSearchSelectionOnly = dialog->SearchInSelectionOnly();
    FSearchWholeWords = dialog->SearchWholeWords();
    FSearchRegex = dialog->SearchRegularExpression();
    FSearchText = dialog->SearchText();
    FSearchHistory = dialog->SearchTextHistory();
    // The mode may differ from the one the dialog was opened with, as the user can switch tabs.
    // After a plain search the stored replacement and its history stay unchanged.
    FReplaceMode = dialog->ReplaceMode();
    if (FReplaceMode) {
        FReplaceText = dialog->ReplaceText();
        FReplaceHistory = dialog->ReplaceTextHistory();
    }
}

void TovkSynEditSearchReplace::ContinueSearch()
{
    if (!FEditor || FSearchText.isEmpty())
        return;
    // Repeats only the search, even if the last run was a replacement.
    FReplaceMode = false;
    DoSearchReplaceText();
}

void TovkSynEditSearchReplace::DoSearchReplaceText()
{
    TovkSynEditSearchEngine &engine = FSearchRegex ? *FSynEditRegexSearch : *FSynEditSearch;
    const qsizetype size = send(FEditor, QsciScintillaBase::SCI_GETLENGTH);
    const qsizetype selStart = send(FEditor, QsciScintillaBase::SCI_GETSELECTIONSTART);
    const qsizetype selEnd = send(FEditor, QsciScintillaBase::SCI_GETSELECTIONEND);
    qsizetype from = 0;
    qsizetype to = size;
    // An empty selection does not limit the range; the caret option then decides. With bytes 10 to
    // 15 selected, "selection only" searches [10, 15), a forward search from the caret starts at
    // 15 and a backward one ends at 10.
    if (FSearchSelectionOnly && selStart != selEnd) {
        from = selStart;
        to = selEnd;
    } else if (FSearchFromCaret) {
        // A hit already selected is passed over in either direction.
        if (FSearchBackwards)
            to = selStart;
        else
            from = selEnd;
    }
    // A pattern that does not compile and a match that exceeds the limit both arrive here as
    // exceptions and are shown as a warning.
    try {
        engine.Prepare(FSearchText, FSearchCaseSensitive, FSearchWholeWords);
        if (FReplaceMode) {
            // Replacing changes the text, so the hits are taken from a copy of it.
            const QByteArray text(editorBytes(FEditor), size);
            engine.SetSubject(text.constData(), text.size());
            const QList<TSynSearchHit> hits = engine.FindAll(from, to);
            if (hits.isEmpty())
                notFound();
            else
                replaceHits(engine, text, hits);
            return;
        }
        // No copy is needed here: the text stays unchanged until Find has returned plain offsets.
        engine.SetSubject(editorBytes(FEditor), size);
        const TSynSearchHit hit = engine.Find(from, to, FSearchBackwards);
        if (hit.found())
            selectHit(hit.start, hit.end(), FSearchBackwards);
        else
            notFound();
    } catch (const ESynEditSearchError &e) {
        showWarning(e.message());
    }
}

// Hit offsets refer to the copy in text, while the editor changes along the way; start is the
// hit's position in the editor. With hits of 3 bytes at 0 and 10 and a 5-byte replacement, delta
// is 2 after the first, so the second is at 12. Going backward, each change lies behind the hits
// still to come and delta stays 0.
void TovkSynEditSearchReplace::replaceHits(
    const TovkSynEditSearchEngine &engine, const QByteArray &text, const QList<TSynSearchHit> &hits)
{
    // In text order for a forward search, from the last hit for a backward one; Delta is what the replacements
    // before a hit have added to its offset.
    const qsizetype count = hits.size();
    qsizetype delta = 0;
    // Stays -1 as long as nothing is replaced; the selection then remains on the last hit visited.
    qsizetype caret = -1;
    const auto replaceAt = [this](qsizetype start, qsizetype end, const QByteArray &with) {
        // Scintilla reports a deletion and an insertion; the host hears of one change.
        const bool wasModified = FEditor->isModified();
        {
            const QSignalBlocker quiet(FEditor);
            send(FEditor, QsciScintillaBase::SCI_SETTARGETRANGE, start, end);
            FEditor->SendScintilla(
                QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(with.size()), with.constData());
        }
        // Sent by hand because the blocker has swallowed the editor's own signals;
        // modificationChanged follows only if the text was unmodified before.
        Q_EMIT FEditor->textChanged();
        if (!wasModified)
            Q_EMIT FEditor->modificationChanged(true);
    };
    // Groups all replacements of this run, so one undo takes them back together.
    FEditor->beginUndoAction();
    for (qsizetype n = 0; n < count; ++n) {
        // With three hits, a backward run visits 2, 1, 0.
        const qsizetype i = FSearchBackwards ? count - 1 - n : n;
        const TSynSearchHit hit = hits.at(i);
        const QByteArray found = text.mid(hit.start, hit.length);
        const QByteArray with = engine.Replacement(hit, FReplaceText);
        const qsizetype start = hit.start + delta;
        // Shows the user which hit the question is about.
        selectHit(start, start + hit.length, FSearchBackwards);
        // Line and column come from the editor's current text, since earlier replacements may have
        // added or removed lines.
        const qsizetype line = send(FEditor, QsciScintillaBase::SCI_LINEFROMPOSITION, start);
        const qsizetype lineStart = send(FEditor, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const TSynReplaceAction action = found == with
            ? raSkip
            : ReplaceTextEvent(QString::fromUtf8(found), QString::fromUtf8(with), int(line), int(start - lineStart));
        // Ends the run but keeps the replacements already made.
        if (action == raCancel)
            break;
        if (action == raSkip)
            continue;
        if (action == raReplace) {
            replaceAt(start, start + hit.length, with);
            caret = start + with.size();
            if (!FSearchBackwards)
                delta += with.size() - hit.length;
            continue;
        }
        // All that remain in one replacement of the span they cover, so that the editor changes once.
        const qsizetype first = FSearchBackwards ? 0 : i;
        const qsizetype last = FSearchBackwards ? i : count - 1;
        QByteArray span;
        // Only an estimate, as regular expressions can give each hit a replacement of different
        // length; the array grows if needed.
        span.reserve(hits.at(last).end() - hits.at(first).start + (last - first + 1) * with.size());
        for (qsizetype k = first; k <= last; ++k) {
            // Joins the replacements with the unchanged text between the hits. Two 3-byte hits at
            // 0 and 10 with a 5-byte replacement give 5 + 7 + 5 = 17 bytes in place of 13.
            const TSynSearchHit h = hits.at(k);
            if (k > first)
                span += QByteArrayView(text).sliced(hits.at(k - 1).end(), h.start - hits.at(k - 1).end());
            span += k == i ? with : engine.Replacement(h, FReplaceText);
        }
        const qsizetype spanStart = hits.at(first).start + delta;
        replaceAt(spanStart, hits.at(last).end() + delta, span);
        // The caret goes to the end of the span that lies in the search direction.
        caret = FSearchBackwards ? spanStart : spanStart + span.size();
        break;
    }
    FEditor->endUndoAction();
    if (caret >= 0)
        selectHit(caret, caret, false);
}

// Line counts from 0 and Column is in bytes from the line start, so their sum with the line's
// position is the hit's offset again. The dialog's result code is used directly as the action.
TSynReplaceAction TovkSynEditSearchReplace::ReplaceTextEvent(
    const QString &Search, const QString &Replace, int Line, int Column)
{
    if (Search == Replace)
        return raSkip;
    const qsizetype position = send(FEditor, QsciScintillaBase::SCI_POSITIONFROMLINE, Line) + Column;
    QWidget *view = FEditor->viewport();
    const QPoint at(int(send(FEditor, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position)),
        int(send(FEditor, QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position)));
    // Converted to screen coordinates, like the editor's rectangle, because the dialog is a window
    // of its own; it receives the top and the bottom of the hit's line.
    const QPoint screen = view->mapToGlobal(at);
    const int lineHeight = int(send(FEditor, QsciScintillaBase::SCI_TEXTHEIGHT, Line));
    const QRect editorRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    FConfirmReplaceDialog->PrepareShow(editorRect, screen.x(), screen.y(), screen.y() + lineHeight, Search);
    return TSynReplaceAction(FConfirmReplaceDialog->exec());
}

void TovkSynEditSearchReplace::notFound()
{
    QApplication::beep();
    showWarning(QStringLiteral("Der Suchbegriff \"%1\" konnte nicht gefunden werden.").arg(FSearchText));
    // Collapses the selection to the edge that the search started from when it runs from the
    // caret.
    const qsizetype at = send(
        FEditor, FSearchBackwards ? QsciScintillaBase::SCI_GETSELECTIONSTART : QsciScintillaBase::SCI_GETSELECTIONEND);
    selectHit(at, at, false);
}

// SCI_SETSEL takes the anchor first and the caret second, so a backward hit leaves the caret at
// its start. Equal offsets only place the caret.
void TovkSynEditSearchReplace::selectHit(qsizetype start, qsizetype end, bool caretAtStart)
{
    if (caretAtStart)
        send(FEditor, QsciScintillaBase::SCI_SETSEL, end, start);
    else
        send(FEditor, QsciScintillaBase::SCI_SETSEL, start, end);
    FEditor->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
}
