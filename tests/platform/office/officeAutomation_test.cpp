/*
 * Tests how documents are opened, shown, exported and printed through an external office program,
 * from the argument lists up to the application and document objects. A fake program, a shell
 * script, takes the real one's place and logs its process id, temporary folder and arguments,
 * which the tests compare with what was asked for. The program's name, the factory and the running
 * applications are state of the whole process, so the fixture resets them after each of its tests.
 * A window records itself a moment after its start, so a test that needs its process id from the
 * log waits for the record first.
 */
#include "platform/office/officeAutomation.h"
#include "platform/office/officeProgram.h"
#include "platform/win/winTempFiles.h"

#include "tests/platform/office/OfficeTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Signal 0 sends nothing and just asks whether the process exists. The check for pid > 0 is needed
// because kill(0, 0) addresses the caller's own process group and would succeed, and pidOf() gives
// 0 for a file that was never started. A child that has ended but was not yet waited for still
// counts as alive.
bool processAlive(pid_t pid)
{
    return pid > 0 && ::kill(pid, 0) == 0;
}

// Waits (handling events) until the window has ended; the fake window ends on its own after a moment.
bool waitForWindowEnd(const TOfficeDocument &document)
{
    // Waits about 15 seconds at most (300 times 50 ms). Events are handled between the looks
    // because Qt reports the end of a child process through them. The state is read once more at
    // the end, so a timeout gives false.
    for (int i = 0; i < 300 && !document.WindowClosed(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    return document.WindowClosed();
}

// Gives "class: message" of the error raised, or an empty string when the call raises none. The
// catch by reference keeps the class that was thrown, so the tests can tell EOleSysError from
// EOleException. Exceptions outside EOleError pass through and fail the test.
QString messageOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EOleError &e) {
        return e.className() + QStringLiteral(": ") + e.message();
    }
    return QString();
}

// --- Argument lists ----------------------------------------------------------------------------------------------

TEST(officeProgram, argumentListsKeepNamesWithBlanksWhole)
{
    // The name holds blanks and a "-p" of its own: split at the blanks, it would turn into several
    // files and a print option.
    const QString file = QStringLiteral("/tmp/Mein Ordner/Brief an -p Kunde.doc");
    EXPECT_EQ(officeConvertArguments(file, QStringLiteral("/tmp/Aus gabe"), QStringLiteral("pdf")),
        QStringList({ "--headless", "--norestore", "--convert-to", "pdf", "--outdir", "/tmp/Aus gabe", file }));
    // An empty printer name chooses "-p", which takes no printer; a named one needs "--pt" with
    // the name as the argument before the file.
    EXPECT_EQ(officePrintArguments(file, QString()), QStringList({ "--headless", "--norestore", "-p", file }));
    EXPECT_EQ(officePrintArguments(file, QStringLiteral("Drucker Büro 2")),
        QStringList({ "--headless", "--norestore", "--pt", "Drucker Büro 2", file }));
    EXPECT_EQ(officeOpenArguments(file, false), QStringList({ "--norestore", "--nologo", file }));
    EXPECT_EQ(officeOpenArguments(file, true), QStringList({ "--norestore", "--nologo", "--view", file }));
}

TEST(officeProgram, relativeNamesBecomeAbsoluteSoThatNoNameCanPassForAnOption)
{
    const QStringList arguments = officeOpenArguments(QStringLiteral("-p x.doc"), false);
    EXPECT_EQ(arguments.last(), QDir::current().absoluteFilePath(QStringLiteral("-p x.doc")));
    EXPECT_TRUE(arguments.last().startsWith(u'/'));
}

TEST(officeProgram, profileArgumentIsAnEncodedFileUrl)
{
    // An unencoded "#" would start the fragment of the URL and cut the folder's name short. The
    // "ä" is encoded as its two UTF-8 bytes, C3 and A4.
    EXPECT_EQ(officeProfileArgument(QStringLiteral("/tmp/ein Profil/ä#1")),
        QStringLiteral("-env:UserInstallation=file:///tmp/ein%20Profil/%C3%A4%231"));
}

