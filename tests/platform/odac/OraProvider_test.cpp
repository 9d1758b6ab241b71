// The query provider on PostgreSQL: fetching with command text and parameters, and applying a client data set's
// changes with key-only updates, row savepoints, the commit rule and the database's messages.
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/LocalConnection.h"
#include "platform/odac/OraError.h"
#include "platform/odac/OraLoader.h"
#include "platform/odac/OraProvider.h"
#include "platform/odac/OraQuery.h"
#include "platform/odac/OraSession.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString childSql = QStringLiteral("select id, parent_id, bez, bem, betrag from prv_child order by id");

struct Seen {
    QString message;
    int errorCode = 0;
    QString context;
    TUpdateKind kind;
    QVariant curBez;
};

class OraProviderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase;
        db->exec("CREATE TABLE prv_parent (id varchar(32) PRIMARY KEY, bez varchar(40));"
                 "CREATE TABLE prv_child (id varchar(32) PRIMARY KEY, parent_id varchar(32), bez varchar(40),"
                 "  bem varchar(40), betrag numeric(12,2),"
                 "  CONSTRAINT \"PRV_CHILD.PARENT_ID\" FOREIGN KEY (parent_id) REFERENCES prv_parent (id));"
                 // A row marked 'locked' silently refuses updates: the update touches no row although it exists.
                 "CREATE FUNCTION prv_keep_locked() RETURNS trigger LANGUAGE plpgsql AS "
                 "$$ BEGIN IF OLD.bem = 'locked' THEN RETURN NULL; END IF; RETURN NEW; END $$;"
                 "CREATE TRIGGER prv_child_locked BEFORE UPDATE ON prv_child FOR EACH ROW "
                 "EXECUTE FUNCTION prv_keep_locked();"
                 "CREATE TABLE prv_lob (id varchar(32) PRIMARY KEY, bez varchar(40), daten bytea, notiz text)");
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        db->exec("TRUNCATE prv_child, prv_parent, prv_lob;"
                 "INSERT INTO prv_parent VALUES ('P1', 'Eltern 1'), ('P2', 'Eltern 2');"
                 "INSERT INTO prv_child VALUES ('C1', 'P1', 'eins', 'x', 1), ('C2', 'P1', 'zwei', 'x', 2),"
                 "  ('C3', 'P2', 'drei', 'x', 3)");
        session.Server = db->conninfo();
        session.Connect();
        query.Session = &session;
        query.setName(QStringLiteral("odac_qry_0"));
        provider = new TOraProvider(&connection);
        provider->setName(QStringLiteral("p0"));
        provider->setDataSet(&query);
        provider->Options
            = TProviderOptions(TProviderOption::poAllowCommandText) | TProviderOption::poRetainServerOrder;
        // The key as the framework flags it: "id" of the delta.
        provider->BeforeUpdateRecord = [](TDataSetProvider *, TDataSet *, TDataSet *delta, TUpdateKind, bool &) {
            TField *id = delta->FindField(QStringLiteral("id"));
            id->setProviderFlags(id->ProviderFlags() | TProviderFlag::pfInKey);
        };
        cds.setName(QStringLiteral("cdsChild"));
        cds.setRemoteServer(&connection);
        cds.setProviderName(QStringLiteral("p0"));
        cds.OnReconcileError = [this](TDataSet *ds, EReconcileError &e, TUpdateKind kind, TReconcileAction &) {
            seen.append({ e.message(), e.ErrorCode(), e.Context(), kind, ds->FieldByName("BEZ")->CurValue() });
        };
    }
    void TearDown() override
    {
        cds.Close();
        session.Rollback();
    }

    void openChildren(const QString &sql = childSql)
    {
        cds.setCommandText(sql);
        cds.Open();
    }
    void set(const char *id, const char *field, const QVariant &value)
    {
        ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), QString::fromLatin1(id), {}));
        cds.Edit();
        cds.FieldByName(QLatin1String(field))->setValue(value);
        cds.Post();
    }
    // n rows N0001.. of parent P1, opened with their bez changed to "neu" + number; `refuse` maps a row number to
    // the change that fails it.
    void changeMany(int n, const std::function<void(int, TClientDataSet &)> &refuse = {})
    {
        db->exec(QStringLiteral("INSERT INTO prv_child SELECT 'N' || lpad(i::text, 4, '0'), 'P1', 'alt', 'x', i "
                                "FROM generate_series(1, %1) i")
                     .arg(n));
        openChildren(QStringLiteral("select id, parent_id, bez, bem, betrag from prv_child where id like 'N%' "
                                    "order by id"));
        for (int i = 1; !cds.Eof(); ++i, cds.Next()) {
            cds.Edit();
            cds.FieldByName("BEZ")->setAsString(QStringLiteral("neu%1").arg(i));
            if (refuse)
                refuse(i, cds);
            cds.Post();
        }
    }
    // Besides the key flagging, `work` runs in the handler of the n-th change.
    void atChange(int n, const std::function<void()> &work)
    {
        const auto keyOnly = provider->BeforeUpdateRecord;
        auto calls = std::make_shared<int>(0);
        provider->BeforeUpdateRecord
            = [=](TDataSetProvider *p, TDataSet *source, TDataSet *delta, TUpdateKind kind, bool &applied) {
                  keyOnly(p, source, delta, kind, applied);
                  if (++*calls == n)
                      work();
              };
    }
    // What another connection sees: committed data only.
    static QString committed(const char *sql) { return db->scalar(QLatin1String(sql)); }

    static TestDatabase *db;
    TOraSession session;
    TSmartQuery query;
    TLocalConnection connection;
    TOraProvider *provider = nullptr;
    TClientDataSet cds;
    QList<Seen> seen;
};
TestDatabase *OraProviderTest::db = nullptr;

