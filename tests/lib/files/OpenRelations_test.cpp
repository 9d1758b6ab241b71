// Open relations: the child column from a constraint name, the missing parent decided by the Oracle number alone,
// and on the real cluster a foreign-key violation repaired to the placeholder -2.
#include "lib/files/OpenRelations.h"

#include "lib/source/ApplyUpdates.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

// Checks the way from a failed save to a repaired row. RelationColumn and ExtractConstraintName
// are tested on plain strings, and OpenRelationColumn on the two host parameters GloReconcileCode
// and GloReconcileText. The last group runs the repair against database tables: apply_updates_ds
// fails and leaves its code in those parameters, and only then is the repair called on the same
// data source. It replaces the unknown parent key by -2 and saves again, which works only where
// the parent table holds a row -2.
TEST(RelationColumn, AnOwnerPrefixIsDroppedAndTheTableAskedFirst)
{
    // Dropping the prefix is not enough: the part after the last dot can differ from the real
    // column, as "D0108060" must give "D01080601_ID" and "A011303_00" must give "A011303_01_SID0".
    // Where nothing better is known the last part is the answer (PARENT_SID), and a name without a
    // dot comes back unchanged.
    const struct {
        const char *constraint;
        const char *column;
    } cases[] = {
        { "OWN.A010801_D010807.A010801_06_SI", "A010801_06_SID" },
        { "OWN.A010101_D010101.A010101_SID", "A010101_SID" },
        { "OWN.D01080601_D0108060110.D0108060", "D01080601_ID" },
        { "OWN.A011303_D01080301.A011303_00", "A011303_01_SID0" },
        { "PUBLIC.T_PARENT_T_CHILD.PARENT_SID", "PARENT_SID" },
        { "FK_OHNE_PUNKT", "FK_OHNE_PUNKT" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(RelationColumn(QLatin1String(c.constraint)), QLatin1String(c.column)) << c.constraint;
    // 39 pieces mean 38 line breaks; a break after the last entry would add an empty piece and
    // fail the count.
    EXPECT_EQ(OpenRelationConstraints.split(QStringLiteral("\r\n")).size(), 39);
}

// The flag picks the delimiters: true takes the text between parentheses, false the text between
// apostrophes. A text without them gives an empty name.
TEST(ExtractConstraintName, ParenthesesOrApostrophes)
{
    const QString oracle
        = QStringLiteral("ORA-02291: integrity constraint (OWN.A_B.C) violated - parent key not found");
    EXPECT_EQ(ExtractConstraintName(oracle, true), QStringLiteral("OWN.A_B.C"));
    EXPECT_EQ(ExtractConstraintName(QStringLiteral("conflicted with COLUMN FOREIGN KEY constraint 'FK_X'. x"), false),
        QStringLiteral("FK_X"));
    EXPECT_EQ(ExtractConstraintName(QStringLiteral("kein Name"), true), QString());
}

class OpenRelationColumnTest : public ::testing::Test {
protected:
    ScopedHost host;
};

TEST_F(OpenRelationColumnTest, OnlyAMissingParentKeyNamesAColumn)
{
    // The text names a constraint and a foreign key in every case below, so an empty result can
    // only come from the number.
    const QString text = QStringLiteral("ORA-02291: integrity constraint (PUBLIC.T_P_T_C.PARENT_SID) violated - parent "
                                        "key not found\nCOLUMN FOREIGN KEY");
    host->setGloParam(QStringLiteral("GloReconcileText"), text);
    // 2292 is Oracle's opposite case, a parent that still has children, and must not be taken for
    // a missing parent. A minus sign before 2291 is not accepted either.
    const struct {
        const char *code;
        const char *column;
    } cases[] = { { "2291", "PARENT_SID" }, { "2292", "" }, { "0", "" }, { "1", "" }, { "99", "" }, { "-2291", "" } };
    for (const auto &c : cases) {
        host->setGloParam(QStringLiteral("GloReconcileCode"), QLatin1String(c.code));
        EXPECT_EQ(OpenRelationColumn(), QLatin1String(c.column)) << c.code;
    }
}

// The fixture has the name of the function under test and hides it inside the tests, which is why
// they call it with a leading "::".
class RepairOpenRelations : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // Created once for the whole group. t_parent has the placeholder -2 and t_other has not;
        // the second repair test depends on this difference. The constraint names are quoted
        // because they contain a dot.
        createDatabase(R"(
            CREATE TABLE t_parent (sid integer PRIMARY KEY);
            CREATE TABLE t_other (sid integer PRIMARY KEY);
            CREATE TABLE t_child (id integer PRIMARY KEY, bez varchar(20),
                parent_sid integer CONSTRAINT "t_parent_t_child.parent_sid" REFERENCES t_parent (sid),
                other_sid integer CONSTRAINT "t_other_t_child.other_sid" REFERENCES t_other (sid));
            INSERT INTO t_parent VALUES (-2), (1);
            INSERT INTO t_other VALUES (1);
        )");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        // The tables outlive each test, so the child rows are emptied here; the parent rows stay
        // as created.
        db->exec(QStringLiteral("TRUNCATE t_child"));
        ds = std::make_unique<TovkDatasource>();
        ds->setConnection(conn.get(), QStringLiteral("p0"));
        ds->SetDataMode(dm_Default);
        // No row 7 exists yet, so the query opens an empty data set to which failedSave appends.
        ASSERT_EQ(data_request(conn.get(), ds.get(), QStringLiteral("select * from t_child where id = :id"), QString(),
                      QStringLiteral("7"), false),
            0);
    }
    void TearDown() override
    {
        // The data source was given the raw connection pointer, so it goes before the base class
        // tears down.
        ds.reset();
        RequestFixture::TearDown();
    }
    // A new row 7 whose save fails.
    void failedSave(const char *parent, const char *other) const
    {
        TDataSet *dataSet = ds->DataSet();
        dataSet->Append();
        dataSet->FieldByName(QStringLiteral("ID"))->setAsInteger(7);
        dataSet->FieldByName(QStringLiteral("BEZ"))->setAsString(QStringLiteral("Kind"));
        dataSet->FieldByName(QStringLiteral("PARENT_SID"))->setAsString(QLatin1String(parent));
        dataSet->FieldByName(QStringLiteral("OTHER_SID"))->setAsString(QLatin1String(other));
        dataSet->Post();
        EXPECT_NE(apply_updates_ds(conn.get(), ds.get(), false), 0);
        // The violation on the cluster must arrive as Oracle's number, as OpenRelationColumn gives
        // no column for the other codes tested.
        EXPECT_EQ(glo("GloReconcileCode"), QStringLiteral("2291"));
    }
    QString savedRow() const
    {
        // Reads the table, not the data set, so only what was really saved counts. concat_ws
        // leaves out NULL columns together with their separator.
        return db->scalar(QStringLiteral("SELECT concat_ws('|', id, bez, parent_sid, other_sid) FROM t_child"));
    }

    std::unique_ptr<TovkDatasource> ds;
};