TEST(officeProgram, everyJobGetsAFreshPrivateProfileThatIsRemovedAfterwards)
{
    FakeOffice fake;
    runOfficeJob(officePrintArguments(QStringLiteral("/tmp/a b.doc"), QString()));
    runOfficeJob(officePrintArguments(QStringLiteral("/tmp/a b.doc"), QString()));
    const QList<FakeOffice::Start> records = fake.records();
    ASSERT_EQ(records.size(), 2);
    for (const FakeOffice::Start &start : records) {
        const QStringList &arguments = start.arguments;
        // Five arguments: the profile, which the job puts in front, and the four of
        // officePrintArguments() without a printer.
        ASSERT_EQ(arguments.size(), 5);
        ASSERT_TRUE(arguments.first().startsWith(QLatin1String("-env:UserInstallation=file:///")));
        EXPECT_EQ(arguments.mid(1), officePrintArguments(QStringLiteral("/tmp/a b.doc"), QString()));
        // toLocalFile() undoes the percent encoding, so that the result can be compared with names
        // in the file system.
        const QString profile
            = QUrl(arguments.first().mid(QStringLiteral("-env:UserInstallation=").size())).toLocalFile();
        EXPECT_FALSE(QFileInfo::exists(profile)) << profile.toStdString();
        // Its temporary files go with the profile.
        EXPECT_EQ(start.tmpDir, profile);
        EXPECT_EQ(QFileInfo(profile).dir().path(), privateTempFolder());
    }
    EXPECT_NE(records.at(0).arguments.first(), records.at(1).arguments.first());
}

TEST(officeProgram, aFailingJobRaisesWithTheProgramsOutput)
{
    FakeOffice fake;
    fake.setFail(true);
    // The fake prints its message and exits with 3; both appear in the error, without the line
    // break that echo adds.
    EXPECT_EQ(messageOf([] { runOfficeJob({ QStringLiteral("--headless") }); }),
        QStringLiteral("EOleException: Das Office-Programm meldet einen Fehler (3): Error: source file could not be "
                       "loaded"));
    // A program that cannot be started at all raises the system error instead, as there is neither
    // an exit code nor output to report.
    setOfficeProgram(QStringLiteral("/nonexistent/soffice"));
    EXPECT_TRUE(messageOf([] { runOfficeJob({ QStringLiteral("--headless") }); })
                    .startsWith(QLatin1String("EOleSysError: Das Office-Programm /nonexistent/soffice kann nicht "
                                              "gestartet werden: ")));
}

// A start that is still writing its record is not counted yet: its process id would come without the file it
// shows.
TEST(FakeOffice, aStartCountsOnceItsRecordIsComplete)
{
    FakeOffice fake;
    QFile log(FakeOffice::logFile());
    // Opening for append creates the log, since the fake has not been started in this test.
    ASSERT_TRUE(log.open(QIODevice::Append));
    log.write("pid=4711\ntmp=/tmp/p\n");
    // records() reads the log through a file object of its own, so the half record must leave this
    // object's buffer first. Otherwise the checks below would pass on an empty file.
    log.flush();
    EXPECT_TRUE(fake.records().isEmpty());
    EXPECT_EQ(fake.pidOf(QStringLiteral("/tmp/a.doc")), 0);

    log.write("arg=/tmp/a.doc\nend\n");
    log.flush();
    ASSERT_EQ(fake.records().size(), 1);
    EXPECT_EQ(fake.pidOf(QStringLiteral("/tmp/a.doc")), 4711);
}

// --- Application objects -------------------------------------------------------------------------------------------

class officeAutomation : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the script and the folder still exist while the
    // applications quit. An application left in the list would be found by GetActiveOleObject() in
    // the next test, and a factory left set would make that test's objects.
    void TearDown() override
    {
        setOleFactory({});
        quitRunningOffices();
    }

    QString document(const QString &name) { return writeTestFile(m_dir.filePath(name)); }

    QTemporaryDir m_dir;
    // Built anew for each test, and with it the log, so that the starts counted are those of one
    // test. Its constructor makes the script the office program before the test body runs.
    FakeOffice m_fake;
};

