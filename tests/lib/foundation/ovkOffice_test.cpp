/*
 * Exercises the library functions that open, print, protect and convert Word and Excel documents,
 * and checks what reaches the user, the application and the disk. Most tests run against an
 * application double: they set its state (failures to come, PDF content), call the function, then
 * compare the double's log, the captured messages and the files left in a temporary folder. Later
 * tests let the installed office program do the work, are skipped where it is missing, and read
 * the finished PDF or package back. Exact lists of log entries and messages are compared, so an
 * additional call or message fails a test too. Environment variables are changed for some tests
 * and put back afterwards.
 */
#include "lib/foundation/ovkOffice.h"

#include "lib/foundation/qzvFileInfo.h"
#include "platform/office/officeProgram.h"
#include "platform/office/ooxmlPackage.h"
#include "platform/win/winRegistry.h"
#include "platform/win/winTempFiles.h"
#include "platform/zip/ZipArchive.h"

#include "tests/lib/foundation/ovkOfficeDouble.h"
#include "tests/platform/office/OfficeTestSupport.h"
#include "tests/support/PdfPages.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString NotAvailable = QStringLiteral("Die Funktion steht Ihnen in dieser Version noch nicht zur Verfügung.");

// --- Extensions and versions ---------------------------------------------------------------------------------------

TEST(ovkOffice, fileExtensions)
{
    // Both predicates are checked for each row, so a Word extension is also proved not to count as
    // Excel. " doc " and "DOT" show that blanks and case are ignored; "docxx" and "do" show that
    // neither a longer nor a shorter text matches.
    struct Case {
        const char *ext;
        bool word;
        bool excel;
    };
    const Case cases[] = {
        { "docx", true, false },
        { "DOT", true, false },
        { " doc ", true, false },
        { "docxx", false, false },
        { "do", false, false },
        { "rtf", false, false },
        { "xls", false, true },
        { "XLTM", false, true },
        { "xlsx1", false, false },
        { "", false, false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsWordFileExt(QLatin1String(c.ext)), c.word) << c.ext;
        EXPECT_EQ(IsExcelFileExt(QLatin1String(c.ext)), c.excel) << c.ext;
    }
}

// Gives the version lookup a registry of its own: XDG_CONFIG_HOME points to a fresh folder, so
// versions registered for the real user don't decide the results.
class ovkOfficeVersion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be read before the next line overwrites the variable; TearDown puts this value
        // back for the tests that follow in the same process.
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    // Registers the version of the class as the office installer does; an empty value registers nothing.
    void registerVersion(const QString &className, const QString &curVer)
    {
        // The empty last argument asks for the unnamed default value of the key, for example of
        // Word.Application\CurVer. The returned location tells the file, the section and the
        // identifier under which the lookup will search.
        const WinRegValueLocation location
            = winRegValueLocation(HKEY_CLASSES_ROOT, className + QStringLiteral("\\CurVer"), QString());
        // The temporary folder starts empty, so the directories above the registry file have to be
        // made before the file can be written.
        QDir().mkpath(QFileInfo(location.fileName).path());
        // For version 16 this gives a section line followed by identifier=Word.Application.16,
        // both ended by CR LF. An empty curVer gives an empty file, which stands for a class
        // without a registered version.
        const QString content = curVer.isEmpty() ? QString()
                                                 : u'[' + location.section + QStringLiteral("]\r\n") + location.ident
                + u'=' + curVer + QStringLiteral("\r\n");
        writeTestFile(location.fileName, content.toUtf8());
    }

    QTemporaryDir m_config;
    QByteArray m_oldConfig;
};

// The version is the number at the end of the registered name: "Word.Application.16" gives 16,
// "Word.Application" has none and gives 0. A number without a known text, such as 13, falls back
// to the "k.A." text but still counts as new enough for xlsx; the change from xls to xlsx lies
// between 11 and 12. Only Word is registered in the loop, so GetExcelFileExt is seen to follow the
// version of Word.
TEST_F(ovkOfficeVersion, versionTextsAndTheSpreadsheetExtension)
{
    struct Case {
        const char *curVer;
        int version;
        const char *text;
        const char *ext;
        const char *templateExt;
    };
    const Case cases[] = {
        { "Word.Application.16", 16, "Word 2016", "xlsx", "xltx" },
        { "Word.Application.14", 14, "Word 2010", "xlsx", "xltx" },
        { "Word.Application.12", 12, "Word 2007", "xlsx", "xltx" },
        { "Word.Application.11", 11, "Word 2003", "xls", "xlt" },
        { "Word.Application.8", 8, "Word 97", "xls", "xlt" },
        { "Word.Application.13", 13, "Word k.A. (> 2016)", "xlsx", "xltx" },
        { "Word.Application", 0, "Word k.A. (> 2016)", "xls", "xlt" },
        { "", 0, "Word k.A. (> 2016)", "xls", "xlt" },
    };
    for (const Case &c : cases) {
        // The registration changes from row to row within one process, so the functions must look
        // the version up at each call; a remembered first result would fail from the second row
        // on.
        registerVersion(QStringLiteral("Word.Application"), QLatin1String(c.curVer));
        EXPECT_EQ(OfficeMajorVersion(QStringLiteral("Word.Application")), c.version) << c.curVer;
        EXPECT_EQ(OfficeVersionText(QStringLiteral("Word.Application")), QLatin1String(c.text)) << c.curVer;
        EXPECT_EQ(GetExcelFileExt(false), QLatin1String(c.ext)) << c.curVer;
        EXPECT_EQ(GetExcelFileExt(true), QLatin1String(c.templateExt)) << c.curVer;
    }
    // The product name in the text comes from the class asked for, here Excel with 15, which gives
    // "Excel 2013".
    registerVersion(QStringLiteral("Excel.Application"), QStringLiteral("Excel.Application.15"));
    EXPECT_EQ(OfficeVersionText(QStringLiteral("Excel.Application")), QStringLiteral("Excel 2013"));
}

