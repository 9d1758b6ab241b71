// libvorlin.so as the host program loads it: tavek-host logs on, loads the library from the build tree's plug-in
// folder and runs a command; the result text arrives in the host's user parameters.
#include "platform/ini/ovkIniFile.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs tavek-host without a display, so unattended, with the plug-in vorlin and Command on the notices Filter
// selects; its exit code, and the result text's lines left in the host's user parameters.
struct HostRun {
    int exitCode = -1;
    QString errors;
    QStringList lines;
};

HostRun runHost(TestDatabase &db, const QString &Command, const QString &Filter)
{
    HostRun result;
    QTemporaryDir dir;
    if (!dir.isValid())
        return result;
    const QString connectionFile = dir.filePath(QStringLiteral("conn.ini"));
    writeConnectionFile(connectionFile, db.scalar(QStringLiteral("SELECT current_user")), db.conninfo());

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(env);
    // The program as the build tree lays it out: build/bin beside build/lib/tavek/plugins.
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../../../bin/tavek-host"),
        { QStringLiteral("--connection"), connectionFile, QStringLiteral("--plugin"), QStringLiteral("vorlin"),
            QStringLiteral("Command=") + Command, QStringLiteral("AuswahlFilter=") + Filter });
    // A guard against a program that hangs, not a measure of speed.
    EXPECT_TRUE(process.waitForFinished(120000));
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.errors = QString::fromUtf8(process.readAllStandardError());
    QDirIterator found(dir.filePath(QStringLiteral("config")), { QStringLiteral("params.ini") }, QDir::Files,
        QDirIterator::Subdirectories);
    if (!found.hasNext())
        return result;
    const TIniFile params(found.next());
    // One line of the result text per numbered key.
    for (int i = 1; params.ValueExists(QStringLiteral("VORLIN.Result"), QStringLiteral("Message#%1").arg(i)); ++i)
        result.lines << params.ReadString(
            QStringLiteral("VORLIN.Result"), QStringLiteral("Message#%1").arg(i), QString());
    return result;
}

TEST(VorlinHost, TheLibraryConfirmsTheSelectedNoticesAndLeavesItsResultTextWithTheHost)
{
    TestDatabase db;
    db.exec(QStringLiteral("INSERT INTO ein_d_protokoll (d_bts_id, quelle) VALUES ('B1', 'VORLIN'), ('B2', 'VORLIN');"
                           "INSERT INTO ein_d_usecase (id, d_bts_id, usecase) VALUES ('U1', 'B1', 'SONST'),"
                           " ('U2', 'B2', 'SONST')"));
    const HostRun run
        = runHost(db, QStringLiteral("vorlin_import_confirm_mark"), QStringLiteral("ein_d_usecase.id = 'U1'"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();

    EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(id || ':' || deleted, ',' ORDER BY id) FROM ein_d_usecase")),
        QStringLiteral("U1:-1,U2:0"))
        << "only the selected notice, committed";
    EXPECT_EQ(run.lines,
        QStringList({ "Meldungen gesamt: 1", "Meldungen verarbeitet: 1", "bereits bestätigte Meldungen: 0",
            "offene Meldungen: 0" }));
}

// The run's last notice ends with a hint: nobody can answer the closing question, which takes its default, yes;
// the run ends well and its lines say so.
TEST(VorlinHost, AnUnattendedRunWhoseLastNoticeEndsWithAHintConfirmsItAndSaysSo)
{
    TestDatabase db;
    db.exec(QString::fromUtf8(readFile(sourcePath("scripts/match-notices.d/csv-tables.sql"))));
    db.exec(QStringLiteral(
        "INSERT INTO csv_notices (uc_id, d_bts_id, usecase, aend_grund, quelle, quelle_datum, bts_bezeichnung, "
        "strasse, hausnr, plz, ort, betriebsart, gueltig_von, btr_bez_art, btr_bezeichnung) VALUES ('U1', 'B1', "
        "'ANMELD_BS', '01', 'VORLIN', '01.03.2026', 'Café Kastanie', 'Kirchplatz', '5', '25746', 'Heide', '0202', "
        "'01.03.2026', 'J', 'Kastanienhof Gastro GmbH')"));
    db.exec(QString::fromUtf8(readFile(sourcePath("scripts/match-notices.d/load.sql"))));
    // A notice without an operator is processed with a hint.
    db.exec(QStringLiteral("DELETE FROM ein_d_funktion WHERE d_bts_id = 'B1'"));

    const HostRun run
        = runHost(db, QStringLiteral("vorlin_import_confirm_mark"), QStringLiteral("ein_d_usecase.id = 'U1'"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.lines.mid(0, 4),
        QStringList({ "Meldungen gesamt: 1", "Meldungen verarbeitet: 1", "bereits bestätigte Meldungen: 0",
            "offene Meldungen: 0" }))
        << run.lines.join(u'|').toStdString();
    EXPECT_TRUE(run.lines.join(u'|').contains(QStringLiteral("Die Gewerbemeldung nennt keinen Betreiber.")))
        << run.lines.join(u'|').toStdString();
    EXPECT_EQ(run.lines.value(run.lines.size() - 1),
        QStringLiteral("Soll der Usecase trotzdem bestätigt werden? Ja (Standardantwort, der Lauf ist unbeaufsichtigt "
                       "und stellt keine Frage)"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT deleted FROM ein_d_usecase WHERE id = 'U1'")), QStringLiteral("-1"));
}

} // namespace