TEST_F(OraProviderTest, FetchesEveryRowWithTheClientsTextAndParameters)
{
    openChildren(QStringLiteral("select id, bez from prv_child where parent_id = :PID or bez = :pid order by id"));
    EXPECT_EQ(cds.RecordCount(), 0) << "an unset parameter is NULL";
    cds.Close();
    ASSERT_EQ(cds.Params.Count(), 1);
    cds.Params[0].setAsString(QStringLiteral("P1"));
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 2);
    EXPECT_EQ(cds.FieldByName("BEZ")->Size(), 40);
    EXPECT_FALSE(query.Active()) << "the provider closes the query it opened";
    EXPECT_EQ(query.SQL(), cds.CommandText());
    EXPECT_EQ(query.Params.ParamByName(QStringLiteral("PID")).AsString(), "P1");

    cds.Close();
    cds.setCommandText(QStringLiteral("select bogus from prv_child"));
    EXPECT_THROW(cds.Open(), EOraError);
    EXPECT_FALSE(cds.Active());
}

TEST_F(OraProviderTest, OneFailingRowOfThreeIsReportedAndTheOthersAreCommitted)
{
    openChildren();
    set("C1", "BEZ", QStringLiteral("neu1"));
    set("C2", "PARENT_ID", QStringLiteral("PX"));
    set("C3", "BEZ", QStringLiteral("neu3"));
    // Work done for a row before it fails is undone with it.
    const auto keyOnly = provider->BeforeUpdateRecord;
    provider->BeforeUpdateRecord
        = [&, keyOnly](TDataSetProvider *p, TDataSet *source, TDataSet *delta, TUpdateKind kind, bool &applied) {
              keyOnly(p, source, delta, kind, applied);
              TParams params;
              params.CreateParam(TFieldType::ftString, QStringLiteral("id"))
                  .setAsString(QStringLiteral("L") + delta->FieldByName(QStringLiteral("ID"))->AsString());
              session.execute(QStringLiteral("insert into prv_parent values (:id, 'log')"), &params);
          };

    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    EXPECT_EQ(committed("select string_agg(id, ',' order by id) from prv_parent where bez = 'log'"), "LC1,LC3");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].message.startsWith(
        "ORA-02291: integrity constraint (PUBLIC.PRV_CHILD.PARENT_ID) violated - parent key not found\n"))
        << seen[0].message.toStdString();
    EXPECT_EQ(seen[0].errorCode, 2291);
    EXPECT_TRUE(seen[0].context.startsWith("UPDATE ")) << seen[0].context.toStdString();
    EXPECT_EQ(seen[0].kind, TUpdateKind::ukModify);
    EXPECT_FALSE(seen[0].curBez.isValid());

    EXPECT_EQ(committed("select bez from prv_child where id = 'C1'"), "neu1");
    EXPECT_EQ(committed("select bez from prv_child where id = 'C3'"), "neu3");
    EXPECT_EQ(committed("select parent_id from prv_child where id = 'C2'"), "P1");
    EXPECT_FALSE(session.InTransaction());
    EXPECT_EQ(cds.ChangeCount(), 1) << "the refused change stays in the log";
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), QStringLiteral("C2"), {}));
    EXPECT_EQ(cds.UpdateStatus(), TUpdateStatus::usModified);
    EXPECT_EQ(cds.FieldByName("PARENT_ID")->AsString(), "PX");
}

