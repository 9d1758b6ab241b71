/*
 * Drives Word and Excel through automation objects to open, print, protect and convert documents.
 * WordOpenDocument and ExcelOpenWorkbook share openInOffice, which obtains the application, opens
 * the file and then prints it or shows it, handing over to OleWaitAndClose when the caller wants
 * to wait. That wait rests on one process-wide non-modal notice whose iResult carries the user's
 * answer. At the end finishOffice decides whether the application stays, going by the visibility
 * noted before anything was changed. An OleVariant may be emptied on the way, so later steps test
 * it again.
 */
#include "lib/foundation/ovkOffice.h"

#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/office/ooxmlPackage.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QThread>

namespace {

// Used both to create the object and as the registry key below HKEY_CLASSES_ROOT; the part before
// the dot serves as the displayed program name.
const QString WordClass = QStringLiteral("Word.Application");
const QString ExcelClass = QStringLiteral("Excel.Application");

// The QPointer turns null by itself when the form is destroyed, which is why waitForUser tests it
// again after handling events. It does not own the form.
QPointer<TfrmHinweisNonModal> &notice()
{
    static QPointer<TfrmHinweisNonModal> form;
    return form;
}

struct CaughtError {
    QString className;
    QString message;
};

// The class name and message of the exception being handled.
CaughtError currentError()
{
    // Throws the current exception again to sort it by type. This works only inside a catch block;
    // with no exception in flight the bare throw ends the process.
    try {
        throw;
    } catch (const EOleError &e) {
        return { e.className(), e.message() };
    } catch (const Exception &e) {
        return { e.className(), e.message() };
    } catch (const std::exception &e) {
        return { QStringLiteral("Exception"), QString::fromLocal8Bit(e.what()) };
    } catch (...) {
        return { QStringLiteral("Exception"), QString() };
    }
}

void trace(const QString &text)
{
    WriteLogLine(text, QString(), true);
}

bool extStartsWith(const QString &ext, const char *first, const char *second)
{
    // Expects the extension without its dot and accepts one more character after the three
    // compared. For "doc" and "dot", " DOCX" and "dotm" match, but "docum" is too long and ".doc"
    // compares as ".do".
    const QString trimmed = strTrim(ext);
    const QString start = strLowerSys(trimmed.left(3));
    return trimmed.size() <= 4 && (start == QLatin1String(first) || start == QLatin1String(second));
}

QString releaseName(int version)
{
    // The names start with a blank because OfficeVersionText appends them directly to the program
    // name.
    static const QMap<int, QString> names { { 8, QStringLiteral(" 97") }, { 9, QStringLiteral(" 2000") },
        { 10, QStringLiteral(" 2002") }, { 11, QStringLiteral(" 2003") }, { 12, QStringLiteral(" 2007") },
        { 14, QStringLiteral(" 2010") }, { 15, QStringLiteral(" 2013") }, { 16, QStringLiteral(" 2016") } };
    return names.value(version, QStringLiteral(" k.A. (> 2016)"));
}

OleVariant createWithRetries(const QString &className, int attempts)
{
    // attempts counts all tries: with 3, the first two failures are swallowed and tried again at
    // once, and the third is passed on to the caller.
    for (int attempt = 1;; ++attempt) {
        try {
            return CreateOleObject(className);
        } catch (...) {
            if (attempt >= attempts)
                throw;
        }
    }
}

// Word brings its document forward, Excel its active workbook; raises when that fails.
void activateDocument(const OleVariant &v, bool isWord)
{
    if (isWord)
        v->Activate();
    else
        v->RequireActiveDocument().Activate();
}

// The document that the application holds under DocName (compared trimmed, without regard to case).
TOfficeDocument *findDocument(const OleVariant &v, const QString &docName)
{
    // Items are numbered from 1, so the loop includes Count(); starting at 0 would ask for an item
    // that does not exist.
    for (int i = 1; i <= v->Count(); ++i)
        if (SameTextTrim(v->Item(i)->FullName(), docName))
            return v->Item(i);
    return nullptr;
}

// The user has closed the office window of the document, which ends the wait as "continue" would.
bool documentWindowClosed(const OleVariant &v, const QString &docName)
{
    // An unlisted document or a failing query counts as not closed, so that an application that is
    // busy for a moment does not end the wait.
    try {
        const TOfficeDocument *document = v ? findDocument(v, docName) : nullptr;
        return document && document->WindowClosed();
    } catch (...) {
        return false;
    }
}

QString noticeText(const QString &doc, bool sequence, bool viewOnly, bool fromDatabase)
{
    const QString viewing
        = QStringLiteral("Das Dokument ") + doc + QStringLiteral(" wurde zur Ansicht geöffnet. ") + CRLF + CRLF;
    const QString editing
        = QStringLiteral("Das Dokument ") + doc + QStringLiteral(" wurde zum Bearbeiten geöffnet. ") + CRLF + CRLF;
    // The cases are told apart as in noticeMode, so text and mode fit together: a sequence comes
    // first, then viewing. fromDatabase matters only in the last case, a single document opened
    // for editing.
    if (sequence && viewOnly)
        return viewing
            + QStringLiteral("Wenn Sie fertig sind, betätigen Sie bitte <Weiter> um das nächste Dokument zu öffnen "
                             "oder <Abbrechen> um die Bearbeitung abzubrechen.");
    if (sequence)
        return editing
            + QStringLiteral("Wenn Sie die Bearbeitung beendet haben, betätigen Sie bitte <Weiter> um das nächste "
                             "Dokument zu bearbeiten oder <Abbrechen> um die Bearbeitung abzubrechen. ")
            + QStringLiteral("Das aktuelle Dokument wird automatisch gespeichert und geschlossen.");
    if (viewOnly)
        return viewing + QStringLiteral("Wenn Sie fertig sind, betätigen Sie bitte <Schließen>. ");
    QString text = editing + QStringLiteral("Wenn Sie die Bearbeitung beendet haben, betätigen Sie bitte <Speichern>, ")
        + QStringLiteral("das Dokument wird dann automatisch gespeichert und geschlossen.");
    if (fromDatabase)
        text += CRLF
            + QStringLiteral("Bei <Abbrechen> wird das geänderte Dokument nicht in der Datenbank gespeichert, alle "
                             "aktuellen Änderungen gehen verloren.");
    return text;
}

int noticeMode(bool sequence, bool viewOnly)
{
    // A sequence gets 1 whether it is viewed or edited; a single document gets 0 for viewing and 2
    // for editing.
    if (sequence)
        return 1;
    return viewOnly ? 0 : 2;
}

void answerNotice(int result)
{
    // Set before closing, because waitForUser reads iResult once the form is no longer visible.
    // The notice must exist when this is called.
    notice()->iResult = result;
    notice()->close();
}

// Shows the notice and waits until the user answers it or closes the document's office window; true for
// continue or save.
bool waitForUser(const OleVariant &v, const QString &docName, bool isWord, const QString &text, int mode)
{
    // The user has to work in the document during the wait, so the hourglass is reset here; the
    // scope after the loop takes over for the closing steps.
    HourglassReset();
    WriteLogLine(QStringLiteral("OleWaitAndClose"), QStringLiteral("WORD_OLE"));
    trace(QStringLiteral("before : ShowHinweisNonModal"));
    ShowHinweisNonModal(text, mode);
    trace(QStringLiteral("after  : ShowHinweisNonModal"));
    if (notice())
        notice()->setEnabled(true);
    trace(QStringLiteral("before : OleActivate"));
    OleActivate(v, isWord);
    trace(QStringLiteral("after  : OleActivate"));
    trace(QStringLiteral("before : Application.ProcessMessages()"));
    // Polls about ten times a second: sleep, bring the notice to the front, handle pending events.
    // Handling events can close or destroy the form, so the pointer is tested before each further
    // use.
    while (notice() && notice()->isVisible()) {
        QThread::msleep(100);
        if (!notice())
            break;
        notice()->activateWindow();
        QCoreApplication::processEvents();
        // A closed document window is answered with 1, the same value as continue or save, and
        // hiding the notice ends the loop.
        if (notice() && notice()->isVisible() && documentWindowClosed(v, docName))
            answerNotice(1);
    }
    trace(QStringLiteral("after  : Application.ProcessMessages()"));
    const HourglassScope hourglass;
    // Must be read before the release below deletes the form. A form that has already gone counts
    // as cancelled.
    const bool chosen = notice() && notice()->iResult == 1;
    trace(QStringLiteral("before : ReleaseHinweisNonModal"));
    ReleaseHinweisNonModal();
    trace(QStringLiteral("after  : ReleaseHinweisNonModal"));
    return chosen;
}

// Saves (when asked) and closes the document DocName. Other documents of the application are left alone: they
// may be the user's own work in a shared office program.
void saveAndClose(const OleVariant &v, const QString &docName, bool resetMailMerge, bool save)
{
    const HourglassScope hourglass;
    trace(QStringLiteral("before : access ole1.ActiveDocument )"));
    if (!v)
        throw EOleSysError(oleRpcServerUnavailableText());
    // Without an active document there is nothing to save or close, and the function returns as
    // after a success.
    if (v->ActiveDocument()) {
        if (resetMailMerge) {
            trace(QStringLiteral("before : ole1.ActiveDocument.MailMerge.MainDocumentType := -1"));
            ShowNotAvailable();
            trace(QStringLiteral("after  : ole1.ActiveDocument.MailMerge.MainDocumentType := -1"));
        }
        for (int i = 1; i <= v->Count(); ++i) {
            TOfficeDocument *document = v->Item(i);
            trace(QStringLiteral("before : ole1.Documents.Item( i ).Save"));
            trace(QStringLiteral("fileIn : ") + docName);
            trace(QStringLiteral("fileOut: ") + document->FullName());
            if (SameTextTrim(document->FullName(), docName)) {
                if (save)
                    document->Save();
                // The argument false discards unsaved changes, so edits reach the file only
                // through the Save before it.
                document->Close(false);
                // Closing takes the document out of the list and shifts the numbers of those
                // behind it, so the loop must not go on.
                break;
            }
        }
    }
    trace(QStringLiteral("after  : access ole1.ActiveDocument )"));
}

bool applicationGone(const QString &message)
{
    // Recognised by the wording of the message, so a change to these texts has to be followed
    // here. OleWaitAndClose then gives up without offering another try.
    return message.contains(QLatin1String("RPC-Server"), Qt::CaseInsensitive)
        || message.contains(QStringLiteral("kein Dokument geöffnet"), Qt::CaseInsensitive);
}

QString saveErrorText(const CaughtError &error, const QString &className)
{
    return QStringLiteral("Das Dokument kann nicht gespeichert und geschlossen werden, das es sich in einem "
                          "Bearbeitungszustand befindet. ")
        + CRLF + u'(' + error.className + QStringLiteral(": ") + error.message + QStringLiteral(" - ")
        + OfficeVersionText(className) + u')' + CRLF + CRLF
        + QStringLiteral("Schließen Sie bitte diese Meldung mit <Ok> und beenden Sie die aktuelle Aktion im Dokument. ")
        + CRLF + CRLF
        + QStringLiteral("Falls Sie unabhängig vom Status des Dokuments zum Programm zurückkehren wollen, ")
        + QStringLiteral("betätigen Sie <Abbrechen>. Das Dokument wird dann nicht gespeichert.");
}

// What sets Word and Excel apart when a document is opened.
struct OfficeKind {
    QString className;
    QString programName;
    // The class of the program's main window, by which ActivateAppWindow is told what to bring
    // forward after the document is shown.
    QString windowClass;
    bool isWord;
};

// Filled by position in WordOpenDocument and ExcelOpenWorkbook. A field inserted between the
// neighbouring bool members would shift the values without a compiler error, so both lists must
// change with it.
struct OpenRequest {
    QString fileName;
    QString printer;
    bool print;
    bool visible;
    int copies;
    bool wait;
    // For Word the file is protected before it is opened; for both programs the document is then
    // opened read-only.
    bool protect;
    bool sequence;
    // Passed only to OleWaitAndClose, so it has no effect unless wait or sequence leads there.
    bool quitApp;
    bool printDialog;
    bool viewOnly;
    bool fromDatabase;
};

void closeAllDocuments(const OleVariant &v)
{
    // Takes item 1 each time because the rest move up: of three documents, counting upwards would
    // close the first and the third and then miss the one left.
    while (v->Count() > 0)
        v->Item(1)->Close(false);
}

// Leaves the application as the user found it. Word ends unless it waits for the user or shows the document
// to the user; Excel ends after a wait when it was not visible before, and otherwise stays for the user.
void finishOffice(const OfficeKind &kind, OleVariant &v, bool wasVisible, const OpenRequest &request, bool leftOnScreen)
{
    const HourglassScope hourglass;
    // Errors while tidying up are dropped, so the result openInOffice has already worked out
    // stands.
    try {
        // Empty when no application could be created, or when OleWaitAndClose has already ended it
        // because of quitApp.
        if (!v)
            return;
        // An application that was visible beforehand may hold the user's own work, so it is shown
        // again and not ended, whatever was requested.
        if (wasVisible)
            v->setVisible(true);
        else if (kind.isWord && !request.wait && !leftOnScreen)
            CloseOle(v);
        else if (!kind.isWord && request.wait) {
            // The workbooks are closed unsaved first, so that Quit finds none left to ask the user
            // about.
            closeAllDocuments(v);
            v->Quit();
            v.reset();
        }
    } catch (...) {
    }
}

bool openInOffice(const OfficeKind &kind, const OpenRequest &request)
{
    OleVariant v;
    bool wasVisible = false;
    // Becomes true only by printing or showing the document, and the waiting branch replaces it
    // with the user's answer.
    bool result = false;
    // protect counts as viewing from here on: the notice offers no saving, and OleWaitAndClose
    // closes the document without writing it.
    const bool readOnly = request.viewOnly || request.protect;
    try {
        if (kind.isWord) {
            CreateOle(kind.className, v);
            // Has to be read before setVisible below changes it, since finishOffice depends on the
            // earlier state.
            wasVisible = v->Visible();
            // Comes before Open because DocProtect rewrites the file through a Word object of its
            // own and then marks it read-only.
            if (request.protect)
                DocProtect(request.fileName, 2);
        } else {
            bool wasRunning = false;
            GetOrCreateOle(kind.className, wasRunning, v);
            // Only an Excel that was both running and visible counts as the user's; one running
            // hidden is treated like a new one.
            wasVisible = wasRunning && v->Visible();
        }
        v->setVisible(request.visible);
        if (!request.fileName.isEmpty())
            v->Open(request.fileName, readOnly);
        // Printing takes precedence: wait and sequence are looked at only in the other branch, so
        // a print request does not show the notice.
        if (request.print) {
            if (!request.printer.isEmpty())
                v->setActivePrinter(request.printer);
            OlePrint(v, kind.className, request.copies, request.printDialog);
            if (request.visible)
                activateDocument(v, kind.isWord);
            else
                v->RequireActiveDocument().Close(false);
            result = true;
        } else if (request.visible) {
            activateDocument(v, kind.isWord);
            ActivateAppWindow(kind.windowClass, true);
            result = true;
            if (request.wait || request.sequence)
                result = OleWaitAndClose(v, request.fileName, kind.isWord, false, true, readOnly, request.sequence,
                    request.quitApp, request.fromDatabase);
        }
    } catch (...) {
        const CaughtError error = currentError();
        try {
            if (v)
                v->setVisible(true);
        } catch (...) {
        }
        ShowError(QStringLiteral("Beim Starten von ") + kind.programName + QStringLiteral(" trat ein Fehler auf: ")
            + CRLF + error.className + QStringLiteral(": ") + error.message + QStringLiteral(" - ")
            + OfficeVersionText(kind.className));
        result = false;
    }
    // True only for a document that was shown without any wait. It keeps finishOffice from ending
    // a Word that was hidden before and now displays the document.
    const bool leftOnScreen = request.visible && result && !request.wait && !request.sequence;
    finishOffice(kind, v, wasVisible, request, leftOnScreen);
    return result;
}

// The page setup of the PDF: Word's first section gets the orientation; Excel's active sheet the orientation
// and a setup of its own, one page wide without headers, footers or grid lines.
void setPdfPageSetup(const OleVariant &v, TPageSetup &setup, bool isWord, bool portrait)
{
    if (isWord) {
        setup.Orientation = portrait ? wdOrientPortrait : wdOrientLandscape;
        return;
    }
    // setup belongs to the opened workbook, so these assignments alter it; ConvertToPdf closes it
    // without saving and the source keeps its own layout.
    setup.Orientation = portrait ? xlPortrait : xlLandscape;
    // Odd, even and first pages each have six texts of their own; one set left out could still
    // print its header or footer.
    for (THeaderFooterTexts *texts : { &setup.Odd, &setup.EvenPage, &setup.FirstPage })
        *texts = { QString(), QString(), QString(), QString(), QString(), QString() };
    // Margins are held in points, 72 to the inch: 0.7 inch gives 50.4 points and 0.787401575 inch,
    // which is 2 cm, about 56.7.
    setup.LeftMargin = v->InchesToPoints(0.7);
    setup.RightMargin = v->InchesToPoints(0.3);
    setup.TopMargin = v->InchesToPoints(0.787401575);
    setup.BottomMargin = v->InchesToPoints(0.787401575);
    setup.HeaderMargin = v->InchesToPoints(0.3);
    setup.FooterMargin = v->InchesToPoints(0.3);
    setup.PrintHeadings = setup.PrintGridlines = setup.CenterHorizontally = setup.CenterVertically = false;
    setup.Draft = setup.BlackAndWhite = false;
    setup.PrintComments = xlPrintNoComments;
    setup.PrintQuality = 600;
    setup.PaperSize = xlPaperA4;
    setup.FirstPageNumber = xlAutomatic;
    setup.Order = xlDownThenOver;
    // Zero switches the fixed scale off so that the page fitting below applies: one page wide,
    // with 0 leaving the number of pages downwards open.
    setup.Zoom = 0;
    setup.FitToPagesWide = 1;
    setup.FitToPagesTall = 0;
    setup.PrintErrors = 0;
    setup.OddAndEvenPagesHeaderFooter = setup.DifferentFirstPageHeaderFooter = false;
    setup.ScaleWithDocHeaderFooter = setup.AlignMarginsHeaderFooter = true;
}

} // namespace

