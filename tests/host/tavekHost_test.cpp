// The program tavek-host end to end: it logs on with a connection file written here, loads the frame's test
// plug-in from its plug-in folder and prints what the plug-in sends back; the plug-in reads and writes through the
// program's session. Run offscreen against the fixture's database.
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/HostLogin.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct HostRun {
    int exitCode = -1;
    QStringList out;
    QString err;
};

class TavekHost : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec(QStringLiteral("CREATE TABLE t_frame (code varchar(20), bez varchar(40));"
                                "INSERT INTO t_frame VALUES ('a', 'Anton'), ('b', 'Berta');"));
        user = db->scalar(QStringLiteral("SELECT current_user"));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        connectionFile = dir.filePath(QStringLiteral("conn.ini"));
        writeConnectionFile(connectionFile, user, db->conninfo());
        addHostLogin(*db, user, dir.filePath(QStringLiteral("config/tavek")));
    }

    // The program as the build tree lays it out: build/bin beside build/lib/tavek/plugins.
    static QString program()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/tavek-host");
    }

    HostRun run(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        process.setProcessEnvironment(env);
        process.start(program(), arguments);
        // A guard against a program that hangs, not a measure of speed.
        EXPECT_TRUE(process.waitForFinished(120000));
        HostRun result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    HostRun runPlugIn(const QStringList &params) const
    {
        return run(QStringList { QStringLiteral("--connection"), connectionFile, QStringLiteral("--plugin"),
                       QStringLiteral("frameplugin") }
            + params);
    }

    static TestDatabase *db;
    static QString user;
    QTemporaryDir dir;
    QString connectionFile;
};

TestDatabase *TavekHost::db = nullptr;
QString TavekHost::user;

TEST_F(TavekHost, PrintsThePlugInsSelfDescription)
{
    const HostRun r = runPlugIn({ QStringLiteral("FUNCTION=INFO") });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.mid(0, 4),
        QStringList({ "[General]", "Functions=4", "ID={6A1D7E1C-2B0F-4C52-9E3A-51D3F0C0A001}", "Type=PlugIn" }));
}

TEST_F(TavekHost, ThePlugInReadsThroughTheProgramsSessionCacheAndContext)
{
    const HostRun r = runPlugIn({ QStringLiteral("FUNCTION=Daten"), QStringLiteral("Code=b") });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // GloUser is the checked user's name as the user table keeps it.
    EXPECT_EQ(r.out, QStringList({ "Anzahl=2", "Bez=Berta", QStringLiteral("User=") + user.toUpper() }));
}

// A record's text reaches the terminal through the program's lines: an escape sequence in it (title, clearing,
// clipboard) is shown as its picture, not obeyed.
TEST_F(TavekHost, AControlCharacterOfARecordIsPrintedAsItsPicture)
{
    db->exec(QStringLiteral("INSERT INTO t_frame VALUES ('esc', E'Firma\\x1b]0;gekapert\\x07 GmbH\\x1b[2J\\u009b')"));
    const auto removeRow = qScopeGuard([] { db->exec(QStringLiteral("DELETE FROM t_frame WHERE code = 'esc'")); });
    const HostRun r = runPlugIn({ QStringLiteral("FUNCTION=Daten"), QStringLiteral("Code=esc") });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString out = r.out.join(u'\n');
    for (const char16_t control : { u'\x1b', u'\x07', u'\x9b' })
        EXPECT_FALSE(out.contains(QChar(control))) << int(control);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Bez=Firma\u241B]0;gekapert\u2407 GmbH\u241B[2J\uFFFD")))
        << out.toStdString();
}

TEST_F(TavekHost, WhatThePlugInWritesIsKeptWhenTheProgramLogsOff)
{
    const HostRun r = runPlugIn({ QStringLiteral("FUNCTION=Schreiben"), QStringLiteral("Bez=Dora") });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT bez FROM t_frame WHERE code = 'neu'")), "Dora");
    db->exec(QStringLiteral("DELETE FROM t_frame WHERE code = 'neu'"));
}

// The server refuses the plug-in's write only when the program logs off and commits it: the program fails.
TEST_F(TavekHost, AWriteThatTheLogOffCannotCommitEndsTheProgramWithAFailure)
{
    db->exec(QStringLiteral("ALTER TABLE t_frame ADD CONSTRAINT t_frame_code_uk UNIQUE (code) DEFERRABLE INITIALLY "
                            "DEFERRED; INSERT INTO t_frame VALUES ('neu', 'Emil')"));
    const HostRun r = runPlugIn({ QStringLiteral("FUNCTION=Schreiben"), QStringLiteral("Bez=Dora") });
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Die offenen Änderungen konnten nicht gespeichert werden.")))
        << r.err.toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(bez, ',') FROM t_frame WHERE code = 'neu'")), "Emil");
    db->exec(
        QStringLiteral("DELETE FROM t_frame WHERE code = 'neu'; ALTER TABLE t_frame DROP CONSTRAINT t_frame_code_uk"));
}