// The anchored pattern demands exactly 15 upper-case hex digits. The second call must give another
// text; with evenly spread digits, two equal ones would come up once in 16^15 calls.
TEST(ovkOffice, documentPasswordsAreFreshHexTexts)
{
    const QString first = DocPasswordText();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{15}$")).match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(DocPasswordText(), first);
}

// --- Application objects -------------------------------------------------------------------------------------------

class ovkOfficeObjects : public ::testing::Test {
protected:
    // Writes a file with the default content of writeTestFile and returns its path. That content
    // is no archive, which is enough for the double but not for tests that read a docx package;
    // those use writeMinimalDocx.
    QString document(const QString &name) { return writeTestFile(m_dir.filePath(name)); }

    // Members are destroyed in reverse order: the office double goes first, then the message
    // capture, and the folder with the documents last.
    QTemporaryDir m_dir;
    InstalledScriptedIO m_io;
    OfficeDouble m_office;
};

// Each failed attempt takes one off createFailures. With 2 the third attempt succeeds; with 3 no
// attempt is left and the exception reaches the caller.
TEST_F(ovkOfficeObjects, creationTriesThreeTimes)
{
    OleVariant v;
    m_office.state().createFailures = 2;
    CreateOle(QStringLiteral("Word.Application"), v);
    EXPECT_FALSE(OleIsEmpty(v));
    CloseOle(v);
    EXPECT_TRUE(OleIsEmpty(v));

    m_office.state().createFailures = 3;
    // Written out instead of EXPECT_THROW because the message of the exception is checked as well.
    try {
        CreateOle(QStringLiteral("Word.Application"), v);
        ADD_FAILURE() << "the third failure is passed on";
    } catch (const EOleError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Server-Ausführung fehlgeschlagen"));
    }
    // Zero shows that all three attempts were really made; giving up earlier would leave a rest in
    // the counter. The variant must stay empty after the failure.
    EXPECT_EQ(m_office.state().createFailures, 0);
    EXPECT_TRUE(OleIsEmpty(v));
}

// For Excel the second call returns the very same object and reports it as running. For Word a
// second call makes a new object and reports false, although the first one still exists.
TEST_F(ovkOfficeObjects, excelIsTakenFromTheRunningInstanceWordNever)
{
    OleVariant excel;
    // Starts as true so that the check for false proves the function sets the flag itself.
    bool wasRunning = true;
    GetOrCreateOle(QStringLiteral("Excel.Application"), wasRunning, excel);
    EXPECT_FALSE(wasRunning);
    OleVariant again;
    GetOrCreateOle(QStringLiteral("Excel.Application"), wasRunning, again);
    EXPECT_TRUE(wasRunning);
    EXPECT_EQ(again, excel);

    OleVariant word;
    GetOrCreateOle(QStringLiteral("Word.Application"), wasRunning, word);
    GetOrCreateOle(QStringLiteral("Word.Application"), wasRunning, again);
    EXPECT_FALSE(wasRunning);
    EXPECT_NE(again, word);

    // One retry, then the failure is passed on.
    CloseOle(excel);
    // Excel was closed just before, so the call has to create a new instance instead of finding
    // the running one. One failure is survived and two are not, so there are two attempts here
    // against the three of CreateOle.
    m_office.state().createFailures = 1;
    GetOrCreateOle(QStringLiteral("Excel.Application"), wasRunning, excel);
    EXPECT_FALSE(OleIsEmpty(excel));
    m_office.state().createFailures = 2;
    CloseOle(excel);
    EXPECT_THROW(GetOrCreateOle(QStringLiteral("Excel.Application"), wasRunning, excel), EOleError);
}

// Both variants refer to one application. Closing the first ends it and leaves the second pointing
// to something that has gone; closing that one must not throw and must still empty it. The last
// call shows that an empty variant is accepted too.
TEST_F(ovkOfficeObjects, closingIgnoresAnApplicationThatHasGone)
{
    OleVariant v;
    CreateOle(QStringLiteral("Excel.Application"), v);
    OleVariant copy = v;
    CloseOle(v);
    EXPECT_TRUE(OfficeDouble::hasQuit(copy));
    EXPECT_NO_THROW(CloseOle(copy));
    EXPECT_TRUE(OleIsEmpty(copy));
    EXPECT_NO_THROW(CloseOle(copy));
}

// With false as second argument, activation succeeds only once a workbook is open; with true it
// also succeeds without one. That earlier success logs nothing, so the log holds a single
// Activate. An empty variant gives false even with true.
TEST_F(ovkOfficeObjects, activatingExcelNeedsAWorkbook)
{
    OleVariant v;
    CreateOle(QStringLiteral("Excel.Application"), v);
    EXPECT_FALSE(OleActivate(v, false));
    EXPECT_TRUE(OleActivate(v, true));
    v->Open(document(QStringLiteral("a.xls")));
    EXPECT_TRUE(OleActivate(v, false));
    EXPECT_EQ(m_office.log(), QStringList({ "Activate a.xls" }));
    EXPECT_FALSE(OleActivate(OleVariant(), true));
}