// --- Helpers -------------------------------------------------------------------------------------------------------

bool IsWordFileExt(const QString &ext)
{
    return extStartsWith(ext, "doc", "dot");
}

bool IsExcelFileExt(const QString &ext)
{
    return extStartsWith(ext, "xls", "xlt");
}

QString GetExcelFileExt(bool templateExt)
{
    if (OfficeMajorVersion(WordClass) > 11)
        return templateExt ? QStringLiteral("xltx") : QStringLiteral("xlsx");
    return templateExt ? QStringLiteral("xlt") : QStringLiteral("xls");
}

int OfficeMajorVersion(const QString &className)
{
    const QString curVer
        = RegReadFullPath(QStringLiteral("HKEY_CLASSES_ROOT\\") + className + QStringLiteral("\\CurVer\\"));
    // CurVer names the versioned class, for example "Word.Application.16"; its third part, counted
    // from 1, is the major version.
    return StrToIntSafe(getToken(curVer, QStringLiteral("."), 3));
}

QString OfficeVersionText(const QString &className)
{
    // "Word.Application" with major version 14 gives "Word 2010".
    return getToken(className, QStringLiteral("."), 1) + releaseName(OfficeMajorVersion(className));
}

void CreateOle(const QString &className, OleVariant &v)
{
    v = createWithRetries(className, 3);
}