TEST_F(officeAutomation, classesAreKnownOnlyWithAnInstalledOfficeProgram)
{
    // The class name is found without regard to case, and the object answers with the usual
    // spelling, not with the caller's.
    EXPECT_EQ(CreateOleObject(QStringLiteral("word.application"))->ClassName(), QStringLiteral("Word.Application"));
    EXPECT_EQ(CreateOleObject(QStringLiteral("Excel.Application"))->ClassName(), QStringLiteral("Excel.Application"));
    EXPECT_EQ(messageOf([] { CreateOleObject(QStringLiteral("Outlook.Application")); }),
        QStringLiteral("EOleSysError: Ungültige Klassenzeichenfolge"));
    setOfficeProgram(QStringLiteral("/nonexistent/soffice"));
    EXPECT_EQ(messageOf([] { CreateOleObject(QStringLiteral("Word.Application")); }),
        QStringLiteral("EOleSysError: Ungültige Klassenzeichenfolge"));
}

TEST_F(officeAutomation, theRunningApplicationIsTheLastOneStartedUntilItEnds)
{
    EXPECT_EQ(messageOf([] { GetActiveOleObject(QStringLiteral("Excel.Application")); }),
        QStringLiteral("EOleSysError: Vorgang nicht verfügbar"));
    const OleVariant first = CreateOleObject(QStringLiteral("Excel.Application"));
    const OleVariant second = CreateOleObject(QStringLiteral("Excel.Application"));
    // The Word application is started last but must not hide the Excel one: the last one started
    // is looked up per class.
    CreateOleObject(QStringLiteral("Word.Application"));
    EXPECT_EQ(GetActiveOleObject(QStringLiteral("EXCEL.APPLICATION")), second);
    // After this the first application is the running one again. The variable still holds the
    // second object, so the call on it below reaches an object that has quit and must raise.
    second->Quit();
    EXPECT_EQ(GetActiveOleObject(QStringLiteral("Excel.Application")), first);
    // An application that has ended answers like a program that has gone away.
    EXPECT_EQ(messageOf([&] { second->Count(); }), QStringLiteral("EOleSysError: Der RPC-Server ist nicht verfügbar."));
}

TEST_F(officeAutomation, documentsAreCountedFromOneAndTheLastOpenedIsActive)
{
    const OleVariant app = CreateOleObject(QStringLiteral("Word.Application"));
    // Without a document ActiveDocument() gives null, while RequireActiveDocument() raises;
    // callers choose between the two.
    EXPECT_EQ(app->ActiveDocument(), nullptr);
    EXPECT_EQ(messageOf([&] { app->RequireActiveDocument(); }),
        QStringLiteral("EOleException: Dieser Befehl ist nicht verfügbar, weil kein Dokument geöffnet ist."));
    // A failed Open() leaves no entry behind: after it and the two good ones the count is 2.
    EXPECT_EQ(messageOf([&] { app->Open(m_dir.filePath(QStringLiteral("fehlt.doc"))); }),
        QStringLiteral("EOleException: Die Datei ") + m_dir.filePath(QStringLiteral("fehlt.doc"))
            + QStringLiteral(" wurde nicht gefunden."));
    app->Open(document(QStringLiteral("a.doc")));
    TOfficeDocument *b = app->Open(document(QStringLiteral("b.doc")));
    EXPECT_EQ(app->Count(), 2);
    EXPECT_EQ(app->Item(1)->FullName(), m_dir.filePath(QStringLiteral("a.doc")));
    EXPECT_EQ(app->ActiveDocument(), b);
    EXPECT_EQ(messageOf([&] { app->Item(3); }),
        QStringLiteral("EOleException: Der angeforderte Member der Auflistung existiert nicht."));
    // Closing the active document makes the remaining one active.
    b->Close(false);
    EXPECT_EQ(app->Count(), 1);
    EXPECT_EQ(app->ActiveDocument()->FullName(), m_dir.filePath(QStringLiteral("a.doc")));
    // Nothing was started: the application is invisible.
    EXPECT_TRUE(m_fake.starts().isEmpty());
}

