/*
 * Drives the routines that open an office document, wait for the user, then save and close it. The
 * calls under test block while the notice is up, so NoticeUser is created first and answers from a
 * timer that fires in their event processing. One fixture uses OfficeDouble, whose log gives the
 * order of the office calls; the other uses FakeOffice, which records the starts of a program with
 * process ids. Questions and errors go to a scripted service, whose answers are set before the
 * call that asks.
 */
#include "lib/foundation/ovkOffice.h"

#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/qzvStrings.h"

#include "tests/lib/foundation/ovkOfficeDouble.h"
#include "tests/platform/office/OfficeTestSupport.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <csignal>

namespace {

const QString NotAvailable = QStringLiteral("Die Funktion steht Ihnen in dieser Version noch nicht zur Verfügung.");

// Plays the user in front of the notice: each notice that comes up is recorded (its text as shown and its mode
// by the buttons it offers) and answered with the next letter: J the left button (Weiter or Speichern),
// N Abbrechen, O Schließen, W none (the user works in the office window until it is closed).
class NoticeUser : public QObject {
public:
    struct Seen {
        QString text;
        int mode = -1;
    };

    // Ready tells when the user gets to the notice; by default at once.
    explicit NoticeUser(
        const QString &answers, std::function<bool()> ready = [] { return true; })
        : m_answers(answers)
        , m_ready(std::move(ready))
    {
        connect(&m_timer, &QTimer::timeout, this, &NoticeUser::look);
        m_timer.start(20);
    }

    QList<Seen> seen;

private:
    // Mode 0 offers Schließen, 1 goes on to the next document of a sequence, 2 saves a single one.
    // 1 and 2 share the left button, so its caption decides.
    static int modeOf(const TfrmHinweisNonModal *form)
    {
        if (form->btnOk->isVisible())
            return 0;
        return form->btnJa->text() == QLatin1String("Speichern") ? 2 : 1;
    }

    void look()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<TfrmHinweisNonModal *>(window);
            // A notice stays up for many ticks when the letter is W, so the property keeps it from
            // being recorded again and from using up further letters. m_ready comes last and is
            // asked for a fresh, visible notice.
            if (!form || !form->isVisible() || form->property("seen").toBool() || !m_ready())
                continue;
            form->setProperty("seen", true);
            // Text and mode are read before the click, which can close the notice.
            seen.append({ form->memoMessage->toPlainText(), modeOf(form) });
            // An unplanned notice is closed as well as reported, or the call under test would go
            // on waiting for an answer.
            if (m_answers.isEmpty()) {
                ADD_FAILURE() << "unexpected notice";
                form->close();
                return;
            }
            const QChar answer = m_answers.front();
            m_answers.remove(0, 1);
            if (answer == u'J')
                form->btnJa->click();
            else if (answer == u'N')
                form->btnNein->click();
            else if (answer == u'O')
                form->btnOk->click();
        }
    }

    QString m_answers;
    std::function<bool()> m_ready;
    QTimer m_timer;
};

