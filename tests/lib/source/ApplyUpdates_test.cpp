// Writing a data source's changes on the real cluster: the modes, the question, MinChanges, refused records and
// the reload on the same record.
#include "lib/source/ApplyUpdates.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/ovkIOService.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

const QString SQL = QStringLiteral("select id, bez from t_apply order by id");

class ApplyUpdates : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase("CREATE TABLE t_apply (id integer PRIMARY KEY, bez varchar(20));"); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        db->exec("TRUNCATE t_apply; INSERT INTO t_apply SELECT g, 'alt' FROM generate_series(1, 40) g;");
        ds = std::make_unique<TovkDatasource>();
        ds->setConnection(conn.get());
        ds->SetDataMode(dm_Default);
        ASSERT_EQ(data_request_conn(conn.get(), ds.get(), SQL, QString(), false), 0);
    }
    void TearDown() override
    {
        ds.reset();
        RequestFixture::TearDown();
    }
    TovkClientDataSet *cds() const { return ds->clientDataSet(); }
    // Gives rows 1 to Count the text "neu"; the last one stays in edit when Pending.
    void change(int Count, bool Pending = false) const
    {
        for (int i = 1; i <= Count; ++i) {
            cds()->setRecNo(i);
            cds()->Edit();
            cds()->FieldByName(QStringLiteral("BEZ"))->setAsString(QStringLiteral("neu"));
            if (!(Pending && i == Count))
                cds()->Post();
        }
    }
    QString savedCount() const { return db->scalar(QStringLiteral("SELECT count(*) FROM t_apply WHERE bez = 'neu'")); }

    std::unique_ptr<TovkDatasource> ds;
};

TEST_F(ApplyUpdates, ModesSaveDiscardOrAsk)
{
    struct Case {
        const char *mode;
        int answer; // to the question; -1 when none is asked
        int result;
        const char *saved;
        int changesLeft;
    };
    const Case cases[] = {
        { "J", -1, 0, "2", 0 },
        { "n", -1, 1, "0", 0 },
        { "N", -1, 1, "0", 0 },
        { "?", ovkIO_AnswerOkYes, 0, "2", 0 },
        { "", ovkIO_AnswerNo, 1, "0", 0 },
        { "x", ovkIO_AnswerCancel, 99, "0", 2 },
    };
    for (const Case &c : cases) {
        db->exec("UPDATE t_apply SET bez = 'alt'");
        ASSERT_EQ(data_request_conn(conn.get(), ds.get(), SQL, QString(), true), 0);
        change(2, true);
        if (c.answer >= 0)
            io.answer(c.answer);
        EXPECT_EQ(apply_updates(conn.get(), ds.get(), QString::fromLatin1(c.mode), 0), c.result) << c.mode;
        conn->commit();
        EXPECT_EQ(savedCount(), c.saved) << c.mode;
        EXPECT_EQ(cds()->ChangeCount(), c.changesLeft) << c.mode;
        EXPECT_EQ(io.pendingAnswers(), 0);
    }
    EXPECT_EQ(io.questions().size(), 3);
}

TEST_F(ApplyUpdates, SmallReloadsOnTheSameRecordAndCapitalDoesNot)
{
    for (const char *mode : { "j", "J" }) {
        db->exec("UPDATE t_apply SET bez = 'alt'");
        ASSERT_EQ(data_request_conn(conn.get(), ds.get(), SQL, QString(), true), 0);
        change(3);
        cds()->setRecNo(3);
        // Written by someone else: only a reload shows it.
        db->exec("UPDATE t_apply SET bez = 'fremd' WHERE id = 10");
        EXPECT_EQ(apply_updates(conn.get(), ds.get(), QString::fromLatin1(mode), 0), 0);
        EXPECT_EQ(cds()->RecNo(), 3) << mode;
        cds()->setRecNo(10);
        EXPECT_EQ(
            cds()->FieldByName(QStringLiteral("BEZ"))->AsString(), QString::fromLatin1(*mode == 'j' ? "fremd" : "alt"))
            << mode;
    }
}