// The first change's handler applies a query's cached updates, which begins the transaction: when the change then
// fails, those writes go with it, instead of staying under a savepoint that the change's undo did not reach.
TEST_F(OraProviderTest, WritesOfAHandlerThatBeganTheTransactionGoWithItsFailingChange)
{
    openChildren();
    set("C1", "PARENT_ID", QStringLiteral("PX"));
    set("C2", "BEZ", QStringLiteral("neu2"));
    TOraQuery parents;
    parents.Session = &session;
    parents.setSQL(QStringLiteral("select id, bez from prv_parent"));
    parents.KeyFields = QStringLiteral("ID");
    parents.CachedUpdates = true;
    parents.Open();
    parents.Append();
    parents.FieldByName(QStringLiteral("ID"))->setAsString(QStringLiteral("L"));
    parents.FieldByName(QStringLiteral("BEZ"))->setAsString(QStringLiteral("log"));
    parents.Post();
    atChange(1, [&] { parents.ApplyUpdates(); });
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    EXPECT_EQ(committed("select count(*) from prv_parent where id = 'L'"), "0");
    EXPECT_EQ(committed("select string_agg(id || '=' || parent_id || '/' || bez, ',' order by id) from prv_child"),
        "C1=P1/eins,C2=P1/neu2,C3=P2/drei");
}

TEST_F(OraProviderTest, InsertDeleteAndEmptyTextAsNull)
{
    openChildren();
    cds.Append();
    cds.FieldByName("ID")->setAsString(QStringLiteral("C4"));
    cds.FieldByName("PARENT_ID")->setAsString(QStringLiteral("P2"));
    cds.FieldByName("BEZ")->setAsString(QString());
    cds.FieldByName("BETRAG")->setAsFloat(4.5);
    cds.Post();
    set("C1", "BEZ", QString());
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), QStringLiteral("C3"), {}));
    cds.Delete();

    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(committed("select count(*) from prv_child where bez is null"), "2");
    EXPECT_EQ(committed("select bem is null and betrag = 4.5 from prv_child where id = 'C4'"), "t")
        << "NULL fields of an insert are left to the database";
    EXPECT_EQ(committed("select count(*) from prv_child where id = 'C3'"), "0");
    EXPECT_EQ(cds.ChangeCount(), 0);
}

// A cleared value is a written NULL, for large objects as for short texts; empty bytes are NULL as empty texts are.
TEST_F(OraProviderTest, ClearedAndEmptyValuesOfAnUpdateAreWrittenAsNull)
{
    struct Case {
        const char *field;
        QVariant value;
        const char *column;
    };
    const Case cases[] = {
        { "DATEN", QVariant(), "daten" },
        { "DATEN", QByteArray(), "daten" },
        { "NOTIZ", QVariant(), "notiz" },
        { "NOTIZ", QString(), "notiz" },
        { "BEZ", QVariant(), "bez" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.value.isValid() ? " empty" : " cleared"));
        db->exec("TRUNCATE prv_lob; INSERT INTO prv_lob VALUES ('L1', 'alt', '\\x0102', 'alte Notiz')");
        openChildren(QStringLiteral("select id, bez, daten, notiz from prv_lob"));
        cds.Edit();
        TField *field = cds.FieldByName(QLatin1String(c.field));
        if (c.value.isValid())
            field->setValue(c.value);
        else
            field->Clear();
        cds.Post();
        EXPECT_EQ(field->AsString(), QString());

        EXPECT_EQ(cds.ApplyUpdates(-1), 0);
        EXPECT_TRUE(seen.isEmpty());
        EXPECT_EQ(db->scalar(QStringLiteral("select %1 is null from prv_lob").arg(QLatin1String(c.column))), "t");
        EXPECT_EQ(committed("select count(*) from prv_lob where id = 'L1'"), "1");
        cds.Close();
    }
}

TEST_F(OraProviderTest, AnInsertedRowKeepsItsNullAndEmptyLargeObjectsNull)
{
    openChildren(QStringLiteral("select id, bez, daten, notiz from prv_lob"));
    cds.Append();
    cds.FieldByName("ID")->setAsString(QStringLiteral("L2"));
    cds.FieldByName("BEZ")->setAsString(QStringLiteral("neu"));
    cds.FieldByName("DATEN")->Clear();
    cds.Post();
    cds.Append();
    cds.FieldByName("ID")->setAsString(QStringLiteral("L3"));
    cds.FieldByName("DATEN")->setValue(QByteArray());
    cds.FieldByName("NOTIZ")->setValue(QString());
    cds.Post();

    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(committed("select count(*) from prv_lob where daten is null and notiz is null"), "2");
}