void GetOrCreateOle(const QString &className, bool &wasRunning, OleVariant &v)
{
    wasRunning = false;
    // Word is left out on purpose of the search for a running program: it gets a new object, so
    // wasRunning stays false for it.
    if (!sameTextAZ(className, WordClass)) {
        try {
            // Raises when no such program is running; the empty handler then lets control fall
            // through to creating one.
            v = GetActiveOleObject(className);
            wasRunning = true;
            return;
        } catch (...) {
        }
    }
    v = createWithRetries(className, 2);
}

void CloseOle(OleVariant &v)
{
    if (OleIsEmpty(v))
        return;
    try {
        v->Quit();
    } catch (...) {
    }
    // Emptied even when Quit fails, so that nobody goes on using the object and a second CloseOle
    // does nothing.
    v.reset();
}

bool OleIsEmpty(const OleVariant &v)
{
    return !v;
}

bool OleActivate(const OleVariant &v, bool isWord)
{
    // Failure is only reported as false; the wait goes on regardless, since its callers here do
    // not look at the result.
    try {
        if (!v)
            return false;
        activateDocument(v, isWord);
        return true;
    } catch (...) {
        return false;
    }
}

void OlePrint(const OleVariant &v, const QString &className, int copies, bool printDialog)
{
    if (OleIsEmpty(v))
        return;
    try {
        if (printDialog) {
            ShowNotAvailable();
            v->setVisible(false);
        } else {
            v->RequireActiveDocument().PrintOut(copies);
        }
    } catch (...) {
    }
}