TEST_F(ApplyUpdates, MinChangesWaitsUntilTheChangeCountReachesItWithThePendingEdit)
{
    change(28);
    EXPECT_EQ(apply_updates(conn.get(), ds.get(), QStringLiteral("J"), 30), 0);
    EXPECT_EQ(cds()->ChangeCount(), 28) << "nothing saved at 28 changes";
    change(29);
    EXPECT_EQ(apply_updates(conn.get(), ds.get(), QStringLiteral("J"), 30), 0);
    conn->commit();
    EXPECT_EQ(cds()->ChangeCount(), 0);
    EXPECT_EQ(savedCount(), "29");
}

TEST_F(ApplyUpdates, RefusedRecordsAreCountedAndKept)
{
    change(1);
    cds()->Append();
    cds()->FieldByName(QStringLiteral("ID"))->setAsString(QStringLiteral("2"));
    cds()->Post();
    EXPECT_EQ(apply_updates(conn.get(), ds.get(), QStringLiteral("J"), 0), 1);
    EXPECT_EQ(host->GloParamInt(QStringLiteral("GloReconcileNum"), 0), 1);
    EXPECT_EQ(cds()->ChangeCount(), 1);
}

TEST_F(ApplyUpdates, OnlyTheDefaultModeAndAnOpenDataSetAreWritten)
{
    setGlo("GloReconcileText", QStringLiteral("alt"));
    cds()->Close();
    EXPECT_EQ(apply_updates_ds(conn.get(), ds.get(), true), 0);
    EXPECT_EQ(glo("GloReconcileText"), "");
    ds->SetDataMode(dm_BiDir_RO);
    EXPECT_EQ(apply_updates(conn.get(), ds.get(), QStringLiteral("J"), 0), -1);
}

// A program without widgets (this test's QCoreApplication) cannot build the save question's choice dialog: the
// user-interaction service answers, and its answer comes back as the choice's.
TEST_F(ApplyUpdates, WithoutWindowsTheServiceAnswersTheSaveQuestion)
{
    for (const qint32 answer : { ovkIO_AnswerOkYes, ovkIO_AnswerNo, ovkIO_AnswerCancel }) {
        io.clear();
        io.answer(answer);
        EXPECT_EQ(ask_save_changes(), answer);
        ASSERT_EQ(io.questions().size(), 1);
        EXPECT_TRUE(io.questions().at(0).text.startsWith(
            QStringLiteral("Wollen Sie die Änderungen speichern?\r\n\r\nJa: Die Daten werden gespeichert.")))
            << io.questions().at(0).text.toStdString();
    }
}

// The connection keeps the column list of each table it writes; another session may add a column meanwhile (a
// schema update while the clerk works). A change of that column was dropped as one of a joined table, while the
// save reported success; a joined table's field still is not written.
TEST_F(ApplyUpdates, AColumnAddedByAnotherSessionIsWrittenAndAJoinedFieldIsNot)
{
    db->exec("DROP TABLE IF EXISTS t_mf; CREATE TABLE t_mf (id integer PRIMARY KEY, bez varchar(20));"
             "INSERT INTO t_mf VALUES (1, 'a')");
    const auto save = [this](const QString &Sql, const QString &Field, const QString &Value) {
        ASSERT_EQ(data_request_conn(conn.get(), ds.get(), Sql, QString(), true), 0);
        cds()->Edit();
        cds()->FieldByName(Field)->setAsString(Value);
        cds()->Post();
        EXPECT_EQ(apply_updates(conn.get(), ds.get(), QStringLiteral("J"), 0), 0) << Field.toStdString();
        conn->commit();
    };
    const QString joined = QStringLiteral("select m.*, a.bez as fremd from t_mf m join t_apply a on a.id = m.id");
    save(joined, QStringLiteral("BEZ"), QStringLiteral("b"));
    save(joined, QStringLiteral("FREMD"), QStringLiteral("nie"));
    db->exec("ALTER TABLE t_mf ADD neu varchar(10)");
    save(QStringLiteral("select * from t_mf"), QStringLiteral("NEU"), QStringLiteral("x"));
    save(joined, QStringLiteral("FREMD"), QStringLiteral("nie"));
    EXPECT_EQ(db->scalar("SELECT bez || '/' || coalesce(neu, '-') FROM t_mf"), "b/x");
    EXPECT_EQ(db->scalar("SELECT bez FROM t_apply WHERE id = 1"), "alt");
    db->exec("DROP TABLE t_mf");
}

} // namespace
