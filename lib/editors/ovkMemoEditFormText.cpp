// The text editor's status, fonts, word wrap, files and printing.
#include "lib/editors/ovkMemoEditForm.h"

#include "lib/controls/ovkMemoBasic.h"
#include "lib/controls/ovkSynEditWrapper.h"
#include "lib/foundation/FileNames.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/UserParams.h"
#include "lib/source/LastFileDialogs.h"
#include "platform/core/LineBreak.h"
#include "platform/core/TextCharacters.h"
#include "platform/core/WholeFileSave.h"
#include "platform/win/winAnsi.h"

#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

namespace {

const QString kModule = QStringLiteral("Formulare");
const QString kChapter = QStringLiteral("Memoedit");

// Reads under the same module and chapter that the setUserParam calls below write to, so a setting
// changed in this form is found again.
QString memoEditParam(const QString &Ident, const QString &Default = QString())
{
    return getUserParam(kModule, kChapter, Ident, Default);
}

// Changes one colour role in a copy of the widget's palette, so its other colours stay as they
// are.
void setTextColour(QWidget *Widget, const QColor &Colour)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::WindowText, Colour);
    Widget->setPalette(palette);
}

// ANSI when the code page holds every character; otherwise UTF-8 with its mark, so that nothing is lost.
QByteArray encodeTextFile(const QString &Text)
{
    // The text goes to ANSI and back, and only an identical result counts. On a Western code page
    // "Größe" returns unchanged and is written as ANSI, while a Greek word comes back different
    // and is written as UTF-8 behind the mark.
    const QByteArray ansi = ansiFromString(Text);
    if (stringFromAnsi(ansi) == Text)
        return ansi;
    return QByteArray("\xEF\xBB\xBF") + Text.toUtf8();
}

} // namespace

// --- Status
// -----------------------------------------------------------------------------------------------------------

// The text is read once: a long source text costs a conversion each time.
void TfrmovkMemoEditForm::refreshStatus()
{
    refreshPosition();
    const QString text = editorText();
    // The baseline is the text as last shown or stored. The result is handed on to
    // refreshOkCaption, which would otherwise fetch the text again.
    const bool changed = text != sTextOrig;
    statusPanels[1]->setText(changed ? QStringLiteral("Verändert") : QString());
    const qsizetype length = characterCount(text);
    QString lengthText = QStringLiteral("Textlänge: ") + QString::number(length);
    // Zero means no limit, which is what showBlock sets for catalogue entries. With a limit of 100
    // and 120 characters the panel reads "Textlänge: 120/100".
    if (iMaxTextLength > 0)
        lengthText += u'/' + QString::number(iMaxTextLength);
    statusPanels[2]->setText(lengthText);
    refreshLengthState(length);
    refreshOkCaption(changed);
}

void TfrmovkMemoEditForm::refreshPosition()
{
    int line = 0;
    int column = 0;
    if (SynEdit) {
        SynEdit->editor()->getCursorPosition(&line, &column);
    } else {
        // A block is a paragraph, so a line that word wrap breaks on the screen still counts as
        // one.
        const QTextCursor cursor = Editor->textCursor();
        line = cursor.blockNumber();
        column = cursor.positionInBlock();
    }
    statusPanels[0]->setText(QStringLiteral("Zeile: %1  Spalte: %2").arg(line + 1, 3).arg(column + 1, 3));
}

// The text is never cut: the limit is shown, and told once until the text fits again.
void TfrmovkMemoEditForm::refreshLengthState(qsizetype Length)
{
    // The flag bMaxTextLengthWarnung is true while the message may still be shown. With a limit of
    // 100, length 101 tells the user and clears it, 102 stays silent, 100 sets it again, and the
    // next 101 tells once more.
    const bool over = iMaxTextLength > 0 && Length > iMaxTextLength;
    const QColor colour = over ? QColor(Qt::red) : palette().color(QPalette::WindowText);
    setTextColour(pnlTitle, colour);
    setTextColour(lblTitle, colour);
    if (!over) {
        bMaxTextLengthWarnung = true;
        return;
    }
    if (!bMaxTextLengthWarnung)
        return;
    // Cleared before the message opens, so that a status refresh during the message does not show
    // it a second time.
    bMaxTextLengthWarnung = false;
    ShowInfo(
        QStringLiteral("Die maximale Textlänge wurde überschritten. Es wird nicht der komplette Text gespeichert."));
}

// For callers such as newEntry that have not compared the text themselves; refreshStatus passes
// its own result to the overload.
void TfrmovkMemoEditForm::refreshOkCaption()
{
    refreshOkCaption(textChanged());
}