bool ShowHinweisNonModal(const QString &text, int mode)
{
    // An open notice is kept with its old text and mode. To show another text, call
    // ReleaseHinweisNonModal first, as waitForUser does at the end of each round.
    if (notice())
        return true;
    auto *form = new TfrmHinweisNonModal(nullptr);
    form->setModus(mode);
    form->memoMessage->setPlainText(strTextToLines(text).join(u'\n'));
    // The form has no parent and the QPointer does not own it, so ReleaseHinweisNonModal is what
    // frees it.
    notice() = form;
    form->show();
    return true;
}

void ReleaseHinweisNonModal()
{
    delete notice().data();
    notice() = nullptr;
}

QString DocPasswordText()
{
    return NewGuidStr().left(15);
}

// --- Documents -----------------------------------------------------------------------------------------------------

bool WordOpenDocument(const QString &fileName, const QString &printer, bool print, bool visible, int copies, bool wait,
    bool protect, bool sequence, bool quitApp, bool printDialog, bool viewOnly, bool fromDatabase)
{
    return openInOffice({ WordClass, QStringLiteral("Word"), QStringLiteral("OpusApp"), true },
        { fileName, printer, print, visible, copies, wait, protect, sequence, quitApp, printDialog, viewOnly,
            fromDatabase });
}

