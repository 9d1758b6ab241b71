// libvorlin.so as the host program loads it: tavek-host logs on, loads the library from the build tree's plug-in
// folder and runs a command; the result text arrives in the host's user parameters and on standard output. With
// windows, tavek-host-scripted (tests/host/ScriptedHostProgram.cpp) is the program with a clerk who clicks through
// them; the program must end normally after the library, which has its own copy of the framework, was unloaded.
#include "lib/foundation/qzvFileInfo.h"
#include "platform/ini/ovkIniFile.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/plugins/vorlin/StagedRegistration.h"
#include "tests/support/HostLogin.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct HostRun {
    bool crashed = true;
    int exitCode = -1;
    QStringList out;
    QStringList err;
    // What the scripted clerk saw: the lines of standard error that tell its steps.
    QStringList clerk() const
    {
        QStringList lines;
        for (const QString &line : err) {
            if (line.startsWith(QLatin1String("Schritt ")) || line.startsWith(QLatin1String("Unerwartet: "))
                || line.startsWith(QLatin1String("Knopf fehlt: ")) || line.startsWith(QLatin1String("Auch offen: ")))
                lines << line;
        }
        return lines;
    }
};

class VorlinHost : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        user = db->scalar(QStringLiteral("SELECT current_user"));
        // A business type for the staged registrations and the districts; their selection is the one every database
        // gets.
        db->exec(QStringLiteral(
            "INSERT INTO vis_a0101 (sid, skz, code, bez, kurzb, fb) VALUES (601, 6, 'LM', 'Lebensmittel', 'LM', 'D');"
            "INSERT INTO vis_a010108 (sid, skz, code, bez, fb) VALUES (1001, 1, '0101', 'Bäckerei', 'D');"
            "INSERT INTO vis_a0150 (sid, code, bez) VALUES (1501, 'N', 'Bezirk Nord'), (1502, 'S', 'Bezirk Süd')"));
        db->exec(QString::fromUtf8(readFile(sourcePath("scripts/match-notices.d/csv-tables.sql"))));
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
        // The user's client, which the district selection's filter names, comes from the user check: the key -1.
        addHostLogin(*db, user, dir.filePath(QStringLiteral("config/tavek")));
        db->exec(
            QStringLiteral("DELETE FROM ein_d_usecase; DELETE FROM ein_d_protokoll; DELETE FROM ein_d_fachbereiche;"
                           "DELETE FROM ein_d_betriebsart; DELETE FROM ein_d_betriebsstaette;"
                           "INSERT INTO ein_d_protokoll (d_bts_id, quelle) VALUES ('B1', 'VORLIN'), "
                           "('B2', 'VORLIN');"
                           "INSERT INTO ein_d_usecase (id, d_bts_id, usecase) VALUES ('U1', 'B1', 'SONST'),"
                           " ('U2', 'B2', 'SONST')"));
    }

    // Program: "bin/tavek-host" or "tests/host/bin/tavek-host-scripted" of the build tree; Steps for the latter.
    HostRun run(const QString &Program, const QStringList &Steps, const QStringList &Params) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        process.setProcessEnvironment(env);
        QStringList arguments;
        if (!Steps.isEmpty())
            arguments << Steps.join(u',');
        arguments << QStringLiteral("--connection") << connectionFile << QStringLiteral("--plugin")
                  << QStringLiteral("vorlin");
        // The build tree: build/tests/plugins/vorlin holds this test.
        process.start(
            QCoreApplication::applicationDirPath() + QStringLiteral("/../../../") + Program, arguments + Params);
        // A guard against a program that hangs, not a measure of speed.
        EXPECT_TRUE(process.waitForFinished(120000));
        HostRun result;
        result.crashed = process.exitStatus() != QProcess::NormalExit;
        result.exitCode = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        result.err = QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        return result;
    }

    // The lines of the result text in the host's user parameters: one numbered key per line.
    QStringList storedResult() const
    {
        QDirIterator found(dir.filePath(QStringLiteral("config")), { QStringLiteral("params.ini") }, QDir::Files,
            QDirIterator::Subdirectories);
        if (!found.hasNext())
            return {};
        const TIniFile params(found.next());
        const QString section = QStringLiteral("VORLIN.Result");
        if (params.ValueExists(section, QStringLiteral("Message")))
            return { params.ReadString(section, QStringLiteral("Message"), QString()) };
        QStringList lines;
        for (int i = 1; params.ValueExists(section, QStringLiteral("Message#%1").arg(i)); ++i)
            lines << params.ReadString(section, QStringLiteral("Message#%1").arg(i), QString());
        return lines;
    }

    // The build's version, as the library carries it; the windows' titles name it.
    static QString pluginVersion()
    {
        return GetFileVersionStr(
            QCoreApplication::applicationDirPath() + QStringLiteral("/../../../lib/tavek/plugins/libvorlin.so"));
    }
    static QString districtTitle() { return QStringLiteral("Bestätigung Gewerbemeldungen ") + pluginVersion(); }

    static QString deleted()
    {
        return db->scalar(
            QStringLiteral("SELECT string_agg(id || ':' || deleted, ',' ORDER BY id) FROM ein_d_usecase"));
    }

    static TestDatabase *db;
    static QString user;
    QTemporaryDir dir;
    QString connectionFile;
};