TEST_F(ovkOfficeObjects, printingPrintsTheActiveDocumentButThePrintDialogIsNotAvailable)
{
    OleVariant v;
    CreateOle(QStringLiteral("Word.Application"), v);
    OlePrint(v, QStringLiteral("Word.Application"), 2, false); // no document: the error is ignored
    v->Open(document(QStringLiteral("a.doc")));
    v->setActivePrinter(QStringLiteral("Drucker"));
    // The log entry is made up of the action, the document, the number of copies and the active
    // printer, so this line proves that the 2 and the printer set above both arrive.
    OlePrint(v, QStringLiteral("Word.Application"), 2, false);
    EXPECT_EQ(m_office.log(), QStringList({ "PrintOut a.doc 2 Drucker" }));
    EXPECT_TRUE(m_io.messages().isEmpty());

    // Made visible first so that the later check for false means something: asking for the print
    // dialog shows the message, prints nothing and hides the application.
    v->setVisible(true);
    m_office.log().clear();
    OlePrint(v, QStringLiteral("Word.Application"), 2, true);
    EXPECT_TRUE(m_office.log().isEmpty());
    EXPECT_EQ(m_io.texts(QStringLiteral("Error")), QStringList({ NotAvailable }));
    EXPECT_FALSE(v->Visible());
    // An empty object must end the call before the dialog is reached, so the number of messages
    // stays at the one from the call above.
    OlePrint(OleVariant(), QStringLiteral("Word.Application"), 1, true);
    EXPECT_EQ(m_io.messages().size(), 1);
}

// DocProtect returns 0 both for a missing file and for the .doc that can't be protected; only the
// message tells the two apart. The .doc stays writable and no application is started for it.
TEST_F(ovkOfficeObjects, protectionIsNotAvailableForAnExistingFile)
{
    EXPECT_EQ(DocProtect(m_dir.filePath(QStringLiteral("fehlt.doc")), 2), 0);
    EXPECT_TRUE(m_io.messages().isEmpty());
    const QString file = document(QStringLiteral("a.doc"));
    EXPECT_EQ(DocProtect(file, 2), 0);
    EXPECT_EQ(m_io.texts(QStringLiteral("Error")), QStringList({ NotAvailable }));
    EXPECT_TRUE(QFileInfo(file).isWritable());
    EXPECT_EQ(m_office.state().created, 0);
}

// --- Opening documents -------------------------------------------------------------------------------------------

TEST_F(ovkOfficeObjects, printingAWordDocumentClosesItAndEndsWord)
{
    const QString file = document(QStringLiteral("Brief 1.doc"));
    // The arguments are bare values, so their places matter: file, printer, print, show, number of
    // copies, wait and protect; the tenth asks for the print dialog. Here the document is printed
    // three times without being shown.
    EXPECT_TRUE(WordOpenDocument(
        file, QStringLiteral("Drucker 2"), true, false, 3, false, false, false, false, false, false, false));
    EXPECT_EQ(m_office.log(), QStringList({ "PrintOut Brief 1.doc 3 Drucker 2", "Close Brief 1.doc" }));
    EXPECT_TRUE(OleIsEmpty(OfficeDouble::running(QStringLiteral("Word.Application"))));
    EXPECT_TRUE(m_io.messages().isEmpty());
}

// The document is shown but not waited for, so it must survive the call: the instance still runs,
// is visible and holds one writable document. The log is compared as a whole, so a Close after the
// two activations would fail the test.
TEST_F(ovkOfficeObjects, aWordDocumentShownWithoutWaitingStaysOpenForTheUser)
{
    const QString file = document(QStringLiteral("a.doc"));
    EXPECT_TRUE(WordOpenDocument(file, QString(), false, true, 1, false, false, false, false, false, false, false));
    const OleVariant word = OfficeDouble::running(QStringLiteral("Word.Application"));
    ASSERT_FALSE(OleIsEmpty(word));
    EXPECT_EQ(word->Count(), 1);
    EXPECT_FALSE(word->Item(1)->ReadOnly());
    EXPECT_TRUE(word->Visible());
    EXPECT_EQ(m_office.log(), QStringList({ "Activate a.doc", "Activate a.doc" }));
}

// The seventh argument asks for protection, which a .doc can't get. The user sees the message, but
// the document is still opened, read-only, and the call reports success.
TEST_F(ovkOfficeObjects, aProtectedWordDocumentIsShownReadOnly)
{
    const QString file = document(QStringLiteral("a.doc"));
    EXPECT_TRUE(WordOpenDocument(file, QString(), false, true, 1, false, true, false, false, false, false, false));
    EXPECT_EQ(m_io.texts(QStringLiteral("Error")), QStringList({ NotAvailable }));
    const OleVariant word = OfficeDouble::running(QStringLiteral("Word.Application"));
    ASSERT_FALSE(OleIsEmpty(word));
    EXPECT_TRUE(word->Item(1)->ReadOnly());
}

