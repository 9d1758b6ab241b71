#pragma once

// The import plug-in's module run through the plug-in frame, as the host calls it, against the fixture's database:
// an in-memory host on a logged-on connection, scripted answers, staged notices written by a second connection.

#include "host/ovkMemoryHost.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/plugin/ovkDllHandler.h"
#include "plugins/vorlin/DistrictChoice.h"
#include "plugins/vorlin/dmovkBTR.h"
#include "tests/lib/data/ConnectionTestSupport.h"
#include "tests/plugins/vorlin/StagedRegistration.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

class VorlinModule : public ::testing::Test {
public:
    struct Notice {
        QString id;
        QString kind = QStringLiteral("SONST");
        QString source = QStringLiteral("VORLIN");
        int deleted = 0;
        QString aendGrund = QStringLiteral("01");
        int korrektur = 0;
    };

protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        user = db->scalar(QStringLiteral("SELECT current_user"));
        // One department D with a duty, a business type of it and a district that serves it.
        db->exec(QStringLiteral(
            "INSERT INTO vis_a0101 (sid, skz, code, bez, kurzb, fb) VALUES (601, 6, 'LM', 'Lebensmittel', 'LM', 'D'),"
            " (701, 1, 'P1', 'Pflicht eins', 'P1', NULL);"
            "INSERT INTO vis_a010108 (sid, skz, code, bez, fb) VALUES (1001, 1, '0101', 'Bäckerei', 'D');"
            "INSERT INTO vis_a0150 (sid, code, bez, fb) VALUES (1501, 'N', 'Bezirk Nord', 'D')"));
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
        clearNotices();
        logOn();
        io.clear();
        // The user goes on without a district unless a test answers otherwise.
        previousChooser = installDistrictChooser([](TovkCustomConnection *, int) { return DistrictChoice {}; });
    }
    void TearDown() override
    {
        installDistrictChooser(previousChooser);
        EXPECT_EQ(io.pendingAnswers(), 0) << "a scripted answer was not asked for";
        host.reset();
    }

    // A connection of the host and the host on it; again after a test lost the connection.
    void logOn()
    {
        hostConnection = std::make_unique<TovkODACConnection>();
        {
            ScopedHost logOnHost;
            logOnTo(*hostConnection, db->conninfo(), user, dir.path());
        }
        host = InterfacePtr<MemoryHost>(new MemoryHost);
        host->setConnection(hostConnection.get());
        host->setIOService(InterfacePtr<IovkIOService>(&io));
        host->setGloParam(QStringLiteral("GloUserSID"), QStringLiteral("42"));
        // Every department letter, one by one (all rights as "%" let no department through a filter without "%").
        host->setFB(FBLevelToCode(flMenu), FBAccessToCode(faWrite), 0xFFFFu);
    }

    // Runs Command on the notices the condition selects; the frame's answer.
    bool run(const QString &command, const QString &filter = QStringLiteral("ein_d_usecase.id LIKE 'U%'"))
    {
        const QString params = QStringLiteral("Command=") + command + QStringLiteral("\r\nAuswahlFilter=") + filter
            + QStringLiteral("\r\n");
        return handler.Execute(
            moduleClassOf<TdmovkBTR>(), host->rootInterface(), reinterpret_cast<const char16_t *>(params.utf16()));
    }
    QString message() const
    {
        return host->storedParam(QStringLiteral("VORLIN"), QStringLiteral("Result"), QStringLiteral("Message"))
            .value_or(QStringLiteral("<none>"));
    }

    // Staged in the order given (ins_date one minute apart); its establishment "B" + the number of the id.
    void stage(const QList<Notice> &notices)
    {
        int minute = 0;
        for (const Notice &n : notices) {
            const QString bts = QStringLiteral("B") + n.id.mid(1);
            const auto q = [](const QString &v) { return v.isEmpty() ? QStringLiteral("NULL") : u'\'' + v + u'\''; };
            db->exec(QStringLiteral(
                "INSERT INTO ein_d_betriebsstaette (id) VALUES (%1);"
                "INSERT INTO ein_d_betriebsart (d_bts_id, art, code) VALUES (%1, 'TAVEK', '0101');"
                "INSERT INTO ein_d_protokoll (d_bts_id, quelle, korrektur_jn) VALUES (%1, %2, %3);"
                "INSERT INTO ein_d_usecase (id, d_bts_id, usecase, deleted, aend_grund, ins_date) "
                "VALUES (%4, %1, %5, %6, %7, timestamp '2026-03-01 10:00:00' + %8 * interval '1 minute')")
                         .arg(q(bts), q(n.source), QString::number(n.korrektur), q(n.id), q(n.kind),
                             QString::number(n.deleted), q(n.aendGrund), QString::number(++minute)));
        }
    }
    // A registration of the trade-register interface (StagedRegistration.h).
    void stageRegistration(const QString &ucId, const QString &code = QStringLiteral("0101"))
    {
        ::stageRegistration(*db, ucId, code);
    }
    // The trade number of a staged establishment, as the loader stages a registration with the code '0113'.
    void stageTradeNumber(const QString &bts, const QString &number)
    {
        db->exec(QStringLiteral("INSERT INTO ein_d_registrierung (id, code, nummer) VALUES ('R%1', '0113', '%2');"
                                "INSERT INTO ein_r_bts_reg (d_bts_id, d_reg_id) VALUES ('%1', 'R%1')")
                     .arg(bts, number));
    }
    // The register establishments a staged establishment brought in, as committed.
    QString establishmentsOf(const QString &bts) const
    {
        return db->scalar(
            QStringLiteral("SELECT count(*) FROM vis_d0101 WHERE skz = 1 AND imp_source = 'VORLIN' AND imp_id = '%1'")
                .arg(bts));
    }
    // deleted of the notice as committed.
    QString deletedOf(const QString &id) const
    {
        return db->scalar(QStringLiteral("SELECT deleted FROM ein_d_usecase WHERE id = '%1'").arg(id));
    }
    // A rejection of U1 and U2 that a lost connection stopped after U1: it says so and left U2 open.
    void expectRejectionStoppedAfterTheFirst(bool result) const
    {
        EXPECT_FALSE(result);
        EXPECT_TRUE(message().startsWith(QStringLiteral("Das Löschen wurde angehalten. "))) << message().toStdString();
        EXPECT_TRUE(message().endsWith(
            QStringLiteral(" 1 von 2 Gewerbemeldungen wurden gelöscht, die übrigen sind unverändert.")))
            << message().toStdString();
        EXPECT_EQ(deletedOf(QStringLiteral("U1")), QStringLiteral("-2"));
        EXPECT_EQ(deletedOf(QStringLiteral("U2")), QStringLiteral("0"));
    }
    // No notice staged: as each test starts, and again for each case of a table.
    static void clearNotices()
    {
        db->exec(
            QStringLiteral("DELETE FROM ein_d_usecase; DELETE FROM ein_d_protokoll; DELETE FROM ein_d_fachbereiche;"
                           "DELETE FROM ein_d_betriebsart; DELETE FROM ein_d_betriebsstaette"));
    }
    // The advisory locks that sessions of the database hold, the register's among them.
    static QString advisoryLocksHeld()
    {
        return db->scalar(
            QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                           "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"));
    }

    static TestDatabase *db;
    static QString user;
    QTemporaryDir dir;
    std::unique_ptr<TovkODACConnection> hostConnection;
    ScriptedIO io;
    InterfacePtr<MemoryHost> host;
    TovkDllHandler handler;
    DistrictChooser previousChooser;
};

inline TestDatabase *VorlinModule::db = nullptr;
inline QString VorlinModule::user;