TestDatabase *VorlinHost::db = nullptr;
QString VorlinHost::user;

const QStringList Statistics { "Meldungen gesamt: 1", "Meldungen verarbeitet: 1", "bereits bestätigte Meldungen: 0",
    "offene Meldungen: 0" };

TEST_F(VorlinHost, TheLibraryConfirmsTheSelectedNoticesAndTheProgramPrintsItsResultText)
{
    ASSERT_NE(pluginVersion(), QStringLiteral("Not defined"));
    const HostRun r = run(QStringLiteral("bin/tavek-host"), {},
        { QStringLiteral("Command=vorlin_import_confirm_mark"),
            QStringLiteral("AuswahlFilter=ein_d_usecase.id = 'U1'") });
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0) << r.err.join(u'\n').toStdString();
    EXPECT_EQ(deleted(), QStringLiteral("U1:-1,U2:0")) << "only the selected notice, committed";
    EXPECT_EQ(storedResult(), Statistics);
    EXPECT_EQ(r.out, Statistics);
}

// The statistics' lines of reasons are indented under the open notices, on standard output as the library wrote them.
TEST_F(VorlinHost, TheProgramPrintsTheIndentedLinesOfTheStatisticsAsTheyAre)
{
    db->exec(QStringLiteral("INSERT INTO ein_d_protokoll (d_bts_id, quelle) VALUES ('B3', 'VORLIN');"
                            "INSERT INTO ein_d_usecase (id, d_bts_id, usecase) VALUES ('U3', 'B3', 'DUBLETTE')"));
    const HostRun r = run(QStringLiteral("bin/tavek-host"), {},
        { QStringLiteral("Command=vorlin_import_confirm_mark"),
            QStringLiteral("AuswahlFilter=ein_d_usecase.id in ('U1', 'U3')") });
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0) << r.err.join(u'\n').toStdString();
    EXPECT_EQ(r.out,
        QStringList({ "Meldungen gesamt: 2", "Meldungen verarbeitet: 1", "bereits bestätigte Meldungen: 0",
            "offene Meldungen: 1", " davon Dublettenmeldungen: 1" }));
}

// Unattended, a question cannot be asked: the command is not carried out, and the program says so by its exit code.
TEST_F(VorlinHost, AConfirmationThatIsNotCarriedOutEndsWithExitCodeOneAndItsReason)
{
    db->exec(QStringLiteral("UPDATE ein_d_protokoll SET quelle = 'SONST'"));
    const HostRun r = run(QStringLiteral("bin/tavek-host"), {},
        { QStringLiteral("Command=vorlin_import_confirm"), QStringLiteral("AuswahlFilter=1 = 1") });
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringList { "Funktion \"Abfrage\" ist im Batch-Modus nicht erlaubt" });
    EXPECT_EQ(deleted(), QStringLiteral("U1:0,U2:0"));
}

// The run's last notice ends with a hint: nobody can answer the closing question, which takes its default, yes;
// the run ends well and its lines say so.
TEST_F(VorlinHost, AnUnattendedRunWhoseLastNoticeEndsWithAHintConfirmsItAndSaysSo)
{
    db->exec(QStringLiteral("DELETE FROM ein_d_usecase; DELETE FROM ein_d_protokoll"));
    stageRegistration(*db, QStringLiteral("U7"));
    // A notice without an operator is processed with a hint.
    db->exec(QStringLiteral("DELETE FROM ein_d_funktion WHERE d_bts_id = 'B7'"));

    const HostRun r = run(QStringLiteral("bin/tavek-host"), {},
        { QStringLiteral("Command=vorlin_import_confirm_mark"),
            QStringLiteral("AuswahlFilter=ein_d_usecase.id = 'U7'") });
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0) << r.err.join(u'\n').toStdString();
    const QStringList lines = storedResult();
    EXPECT_EQ(lines.mid(0, 4), Statistics) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.join(u'|').contains(QStringLiteral("Die Gewerbemeldung nennt keinen Betreiber.")))
        << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.value(lines.size() - 1),
        QStringLiteral("Soll der Usecase trotzdem bestätigt werden? Ja (Standardantwort, der Lauf ist unbeaufsichtigt "
                       "und stellt keine Frage)"));
    EXPECT_EQ(r.out.value(r.out.size() - 1), lines.value(lines.size() - 1)) << "the program prints the result text";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT deleted FROM ein_d_usecase WHERE id = 'U7'")), QStringLiteral("-1"));
}

// A text left by an earlier call is not told as this call's result.
TEST_F(VorlinHost, TheProgramPrintsOnlyTheResultOfItsOwnCall)
{
    run(QStringLiteral("bin/tavek-host"), {},
        { QStringLiteral("Command=vorlin_import_confirm_mark"),
            QStringLiteral("AuswahlFilter=ein_d_usecase.id = 'U1'") });
    const HostRun r = run(QStringLiteral("bin/tavek-host"), {}, { QStringLiteral("Command=vorlin_import_batch") });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringList());
}