bool ExcelOpenWorkbook(const QString &fileName, const QString &printer, bool print, bool visible, int copies, bool wait,
    bool protect, bool sequence, bool quitApp, bool printDialog, bool viewOnly, bool fromDatabase)
{
    return openInOffice({ ExcelClass, QStringLiteral("Excel"), QStringLiteral("XLMAIN"), false },
        { fileName, printer, print, visible, copies, wait, protect, sequence, quitApp, printDialog, viewOnly,
            fromDatabase });
}

bool OleWaitAndClose(OleVariant &v, const QString &docName, bool isWord, bool resetMailMerge, bool wait, bool viewOnly,
    bool sequence, bool quitApp, bool fromDatabase)
{
    // One round is one try to close. The loop ends on success, when the application is gone or
    // when the user cancels the error message; Ok leads to a new round, with the notice shown
    // again if wait is set.
    for (;;) {
        // Without a wait nobody is asked and the answer counts as yes, so an editable document is
        // saved.
        const bool chosen = !wait
            || waitForUser(v, docName, isWord, noticeText(docName, sequence, viewOnly, fromDatabase),
                noticeMode(sequence, viewOnly));
        try {
            // Saves only an editable document whose notice was confirmed; after a cancel it is
            // still closed, but its changes are lost.
            saveAndClose(v, docName, isWord && resetMailMerge, !viewOnly && chosen);
            if (quitApp) {
                trace(QStringLiteral("before : CloseOle( ole1 )"));
                // Also empties the caller's variable, which finishOffice later takes as the sign
                // that nothing is left to do.
                CloseOle(v);
                trace(QStringLiteral("after  : CloseOle( ole1 )"));
            }
            return chosen;
        } catch (...) {
            const CaughtError error = currentError();
            trace(QStringLiteral("except : \"") + error.message + u'"');
            if (applicationGone(error.message) || !AskOkCancel(saveErrorText(error, isWord ? WordClass : ExcelClass)))
                return chosen;
            OleActivate(v, isWord);
        }
    }
}