// Neither printed, shown nor waited for, the document has no further use: Word is ended and the
// result is false although nothing failed.
TEST_F(ovkOfficeObjects, aWordDocumentOpenedHiddenIsClosedAgain)
{
    EXPECT_FALSE(WordOpenDocument(document(QStringLiteral("a.doc")), QString(), false, false, 1, false, false, false,
        false, false, false, false));
    EXPECT_TRUE(OleIsEmpty(OfficeDouble::running(QStringLiteral("Word.Application"))));
}

// The expected text is put together from the product name, the class of the exception, its message
// and the version text. In the first two rows the failures use up all attempts, three for Word and
// two for Excel; in the third Word starts, but opening the missing file fails with another
// exception class.
TEST_F(ovkOfficeObjects, startErrorsNameTheClassAndTheVersion)
{
    struct Case {
        bool word;
        int createFailures;
        const char *file;
        QString expected;
    };
    const QString missing = m_dir.filePath(QStringLiteral("fehlt.doc"));
    const Case cases[] = {
        { true, 3, "",
            QStringLiteral("Beim Starten von Word trat ein Fehler auf: \r\nEOleSysError: Server-Ausführung "
                           "fehlgeschlagen - Word k.A. (> 2016)") },
        { false, 2, "",
            QStringLiteral("Beim Starten von Excel trat ein Fehler auf: \r\nEOleSysError: "
                           "Server-Ausführung fehlgeschlagen - Excel k.A. (> 2016)") },
        { true, 0, "fehlt.doc",
            QStringLiteral("Beim Starten von Word trat ein Fehler auf: \r\nEOleException: Die "
                           "Datei ")
                + missing
                + QStringLiteral(" wurde nicht gefunden. - Word k.A. "
                                 "(> 2016)") },
    };
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit()); // no registered version
    for (const Case &c : cases) {
        // Each row expects exactly one message, so those of the row before have to go first.
        m_io.clear();
        m_office.state().createFailures = c.createFailures;
        // A row without a name passes an empty path on purpose: filePath with an empty name would
        // give the folder itself instead of no document.
        const QString file = *c.file ? m_dir.filePath(QLatin1String(c.file)) : QString();
        const bool opened = c.word
            ? WordOpenDocument(file, QString(), false, true, 1, false, false, false, false, false, false, false)
            : ExcelOpenWorkbook(file, QString(), false, true, 1, false, false, false, false, false, false, false);
        EXPECT_FALSE(opened);
        EXPECT_EQ(m_io.texts(QStringLiteral("Error")), QStringList({ c.expected }));
    }
    // The checks in the loop are EXPECTs, which carry on after a failure, so this line is reached;
    // an ASSERT there would leave the variable changed for later tests.
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The second call must find the Excel left open by the first: one application created in total,
// holding both workbooks.
TEST_F(ovkOfficeObjects, excelStaysOpenWithoutWaitingAndTheNextWorkbookJoinsIt)
{
    EXPECT_TRUE(ExcelOpenWorkbook(
        document(QStringLiteral("a.xls")), QString(), false, true, 1, false, false, false, false, false, false, false));
    EXPECT_TRUE(ExcelOpenWorkbook(
        document(QStringLiteral("b.xls")), QString(), false, true, 1, false, false, false, false, false, false, false));
    EXPECT_EQ(m_office.state().created, 1);
    const OleVariant excel = OfficeDouble::running(QStringLiteral("Excel.Application"));
    ASSERT_FALSE(OleIsEmpty(excel));
    EXPECT_EQ(excel->Count(), 2);
}

// The instance already exists but was never made visible. After the wait the workbook that was
// open before is closed first, then the new one, and the application quits although this call did
// not start it. The variable keeps its reference, so hasQuit can still be asked.
TEST_F(ovkOfficeObjects, excelThatWasNotVisibleIsEmptiedAndEndedAfterAWait)
{
    OleVariant excel;
    CreateOle(QStringLiteral("Excel.Application"), excel);
    excel->Open(document(QStringLiteral("fremd.xls")));
    EXPECT_FALSE(ExcelOpenWorkbook(
        document(QStringLiteral("a.xls")), QString(), false, false, 1, true, false, false, false, false, false, false));
    EXPECT_EQ(m_office.log(), QStringList({ "Close fremd.xls", "Close a.xls" }));
    EXPECT_TRUE(OfficeDouble::hasQuit(excel));
}

// The missing dialog is reported and nothing is printed, yet the call returns true and the
// workbook is closed again.
TEST_F(ovkOfficeObjects, printingAWorkbookWithThePrintDialogIsNotAvailable)
{
    EXPECT_TRUE(ExcelOpenWorkbook(
        document(QStringLiteral("a.xls")), QString(), true, false, 1, false, false, false, false, true, false, false));
    EXPECT_EQ(m_io.texts(QStringLiteral("Error")), QStringList({ NotAvailable }));
    EXPECT_EQ(m_office.log(), QStringList({ "Close a.xls" }));
}

// --- PDF ---------------------------------------------------------------------------------------------------------