void TfrmovkMemoEditForm::refreshOkCaption(bool TextChanged)
{
    // A new entry counts as modified even before anything is typed. clearModified resets all three
    // conditions, which brings the caption back to "Ok".
    const bool modified = TextChanged || edBeschreibung->isModified() || m_newEntry;
    btnOk->setText(modified ? QStringLiteral("Speichern") : QStringLiteral("Ok"));
}

// --- Fonts and word wrap -------------------------------------------------------------------------------------------

void TfrmovkMemoEditForm::applyFont()
{
    QFont font = Editor->font();
    int colour = 0;
    const QString stored = memoEditParam(QStringLiteral("Font"));
    // An empty setting means that no font was chosen, and the original font applies; restoreFont
    // relies on this. Only the font is applied, not the colour that is read with it.
    StrToFont(&font, &colour, stored.isEmpty() ? sFontOrig : stored);
    Editor->setFont(font);
}

void TfrmovkMemoEditForm::changeFont()
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, Editor->font(), this);
    if (!chosen)
        return;
    // The choice is stored first, because applyFont takes the font from the setting and not from
    // the dialog.
    setUserParam(kModule, kChapter, QStringLiteral("Font"), FontToStr(&font, -16777208));
    applyFont();
}

void TfrmovkMemoEditForm::restoreFont()
{
    if (!AskYesNo(QStringLiteral("Wollen Sie die Standard-Fonteinstellungen wiederherstellen?")))
        return;
    setUserParam(kModule, kChapter, QStringLiteral("Font"), QString());
    applyFont();
}

// Brings the action and the editors to the same state without storing it; toggleWordWrap does the
// storing.
void TfrmovkMemoEditForm::applyWordWrap(bool On)
{
    actWordWrap->setChecked(On);
    Editor->setLineWrapMode(On ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Wrapped lines fit the width of the widget, so there is nothing to scroll sideways.
    Editor->setHorizontalScrollBarPolicy(On ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (SynEdit)
        SynEdit->editor()->setWrapMode(On ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

void TfrmovkMemoEditForm::toggleWordWrap()
{
    // The action has already changed its check mark by now, so this is the new state and must not
    // be inverted.
    const bool on = actWordWrap->isChecked();
    setUserParam(kModule, kChapter, QStringLiteral("Wordwrap"), BoolToStr01(on));
    applyWordWrap(on);
}

// --- Files and printing --------------------------------------------------------------------------------------------

void TfrmovkMemoEditForm::loadFile()
{
    QString fileName;
    OpenDialogLastFile(this, QStringLiteral("Textdatei laden"), QString(), QString(), QStringLiteral("Text-Dateien"),
        QStringLiteral("*.txt"), fileName);
    // A cancelled dialog leaves the name empty, and the question about replacing the text is then
    // not asked.
    if (fileName.isEmpty()
        || !AskYesNo(QStringLiteral("Wollen Sie den aktuellen Text löschen und den Text aus der Datei einfügen?")))
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("Die Datei ") + fileName + QStringLiteral(" kann nicht gelesen werden."));
        return;
    }
    // The last line's break ends the file, as the editor writes it; it adds no empty line, be it CR LF, LF or CR.
    QString text = TextFromFileBytes(file.readAll());
    // The pair is tested first, since the single-character test would take the LF and leave the CR
    // behind. Only one break goes: a text ending in two keeps the first.
    if (text.endsWith(CRLF))
        text.chop(2);
    else if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    // sTextOrig is left alone here, so loaded text that differs from it counts as a change still
    // to be saved.
    if (SynEdit)
        SynEdit->setText(text);
    else
        Editor->setText(text);
}

void TfrmovkMemoEditForm::saveFileAs()
{
    QString proposal = edBeschreibung->text().trimmed();
    if (proposal.isEmpty())
        proposal = sCaptionOrig.trimmed();
    MakeValidFileName(proposal, false, false);
    QString fileName;
    SaveDialogLastFile(this, QStringLiteral("Text speichern unter"), GetTempDir(), proposal + QStringLiteral(".txt"),
        QStringLiteral("Text-Dateien"), QStringLiteral("txt"), QString(), fileName);
    if (fileName.isEmpty())
        return;
    // The added break is the one loadFile takes off again: "abc" is written as "abc" plus CR LF
    // and loads as "abc".
    if (!saveWholeFile(fileName, encodeTextFile(editorText() + CRLF)))
        ShowError(QStringLiteral("Die Datei ") + fileName + QStringLiteral(" kann nicht geschrieben werden."));
}

void TfrmovkMemoEditForm::printText()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextDocument document;
    document.setDefaultFont(Editor->font());
    document.setPlainText(Editor->toPlainText());
    printer.setDocName(windowTitle());
    document.print(&printer);
    // print() returns no result, so a failure can only be read from the printer's state
    // afterwards.
    if (printer.printerState() == QPrinter::Error)
        ShowError(QStringLiteral("Der Text konnte nicht gedruckt werden."));
}