int DocProtect(const QString &fileName, int protectionType)
{
    if (!FileExists(fileName))
        return 0;
    // Only Word's Office Open XML keeps a protection that the office program honours.
    if (!isOoxmlWordFile(fileName)) {
        ShowNotAvailable();
        return 0;
    }
    OleVariant v;
    try {
        CreateOle(WordClass, v);
        v->setVisible(false);
        // A read-only attribute would keep Word from writing the file, so it is removed before
        // opening.
        FileClearAttr(fileName);
        TOfficeDocument *document = v->Open(fileName);
        document->Protect(DocPasswordText(), false, protectionType);
        document->Close(true);
        // Set only after Close has saved the document; set earlier, it would block that save.
        FileSetReadOnly(fileName);
    } catch (...) {
    }
    CloseOle(v);
    return 0;
}

bool ConvertToPdf(QString &fileName, bool portrait)
{
    // Two letters are enough: "do" covers doc, docx and dot, "xl" covers xls, xlsx and xlt. Other
    // files are refused without a message.
    const QString kind = strLowerSys(GetFileExtNoDot(fileName).left(2));
    if (!FileExists(fileName) || (kind != QLatin1String("do") && kind != QLatin1String("xl")))
        return false;
    OleVariant v;
    // Works on a copy of the name, so after a failure the caller's fileName still points to the
    // untouched source.
    QString pdfName = fileName;
    bool converted = false;
    try {
        const bool isWord = kind == QLatin1String("do");
        CreateOle(isWord ? WordClass : ExcelClass, v);
        if (!isWord)
            v->setVisible(false);
        TOfficeDocument *document = v->Open(fileName);
        ChangeFileExtTo(pdfName, QStringLiteral("pdf"));
        setPdfPageSetup(v, document->PageSetup(), isWord, portrait);
        document->ExportAsFixedFormat(pdfName);
        document->Close(false);
        converted = true;
    } catch (...) {
        ShowError(currentError().message);
    }
    // The application ends before the files are checked and deleted, as it could still hold them
    // open; this happens after an error too.
    CloseOle(v);
    if (!converted)
        return false;
    // An empty PDF is no PDF: it goes, the source stays.
    if (FileSizeOf(pdfName) <= 0) {
        QFile::remove(pdfName);
        ShowError(QStringLiteral("Die PDF-Datei ") + pdfName + QStringLiteral(" ist leer."));
        return false;
    }
    // Reached only with a PDF that has content. The source goes, and the caller's name changes
    // with it, for example from a.docx to a.pdf.
    FileDelete(fileName);
    fileName = pdfName;
    return true;
}