TEST_F(TavekHost, WithoutADisplayAnErrorIsToldOnStandardErrorInsteadOfAWindow)
{
    const HostRun r = runPlugIn({ QStringLiteral("FUNCTION=Fehler") });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Absichtlich fehlgeschlagen"))) << r.err.toStdString();
}

TEST_F(TavekHost, RefusesWhatItCannotRun)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        const char *err;
    };
    // The cluster refuses a database that does not exist: libpq takes the last value of a keyword.
    const QString refused = dir.filePath(QStringLiteral("abgewiesen.ini"));
    writeConnectionFile(refused, user, db->conninfo() + QStringLiteral(" dbname=tavek_gibt_es_nicht"));
    // A file of the plug-in folder that is no library: the messages name the plug-in asked for.
    const QString broken
        = QCoreApplication::applicationDirPath() + QStringLiteral("/../../lib/tavek/plugins/libkaputt.so");
    writeFile(broken, QByteArrayLiteral("keine Bibliothek"));
    const auto removeBroken = qScopeGuard([&] { QFile::remove(broken); });
    const Case cases[] = {
        { { QStringLiteral("--plugin"), QStringLiteral("frameplugin") }, 2, "Aufruf: tavek-host --connection" },
        { { QStringLiteral("--connection"), connectionFile, QStringLiteral("--plugin"), QStringLiteral("kaputt") }, 1,
            "kaputt ist nicht aktiv." },
        { { QStringLiteral("--connection"), connectionFile, QStringLiteral("--plugin"), QStringLiteral("../x") }, 2,
            "Ungültiger Name des Plug-ins: ../x" },
        { { QStringLiteral("--connection"), connectionFile, QStringLiteral("--plugin"), QStringLiteral("nope") }, 1,
            "Die Funktionsbibliothek libnope.so konnte nicht gefunden werden." },
        { { QStringLiteral("--connection"), dir.filePath(QStringLiteral("fehlt.ini")), QStringLiteral("--plugin"),
              QStringLiteral("frameplugin") },
            3, "Die Verbindungsdatei " },
        // A condition of two lines is not cut to its first: the plug-in would work on a wider selection.
        { { QStringLiteral("--connection"), connectionFile, QStringLiteral("--plugin"), QStringLiteral("frameplugin"),
              QStringLiteral("FUNCTION=Daten"), QStringLiteral("Code=a\nOR code = 'b'") },
            2, "Der Parameter Code enthält einen Zeilenumbruch" },
        { { QStringLiteral("--connection"), connectionFile, QStringLiteral("--plugin"), QStringLiteral("frameplugin"),
              QStringLiteral("FUNCTION=Daten\r[CallParams.Params]") },
            2, "Der Parameter FUNCTION enthält einen Zeilenumbruch" },
        { { QStringLiteral("--connection"), refused, QStringLiteral("--plugin"), QStringLiteral("frameplugin") }, 3,
            "connect: " },
    };
    for (const Case &c : cases) {
        const HostRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.join(u'\n').toStdString();
    }
}

// A log-on name that the user check refuses ends the program before the plug-in, with the reason on standard error.
TEST_F(TavekHost, ARefusedUserCheckEndsTheProgramWithoutCallingThePlugIn)
{
    writeFile(dir.filePath(QStringLiteral("config/tavek/config.ini")),
        QByteArrayLiteral("[Login]\r\nDBAMandant=SYSTEM\r\nDBAUser=ADMIN\r\nMandant=NIRGENDS\r\n"));
    const HostRun r = runPlugIn({ QStringLiteral("FUNCTION=INFO") });
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Der Mandant 'NIRGENDS' wurde nicht gefunden."))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.join(u'\n').toStdString();
}

// A user parameter file that cannot be written (a full disk, a folder in its place) is told and ends the run with
// exit code 1 before the plug-in runs, whose result could not be kept.
TEST_F(TavekHost, UserParametersThatCannotBeWrittenAreToldInsteadOfEndingTheProgram)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("config/tavek/params.ini/belegt"))));
    const HostRun r = runPlugIn({ QStringLiteral("FUNCTION=Schreiben"), QStringLiteral("Bez=Dora") });
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Die Benutzerparameter konnten nicht gespeichert werden: ")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.join(u'\n').toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t_frame WHERE code = 'neu'")), "0");
}

} // namespace