// The notice's text box returns plain line feeds, while the expected texts are written with CR LF.
QString shown(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

class ovkOfficeWait : public ::testing::Test {
protected:
    QString document(const QString &name) { return writeTestFile(m_dir.filePath(name)); }

    OleVariant application(const char *className, const QStringList &names)
    {
        OleVariant v;
        CreateOle(QLatin1String(className), v);
        for (const QString &name : names)
            v->Open(document(name));
        // Drops what opening wrote to the log, so that a test sees the calls of the routine alone.
        m_office.log().clear();
        return v;
    }

    int count(const QString &call) { return int(m_office.log().count(call)); }

    QTemporaryDir m_dir;
    InstalledScriptedIO m_io;
    // Declared last and so destroyed first: its destructor ends the running applications while the
    // message service and the folder still exist.
    OfficeDouble m_office;
};

// --- The notice ----------------------------------------------------------------------------------------------------

TEST_F(ovkOfficeWait, theNoticeFitsTheCaseAndAViewedDocumentIsNeverSaved)
{
    struct Case {
        bool sequence;
        bool viewOnly;
        bool fromDatabase;
        const char *answer;
        int mode;
        QString text;
        bool result;
    };
    const QString doc = m_dir.filePath(QStringLiteral("a.doc"));
    const QString viewing
        = QStringLiteral("Das Dokument ") + doc + QStringLiteral(" wurde zur Ansicht geöffnet. \r\n\r\n");
    const QString editing
        = QStringLiteral("Das Dokument ") + doc + QStringLiteral(" wurde zum Bearbeiten geöffnet. \r\n\r\n");
    const QString sequenceViewing = viewing
        + QStringLiteral("Wenn Sie fertig sind, betätigen Sie bitte <Weiter> um das nächste Dokument zu öffnen oder "
                         "<Abbrechen> um die Bearbeitung abzubrechen.");
    const QString sequenceEditing = editing
        + QStringLiteral("Wenn Sie die Bearbeitung beendet haben, betätigen Sie bitte <Weiter> um das nächste Dokument "
                         "zu bearbeiten oder <Abbrechen> um die Bearbeitung abzubrechen. Das aktuelle Dokument wird "
                         "automatisch gespeichert und geschlossen.");
    const QString singleEditing = editing
        + QStringLiteral("Wenn Sie die Bearbeitung beendet haben, betätigen Sie bitte <Speichern>, das Dokument wird "
                         "dann automatisch gespeichert und geschlossen.");
    // For example, the last case edits a single document from the database and answers N: mode 2
    // with the extra warning, result false, hence no save but one close.
    const Case cases[] = {
        { true, true, false, "J", 1, sequenceViewing, true },
        { true, true, true, "N", 1, sequenceViewing, false },
        { true, false, false, "J", 1, sequenceEditing, true },
        { true, false, false, "N", 1, sequenceEditing, false },
        { false, true, true, "O", 0,
            viewing + QStringLiteral("Wenn Sie fertig sind, betätigen Sie bitte <Schließen>. "), true },
        { false, false, false, "J", 2, singleEditing, true },
        { false, false, true, "N", 2,
            singleEditing
                + QStringLiteral("\r\nBei <Abbrechen> wird das geänderte Dokument nicht in der Datenbank gespeichert, "
                                 "alle aktuellen Änderungen gehen verloren."),
            false },
    };
    for (const Case &c : cases) {
        OleVariant v = application("Word.Application", { QStringLiteral("a.doc") });
        NoticeUser user { QLatin1String(c.answer) };
        // The flags after the name are, in order: Word, reset the mail merge, wait with the
        // notice, view only, part of a sequence, end the application, document from the database.
        EXPECT_EQ(OleWaitAndClose(v, doc, true, false, true, c.viewOnly, c.sequence, false, c.fromDatabase), c.result)
            << c.answer << c.mode;
        ASSERT_EQ(user.seen.size(), 1);
        EXPECT_EQ(user.seen.first().text, shown(c.text));
        EXPECT_EQ(user.seen.first().mode, c.mode);
        // Saving needs both an editable document and a positive answer; closing is expected in
        // every case.
        EXPECT_EQ(count(QStringLiteral("Save a.doc")), !c.viewOnly && c.result ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("Close a.doc")), 1);
        EXPECT_EQ(v->Count(), 0);
        CloseOle(v);
    }
    EXPECT_TRUE(m_io.messages().isEmpty());
}

TEST_F(ovkOfficeWait, withoutWaitingTheDocumentIsSavedAndClosedAtOnce)
{
    OleVariant v = application("Word.Application", { QStringLiteral("a.doc") });
    // With waiting off no notice may appear: nobody is here to answer it. The second last flag
    // also ends the application, which empties v.
    EXPECT_TRUE(
        OleWaitAndClose(v, m_dir.filePath(QStringLiteral("a.doc")), true, false, false, false, false, true, false));
    EXPECT_EQ(m_office.log(), QStringList({ "Save a.doc", "Close a.doc" }));
    EXPECT_TRUE(OleIsEmpty(v));
}

// --- Saving and closing --------------------------------------------------------------------------------------------