TEST_F(OraProviderTest, KeyOnlyWhereWithALowerCaseIdAndRowsNotFound)
{
    openChildren(QStringLiteral("select id, bez, bem from prv_child order by id"));
    db->exec("UPDATE prv_child SET bez = 'fremd' WHERE id = 'C1';"
             "UPDATE prv_child SET bem = 'locked' WHERE id = 'C2';"
             "DELETE FROM prv_child WHERE id = 'C3'");
    set("C1", "BEM", QStringLiteral("y"));
    set("C2", "BEZ", QStringLiteral("zwei neu"));
    set("C3", "BEZ", QStringLiteral("drei neu"));

    EXPECT_EQ(cds.ApplyUpdates(-1), 2);
    EXPECT_EQ(committed("select bez || '/' || bem from prv_child where id = 'C1'"), "fremd/y")
        << "only the key finds the row; other changes do not stand in the way";
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].message, "Record not found or changed by another user");
    EXPECT_EQ(seen[0].curBez, QVariant("zwei")) << "the row that is still there is read again";
    EXPECT_EQ(seen[1].message, "Record not found or changed by another user");
    EXPECT_FALSE(seen[1].curBez.isValid()) << "a vanished row has no current values";
}

TEST_F(OraProviderTest, OnlyColumnsOfTheUpdatingTableThatAreNotReadOnlyAreWritten)
{
    openChildren(QStringLiteral("select c.id, c.betrag, p.bez, p.bez as parent_bez from prv_parent p "
                                "join prv_child c on c.parent_id = p.id order by c.id"));
    query.setUpdatingTable(QStringLiteral("prv_child"));
    const auto keyOnly = provider->BeforeUpdateRecord;
    provider->BeforeUpdateRecord
        = [keyOnly](TDataSetProvider *p, TDataSet *source, TDataSet *delta, TUpdateKind kind, bool &applied) {
              keyOnly(p, source, delta, kind, applied);
              delta->FieldByName(QStringLiteral("BEZ"))->setReadOnly(true);
          };
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), QStringLiteral("C1"), {}));
    cds.Edit();
    cds.FieldByName("BETRAG")->setAsFloat(7);
    cds.FieldByName("BEZ")->setAsString(QStringLiteral("joined"));
    cds.FieldByName("PARENT_BEZ")->setAsString(QStringLiteral("computed"));
    cds.Post();

    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_EQ(committed("select bez || '/' || betrag from prv_child where id = 'C1'"), "eins/7.00");
    EXPECT_EQ(committed("select bez from prv_parent where id = 'P1'"), "Eltern 1");

    // An updating table that does not exist fails each row with the database's message.
    query.setUpdatingTable(QStringLiteral("no_such_table"));
    set("C2", "BETRAG", 8);
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].message.startsWith("ORA-00942: table or view does not exist\n"))
        << seen[0].message.toStdString();
}

// Rows of one apply that write other fields than the row before, because their changes differ or because the
// handler flags or writes fields for that row alone, each write exactly their own fields.
TEST_F(OraProviderTest, EachRowWritesItsOwnFieldsWhateverTheRowBeforeWrote)
{
    openChildren();
    const auto keyOnly = provider->BeforeUpdateRecord;
    provider->BeforeUpdateRecord
        = [keyOnly](TDataSetProvider *p, TDataSet *source, TDataSet *delta, TUpdateKind kind, bool &applied) {
              keyOnly(p, source, delta, kind, applied);
              const bool third = delta->FieldByName(QStringLiteral("ID"))->AsString() == QLatin1String("C3");
              delta->FieldByName(QStringLiteral("BEZ"))->setReadOnly(third);
              if (third) {
                  delta->Edit();
                  delta->FieldByName(QStringLiteral("BEM"))->setAsString(QStringLiteral("vom Handler"));
                  delta->Post();
              }
          };
    set("C1", "BEZ", QStringLiteral("eins neu"));
    set("C2", "BETRAG", 20);
    set("C3", "BEZ", QStringLiteral("drei neu"));
    cds.Append();
    cds.FieldByName("ID")->setAsString(QStringLiteral("C4"));
    cds.FieldByName("PARENT_ID")->setAsString(QStringLiteral("P2"));
    cds.FieldByName("BEZ")->setAsString(QStringLiteral("vier"));
    cds.Post();
    set("C2", "BEZ", QStringLiteral("zwei neu"));

    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_EQ(committed("select string_agg(concat_ws(':', id, bez, bem, betrag), ' ' order by id) from prv_child"),
        "C1:eins neu:x:1.00 C2:zwei neu:x:20.00 C3:drei:vom Handler:3.00 C4:vier");
}

