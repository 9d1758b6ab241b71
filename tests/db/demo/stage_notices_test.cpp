// The demo's staging (db/demo/stage-notices) and its import run twice against a database of the fixture's cluster:
// the second run stages the same notices afresh and ends with the same table of outcomes (db/demo/outcomes.sql),
// and restaging leaves the register rows that a person would expect to stay. The import is the demo's own step
// (db/demo/import-notices: tavek-host with the plug-in vorlin of this build tree).
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct StepRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class StageNotices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(userConfig.isValid());
    }

    StepRun run(const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The build tree this test belongs to: build/tests/db/demo/<program>.
        env.insert(QStringLiteral("TAVEK_BUILD"), QCoreApplication::applicationDirPath() + QStringLiteral("/../../.."));
        env.insert(QStringLiteral("TAVEK_DEMO_CONFIG"), config.path());
        // The user's own configuration, which the demo's clerk must not get into.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), userConfig.path());
        // As root has it after su: the demo's steps bring their own.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        // A guard against a hanging step, not a measure of speed.
        EXPECT_TRUE(process.waitForFinished(240000));
        StepRun result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    StepRun psqlFile(const QString &file) const
    {
        return run(QStringLiteral("psql"),
            { db.conninfo(), QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-f"), file });
    }
    void stage() const
    {
        const StepRun r = run(sourcePath(QStringLiteral("db/demo/stage-notices")), { db.conninfo() });
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    void import() const
    {
        const StepRun r = run(sourcePath(QStringLiteral("db/demo/import-notices")), { db.conninfo() });
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Qt's complaints about the surroundings would fill the demo's output.
        for (const char *noise : { "XDG_RUNTIME_DIR", "does not support raise()" })
            EXPECT_FALSE(r.err.contains(QString::fromUtf8(noise))) << r.err.toStdString();
        EXPECT_EQ(
            QDir(userConfig.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
    QString outcomes() const
    {
        const StepRun r = psqlFile(sourcePath(QStringLiteral("db/demo/outcomes.sql")));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out;
    }
    int count(const QString &sql) const { return db.scalar(sql).toInt(); }
    // Use cases, protocol rows, persons and addresses in the staging tables.
    QString stagedRows() const
    {
        return db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM ein_d_usecase) || '/' || (SELECT count(*) FROM "
                                        "ein_d_protokoll) || '/' || (SELECT count(*) FROM ein_d_person) || '/' || "
                                        "(SELECT count(*) FROM ein_d_postadresse)"));
    }

    TestDatabase db;
    QTemporaryDir config;
    QTemporaryDir userConfig;
};

TEST_F(StageNotices, ASecondRunStagesTheNoticesAfreshAndGivesTheSameTable)
{
    stage();
    import();
    const QString first = outcomes();
    const int registerRows = count(QStringLiteral("SELECT count(*) FROM vis_d0101"));
    // The import made register rows of its own; without them the second run would prove nothing.
    ASSERT_TRUE(first.contains(QStringLiteral("bestätigt: neue Betriebsstätte"))) << first.toStdString();
    ASSERT_GT(count(QStringLiteral("SELECT count(*) FROM vis_d0101 WHERE imp_source = 'VORLIN'")), 0);

    stage();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM vis_d0101 WHERE imp_source = 'VORLIN'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ein_d_usecase WHERE deleted <> 0")), 0);
    import();
    EXPECT_EQ(outcomes(), first);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM vis_d0101")), registerRows);
}

TEST_F(StageNotices, RestagingReplacesTheNoticesAndKeepsTheRegisterAsAPersonLeftIt)
{
    stage();
    const int registerRows = count(QStringLiteral("SELECT count(*) FROM vis_d0101"));
    const QString staged = stagedRows();
    // A person renames an establishment of the register file and enters one of their own.
    db.exec(QStringLiteral("UPDATE vis_d0101 SET bezeichnung = 'Umbenannt' WHERE id = 'BTS00000221';"
                           "INSERT INTO vis_d0101 (id, skz, bezeichnung) VALUES ('EIGENE-1', 1, 'Eigener Betrieb')"));

    stage();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT bezeichnung FROM vis_d0101 WHERE id = 'BTS00000221'")), "Umbenannt");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM vis_d0101")), registerRows + 1);
    EXPECT_EQ(stagedRows(), staged);
    // The notice files' temporary tables do not stay behind.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT coalesce(to_regclass('csv_notices')::text, '-')")), "-");
}

// An establishment that the import gives a code takes its district's vehicle letters; the match definitions of the
// wizard's and the run's selections find the demo's catalogue types and districts.
TEST_F(StageNotices, TheDemoDistrictsHaveTheirVehicleLettersAndTheSelectionsTheirRows)
{
    stage();
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT coalesce(string_agg(DISTINCT d.zb, ','), '-') FROM vis_d0101 d "
                                 "WHERE d.zb IS NOT NULL AND d.deleted = 0 AND NOT EXISTS (SELECT 1 FROM glo_a25 a "
                                 "WHERE a.code = d.zb AND a.deleted = 0 AND a.kfz_kz IS NOT NULL)")),
        "-")
        << "districts without vehicle letters";
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM vis_d0101 WHERE zb IS NOT NULL")), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(code, ',' ORDER BY code) FROM vis_s0104 WHERE deleted = 0")),
        "A010108,A0150");
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM vis_a010108 WHERE fb LIKE '%D%'")), 0);
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM vis_a0150 WHERE deleted = 0")), 0);
}

} // namespace