TEST_F(ovkOfficeWait, onlyTheDocumentOfThisCallIsSavedAndClosed)
{
    for (const char *className : { "Excel.Application", "Word.Application" }) {
        // The wanted document is opened between two others, so taking the first, the last or the
        // whole list would show in the log or in the count of 2.
        OleVariant v = application(
            className, { QStringLiteral("fremd.xls"), QStringLiteral("a.xls"), QStringLiteral("anders.xls") });
        // The name is compared trimmed and without regard to case.
        const QString docName = u' ' + strUpperAZ(m_dir.filePath(QStringLiteral("a.xls"))) + u' ';
        const bool isWord = QLatin1String(className) == QLatin1String("Word.Application");
        EXPECT_TRUE(OleWaitAndClose(v, docName, isWord, false, false, false, false, false, false));
        EXPECT_EQ(m_office.log(), QStringList({ "Save a.xls", "Close a.xls" })) << className;
        EXPECT_EQ(v->Count(), 2);
        CloseOle(v);
    }
}

TEST_F(ovkOfficeWait, resettingAMailMergeIsNotAvailable)
{
    for (const bool isWord : { true, false }) {
        m_io.clear();
        OleVariant v = application(isWord ? "Word.Application" : "Excel.Application", { QStringLiteral("a.doc") });
        // In Word the reset is reported as an error and the routine still goes on to close the
        // document; in Excel no error is reported. View only keeps a save out of the log.
        EXPECT_TRUE(OleWaitAndClose(
            v, m_dir.filePath(QStringLiteral("a.doc")), isWord, true, false, true, false, false, false));
        EXPECT_EQ(m_io.texts(QStringLiteral("Error")), isWord ? QStringList({ NotAvailable }) : QStringList());
        EXPECT_EQ(m_office.log(), QStringList({ "Close a.doc" }));
        CloseOle(v);
    }
}

TEST_F(ovkOfficeWait, anApplicationThatHasGoneEndsTheRoutineWithoutAQuestion)
{
    for (const QString &message : { QStringLiteral("Der RPC-Server ist nicht verfügbar."),
             QStringLiteral("Dieser Befehl ist nicht verfügbar, weil KEIN Dokument geöffnet ist.") }) {
        OleVariant v = application("Word.Application", { QStringLiteral("a.doc") });
        // Save writes its log line before it raises the error, so the log shows the attempt and
        // the missing Close shows that the pass stopped there.
        m_office.state().saveErrors.enqueue(message);
        EXPECT_TRUE(
            OleWaitAndClose(v, m_dir.filePath(QStringLiteral("a.doc")), true, false, false, false, false, true, false));
        EXPECT_EQ(m_office.log(), QStringList({ "Save a.doc" }));
        // The reference is kept although the call asked to end the application, so the test ends
        // it.
        EXPECT_FALSE(OleIsEmpty(v));
        CloseOle(v);
    }
    EXPECT_TRUE(m_io.questions().isEmpty());
}

TEST_F(ovkOfficeWait, anyOtherErrorAsksAndOkStartsAnotherPass)
{
    const QString doc = m_dir.filePath(QStringLiteral("a.doc"));
    OleVariant v = application("Word.Application", { QStringLiteral("a.doc") });
    // One error for two passes: the first save fails, answer 0 to the question is Ok, the second
    // notice gets the second J and the second save succeeds. That makes two saves and one close.
    m_office.state().saveErrors.enqueue(QStringLiteral("Das Dokument ist gesperrt."));
    m_io.answer(0);
    {
        // The block ends this user before the next one is created; otherwise its timer could meet
        // the later notice without a letter left and report it.
        NoticeUser user(QStringLiteral("JJ"));
        EXPECT_TRUE(OleWaitAndClose(v, doc, true, false, true, false, false, false, false));
        EXPECT_EQ(user.seen.size(), 2);
    }
    ASSERT_EQ(m_io.questions().size(), 1);
    EXPECT_EQ(m_io.questions().first().text,
        QStringLiteral("Das Dokument kann nicht gespeichert und geschlossen werden, das es sich in einem "
                       "Bearbeitungszustand befindet. \r\n(EOleException: Das Dokument ist gesperrt. - ")
            + OfficeVersionText(QStringLiteral("Word.Application"))
            + QStringLiteral(")\r\n\r\nSchließen Sie bitte diese Meldung mit <Ok> und beenden Sie die aktuelle Aktion "
                             "im Dokument. \r\n\r\nFalls Sie unabhängig vom Status des Dokuments zum Programm "
                             "zurückkehren wollen, betätigen Sie <Abbrechen>. Das Dokument wird dann nicht "
                             "gespeichert."));
    EXPECT_EQ(count(QStringLiteral("Save a.doc")), 2);
    EXPECT_EQ(count(QStringLiteral("Close a.doc")), 1);

    // Cancel leaves the document as it is.
    v->Open(doc);
    m_office.log().clear();
    m_office.state().saveErrors.enqueue(QStringLiteral("Das Dokument ist gesperrt."));
    m_io.answer(99);
    NoticeUser second(QStringLiteral("J"));
    // After Cancel the call still returns true, and the flag to end the application is not carried
    // out, so v stays filled.
    EXPECT_TRUE(OleWaitAndClose(v, doc, true, false, true, false, false, true, false));
    EXPECT_EQ(second.seen.size(), 1);
    EXPECT_EQ(count(QStringLiteral("Save a.doc")), 1);
    EXPECT_EQ(count(QStringLiteral("Close a.doc")), 0);
    EXPECT_FALSE(OleIsEmpty(v));
    CloseOle(v);
}