TEST_F(officeAutomation, exportWritesThePdfBesideAndReplacesAnOldOne)
{
    const QString source = document(QStringLiteral("Brief an Kunde.doc"));
    const QString target = m_dir.filePath(QStringLiteral("Brief an Kunde.pdf"));
    // The old content differs from what the fake writes, so the comparison below also proves that
    // the file was replaced.
    writeTestFile(target, "alt");
    const OleVariant app = CreateOleObject(QStringLiteral("Word.Application"));
    app->Open(source)->ExportAsFixedFormat(target);
    EXPECT_EQ(readFile(target), QByteArray("PDF aus ") + source.toUtf8() + '\n');
    ASSERT_EQ(m_fake.starts().size(), 1);
    const QStringList arguments = m_fake.starts().first();
    // Position 0 holds the profile, 1 to 5 the fixed options, 6 the output folder and 7 the
    // source, hence mid(1, 5) here and at(6) below.
    EXPECT_EQ(arguments.mid(1, 5), QStringList({ "--headless", "--norestore", "--convert-to", "pdf", "--outdir" }));
    EXPECT_EQ(arguments.last(), source);
    // The conversion went to a private folder that is gone again.
    EXPECT_FALSE(QFileInfo::exists(arguments.at(6)));
}

TEST_F(officeAutomation, anExportWithoutResultRaises)
{
    // The fake then exits with 0 but writes no file, so the exit code alone cannot tell whether
    // the export worked.
    m_fake.setNoOutput(true);
    const QString source = document(QStringLiteral("a.doc"));
    const OleVariant app = CreateOleObject(QStringLiteral("Word.Application"));
    TOfficeDocument *doc = app->Open(source);
    EXPECT_TRUE(messageOf([&] { doc->ExportAsFixedFormat(m_dir.filePath(QStringLiteral("a.pdf"))); })
                    .startsWith(QStringLiteral("EOleException: Das Dokument ") + source
                        + QStringLiteral(" wurde nicht als PDF ausgegeben")));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("a.pdf"))));
}