// A command the library does not carry out and leaves without a text (an unknown one, none, the batch command) is
// not a failure without a word: the program says that the call was not carried out.
TEST_F(VorlinHost, ACallThatIsNotCarriedOutWithoutATextIsToldOnStandardError)
{
    const QStringList commands[] = {
        { QStringLiteral("Command=vorlin_import_bestaetigen"), QStringLiteral("AuswahlFilter=1 = 1") },
        { QStringLiteral("AuswahlFilter=1 = 1") },
        { QStringLiteral("Command=vorlin_import_batch") },
    };
    for (const QStringList &params : commands) {
        const HostRun r = run(QStringLiteral("bin/tavek-host"), {}, params);
        ASSERT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, 1) << params.join(u' ').toStdString();
        EXPECT_EQ(r.out, QStringList()) << params.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Das Plug-in vorlin hat den Aufruf nicht ausgeführt.")))
            << params.join(u' ').toStdString() << "\n"
            << r.err.join(u'\n').toStdString();
    }
    EXPECT_EQ(deleted(), QStringLiteral("U1:0,U2:0"));
}

// The district dialog's selection opens the selection dialog of the library's copy of the framework; the program
// still ends normally once the library is unloaded.
TEST_F(VorlinHost, AClerkWhoOpensTheDistrictSelectionAndConfirmsEndsTheProgramWithExitCodeZero)
{
    const HostRun r = run(QStringLiteral("tests/host/bin/tavek-host-scripted"),
        { QStringLiteral("frm_vorlin_ueb_bezirk/MatchA0150Button"), QStringLiteral("frmMatchDlg/btnOk"),
            QStringLiteral("frm_vorlin_ueb_bezirk/btnAhead1"), QStringLiteral("QMessageBox/OK") },
        { QStringLiteral("Command=vorlin_import_confirm_mark"),
            QStringLiteral("AuswahlFilter=ein_d_usecase.id = 'U1'") });
    ASSERT_FALSE(r.crashed) << r.err.join(u'\n').toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.err.join(u'\n').toStdString();
    EXPECT_EQ(r.out, Statistics);
    EXPECT_EQ(r.clerk(),
        QStringList({ QStringLiteral("Schritt 1: ") + districtTitle(), "Schritt 2: Überwachungsbezirk auswählen",
            QStringLiteral("Schritt 3: ") + districtTitle(),
            QStringLiteral("Schritt 4: TAVEK | ") + Statistics.join(QStringLiteral(" / ")) }));
    EXPECT_EQ(deleted(), QStringLiteral("U1:-1,U2:0"));
}

// A cancelled confirmation, of several notices in the district dialog or of one in the wizard, ends the program with
// exit code 1; the clerk reads why in a window and the caller on standard output.
TEST_F(VorlinHost, AClerkWhoCancelsTheConfirmationEndsTheProgramWithExitCodeOne)
{
    struct Case {
        const char *name;
        QStringList steps;
        QString command;
        QString told;
        QStringList clerk;
    };
    const QString cancelled = QStringLiteral("Die Verarbeitung der Gewerbemeldung wurde abgebrochen.");
    const Case cases[] = {
        { "district dialog", { QStringLiteral("frm_vorlin_ueb_bezirk/btnCancel"), QStringLiteral("QMessageBox/OK") },
            QStringLiteral("vorlin_import_confirm_mark"), QStringLiteral("Die Meldungen wurden nicht bestätigt."),
            { QStringLiteral("Schritt 1: ") + districtTitle(),
                "Schritt 2: TAVEK | Die Meldungen wurden nicht bestätigt." } },
        { "wizard",
            { QStringLiteral("frm_Vorlin/btnCancel"), QStringLiteral("QMessageBox/Ja"),
                QStringLiteral("QMessageBox/OK") },
            QStringLiteral("vorlin_import_confirm"), cancelled,
            { QStringLiteral("Schritt 1: Gewerbeschnittstelle ") + pluginVersion(),
                "Schritt 2: TAVEK | Verarbeitung der Gewerbemeldung abbrechen?",
                QStringLiteral("Schritt 3: TAVEK | ") + cancelled } },
    };
    stageRegistration(*db, QStringLiteral("R1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun r = run(QStringLiteral("tests/host/bin/tavek-host-scripted"), c.steps,
            { QStringLiteral("Command=") + c.command, QStringLiteral("AuswahlFilter=ein_d_usecase.id = 'R1'") });
        ASSERT_FALSE(r.crashed) << r.err.join(u'\n').toStdString();
        EXPECT_EQ(r.exitCode, 1) << r.err.join(u'\n').toStdString();
        EXPECT_EQ(r.out, QStringList { c.told });
        EXPECT_EQ(r.clerk(), c.clerk);
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT deleted FROM ein_d_usecase WHERE id = 'R1'")), QStringLiteral("0"))
        << "the notice still open";
}

} // namespace