TEST_F(ovkOfficeWait, theDebugChannelTracesAPass)
{
    DebugLogCapture monitor;
    const QString doc = m_dir.filePath(QStringLiteral("a.doc"));
    OleVariant v = application("Word.Application", { QStringLiteral("a.doc") });
    // The error on the save makes the trace stop at the except line, after the whole way through
    // the notice.
    m_office.state().saveErrors.enqueue(QStringLiteral("Der RPC-Server ist nicht verfügbar."));
    NoticeUser user(QStringLiteral("J"));
    OleWaitAndClose(v, doc, true, false, true, false, false, true, false);
    EXPECT_EQ(monitor.lines(),
        QStringList({ "1#WORD_OLE OleWaitAndClose", "0#before : ShowHinweisNonModal", "0#after  : ShowHinweisNonModal",
            "0#before : OleActivate", "0#after  : OleActivate", "0#before : Application.ProcessMessages()",
            "0#after  : Application.ProcessMessages()", "0#before : ReleaseHinweisNonModal",
            "0#after  : ReleaseHinweisNonModal", "0#before : access ole1.ActiveDocument )",
            "0#before : ole1.Documents.Item( i ).Save", "0#fileIn : " + doc, "0#fileOut: " + doc,
            "0#except : \"Der RPC-Server ist nicht verfügbar.\"" }));

    monitor.clear();
    v->Open(doc);
    // Without waiting the heading and the notice steps are absent, and a save that works leads on
    // to the lines for CloseOle.
    OleWaitAndClose(v, doc, true, false, false, false, false, true, false);
    EXPECT_EQ(monitor.lines(),
        QStringList({ "0#before : access ole1.ActiveDocument )", "0#before : ole1.Documents.Item( i ).Save",
            "0#fileIn : " + doc, "0#fileOut: " + doc, "0#after  : access ole1.ActiveDocument )",
            "0#before : CloseOle( ole1 )", "0#after  : CloseOle( ole1 )" }));
}

// --- Opening with a wait -------------------------------------------------------------------------------------------

TEST_F(ovkOfficeWait, openingForEditingWaitsSavesAndEnds)
{
    const QString doc = document(QStringLiteral("a.doc"));
    NoticeUser user(QStringLiteral("J"));
    EXPECT_TRUE(WordOpenDocument(doc, QString(), false, true, 1, true, false, false, true, false, false, true));
    EXPECT_EQ(user.seen.size(), 1);
    EXPECT_EQ(user.seen.first().mode, 2);
    EXPECT_EQ(m_office.log(),
        QStringList({ "Activate a.doc", "Activate a.doc", "Activate a.doc", "Save a.doc", "Close a.doc" }));
    EXPECT_TRUE(OleIsEmpty(OfficeDouble::running(QStringLiteral("Word.Application"))));
}

TEST_F(ovkOfficeWait, aProtectedDocumentIsOnlyViewed)
{
    const QString doc = document(QStringLiteral("a.doc"));
    NoticeUser user(QStringLiteral("O"));
    EXPECT_TRUE(WordOpenDocument(doc, QString(), false, true, 1, true, true, false, false, false, false, true));
    ASSERT_EQ(user.seen.size(), 1);
    EXPECT_EQ(user.seen.first().mode, 0);
    // The protection is reported as not available, yet the document is still shown, with Schließen
    // as the way out.
    EXPECT_EQ(m_io.texts(QStringLiteral("Error")), QStringList({ NotAvailable }));
    EXPECT_EQ(count(QStringLiteral("Save a.doc")), 0);
    EXPECT_EQ(count(QStringLiteral("Close a.doc")), 1);
}