// Without an updating table the target is the first table of the outermost FROM: a sub-select in the select list
// or in the FROM clause never becomes the table written.
TEST_F(OraProviderTest, WithoutAnUpdatingTableTheOutermostFromIsWritten)
{
    openChildren(QStringLiteral("select p.id, p.bez, (select max(c.bez) from prv_child c where c.parent_id = p.id) "
                                "as max_bez from prv_parent p order by p.id"));
    set("P1", "BEZ", QStringLiteral("Eltern neu"));
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), QStringLiteral("P2"), {}));
    cds.Delete();
    db->exec("DELETE FROM prv_child WHERE parent_id = 'P2'");
    EXPECT_EQ(cds.ApplyUpdates(-1), 0) << (seen.isEmpty() ? "" : seen[0].message.toStdString());
    EXPECT_EQ(committed("select string_agg(id || ':' || bez, ',' order by id) from prv_parent"), "P1:Eltern neu");
    EXPECT_EQ(committed("select string_agg(id || ':' || bez, ',' order by id) from prv_child"), "C1:eins,C2:zwei");
    cds.Close();

    // A sub-select in the FROM clause names no table: each change fails with a message, nothing is written.
    openChildren(QStringLiteral("select * from (select id, bez from prv_child) x order by id"));
    set("C1", "BEZ", QStringLiteral("nie"));
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].errorCode, 99) << seen[0].message.toStdString();
    EXPECT_EQ(committed("select bez from prv_child where id = 'C1'"), "eins");
}

// "ß" has no upper case of its own: the field MAß is the column maß and its change is written.
TEST_F(OraProviderTest, AColumnWithSharpSIsWritten)
{
    db->exec("ALTER TABLE prv_child ADD COLUMN \"maß\" integer");
    openChildren(QStringLiteral("select id, \"maß\" from prv_child order by id"));
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), QStringLiteral("C1"), {}));
    cds.Edit();
    cds.FieldByName(QStringLiteral("MAß"))->setAsInteger(12);
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("select \"maß\" from prv_child where id = 'C1'")), "12");
    cds.Close();
    db->exec("ALTER TABLE prv_child DROP COLUMN \"maß\"");
}

TEST_F(OraProviderTest, InsideAnExplicitTransactionOnlySavepointsAreUsed)
{
    openChildren();
    session.StartTransaction();
    set("C1", "BEZ", QStringLiteral("neu1"));
    set("C2", "PARENT_ID", QStringLiteral("PX"));
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    EXPECT_TRUE(session.InTransaction());
    EXPECT_EQ(committed("select bez from prv_child where id = 'C1'"), "eins") << "not committed yet";
    EXPECT_EQ(session.execute(QStringLiteral("select bez from prv_child where id = 'C1'")).textValue(0, 0), "neu1")
        << "the failed row did not spoil the transaction";
    session.Rollback();
    EXPECT_EQ(committed("select bez from prv_child where id = 'C1'"), "eins");

    session.StartTransaction();
    set("C2", "PARENT_ID", QStringLiteral("P2"));
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    session.Commit();
    EXPECT_EQ(committed("select bez || '/' || parent_id from prv_child where id = 'C2'"), "zwei/P2");
}

// 1,000 rows go out in several round trips: a row the server refuses in the second one and a row that finds
// nothing in a later one are reported alone, with the server's text, and every other row is written.
TEST_F(OraProviderTest, FailingRowsOfAPipelinedApplyAreReportedAloneAndTheRestIsWritten)
{
    changeMany(1000, [](int i, TClientDataSet &cds) {
        if (i == 300)
            cds.FieldByName("PARENT_ID")->setAsString(QStringLiteral("PX"));
    });
    db->exec("UPDATE prv_child SET bem = 'locked' WHERE id = 'N0700'");

    EXPECT_EQ(cds.ApplyUpdates(-1), 2);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].message.startsWith(
        "ORA-02291: integrity constraint (PUBLIC.PRV_CHILD.PARENT_ID) violated - parent key not found\n"))
        << seen[0].message.toStdString();
    EXPECT_EQ(seen[0].errorCode, 2291);
    EXPECT_TRUE(seen[0].context.startsWith("UPDATE ")) << seen[0].context.toStdString();
    EXPECT_EQ(seen[1].message, "Record not found or changed by another user");
    EXPECT_EQ(seen[1].curBez, QVariant("alt")) << "the row that refused is read again";
    EXPECT_EQ(committed("select count(*) from prv_child where bez = 'neu' || betrag::int"), "998");
    EXPECT_EQ(committed("select string_agg(id || ':' || bez || ':' || parent_id, ',' order by id) from prv_child "
                        "where id like 'N%' and bez = 'alt'"),
        "N0300:alt:P1,N0700:alt:P1");
    EXPECT_FALSE(session.InTransaction());
    EXPECT_EQ(cds.ChangeCount(), 2) << "only the refused changes stay in the log";
}

// A handler's own statement runs after the rows before its change are written, although those wait to be sent.
TEST_F(OraProviderTest, AHandlersStatementSeesTheRowsBeforeItsChange)
{
    changeMany(10);
    atChange(6, [this] {
        session.execute(QStringLiteral(
            "insert into prv_parent select 'L' || count(*), 'log' from prv_child where bez like 'neu%'"));
    });
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_EQ(committed("select string_agg(id, ',') from prv_parent where bez = 'log'"), "L5");
    EXPECT_EQ(committed("select count(*) from prv_child where bez like 'neu%'"), "10");
}