// The temporary folder often lies on another disk (a tmpfs) than the document, so that the PDF is copied over.
TEST_F(officeAutomation, anExportCutShortByAFullDiskLeavesTheOlderPdfAsItWas)
{
    // A rename cannot cross file systems, which is what forces the copy. The device numbers show
    // whether the two folders really lie on different ones; where they do not, the test would
    // prove nothing and is skipped.
    QTemporaryDir otherDisk(QStringLiteral("/dev/shm/office-XXXXXX"));
    struct stat here { };
    struct stat there { };
    if (!otherDisk.isValid() || ::stat(QFile::encodeName(m_dir.path()).constData(), &here) != 0
        || ::stat(QFile::encodeName(otherDisk.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no temporary folder on another disk";
    const ScopedEnv tmpDir("TMPDIR", QFile::encodeName(otherDisk.path()));
    const QString source = document(QStringLiteral("Bescheid.doc"));
    const QString target = m_dir.filePath(QStringLiteral("Bescheid.pdf"));
    writeTestFile(target, "alt");
    const OleVariant app = CreateOleObject(QStringLiteral("Word.Application"));
    TOfficeDocument *doc = app->Open(source);

    // The office program lifts the limit for itself.
    const QString message = messageOf([&] {
        // The limit object is destroyed when the lambda ends, also by an exception, so it does not
        // reach the checks below. The fake's text, "PDF aus " and the whole path of the source, is
        // longer than 10 characters.
        const FileSizeLimit fullDisk(10);
        doc->ExportAsFixedFormat(target);
    });

    EXPECT_TRUE(message.startsWith(QStringLiteral("EOleException: Die Datei ") + target)) << message.toStdString();
    EXPECT_EQ(readFile(target), QByteArray("alt"));
    // No half-written copy may stay beside the document either. The fake's script and log lie in a
    // folder of its own and do not show up here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files),
        QStringList({ QStringLiteral("Bescheid.doc"), QStringLiteral("Bescheid.pdf") }));
}

TEST_F(officeAutomation, printingRunsOncePerCopyOnTheActivePrinter)
{
    const QString source = document(QStringLiteral("a b.doc"));
    const OleVariant app = CreateOleObject(QStringLiteral("Word.Application"));
    app->setActivePrinter(QStringLiteral("Drucker 2"));
    // Two copies make two starts, and the 0 copies asked for next still print once, which gives
    // the three starts expected.
    app->Open(source)->PrintOut(2);
    app->ActiveDocument()->PrintOut(0);
    const QList<QStringList> starts = m_fake.starts();
    ASSERT_EQ(starts.size(), 3);
    for (const QStringList &arguments : starts)
        EXPECT_EQ(arguments.mid(1), officePrintArguments(source, QStringLiteral("Drucker 2")));
}

TEST_F(officeAutomation, aVisibleApplicationShowsEachDocumentInAWindowOfItsOwn)
{
    const OleVariant app = CreateOleObject(QStringLiteral("Word.Application"));
    TOfficeDocument *hidden = app->Open(document(QStringLiteral("versteckt.doc")));
    EXPECT_EQ(hidden->Window(), nullptr);
    // Making the application visible also gives a window to the document that was opened before,
    // without a new Open().
    app->setVisible(true);
    TOfficeDocument *viewed = app->Open(document(QStringLiteral("nur lesen.doc")), true);
    ASSERT_NE(hidden->Window(), nullptr);
    ASSERT_NE(viewed->Window(), nullptr);
    EXPECT_EQ(hidden->Window()->arguments().mid(1), officeOpenArguments(hidden->FullName(), false));
    EXPECT_EQ(viewed->Window()->arguments().mid(1), officeOpenArguments(viewed->FullName(), true));
    // The first argument is the profile: two windows at once must not share one.
    EXPECT_NE(hidden->Window()->arguments().first(), viewed->Window()->arguments().first());
    EXPECT_TRUE(hidden->Window()->isRunning());
    EXPECT_FALSE(hidden->WindowClosed());

    // While the user still has the window, only the office program can save.
    EXPECT_EQ(messageOf([&] { hidden->Save(); }),
        QStringLiteral("EOleException: Das Dokument ") + hidden->FullName()
            + QStringLiteral(" ist im Office-Programm noch geöffnet. Speichern und schließen Sie es bitte dort."));
    // Closing with saving is refused for the same reason and leaves the document in the list, so
    // the count stays 2.
    EXPECT_FALSE(messageOf([&] { hidden->Close(true); }).isEmpty());
    EXPECT_EQ(app->Count(), 2);

    // Closing without saving ends the window.
    ASSERT_TRUE(m_fake.waitForStarts(2));
    const pid_t pid = m_fake.pidOf(hidden->FullName());
    EXPECT_TRUE(processAlive(pid));
    hidden->Close(false);
    EXPECT_FALSE(processAlive(pid));
    EXPECT_EQ(app->Count(), 1);
    // The other fake window would otherwise go on sleeping for up to 60 seconds.
    viewed->Close(false);
}

TEST_F(officeAutomation, aWindowThatTheUserClosedCountsAsClosedAndSavesNothingMore)
{
    // Set before the window is started, because the script takes the time from the environment it
    // inherits.
    m_fake.setSleep(0.2);
    const OleVariant app = CreateOleObject(QStringLiteral("Excel.Application"));
    app->setVisible(true);
    TOfficeDocument *doc = app->Open(document(QStringLiteral("Liste 1.xls")));
    ASSERT_TRUE(waitForWindowEnd(*doc));
    // The window is gone, so saving has nothing left to do and, unlike with an open window, must
    // not raise.
    EXPECT_NO_THROW(doc->Save());
    EXPECT_NO_THROW(doc->Close(true));
    EXPECT_EQ(app->Count(), 0);
}

TEST_F(officeAutomation, quittingLeavesWindowsThatTheUserStillHasOpen)
{
    const OleVariant app = CreateOleObject(QStringLiteral("Excel.Application"));
    app->setVisible(true);
    app->Open(document(QStringLiteral("Liste.xls")));
    ASSERT_TRUE(m_fake.waitForStarts(1));
    const pid_t pid = m_fake.pids().first();
    // section(u'=', 1) takes everything after the first "=", which is the file URL of the profile.
    const QString profile = QUrl(m_fake.starts().first().first().section(u'=', 1)).toLocalFile();
    app->Quit();
    EXPECT_TRUE(processAlive(pid));
    EXPECT_TRUE(QFileInfo::exists(profile));

    // Its profile goes once the user closes the window.
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200 && QFileInfo::exists(profile); ++i) {
        QCoreApplication::processEvents();
        // processEvents() does not by itself carry out a deleteLater() posted outside a running
        // event loop, so these events are sent here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(25);
    }
    EXPECT_FALSE(QFileInfo::exists(profile));
}

// A clerk views one document after another and closes each window when done, the routine that showed it leaving the
// application to the user: the office program has ended for the user once its windows are all closed, so the profiles
// of those windows go, instead of one more folder staying in the temporary folder with every document of the day.
TEST_F(officeAutomation, windowsThatTheUserClosedLeaveNoProfilesBehind)
{
    m_fake.setSleep(0.2);
    // Looks at the profile of each start recorded so far, including those of the class tested
    // before. That does no harm, since two counts taken within one class are compared.
    const auto profilesLeft = [this] {
        int left = 0;
        for (const QStringList &arguments : m_fake.starts())
            left += QFileInfo::exists(QUrl(arguments.first().section(u'=', 1)).toLocalFile()) ? 1 : 0;
        return left;
    };
    for (const char *className : { "Word.Application", "Excel.Application" }) {
        SCOPED_TRACE(className);
        int afterThree = 0;
        for (int round = 1; round <= 6; ++round) {
            // Word comes new for each document; a running Excel takes the next workbook.
            OleVariant app;
            // GetActiveOleObject() raises when no Excel runs, as in the first round. The variable
            // then stays empty and a new application is made below.
            try {
                if (QLatin1String(className) == QLatin1String("Excel.Application"))
                    app = GetActiveOleObject(QLatin1String(className));
            } catch (const EOleError &) {
            }
            if (!app)
                app = CreateOleObject(QLatin1String(className));
            app->setVisible(true);
            ASSERT_TRUE(waitForWindowEnd(*app->Open(document(QStringLiteral("Dokument %1.doc").arg(round)))));
            if (round == 3)
                afterThree = profilesLeft();
        }
        // Compares with the count after round 3 rather than with 0: what matters is that three
        // more documents add no folder, not that the latest profile has already gone.
        EXPECT_EQ(profilesLeft(), afterThree);
    }
}

TEST_F(officeAutomation, testsCanMakeTheApplicationsThemselves)
{
    int made = 0;
    setOleFactory([&made](const QString &className) {
        ++made;
        // An empty result means that the factory does not know the class, which the caller sees as
        // the error for an unknown class name.
        return className == QLatin1String("Word.Application") ? std::make_shared<TOfficeApplication>(className)
                                                              : OleVariant();
    });
    const OleVariant word = CreateOleObject(QStringLiteral("Word.Application"));
    EXPECT_EQ(GetActiveOleObject(QStringLiteral("Word.Application")), word);
    EXPECT_EQ(messageOf([] { CreateOleObject(QStringLiteral("Excel.Application")); }),
        QStringLiteral("EOleSysError: Ungültige Klassenzeichenfolge"));
    // The refused Excel call counts too, while GetActiveOleObject() found the existing object
    // without asking the factory.
    EXPECT_EQ(made, 2);
}

} // namespace