TEST_F(ovkOfficeWait, aSequenceOfWorkbooksWaitsForEach)
{
    for (const char *answer : { "J", "N" }) {
        m_office.log().clear();
        // The braces matter: with parentheses this would declare a function with a parameter named
        // answer, and no user would exist.
        NoticeUser user { QLatin1String(answer) };
        const bool next = ExcelOpenWorkbook(document(QStringLiteral("Liste.xls")), QString(), false, true, 1, false,
            false, true, false, false, false, false);
        // The result tells the caller whether to open the next workbook: J saves and goes on, N
        // closes unsaved and stops.
        EXPECT_EQ(next, *answer == 'J');
        EXPECT_EQ(user.seen.size(), 1);
        EXPECT_EQ(count(QStringLiteral("Save Liste.xls")), next ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("Close Liste.xls")), 1);
    }
}

TEST_F(ovkOfficeWait, wordEndsAfterADocumentOfASequence)
{
    NoticeUser user(QStringLiteral("J"));
    EXPECT_TRUE(WordOpenDocument(
        document(QStringLiteral("a.doc")), QString(), false, true, 1, false, false, true, false, false, false, false));
    EXPECT_EQ(user.seen.size(), 1);
    EXPECT_EQ(count(QStringLiteral("Save a.doc")), 1);
    EXPECT_TRUE(OleIsEmpty(OfficeDouble::running(QStringLiteral("Word.Application"))));
}

// --- With the office program's windows -----------------------------------------------------------------------------

class ovkOfficeWindows : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the programs end while FakeOffice and the folder
    // still exist.
    void TearDown() override { quitRunningOffices(); }

    QString document(const QString &name) { return writeTestFile(m_dir.filePath(name)); }

    QTemporaryDir m_dir;
    InstalledScriptedIO m_io;
    FakeOffice m_fake;
};

TEST_F(ovkOfficeWindows, closingTheOfficeWindowEndsTheWait)
{
    // Has to be set before the program is started. W presses no button, so the wait has to end
    // through the fake program ending by itself.
    m_fake.setSleep(0.3);
    const QString doc = document(QStringLiteral("Brief an Kunde.doc"));
    NoticeUser user(QStringLiteral("W"));
    EXPECT_TRUE(WordOpenDocument(doc, QString(), false, true, 1, true, false, false, true, false, true, false));
    EXPECT_EQ(user.seen.size(), 1);
    ASSERT_EQ(m_fake.starts().size(), 1);
    EXPECT_EQ(m_fake.starts().first().mid(1), officeOpenArguments(doc, true));
    EXPECT_TRUE(m_io.messages().isEmpty());
}

TEST_F(ovkOfficeWindows, savingWhileTheWindowIsOpenAsksAndCancelClosesItUnsaved)
{
    const QString doc = document(QStringLiteral("Liste 1.xls"));
    // J tries to save while the program runs and fails, answer 0 starts another pass, and N then
    // gives up: two notices, one question, result false.
    m_io.answer(0);
    // Holds the first answer back until the program has been started, as J could otherwise be
    // given before there is an open window to object to.
    NoticeUser user(QStringLiteral("JN"), [this] { return !m_fake.starts().isEmpty(); });
    EXPECT_FALSE(ExcelOpenWorkbook(doc, QString(), false, true, 1, true, false, false, false, false, false, true));
    EXPECT_EQ(user.seen.size(), 2);
    ASSERT_EQ(m_io.questions().size(), 1);
    EXPECT_TRUE(m_io.questions().first().text.contains(QStringLiteral("(EOleException: Das Dokument ") + doc
        + QStringLiteral(" ist im Office-Programm noch geöffnet.")));
    ASSERT_EQ(m_fake.starts().size(), 1);
    EXPECT_EQ(m_fake.starts().first().mid(1), officeOpenArguments(doc, false));
    // Signal 0 sends nothing and just checks that the process exists; a result other than 0 means
    // it is gone. An ended child that nobody has waited for would still count as existing.
    EXPECT_NE(::kill(m_fake.pids().first(), 0), 0);
}

} // namespace