// Work of a handler that reaches the server connection other than by a plain statement (a statement whose names the
// catalogue has to learn first, a held cursor, a load, a commit) comes after the rows before its change as well.
TEST_F(OraProviderTest, AHandlersWorkAroundAPlainStatementSeesTheRowsBeforeItsChange)
{
    // Created after the session's log-on: the catalogue learns of it when a statement names it.
    db->exec("CREATE OR REPLACE FUNCTION vorlin.prv_new_rows() RETURNS bigint LANGUAGE sql STABLE AS "
             "$$ SELECT count(*) FROM prv_child WHERE bez LIKE 'neu%' $$");
    const QString newRows = QStringLiteral("select count(*) from prv_child where bez like 'neu%'");
    const struct {
        const char *name;
        std::function<QString()> work; // what it saw of the rows written
    } cases[] = {
        { "statement naming a new routine",
            [&] { return session.execute("select vorlin.prv_new_rows from dual").textValue(0, 0); } },
        { "held cursor",
            [&] {
                TOraQuery cursor;
                cursor.Session = &session;
                cursor.UniDirectional = true;
                cursor.FetchAll = false;
                cursor.setSQL(newRows);
                cursor.Open();
                return cursor.Fields(0)->AsString();
            } },
        { "load",
            [&] {
                TOraLoader loader;
                loader.Session = &session;
                loader.TableName = QStringLiteral("prv_parent");
                loader.CreateColumns();
                loader.PutColumnData(0, 1, QStringLiteral("L"));
                loader.PutColumnData(1, 1, QStringLiteral("geladen"));
                loader.Load();
                return session.execute(newRows).textValue(0, 0);
            } },
        { "commit",
            [&] {
                session.Commit();
                return committed("select count(*) from prv_child where bez like 'neu%'");
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cds.Close();
        db->exec("DELETE FROM prv_child WHERE id LIKE 'N%'; DELETE FROM prv_parent WHERE id = 'L'");
        changeMany(10);
        const auto keyOnly = provider->BeforeUpdateRecord;
        int calls = 0;
        QString seenByWork;
        provider->BeforeUpdateRecord
            = [&, keyOnly](TDataSetProvider *p, TDataSet *source, TDataSet *delta, TUpdateKind kind, bool &applied) {
                  keyOnly(p, source, delta, kind, applied);
                  if (++calls == 6)
                      seenByWork = c.work();
              };
        EXPECT_EQ(cds.ApplyUpdates(-1), 0);
        provider->BeforeUpdateRecord = keyOnly;
        EXPECT_EQ(seenByWork, "5");
        EXPECT_EQ(committed("select count(*) from prv_child where bez like 'neu%'"), "10");
    }
}

// A handler that rolls back undoes the rows before its change, which reach the server first; its own change and the
// rows after it go into a new transaction that the apply commits. Before, the rollback had ended the transaction
// before those rows were sent: they began another one that the server's rollback ended unseen, and every row after
// ran into savepoints outside of any transaction.
TEST_F(OraProviderTest, AHandlersRollbackUndoesTheRowsBeforeItsChangeOnly)
{
    changeMany(10);
    atChange(6, [this] { session.Rollback(); });
    EXPECT_EQ(cds.ApplyUpdates(-1), 0) << (seen.isEmpty() ? "" : seen[0].message.toStdString());
    EXPECT_EQ(committed("select string_agg(bez, ',' order by id) from prv_child where id like 'N%'"),
        "alt,alt,alt,alt,alt,neu6,neu7,neu8,neu9,neu10");
    EXPECT_FALSE(session.InTransaction());
}

// With a limit on errors the rows are written one by one: the apply stops after the row that goes over it, and
// the rows after that one stay unwritten in the log.
TEST_F(OraProviderTest, WithAnErrorLimitTheApplyStopsAtTheRowOverIt)
{
    openChildren();
    set("C1", "BEZ", QStringLiteral("neu1"));
    set("C2", "PARENT_ID", QStringLiteral("PX"));
    set("C3", "BEZ", QStringLiteral("neu3"));
    EXPECT_EQ(cds.ApplyUpdates(0), 1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].errorCode, 2291);
    EXPECT_EQ(committed("select string_agg(bez || '/' || parent_id, ',' order by id) from prv_child"),
        "neu1/P1,zwei/P1,drei/P2");
    EXPECT_EQ(cds.ChangeCount(), 2);
}

// A deferred constraint fails at the commit that ends the apply: the caller gets the error and no change is
// taken as written.
TEST_F(OraProviderTest, AFailingCommitReachesTheCallerAndNothingIsMerged)
{
    db->exec("ALTER TABLE prv_child ADD CONSTRAINT prv_child_bem FOREIGN KEY (bem) REFERENCES prv_parent (id) "
             "DEFERRABLE INITIALLY DEFERRED NOT VALID");
    openChildren();
    set("C1", "BEZ", QStringLiteral("neu1"));
    set("C2", "BEM", QStringLiteral("nirgends"));
    try {
        cds.ApplyUpdates(-1);
        ADD_FAILURE() << "the commit did not fail";
    } catch (const EOraError &e) {
        EXPECT_EQ(e.ErrorCode(), 2091) << e.message().toStdString();
    }
    db->exec("ALTER TABLE prv_child DROP CONSTRAINT prv_child_bem");
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(cds.ChangeCount(), 2);
    EXPECT_EQ(
        committed("select string_agg(bez || '/' || bem, ',' order by id) from prv_child"), "eins/x,zwei/x,drei/x");
    EXPECT_FALSE(session.InTransaction());
}

// The server drops the connection while rows are on their way: the apply raises, and no change is lost silently.
TEST_F(OraProviderTest, ALostConnectionDuringAPipelinedApplyRaises)
{
    changeMany(600);
    const QString pid = session.execute(QStringLiteral("select pg_backend_pid()")).textValue(0, 0);
    const auto keyOnly = provider->BeforeUpdateRecord;
    int calls = 0;
    provider->BeforeUpdateRecord
        = [&, keyOnly](TDataSetProvider *p, TDataSet *source, TDataSet *delta, TUpdateKind kind, bool &applied) {
              keyOnly(p, source, delta, kind, applied);
              if (++calls != 400)
                  return;
              db->exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
              while (db->scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(pid))
                  != QLatin1String("0")) { }
          };
    try {
        cds.ApplyUpdates(-1);
        ADD_FAILURE() << "the apply did not fail";
    } catch (const EOraError &e) {
        EXPECT_TRUE(e.ErrorCode() == 3113 || e.ErrorCode() == 3114) << e.message().toStdString();
    }
    EXPECT_FALSE(session.Connected());
    EXPECT_EQ(cds.ChangeCount(), 600);
    EXPECT_EQ(committed("select count(*) from prv_child where bez like 'neu%'"), "0");
}

