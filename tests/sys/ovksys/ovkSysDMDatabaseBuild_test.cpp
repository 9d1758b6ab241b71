// The updater's run with the project's own db/update.ini: it builds a new, empty database, finds nothing to do on
// a current one and brings one of the previous structure version up to date.
#include "sys/ovksys/ovkSysDM.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/runlog/ovkProtokollEx.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/lib/transport/TrpFiles.h"
#include "tests/support/TestFiles.h"

#include <QDir>

namespace {

QString updateIni()
{
    return sourcePath(QStringLiteral("db/update.ini"));
}

QString app(const char *key)
{
    return readIni(updateIni(), QStringLiteral("App"), QString::fromLatin1(key));
}

class ovkSysDMDatabaseBuild : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase("", TestDatabase::Start::Empty); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        sys = std::make_unique<TdmovkSys>(conn.get());
        sys->OpenProtokoll(dir.path());
        sys->bConnParamsOk = true;
    }
    void TearDown() override
    {
        sys->CloseProtokoll();
        sys.reset();
        RequestFixture::TearDown();
    }
    // The sections the run with this reference code entered, in order.
    static QString sectionsRun(const QString &refCode0)
    {
        return db->scalar(QStringLiteral("SELECT string_agg(info_1, ',' ORDER BY ref_lfdnr) FROM vis_d91 "
                                         "WHERE code = 'UPDATE_RUN_SECTION' AND ref_code0 = '%1'")
                              .arg(refCode0));
    }
    static QString s00()
    {
        return db->scalar(QStringLiteral("SELECT count(*) || ':' || db_version || ':' || gkz2 || ':' || kat_version "
                                         "FROM vis_s00 GROUP BY db_version, gkz2, kat_version"));
    }
    QString current() const
    {
        return QStringLiteral("1:") + app("DB_Version") + u':' + QStringLiteral("01:") + app("Kat_Version");
    }

    std::unique_ptr<TdmovkSys> sys;
};

// The stages build on each other: one test walks the database through them.
TEST_F(ovkSysDMDatabaseBuild, BuildsAnEmptyDatabaseThenFindsItCurrentThenUpdatesAnOlderOne)
{
    // Empty: the structure update is due and runs only when allowed.
    EXPECT_EQ(sys->StructUpdateRequired(updateIni()), 1);
    io.answer(ovkIO_AnswerNo); // keep no copy of the log file
    EXPECT_EQ(sys->ExecScript(updateIni()), 126);
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT to_regclass('vis_s00')")).isNull());
    ASSERT_EQ(sys->SetParams(QStringLiteral("StructUpdateAllowed=1")), 0);
    ASSERT_EQ(sys->ExecScript(updateIni()), 0);
    EXPECT_EQ(s00(), current());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM dual")), QStringLiteral("1"));
    EXPECT_EQ(io.questions().size(), 1);
    TearDown();

    // Current: nothing of the structure runs again, and no permission is needed.
    SetUp();
    EXPECT_EQ(sys->StructUpdateRequired(updateIni()), 0);
    EXPECT_EQ(sys->ExecScript(updateIni()), 0);
    EXPECT_EQ(sectionsRun(sys->Protokoll()->RefCode0()), QStringLiteral("COMMON,01"));
    EXPECT_EQ(s00(), current());
    TearDown();

    // One version behind: the structure update runs from DB_UpdateVersion; further back it is refused.
    SetUp();
    db->exec(QStringLiteral("UPDATE vis_s00 SET db_version = '0.0', kat_version = 'alt'"));
    io.answer(ovkIO_AnswerNo);
    EXPECT_EQ(sys->ExecScript(updateIni()), 125);
    db->exec(QStringLiteral("UPDATE vis_s00 SET db_version = '%1'").arg(app("DB_UpdateVersion")));
    EXPECT_EQ(sys->StructUpdateRequired(updateIni()), 1);
    ASSERT_EQ(sys->SetParams(QStringLiteral("StructUpdateAllowed=1")), 0);
    EXPECT_EQ(sys->ExecScript(updateIni()), 0);
    EXPECT_EQ(sectionsRun(sys->Protokoll()->RefCode0()), QStringLiteral("SCRIPT,COMMON,01"));
    EXPECT_EQ(s00(), current());
    EXPECT_EQ(io.pendingAnswers(), 0);
}

// The run that builds a new database applies the transport files of its sections once, the loader's too: it reads
// the session number and records each import in the run-log table once the structure is there.
class ovkSysDMNewDatabaseTransports : public ovkSysDMDatabaseBuild {
protected:
    // db/update.ini beside its schema scripts, with a table script and two transport files in COMMON.
    QString updateIniWithTransports() const
    {
        const QString folder = dir.filePath(QStringLiteral("update"));
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QFile::link(sourcePath(QStringLiteral("db/schema")), folder + QStringLiteral("/schema")));
        writeFile(folder + QStringLiteral("/tabellen.sql"),
            "CREATE TABLE IF NOT EXISTS t_laden (id varchar(32) PRIMARY KEY, name varchar(10), upd_date timestamp(0),"
            " del_date timestamp(0));\nCREATE TABLE IF NOT EXISTS t_anhaengen (id integer, name varchar(30));\n");
        appendBlock(folder + QStringLiteral("/laden.trp"),
            { QStringLiteral("select * from t_laden"), QStringLiteral("ID;NAME;UPD_DATE;DEL_DATE"), 7,
                { { "1", "eins", "01.02.2024 00:00:00", "" } } });
        appendBlock(folder + QStringLiteral("/anhaengen.trp"),
            { QStringLiteral("select * from t_anhaengen"), QStringLiteral("ID;NAME"), 0,
                { { "1", "a" }, { "2", "b" } } });
        QByteArray ini = readFile(updateIni());
        ini.replace("[COMMON]\n", "[COMMON]\nt0=O;tabellen.sql\nt1=T;laden.trp\nt2=T;anhaengen.trp\n");
        const QString name = folder + QStringLiteral("/update.ini");
        writeFile(name, ini);
        return name;
    }
    static QString imported()
    {
        return db->scalar(QStringLiteral("SELECT (SELECT string_agg(id || ' ' || name, '|') FROM t_laden) || ', '"
                                         " || (SELECT string_agg(name, '|' ORDER BY name) FROM t_anhaengen)"
                                         " || ', ' || (SELECT count(*) FROM vis_d91 WHERE code = 'TRANSIMP_OK')"));
    }
};

TEST_F(ovkSysDMNewDatabaseTransports, EachFileIsAppliedOnceAlsoInTheRunThatBuildsTheDatabase)
{
    const QString ini = updateIniWithTransports();
    ASSERT_EQ(sys->SetParams(QStringLiteral("StructUpdateAllowed=1")), 0);
    EXPECT_EQ(sys->ExecScript(ini), 0);
    EXPECT_EQ(imported(), QStringLiteral("1 eins, a|b, 2"));
    TearDown();

    SetUp();
    EXPECT_EQ(sys->ExecScript(ini), 0);
    EXPECT_EQ(imported(), QStringLiteral("1 eins, a|b, 2"));
    EXPECT_EQ(io.pendingAnswers(), 0);
}

} // namespace