TEST_F(ovkOfficeObjects, onlyWordAndExcelFilesAreConverted)
{
    // Two files exist but have the wrong type, the third has the right type but doesn't exist. All
    // three must be turned down quietly, without a message and without starting an application.
    for (const char *name : { "notiz.txt", "bild.pdf", "fehlt.doc" }) {
        QString file = m_dir.filePath(QLatin1String(name));
        if (QLatin1String(name) != QLatin1String("fehlt.doc"))
            writeTestFile(file);
        // ConvertToPdf changes its argument to the path of the PDF on success, so a false result
        // must leave the path untouched, and the file as it was.
        const QString before = file;
        EXPECT_FALSE(ConvertToPdf(file, true)) << name;
        EXPECT_EQ(file, before);
        EXPECT_EQ(QFileInfo::exists(file), QLatin1String(name) != QLatin1String("fehlt.doc"));
    }
    EXPECT_TRUE(m_io.messages().isEmpty());
    EXPECT_EQ(m_office.state().created, 0);
}

// On success the argument names the PDF, made from the source path by replacing the last suffix:
// b.XLSX becomes b.pdf. The source is gone and the application has ended, for Word and Excel
// alike; the upper-case suffix is accepted too.
TEST_F(ovkOfficeObjects, aConversionReplacesTheSourceByThePdf)
{
    for (const char *name : { "a.docx", "b.XLSX" }) {
        QString file = document(QLatin1String(name));
        // Kept apart because the call below overwrites file with the path of the PDF.
        const QString source = file;
        EXPECT_TRUE(ConvertToPdf(file, false));
        EXPECT_EQ(
            file, QFileInfo(source).path() + u'/' + QFileInfo(source).completeBaseName() + QStringLiteral(".pdf"));
        EXPECT_FALSE(QFileInfo::exists(source));
    }
    EXPECT_EQ(m_office.log(),
        QStringList({ "Export a.docx " + m_dir.filePath("a.pdf"), "Close a.docx",
            "Export b.XLSX " + m_dir.filePath("b.pdf"), "Close b.XLSX" }));
    EXPECT_TRUE(OleIsEmpty(OfficeDouble::running(QStringLiteral("Word.Application"))));
    EXPECT_TRUE(OleIsEmpty(OfficeDouble::running(QStringLiteral("Excel.Application"))));
}

TEST_F(ovkOfficeObjects, anEmptyPdfIsRemovedAndTheSourceStays)
{
    // Makes the double export a PDF without content. The conversion has to notice this, remove the
    // PDF and keep both the source and the caller's path; the folder listing proves it, as it
    // holds the docx alone.
    m_office.state().pdfContent.clear();
    QString file = document(QStringLiteral("a.docx"));
    EXPECT_FALSE(ConvertToPdf(file, true));
    EXPECT_EQ(file, m_dir.filePath(QStringLiteral("a.docx")));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({ "a.docx" }));
    EXPECT_EQ(m_io.texts(QStringLiteral("Error")),
        QStringList({ "Die PDF-Datei " + m_dir.filePath(QStringLiteral("a.pdf")) + " ist leer." }));
}

// Unlike a .doc, a docx is really protected: Word opens, saves and closes it, and the file loses
// its write permissions. The result is 0 in every case here, so the test reads the log, the
// permissions and the messages instead.
TEST_F(ovkOfficeObjects, aWordDocumentInOfficeOpenXmlIsProtectedWithoutABox)
{
    EXPECT_EQ(DocProtect(m_dir.filePath(QStringLiteral("fehlt.docx")), 2), 0);
    EXPECT_EQ(m_office.state().created, 0);
    // A real package is needed here, since the default content of a test file is no archive and
    // would end in the quiet case at the bottom.
    const QString file = writeMinimalDocx(m_dir.filePath(QStringLiteral("b.docx")));
    EXPECT_EQ(DocProtect(file, 2), 0);
    EXPECT_TRUE(m_io.messages().isEmpty());
    EXPECT_EQ(m_office.log(), QStringList({ "Save b.docx", "Close b.docx" }));
    EXPECT_FALSE(QFile::permissions(file) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_TRUE(OleIsEmpty(OfficeDouble::running(QStringLiteral("Word.Application"))));
    // A document that is no archive stays as it was, without a message.
    const QString broken = document(QStringLiteral("c.docx"));
    EXPECT_EQ(DocProtect(broken, 2), 0);
    EXPECT_TRUE(m_io.messages().isEmpty());
}

// Uses FakeOffice instead of the application double, so the failure comes from running the office
// program. The message must carry its exit number and its own text, while the path and the source
// stay as they were; the name contains a blank to cover passing it on.
TEST(ovkOfficePdf, aFailedConversionShowsTheOfficeMessageAndKeepsTheFile)
{
    InstalledScriptedIO io;
    FakeOffice fake;
    fake.setFail(true);
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("a b.doc"));
    writeTestFile(file);
    EXPECT_FALSE(ConvertToPdf(file, true));
    EXPECT_EQ(file, dir.filePath(QStringLiteral("a b.doc")));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList({ "Das Office-Programm meldet einen Fehler (3): Error: source file could not be loaded" }));
}