// Another session's DDL puts a new table in the place of the one the session wrote before (an update run): the apply
// writes the new table, instead of none of its columns while it reported every change as written.
TEST_F(OraProviderTest, AnApplyReachesATableThatAnotherSessionMadeAnew)
{
    const auto makeTable = [] {
        db->exec("DROP TABLE IF EXISTS prv_neu;"
                 "CREATE TABLE prv_neu (id varchar(32) PRIMARY KEY, bez varchar(40));"
                 "INSERT INTO prv_neu VALUES ('C1', 'alt')");
    };
    const QString sql = QStringLiteral("select id, bez from prv_neu order by id");
    makeTable();
    openChildren(sql);
    set("C1", "BEZ", QStringLiteral("eins"));
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    cds.Close();
    makeTable();
    openChildren(sql);
    set("C1", "BEZ", QStringLiteral("zwei"));
    cds.Append();
    cds.FieldByName("ID")->setAsString(QStringLiteral("C2"));
    cds.FieldByName("BEZ")->setAsString(QStringLiteral("zwei"));
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(-1), 0) << (seen.isEmpty() ? "" : seen[0].message.toStdString());
    EXPECT_EQ(committed("select string_agg(id || '=' || bez, ',' order by id) from prv_neu"), "C1=zwei,C2=zwei");
    cds.Close();
    db->exec("DROP TABLE prv_neu");
}

// The statements prepared for writing are prepared again after DDL, the session's own or another session's (an
// update run): a column whose type changed takes its value.
TEST_F(OraProviderTest, WriteStatementsArePreparedAgainAfterDdl)
{
    const struct {
        const char *by;
        std::function<void(const QString &)> run;
    } ddls[] = {
        { "the session", [this](const QString &ddl) { session.execute(ddl); } },
        { "another session", [](const QString &ddl) { db->exec(ddl); } },
    };
    const QString sql = QStringLiteral("select id, bez, num from prv_child order by id");
    for (const auto &ddl : ddls) {
        seen.clear();
        db->exec("ALTER TABLE prv_child ADD COLUMN num varchar(10)");
        openChildren(sql);
        set("C1", "NUM", QStringLiteral("1"));
        EXPECT_EQ(cds.ApplyUpdates(-1), 0);
        cds.Close();
        ddl.run(QStringLiteral("ALTER TABLE prv_child ALTER COLUMN num TYPE integer USING num::integer"));
        openChildren(sql);
        set("C1", "NUM", 5);
        set("C2", "NUM", 6);
        EXPECT_EQ(cds.ApplyUpdates(-1), 0) << ddl.by << ": " << (seen.isEmpty() ? "" : seen[0].message.toStdString());
        EXPECT_EQ(committed("select string_agg(id || '=' || num, ',' order by id) from prv_child"), "C1=5,C2=6")
            << ddl.by;
        cds.Close();
        session.execute(QStringLiteral("ALTER TABLE prv_child DROP COLUMN num"));
    }
}

