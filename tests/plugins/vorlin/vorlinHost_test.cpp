// libvorlin.so as the host program loads it: tavek-host logs on, loads the library from the build tree's plug-in
// folder and runs a command; the result text arrives in the host's user parameters.
#include "platform/ini/ovkIniFile.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(VorlinHost, TheLibraryConfirmsTheSelectedNoticesAndLeavesItsResultTextWithTheHost)
{
    TestDatabase db;
    db.exec(QStringLiteral("INSERT INTO ein_d_protokoll (d_bts_id, quelle) VALUES ('B1', 'VORLIN'), ('B2', 'VORLIN');"
                           "INSERT INTO ein_d_usecase (id, d_bts_id, usecase) VALUES ('U1', 'B1', 'SONST'),"
                           " ('U2', 'B2', 'SONST')"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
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
            QStringLiteral("Command=vorlin_import_confirm_mark"),
            QStringLiteral("AuswahlFilter=ein_d_usecase.id = 'U1'") });
    // A guard against a program that hangs, not a measure of speed.
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(id || ':' || deleted, ',' ORDER BY id) FROM ein_d_usecase")),
        QStringLiteral("U1:-1,U2:0"))
        << "only the selected notice, committed";
    QDirIterator found(dir.filePath(QStringLiteral("config")), { QStringLiteral("params.ini") }, QDir::Files,
        QDirIterator::Subdirectories);
    ASSERT_TRUE(found.hasNext());
    const TIniFile params(found.next());
    // One line of the statistics per numbered key.
    QStringList lines;
    for (int i = 1; params.ValueExists(QStringLiteral("VORLIN.Result"), QStringLiteral("Message#%1").arg(i)); ++i)
        lines << params.ReadString(QStringLiteral("VORLIN.Result"), QStringLiteral("Message#%1").arg(i), QString());
    EXPECT_EQ(lines,
        QStringList({ "Meldungen gesamt: 1", "Meldungen verarbeitet: 1", "bereits bestätigte Meldungen: 0",
            "offene Meldungen: 0" }));
}

} // namespace