// The real office program: one Word and one Excel file, each with a blank in its name.
TEST(ovkOfficePdf, theOfficeProgramConvertsWordAndExcelFiles)
{
    if (officeProgram().isEmpty())
        GTEST_SKIP() << "no office program installed";
    InstalledScriptedIO io;
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QByteArray content;
        QStringList expected;
    };
    // The contents are plain text under Word and Excel suffixes: RTF as .doc and an XML
    // spreadsheet as .xls. ConvertToPdf goes by the suffix, while the office program has to
    // recognise the content itself.
    const Case cases[] = {
        { "Brief an Kunde.doc", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Sehr geehrte Kundin\\par}",
            { "Sehr geehrte Kundin" } },
        { "Liste 1.xls",
            "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
            "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
            "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"Tabelle1\"><Table><Row>"
            "<Cell><Data ss:Type=\"String\">Zelle Eins</Data></Cell><Cell><Data ss:Type=\"Number\">42</Data></Cell>"
            "</Row></Table></Worksheet></Workbook>\n",
            { "Zelle Eins", "42" } },
    };
    for (const Case &c : cases) {
        QString file = dir.filePath(QLatin1String(c.name));
        writeTestFile(file, c.content);
        ASSERT_TRUE(ConvertToPdf(file, true)) << c.name;
        // After the conversion file names the PDF, so this expects the PDF as the only file left
        // and thereby proves that the source was removed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({ QFileInfo(file).fileName() })) << c.name;

        QProcess pdftotext;
        // The dash sends the text to standard output, where the test reads it. The text in the PDF
        // proves that the content was understood and not just some page printed.
        pdftotext.start(QStringLiteral("pdftotext"), { file, QStringLiteral("-") });
        ASSERT_TRUE(pdftotext.waitForFinished(60000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const QString &expected : c.expected)
            EXPECT_TRUE(text.contains(expected)) << text.toStdString();
        // Without this the next case would find two files in the folder and fail its listing.
        QFile::remove(file);
    }
    EXPECT_TRUE(io.messages().isEmpty());
}

// --- Page setup and protection with the office program --------------------------------------------------------