// DDL comes between a clerk's saves (the work tables of an import, a column changed by an update): the write
// statements prepared again after it take the place of those prepared before, instead of a new set of prepared
// statements piling up in the server's connection with every DDL of a long session.
TEST_F(OraProviderTest, DdlBetweenAppliesLeavesAsManyPreparedStatements)
{
    const struct {
        const char *ddl;
        std::function<void(int)> run;
    } ddls[] = {
        { "a work table",
            [this](int) {
                session.execute(QStringLiteral("CREATE TEMP TABLE prv_arbeit (id varchar(32))"));
                session.execute(QStringLiteral("DROP TABLE prv_arbeit"));
            } },
        { "a column type",
            [this](int round) {
                session.execute(round % 2
                        ? QStringLiteral("ALTER TABLE prv_child ALTER COLUMN num TYPE integer USING num::integer")
                        : QStringLiteral("ALTER TABLE prv_child ALTER COLUMN num TYPE varchar(10)"));
            } },
    };
    const auto prepared = [this] {
        return session.execute(QStringLiteral("select count(*) from pg_prepared_statements")).textValue(0, 0);
    };
    db->exec("ALTER TABLE prv_child ADD COLUMN num varchar(10)");
    for (const auto &ddl : ddls) {
        seen.clear();
        QString afterFive;
        for (int round = 1; round <= 50; ++round) {
            ddl.run(round);
            openChildren(QStringLiteral("select id, bez, num from prv_child order by id"));
            set("C1", "NUM", round);
            set("C2", "BEZ", QStringLiteral("neu%1").arg(round));
            EXPECT_EQ(cds.ApplyUpdates(-1), 0)
                << ddl.ddl << ": " << (seen.isEmpty() ? "" : seen[0].message.toStdString());
            cds.Close();
            if (round == 5)
                afterFive = prepared();
        }
        EXPECT_EQ(committed("select string_agg(id || '=' || coalesce(num::text, '') || '/' || bez, ',' order by id) "
                            "from prv_child where id in ('C1', 'C2')"),
            "C1=50/eins,C2=/neu50")
            << ddl.ddl;
        EXPECT_EQ(prepared(), afterFive) << ddl.ddl;
    }
    db->exec("ALTER TABLE prv_child DROP COLUMN num");
}

} // namespace

// Two columns whose names differ in case alone give the fields NAME and NAME_1: each field's change goes to the
// column it was read from, in either order of the select list.
TEST_F(OraProviderTest, ColumnsThatDifferInCaseAloneKeepTheirOwnValues)
{
    db->exec("ALTER TABLE prv_child ADD COLUMN \"Bez\" varchar(40)");
    for (const char *sql : { "select id, bez, \"Bez\" from prv_child order by id",
             "select id, \"Bez\", bez from prv_child order by id" }) {
        SCOPED_TRACE(sql);
        db->exec("UPDATE prv_child SET bez = 'klein', \"Bez\" = 'Gross' WHERE id = 'C1'");
        openChildren(QString::fromLatin1(sql));
        ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), QStringLiteral("C1"), {}));
        cds.Edit();
        for (const char *field : { "BEZ", "BEZ_1" })
            cds.FieldByName(QLatin1String(field))
                ->setAsString(cds.FieldByName(QLatin1String(field))->AsString() + QStringLiteral(" neu"));
        cds.Post();
        EXPECT_EQ(cds.ApplyUpdates(-1), 0) << (seen.isEmpty() ? "" : seen[0].message.toStdString());
        EXPECT_EQ(committed("select bez || '/' || \"Bez\" from prv_child where id = 'C1'"), "klein neu/Gross neu");
        cds.Close();
    }
    db->exec("ALTER TABLE prv_child DROP COLUMN \"Bez\"");

    // A column read again under another name is written once, under its own.
    openChildren(QStringLiteral("select id, bez, bez as kopie from prv_child order by id"));
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), QStringLiteral("C1"), {}));
    cds.Edit();
    cds.FieldByName("BEZ")->setAsString(QStringLiteral("eins neu"));
    cds.FieldByName("KOPIE")->setAsString(QStringLiteral("Kopie"));
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(-1), 0) << (seen.isEmpty() ? "" : seen[0].message.toStdString());
    EXPECT_EQ(committed("select bez from prv_child where id = 'C1'"), "eins neu");
}