TEST_F(RepairOpenRelations, AMissingParentBecomesThePlaceholderAndTheRowIsSaved)
{
    failedSave("4711", "1");
    QString message = QStringLiteral("vorher\r\n");
    // 4711 is not in t_parent, but -2 is, so one replacement is enough. The report is appended to
    // the text already in message.
    EXPECT_EQ(::RepairOpenRelations(ds.get(), message), 1);
    EXPECT_EQ(
        message, QStringLiteral("vorher\r\nOffene Relation t_child.PARENT_SID=4711 wird durch -2 ersetzt (7)\r\n"));
    EXPECT_EQ(savedRow(), QStringLiteral("7|Kind|-2|1"));
    EXPECT_EQ(ds->DataSet()->FieldByName(QStringLiteral("PARENT_SID"))->AsString(), QStringLiteral("-2"));
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

TEST_F(RepairOpenRelations, AMissingPlaceholderStopsWithItsMessage)
{
    // The second parent table has no placeholder: the first repair leads to its error, which ends the run.
    failedSave("4711", "5");
    // The trace: 4711 becomes -2, the next save fails on OTHER_SID 5, which becomes -2 too, and
    // the save after that fails on -2 itself. Nothing is saved and the result is 0.
    QString message;
    EXPECT_EQ(::RepairOpenRelations(ds.get(), message), 0);
    EXPECT_EQ(savedRow(), QString());
    const QStringList lines = message.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.at(0), QStringLiteral("Offene Relation t_child.PARENT_SID=4711 wird durch -2 ersetzt (7)"));
    EXPECT_EQ(lines.at(1), QStringLiteral("Offene Relation t_child.OTHER_SID=5 wird durch -2 ersetzt (7)"));
    EXPECT_EQ(lines.at(2),
        QStringLiteral(
            "Fehler beim Speichern eines Datensatzes: Satz für Offene Relationen (-2) wurde nicht gefunden:"));
    EXPECT_EQ(lines.at(3), QStringLiteral("Offene Relation t_child.OTHER_SID=-2"));
    EXPECT_TRUE(lines.at(5).startsWith(QStringLiteral("ORA-02291"))) << message.toStdString();
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
}

TEST_F(RepairOpenRelations, AnotherErrorIsLeftAlone)
{
    // Oracle's number for a duplicate key: the repair returns 0 and leaves message empty.
    host->setGloParam(QStringLiteral("GloReconcileCode"), QStringLiteral("1"));
    host->setGloParam(
        QStringLiteral("GloReconcileText"), QStringLiteral("ORA-00001: unique constraint (A.B) violated"));
    QString message;
    EXPECT_EQ(::RepairOpenRelations(ds.get(), message), 0);
    EXPECT_EQ(message, QString());
}

} // namespace