// Files made by the office program itself, as the system meets them.
class ovkOfficeProgram : public ::testing::Test {
protected:
    // The private temporary folder lies under TMPDIR: one of this program's own, so that the copies other test
    // programs make meanwhile are not counted as left behind.
    static void SetUpTestSuite()
    {
        s_temp = new QTemporaryDir;
        // qgetenv gives an empty value for an unset variable too, which is why TearDownTestSuite
        // treats empty as unset.
        s_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(s_temp->path()));
    }
    static void TearDownTestSuite()
    {
        if (s_oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", s_oldTemp);
        // The folders of the single tests have been removed by now, as a fixture is destroyed
        // after its test and this runs after the last one.
        delete s_temp;
        s_temp = nullptr;
    }

    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests need no check of
        // their own.
        if (officeProgram().isEmpty())
            GTEST_SKIP() << "no office program installed";
    }

    // Saves Source (whose suffix tells its type) as Format in the test's folder under Name.
    QString saveAs(const QString &source, const QString &format, const QString &name)
    {
        // The office program names its result after the source, so it is written to a folder of
        // its own and then moved to the wanted name.
        QTemporaryDir converted;
        runOfficeJob(officeConvertArguments(source, converted.path(), format));
        const QString target = m_dir.filePath(name);
        // QFile::rename doesn't overwrite: the check fails if a file called Name is still there.
        // Tests that build the same document several times therefore delete the former one first.
        EXPECT_TRUE(QFile::rename(converted.filePath(QFileInfo(source).completeBaseName() + u'.' + format), target));
        return target;
    }

    QString fromText(const char *name, const QByteArray &content)
    {
        QTemporaryDir source;
        const QString file = source.filePath(QLatin1String(name));
        writeTestFile(file, content);
        // Only the last suffix counts, and only that one is replaced: "Liste.xml.xls" turns into
        // "Liste.xml.xlsx". RTF becomes a docx, anything else an xlsx.
        const QString suffix = QFileInfo(file).suffix();
        const QString format = suffix == QLatin1String("rtf") ? QStringLiteral("docx") : QStringLiteral("xlsx");
        return saveAs(file, format, QFileInfo(file).completeBaseName() + u'.' + format);
    }

    // A workbook of two sheets: "Erstes" with one text, and the active "Liste" of 40 columns x 30 rows whose
    // header says "Kopftext der Liste".
    QString wideWorkbook(bool binary)
    {
        // Each cell carries its own place, from Z1S1 to Z30S40, so the text of a PDF page tells
        // which rows and columns were printed on it.
        QByteArray rows;
        for (int row = 1; row <= 30; ++row) {
            rows += "<Row>";
            for (int column = 1; column <= 40; ++column)
                rows += "<Cell><Data ss:Type=\"String\">Z" + QByteArray::number(row) + "S" + QByteArray::number(column)
                    + "</Data></Cell>";
            rows += "</Row>";
        }
        const QString book = fromText("Liste.xml.xls",
            "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
            "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
            "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
            "<Worksheet ss:Name=\"Erstes\"><Table><Row><Cell><Data ss:Type=\"String\">Text des ersten Blatts</Data>"
            "</Cell></Row></Table></Worksheet><Worksheet ss:Name=\"Liste\"><Table>"
                + rows + "</Table></Worksheet></Workbook>\n");
        OoxmlPackage package(book);
        QDomDocument workbook = package.part(QStringLiteral("xl/workbook.xml"));
        // Tabs are counted from zero, so 1 makes the second sheet, "Liste", the active one; its
        // part in the package is the sheet2.xml changed below.
        workbook.elementsByTagName(QStringLiteral("workbookView"))
            .item(0)
            .toElement()
            .setAttribute(QStringLiteral("activeTab"), QStringLiteral("1"));
        package.setPart(QStringLiteral("xl/workbook.xml"), workbook);
        QDomDocument sheet = package.part(QStringLiteral("xl/worksheets/sheet2.xml"));
        // The header is not added but replaced, so this relies on the office program having
        // written one for the sheet. Should it stop doing so, the check on the next line reports
        // it.
        const QDomNodeList headers = sheet.elementsByTagName(QStringLiteral("oddHeader"));
        EXPECT_EQ(headers.size(), 1);
        // "&C" is the spreadsheet code for the centre section of a header and isn't printed
        // itself.
        headers.item(0).firstChild().setNodeValue(QStringLiteral("&CKopftext der Liste"));
        package.setPart(QStringLiteral("xl/worksheets/sheet2.xml"), sheet);
        package.save();
        if (!binary)
            return book;
        // Made from the changed xlsx, so the active sheet and the header go into the binary file
        // as well. The xlsx is then deleted, because tests expect the returned workbook to be the
        // only file in the folder.
        const QString xls = saveAs(book, QStringLiteral("xls"), QStringLiteral("Liste binär.xls"));
        QFile::remove(book);
        return xls;
    }

    // A letter on landscape A4.
    QString landscapeLetter()
    {
        // RTF measures paper in twentieths of a point: 16838 / 20 = 841.9 wide and 11906 / 20 =
        // 595.3 high, the same sides expectA4 checks for.
        return fromText("Brief quer.rtf",
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw16838\\paperh11906\\landscape\\f0 Querformatiger "
            "Brief\\par}");
    }

    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files); }

    static QStringList privateCopies()
    {
        return QDir(privateTempFolder()).entryList({ QStringLiteral("copy-*") }, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // The copies left behind since Before; other test programs share the private folder and may remove theirs.
    static QStringList copiesLeftSince(const QStringList &Before)
    {
        // Copies that were there before are left out, and those that have vanished since don't
        // matter, so an empty list means nothing new was left.
        QStringList left;
        for (const QString &copy : privateCopies()) {
            if (!Before.contains(copy))
                left << copy;
        }
        return left;
    }

    // A4 is 595.3 x 841.9 points. Width and height change places for landscape, so a page turned
    // the wrong way fails by over 200 points, far beyond the tolerance of 1.
    static void expectA4(const QString &pdf, bool portrait, const char *label)
    {
        const PdfPages pages = pdfPages(pdf);
        const double shortSide = portrait ? pages.width : pages.height;
        const double longSide = portrait ? pages.height : pages.width;
        EXPECT_NEAR(shortSide, 595.3, 1.0) << label;
        EXPECT_NEAR(longSide, 841.9, 1.0) << label;
    }

    InstalledScriptedIO m_io;
    QTemporaryDir m_dir;
    // A pointer, so that the folder exists only between SetUpTestSuite and TearDownTestSuite and
    // not for the whole life of the program.
    static QTemporaryDir *s_temp;
    static QByteArray s_oldTemp;
};

QTemporaryDir *ovkOfficeProgram::s_temp = nullptr;
QByteArray ovkOfficeProgram::s_oldTemp;

TEST_F(ovkOfficeProgram, theActiveSheetGoesOnA4OnePageWideWithoutHeaderInEitherOrientation)
{
    for (const bool binary : { false, true }) {
        for (const bool portrait : { true, false }) {
            const std::string label = std::string(binary ? "xls" : "xlsx") + (portrait ? " hoch" : " quer");
            // Built anew in each round, since the conversion removes the source and leaves file
            // naming the PDF.
            QString file = wideWorkbook(binary);
            // Taken after the workbook is built and right before the conversion, so only copies
            // made by the conversion can count as left behind.
            const QStringList copiesBefore = privateCopies();
            ASSERT_TRUE(ConvertToPdf(file, portrait)) << label;
            EXPECT_EQ(files(), QStringList({ QFileInfo(file).fileName() })) << label;
            EXPECT_EQ(copiesLeftSince(copiesBefore), QStringList()) << label;
            expectA4(file, portrait, label.c_str());
            // The first and the last column on the same page prove that all 40 columns were fitted
            // to one page width.
            const QString first = pdfPageText(file, 1);
            for (const char *cell : { "Z1S1", "Z1S40" })
                EXPECT_TRUE(first.contains(QLatin1String(cell))) << label << first.toStdString();
            // Page 0 stands for the text of all pages. The last cell must be somewhere in it, as
            // the rows may run over several pages, while header and first sheet must be nowhere.
            const QString all = pdfPageText(file, 0);
            EXPECT_TRUE(all.contains(QLatin1String("Z30S40"))) << label;
            EXPECT_FALSE(all.contains(QLatin1String("Kopftext"))) << label;
            EXPECT_FALSE(all.contains(QLatin1String("Text des ersten Blatts"))) << label;
            QFile::remove(file);
        }
    }
    EXPECT_TRUE(m_io.messages().isEmpty());
}

// Without the page setup the office program prints the header and both sheets: the cases above prove the setup.
TEST_F(ovkOfficeProgram, theWorkbookOfTheCasesAboveHasItsOwnHeaderAndBothSheets)
{
    const QString book = wideWorkbook(false);
    QTemporaryDir pdfDir;
    runOfficeJob(officeConvertArguments(book, pdfDir.path(), QStringLiteral("pdf")));
    const QString all = pdfPageText(pdfDir.filePath(QStringLiteral("Liste.xml.pdf")), 0);
    EXPECT_TRUE(all.contains(QLatin1String("Kopftext der Liste")));
    EXPECT_TRUE(all.contains(QLatin1String("Text des ersten Blatts")));
    // The last column is missing on the first page, so the list is too wide for it by itself;
    // fitting it is really the work of the page setup.
    EXPECT_FALSE(pdfPageText(pdfDir.filePath(QStringLiteral("Liste.xml.pdf")), 1).contains(QLatin1String("Z1S40")));
}

// The source is landscape, so the portrait rounds prove that the page is turned, and the others
// that it stays as it is, for docx and doc alike.
TEST_F(ovkOfficeProgram, aWordDocumentTakesTheOrientationAndLeavesOnlyThePdf)
{
    for (const bool binary : { false, true }) {
        for (const bool portrait : { true, false }) {
            const std::string label = std::string(binary ? "doc" : "docx") + (portrait ? " hoch" : " quer");
            QString file = landscapeLetter();
            if (binary) {
                const QString docx = file;
                file = saveAs(docx, QStringLiteral("doc"), QStringLiteral("Brief quer.doc"));
                // Only the .doc may remain, otherwise the listing after the conversion would show
                // the docx next to the PDF.
                QFile::remove(docx);
            }
            ASSERT_TRUE(ConvertToPdf(file, portrait)) << label;
            EXPECT_EQ(files(), QStringList({ QStringLiteral("Brief quer.pdf") })) << label;
            expectA4(file, portrait, label.c_str());
            EXPECT_TRUE(pdfPageText(file, 1).contains(QLatin1String("Querformatiger Brief"))) << label;
            QFile::remove(file);
        }
    }
    EXPECT_TRUE(m_io.messages().isEmpty());
}

TEST_F(ovkOfficeProgram, aDamagedWorkbookGivesFalseAndKeepsTheSourceWithoutCopies)
{
    QString file = m_dir.filePath(QStringLiteral("kaputt.xlsx"));
    // The first four bytes are the signature of a zip entry, so only a look beyond them shows the
    // damage. The blank after \x04 matters: a hex escape takes in every hex digit that follows it.
    writeTestFile(file, QByteArray("PK\x03\x04 kein Archiv, nur Text, den das Office-Programm drucken würde"));
    const QStringList copiesBefore = privateCopies();
    EXPECT_FALSE(ConvertToPdf(file, true));
    EXPECT_EQ(file, m_dir.filePath(QStringLiteral("kaputt.xlsx")));
    EXPECT_EQ(files(), QStringList({ QStringLiteral("kaputt.xlsx") }));
    EXPECT_EQ(copiesLeftSince(copiesBefore), QStringList());
    const QStringList errors = m_io.texts(QStringLiteral("Error"));
    // Stops the test unless there is exactly one message, because first() on an empty list isn't
    // allowed.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("ist beschädigt"))) << errors.first().toStdString();
}

// The office program's own settings of an OpenDocument file, as it saved them.
QString odtSettings(const QString &odt)
{
    QByteArray settings;
    QString error;
    // An EXPECT, since the ASSERT macros can't be used in a function that returns a value. If
    // reading fails, the error is reported and the caller gets what was read, so its own check can
    // fail too.
    EXPECT_TRUE(zipReadEntry(odt, QStringLiteral("settings.xml"), settings, error)) << error.toStdString();
    return QString::fromUtf8(settings);
}

TEST_F(ovkOfficeProgram, aProtectedDocumentAllowsFormFieldsOnlyAndIsReadOnly)
{
    const QString file = fromText("Vertrag.rtf", "{\\rtf1\\ansi Vertragstext\\par}");
    EXPECT_EQ(DocProtect(file, 2), 0);
    EXPECT_TRUE(m_io.messages().isEmpty());
    EXPECT_FALSE(QFile::permissions(file) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));

    OoxmlPackage package(file);
    QDomDocument settings = package.part(QStringLiteral("word/settings.xml"));
    const QString w = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    const QDomElement protection
        = settings.elementsByTagNameNS(w, QStringLiteral("documentProtection")).item(0).toElement();
    EXPECT_EQ(protection.attributeNS(w, QStringLiteral("edit")), QStringLiteral("forms"));
    EXPECT_EQ(protection.attributeNS(w, QStringLiteral("enforcement")), QStringLiteral("1"));
    // The hash is stored as Base64; decoded it must have 64 bytes, the length of SHA-512. A
    // missing attribute would give 0.
    EXPECT_EQ(QByteArray::fromBase64(protection.attributeNS(w, QStringLiteral("hashValue")).toLatin1()).size(), 64);

    // The checks above only read the XML. Converting to odt shows that the office program itself
    // understands the protection, as it writes its own ProtectForm setting from it.
    const QString odt = saveAs(file, QStringLiteral("odt"), QStringLiteral("Vertrag.odt"));
    EXPECT_TRUE(odtSettings(odt).contains(
        QRegularExpression(QStringLiteral("config:name=\"ProtectForm\" config:type=\"boolean\">true<"))))
        << odtSettings(odt).toStdString();
    // Without protection the same round trip says false.
    const QString plain = fromText("Offen.rtf", "{\\rtf1\\ansi Offen\\par}");
    const QString plainOdt = saveAs(plain, QStringLiteral("odt"), QStringLiteral("Offen.odt"));
    EXPECT_TRUE(odtSettings(plainOdt).contains(
        QRegularExpression(QStringLiteral("config:name=\"ProtectForm\" config:type=\"boolean\">false<"))));
}

} // namespace
