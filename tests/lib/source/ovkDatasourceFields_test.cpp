// The data source's field access and record helpers on the real cluster: setters that skip unchanged values, the
// edit state, the extremes of a column, locating, the ID stack, the index, setting a field in every row, search
// and replace, and row copies between data sources with the tree owners remapped.
#include "lib/source/ovkDatasource.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/source/DataRequest.h"
#include "platform/dataset/Field.h"
#include "platform/odac/OraSession.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"

#include <functional>

namespace {

// Runs TovkDatasource through field access, locating, indexes, bulk writes, replacing and copying,
// mostly on one data source that holds three rows in a client data set. Tables are created once;
// before each test the fixture restores the rows and reads them again, so changes made in the data
// source do not carry over. Several tests sort by the very field they write, because a row then
// moves while the loop is running. The last two tests use direct queries, where posting a row goes
// to the server.
const char *Schema = "CREATE TABLE t_rec (id varchar(32) PRIMARY KEY, sid integer, txt varchar(20), num integer,"
                     " amount numeric(10,2), dat timestamp(0), flag varchar(5), memo text, tv_own varchar(32));"
                     "CREATE TABLE t_copy (id varchar(32), sid integer, txt varchar(20), num integer,"
                     " ins_user varchar(10), tv_own varchar(32));"
                     "CREATE TABLE t_fest (id varchar(10) PRIMARY KEY, sid integer, num integer, txt varchar(10),"
                     " tv_own integer);"
                     "CREATE FUNCTION f_fest() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                     " RAISE EXCEPTION 'Zeile gesperrt'; END $$;"
                     "CREATE TRIGGER t_fest_b BEFORE UPDATE ON t_fest FOR EACH ROW WHEN (OLD.id = 'B')"
                     " EXECUTE FUNCTION f_fest();"
                     "DELETE FROM vis_s00;"
                     "INSERT INTO vis_s00 (dat_id) VALUES (7);";

// The rows form a chain of owners: A is the root with -1, B belongs to A, C to B. Row B has NULL
// in amount, dat and memo, and the num values 3, 9, 4 make the order by num differ from the order
// by id.
const char *Rows = "DELETE FROM t_rec; DELETE FROM t_copy; DELETE FROM vis_s99;"
                   "INSERT INTO t_rec VALUES"
                   " ('A', 11, 'abc', 3, 1.5, '2026-03-01 10:00:00', '1', 'x', '-1'),"
                   " ('B', 12, 'Brot', 9, NULL, NULL, 'j', NULL, 'A'),"
                   " ('C', 13, 'Cola', 4, 2.25, NULL, '2', NULL, 'B');";

} // namespace

class DatasourceFields : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase(Schema); }
    void SetUp() override
    {
        // The base class has to run first, as db and conn are used right after it.
        RequestFixture::SetUp();
        db->exec(QString::fromLatin1(Rows));
        ds.setName(QStringLiteral("dsRec"));
        request(ds, "select * from t_rec order by id");
    }
    // Fills a source through data_request, where 0 means success. A failed ASSERT only leaves this
    // helper, not the calling test.
    void request(TovkDatasource &source, const char *sql)
    {
        source.setConnection(conn.get());
        source.SetDataMode(dm_Default);
        ASSERT_EQ(data_request(conn.get(), &source, QString::fromLatin1(sql), QString(), QString(), true), 0);
    }
    // Collects the field's texts in the current index order. It moves the source and leaves it at
    // the end, so a caller that needs a certain row has to go there again.
    QStringList column(TovkDatasource &source, const char *field)
    {
        QStringList values;
        for (source.first(); !source.eof(); source.next())
            values << source.asString(QLatin1String(field));
        return values;
    }
    TDataSetState state() const { return ds.DataSet()->State(); }

    TovkDatasource ds;
};

TEST_F(DatasourceFields, SettersSkipUnchangedValuesAndStayInBrowseState)
{
    // Each setter gets the value row A already holds. The text counts as equal because its
    // trailing blanks are dropped before the comparison with abc.
    ds.asString(QStringLiteral("txt"), QStringLiteral("abc  "));
    ds.asInteger(QStringLiteral("num"), 3);
    ds.asFloat(QStringLiteral("amount"), 1.5);
    ds.asDateTime(QStringLiteral("dat"), encodeDateTime(2026, 3, 1, 10));
    ds.asVariant(QStringLiteral("flag"), QStringLiteral("1"));
    ds.asBool(QStringLiteral("flag"), true);
    ds.setRecno(2);
    // memo is already NULL in row B, so clearing it changes nothing; only the force argument of
    // the next call opens an edit.
    ds.ClearField(QStringLiteral("memo"));
    EXPECT_EQ(state(), TDataSetState::dsBrowse);
    ds.ClearField(QStringLiteral("memo"), true);
    EXPECT_EQ(state(), TDataSetState::dsEdit) << "forced";
    ds.cancel();
    ds.first();
    ds.asString(QStringLiteral("txt"), QStringLiteral("abd  "));
    EXPECT_EQ(state(), TDataSetState::dsEdit);
    EXPECT_EQ(ds.asString(QStringLiteral("txt")), "abd") << "trailing blanks are not written";
    // The force argument writes the same value again. fieldChanged still answers false here,
    // because it reports a change only after the post.
    ds.asString(QStringLiteral("txt"), QStringLiteral("abd"), true);
    EXPECT_FALSE(ds.fieldChanged(QStringLiteral("txt"))) << "the row is not posted yet";
    ds.post();
    EXPECT_TRUE(ds.fieldChanged(QStringLiteral("txt")));
    EXPECT_FALSE(ds.fieldChanged(QStringLiteral("num")));
}

TEST_F(DatasourceFields, DateSetterWithZeroEditsANullFieldAndClearsADate)
{
    ds.setRecno(2);
    // Zero stands for no date. Unlike the setters for unchanged values, this one goes into edit
    // even though the field is already NULL.
    ds.asDate(QStringLiteral("dat"), 0);
    EXPECT_EQ(state(), TDataSetState::dsEdit);
    EXPECT_TRUE(ds.FieldEmpty(QStringLiteral("dat")));
    ds.cancel();
    ds.first();
    // The stored time of 10:00 is cut off, leaving midnight of that day.
    EXPECT_EQ(ds.asDate(QStringLiteral("dat")), encodeDateTime(2026, 3, 1));
    ds.asDate(QStringLiteral("dat"), 0);
    EXPECT_TRUE(ds.FindField(QStringLiteral("dat"))->IsNull());
}

TEST_F(DatasourceFields, BooleanTexts)
{
    struct Case {
        const char *text;
        bool value;
    };
    // The text 01 counts as true although it is not the text 1, while 2 counts as false although
    // it is not zero.
    for (const Case &c : { Case { "1", true }, { "j", true }, { "Y", true }, { "2", false }, { "n", false },
             { "", false }, { "01", true } }) {
        SCOPED_TRACE(c.text);
        ds.asString(QStringLiteral("flag"), QLatin1String(c.text));
        EXPECT_EQ(ds.asBool(QStringLiteral("flag")), c.value);
    }
    // False is written as 0 and not as an empty text, though an empty text also reads as false.
    ds.asBool(QStringLiteral("flag"), false);
    EXPECT_EQ(ds.asString(QStringLiteral("flag")), "0");
}

TEST_F(DatasourceFields, EmptinessOfFields)
{
    ds.asString(QStringLiteral("txt"), QStringLiteral("  "));
    EXPECT_TRUE(ds.FieldEmpty(QStringLiteral("txt")));
    // For an ordinary field -1 is a value; for an ID field it means no ID, as in the tv_own of a
    // root row.
    ds.asString(QStringLiteral("txt"), QStringLiteral("-1"));
    EXPECT_FALSE(ds.FieldEmpty(QStringLiteral("txt")));
    EXPECT_TRUE(ds.IDFieldEmpty(QStringLiteral("txt")));
    EXPECT_TRUE(ds.validRecord());
    EXPECT_FALSE(ds.datafieldsNull(QStringLiteral("memo; amount")));
    ds.setRecno(2);
    // All three fields are NULL in row B, and blanks around the names do not matter.
    EXPECT_TRUE(ds.datafieldsNull(QStringLiteral(" memo ;amount;dat")));
    // A list without names gives false, not a true that holds for lack of fields.
    EXPECT_FALSE(ds.datafieldsNull(QStringLiteral(";")));
    EXPECT_TRUE(ds.FieldsExists(QStringLiteral("ID;txt")));
    EXPECT_FALSE(ds.FieldsExists(QStringLiteral("ID;nix")));
    EXPECT_EQ(ds.FindField(QStringLiteral("nix")), nullptr);
    // memo is NULL in row B and therefore takes over txt, which is Brot.
    EXPECT_TRUE(ds.copyIfEmpty(QStringLiteral("memo"), QStringLiteral("txt")));
    EXPECT_EQ(ds.asString(QStringLiteral("memo")), "Brot");

    // A source that was never opened answers quietly: its fields count as empty and FindField
    // gives a null pointer.
    TovkDatasource closed;
    EXPECT_TRUE(closed.FieldEmpty(QStringLiteral("txt")));
    EXPECT_EQ(closed.FindField(QStringLiteral("txt")), nullptr);
}

TEST_F(DatasourceFields, EditOfAnEmptyClientDataSetIsAnImplicitAppend)
{
    TovkDatasource empty;
    empty.setName(QStringLiteral("dsEmpty"));
    request(empty, "select * from t_rec where 1 = 0");
    try {
        // The exception's message carries the caller's text and the source's name, so the place of
        // the call can be found. After the cancel the source still has no record; append is the
        // way to get one.
        empty.edit(QStringLiteral("Test"));
        FAIL() << "no exception";
    } catch (const EovkDSStateException &e) {
        EXPECT_EQ(e.message(), "TovkDatasource.edit: implizites append: Test dsEmpty (TovkDatasource)");
    }
    empty.cancel();
    EXPECT_FALSE(empty.hasRecord());
    EXPECT_TRUE(empty.append());
    EXPECT_TRUE(empty.hasRecord());

    TovkDatasource inactive;
    inactive.setName(QStringLiteral("dsInactive"));
    // Without an active data set append throws, in contrast to the quiet answers of the reading
    // methods.
    EXPECT_EQ(exceptionMessageOf([&] { inactive.append(); }),
        "TovkDatasource.append: ds nicht aktiv: dsInactive (TovkDatasource)");
}

TEST_F(DatasourceFields, ExtremesOfAColumn)
{
    ScopedDebugMode debugger;
    ds.setRecno(2);
    // The second argument takes part as a start value: with 0 the column 3, 9, 4 gives 9, with 10
    // the maximum is 10 itself. For getMin a start of 10 gives 3.
    EXPECT_EQ(ds.getMax(QStringLiteral("num"), 0), 9);
    EXPECT_EQ(ds.getMax(QStringLiteral("num"), 10), 10);
    EXPECT_EQ(ds.getMin(QStringLiteral("num"), 10), 3);
    EXPECT_EQ(ds.recno(), 2) << "the record number is kept";
    // A text field cannot be compared, so the start value 5 comes back together with a warning.
    EXPECT_EQ(ds.getMin(QStringLiteral("txt"), 5), 5);
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList {
            "TovkDatasource.getMin : Feld nicht vorhanden oder kein Integer-Feld : txt dsRec (TovkDatasource) " });
}

TEST_F(DatasourceFields, LocatingByTextAndTheIdStack)
{
    ScopedDebugMode debugger;
    EXPECT_FALSE(ds.LocateField(QStringLiteral("num"), QVariant()));
    // Upper and lower case do not matter: COLA finds Cola in row C.
    EXPECT_TRUE(ds.LocateField(QStringLiteral("txt"), QStringLiteral("COLA")));
    EXPECT_EQ(ds.recno(), 3);
    // x1 is no integer, so the value is dropped with a warning and nothing is found. An unknown
    // field, as below, throws instead.
    EXPECT_FALSE(FieldLocate(ds.DataSet(), QStringLiteral("num"), QStringLiteral("x1")));
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList { "FieldLocate: uebergebener Wert wird geloescht, da nicht gueltig: x1  " });
    EXPECT_EQ(exceptionMessageOf([&] { FieldLocate(ds.DataSet(), QStringLiteral("nix"), QStringLiteral("1")); }),
        "Fehler in FieldLocate: Feld nicht vorhanden: nix  (TovkClientDataSet)");

    io.clear();
    // Nothing has been saved yet, so there is no row to go back to; the call gives false and
    // warns.
    EXPECT_FALSE(ds.resetID());
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList { "TovkDatasource.resetID : inkonsistenter SaveID-Stack, StackZaehler ist negativ !! dsRec "
                      "(TovkDatasource) " });
    // Saved IDs come back in reverse: B is saved first and A second, so the first reset goes to A
    // and the second to B.
    ds.setRecno(2);
    ds.saveID(QStringLiteral("ID"));
    ds.first();
    ds.saveID(QStringLiteral("ID"));
    ds.last();
    EXPECT_TRUE(ds.resetID());
    EXPECT_EQ(ds.asString(QStringLiteral("id")), "A");
    EXPECT_TRUE(ds.resetID());
    EXPECT_EQ(ds.asString(QStringLiteral("id")), "B");
}

TEST_F(DatasourceFields, LocateShowsTheDataSetsErrorAndGivesFalse)
{
    // The unknown field raises no exception here: the error is shown as a message, and the source
    // can still locate afterwards.
    EXPECT_FALSE(ds.locate(QStringLiteral("nix"), 1));
    ASSERT_EQ(io.texts(QStringLiteral("Error")).size(), 1);
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).first().contains(QLatin1String("nix")));
    EXPECT_TRUE(ds.locate(QStringLiteral("num"), 9));
    EXPECT_EQ(ds.asString(QStringLiteral("id")), "B");
}

TEST_F(DatasourceFields, IndexesComeAndGo)
{
    ds.setIndex(QStringLiteral("num"));
    EXPECT_EQ(column(ds, "num"), QStringList({ "3", "4", "9" }));
    ds.resetIndex();
    EXPECT_EQ(ds.DataSet()->IndexFieldNames(), "");
    ds.createIndex(QStringLiteral("txt"), true);
    // Code units put the small a of abc above the capitals C and B, so abc comes first in
    // descending order.
    EXPECT_EQ(column(ds, "txt"), QStringList({ "abc", "Cola", "Brot" })) << "by code unit, descending";
    EXPECT_TRUE(ds.DataSet()->IndexName().startsWith(QLatin1String("stdIndex")));
    ds.deleteIndex();
    EXPECT_EQ(ds.DataSet()->IndexName(), "");

    ds.DataSet()->AddIndex(QStringLiteral("byNum"), QStringLiteral("num"));
    ds.DataSet()->setIndexName(QStringLiteral("byNum"));
    // deleteIndex removes the index that createIndex made but leaves one added under another name,
    // so byNum is still there for findkey.
    ds.deleteIndex();
    EXPECT_EQ(ds.DataSet()->IndexName(), "byNum");
    EXPECT_TRUE(ds.findkey(QVariantList { 9 }));
    EXPECT_EQ(ds.asString(QStringLiteral("id")), "B");
}

TEST_F(DatasourceFields, SettingAFieldInEveryRow)
{
    ds.setRecno(2);
    // fillfieldStr returns the number of rows written and ends on the first row, whereas
    // asInteger2Rows below returns to the row it started from.
    EXPECT_EQ(ds.fillfieldStr(QStringLiteral("flag"), QStringLiteral("n")), 3);
    EXPECT_EQ(ds.recno(), 1);
    EXPECT_EQ(column(ds, "flag"), QStringList({ "n", "n", "n" }));
    ds.setRecno(3);
    EXPECT_TRUE(ds.asInteger2Rows(QStringLiteral("num; sid"), 5));
    EXPECT_EQ(ds.recno(), 3);
    EXPECT_EQ(column(ds, "num") + column(ds, "sid"), QStringList({ "5", "5", "5", "5", "5", "5" }));
    EXPECT_EQ(ds.fillfield(QStringLiteral("num"), 7), 3);
    EXPECT_EQ(column(ds, "num"), QStringList({ "7", "7", "7" }));
}

// Rows in the order of the field written: each row moves to its new place as it is written, and still every row
// gets the value once.
TEST_F(DatasourceFields, SettingAFieldInEveryRowOfAnOrderByThatField)
{
    struct Case {
        const char *name;
        std::function<void(TovkDatasource &)> write;
        const char *field;
        QStringList values;
    };
    const Case cases[] = {
        { "fillfield", [](TovkDatasource &d) { EXPECT_EQ(d.fillfield(QStringLiteral("num"), 5), 3); }, "num",
            { "5", "5", "5" } },
        { "fillfieldStr", [](TovkDatasource &d) { EXPECT_EQ(d.fillfieldStr(QStringLiteral("txt"), "zz"), 3); }, "txt",
            { "zz", "zz", "zz" } },
        { "asInteger2Rows", [](TovkDatasource &d) { EXPECT_TRUE(d.asInteger2Rows(QStringLiteral("num"), 5)); }, "num",
            { "5", "5", "5" } },
        { "asString2Rows", [](TovkDatasource &d) { EXPECT_TRUE(d.asString2Rows(QStringLiteral("txt"), "zz")); }, "txt",
            { "zz", "zz", "zz" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are read again because the case before has overwritten them.
        request(ds, "select * from t_rec order by id");
        // Sorted by num the rows are A 3, C 4, B 9. Writing 5 into A moves it between C and B, and
        // a plain step to the next row would then go to B and leave out C.
        ds.DataSet()->setIndexFieldNames(QString::fromLatin1(c.field).toUpper());
        c.write(ds);
        EXPECT_EQ(column(ds, c.field), c.values);
    }
}

TEST_F(DatasourceFields, SearchAndReplaceInAField)
{
    db->exec(QStringLiteral("UPDATE t_rec SET memo = 'Oma Anna'"));
    request(ds, "select * from t_rec order by id");
    ds.setRecno(2);
    EXPECT_TRUE(FindInField(&ds, QStringLiteral("memo"), QStringLiteral("*anna*"), QString(), false, false, true));
    EXPECT_EQ(ds.recno(), 2) << "stops on the first match from the current row";
    ds.first();
    // Only the text between the wildcards is replaced: Oma Anna becomes Oma Berta, and Oma stays.
    // The pattern also matches without regard to case.
    EXPECT_TRUE(
        FindInField(&ds, QStringLiteral("memo"), QStringLiteral("*anna*"), QStringLiteral("Berta"), true, false, true));
    EXPECT_EQ(column(ds, "memo"), QStringList({ "Oma Berta", "Oma Berta", "Oma Berta" }));
    for (const char *pattern : { "*", "?", "#*" }) {
        ds.first();
        EXPECT_TRUE(
            FindInField(&ds, QStringLiteral("memo"), QLatin1String(pattern), QStringLiteral("X"), true, false, true));
        EXPECT_EQ(column(ds, "memo"), QStringList({ "Oma Berta", "Oma Berta", "Oma Berta" }))
            << pattern << ": a pattern of wildcards alone has no text to replace";
    }
    ds.setRecno(2);
    // No row contains anna any more, so the search fails and must leave the current row where it
    // was.
    EXPECT_FALSE(FindInField(&ds, QStringLiteral("memo"), QStringLiteral("*anna*"), QString(), false, true, true));
    EXPECT_EQ(ds.recno(), 2);
}

// Rows in the order of the field searched: each row moves to its new place as it is replaced, and still every row
// from the current one on is replaced once.
TEST_F(DatasourceFields, ReplacingInAFieldReplacesEveryRowOfAnOrderByThatField)
{
    struct Case {
        const char *name;
        int recNo;
        bool fromNext;
        QStringList memos;
    };
    // Starting at row 2, Anna B becomes Zora B and moves behind Anna C. A plain step from there
    // would reach the end and miss Anna C, which the expected texts rule out.
    const Case cases[] = {
        { "from the first row", 1, false, { "Zora A", "Zora B", "Zora C" } },
        { "from the second row", 2, false, { "Anna A", "Zora B", "Zora C" } },
        { "from the row after the first", 1, true, { "Anna A", "Zora B", "Zora C" } },
        { "from the row after the last", 3, true, { "Anna A", "Anna B", "Anna C" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("UPDATE t_rec SET memo = 'Anna ' || id"));
        request(ds, "select * from t_rec order by id");
        ds.DataSet()->setIndexFieldNames(QStringLiteral("MEMO"));
        ds.setRecno(c.recNo);
        // Row B is replaced in each case that replaces anything, so its text tells which result to
        // expect. Starting behind the last row there is nothing to do, and the result is false.
        EXPECT_EQ(FindInField(&ds, QStringLiteral("memo"), QStringLiteral("*anna*"), QStringLiteral("Zora"), true,
                      c.fromNext, true),
            c.memos.contains(QStringLiteral("Zora B")));
        // Sorted by ID again, as the replaced texts stand in another order than the expected list.
        ds.DataSet()->setIndexFieldNames(QStringLiteral("ID"));
        EXPECT_EQ(column(ds, "memo"), c.memos);
    }
}

TEST_F(DatasourceFields, DeletingRows)
{
    ds.Delete(false);
    EXPECT_EQ(ds.recordcount(), 2);
    // The prepared answer makes the question of Delete(true) end in a cancel; Delete(false) above
    // does not ask.
    io.answer(1);
    ds.Delete(true);
    EXPECT_EQ(ds.recordcount(), 2) << "the user cancelled";
    EXPECT_TRUE(ds.deleteAll());
    // One row from the first Delete and two from deleteAll. They are only pending changes, so
    // cancelUpdates brings all three rows back.
    EXPECT_EQ(ds.changeCount(), 3);
    ds.cancelUpdates();
    EXPECT_EQ(ds.recordcount(), 3);
    EXPECT_TRUE(ds.emptyDataset());
    EXPECT_FALSE(ds.hasRecord());
}

TEST_F(DatasourceFields, CopyRecordWritesOnlyChangedWritableFields)
{
    TovkDatasource dest;
    request(dest, "select * from t_copy");
    EXPECT_TRUE(ds.copyRecordAll(dest.DataSet()));
    dest.post();
    EXPECT_EQ(column(dest, "txt"), QStringList({ "abc", "Brot", "Cola" }));
    ds.setRecno(2);
    // The list names fields to leave out, regardless of case. The empty txt also shows that a new
    // row was added and that the last one, Cola, was not overwritten.
    EXPECT_TRUE(ds.CopyRecord(dest.DataSet(), true, QStringLiteral("num;TXT")));
    EXPECT_EQ(dest.asString(QStringLiteral("id")), "B");
    EXPECT_TRUE(dest.FieldEmpty(QStringLiteral("txt")));
    EXPECT_TRUE(dest.FieldEmpty(QStringLiteral("num")));
}

// A data source copied into itself copies the rows it had when the copy began, once each, and ends: also in an
// order that puts each copy right behind its source row.
TEST_F(DatasourceFields, CopyingIntoTheOwnDataSetCopiesEachRowOnce)
{
    // Both ways of copying are tried, each without an index and in the order of txt.
    const std::function<bool()> copies[] = {
        [&] { return ds.copyRecordAll(ds.DataSet()); },
        [&] { return ds.CopyAll(&ds, false, false, false); },
    };
    for (const auto &copy : copies)
        for (const QString order : { QString(), QStringLiteral("TXT") }) {
            SCOPED_TRACE(order.toStdString());
            db->exec(QString::fromLatin1(Rows));
            request(ds, "select * from t_rec order by id");
            // In the order of txt the copy of abc lands next to its source. A loop that simply
            // went on to the next row would meet its own copy and copy it again without end.
            ds.DataSet()->setIndexFieldNames(order);
            EXPECT_TRUE(copy());
            ds.post();
            QStringList texts = column(ds, "txt");
            // The copies stand in different places depending on the order, so the texts are sorted
            // before they are compared.
            texts.sort();
            EXPECT_EQ(texts, QStringList({ "Brot", "Brot", "Cola", "Cola", "abc", "abc" }));
        }
}

TEST_F(DatasourceFields, CopyAllRemapsTheTreeOwnersToTheNewKeys)
{
    // This user number is expected in ins_user of each copied row.
    setGlo("GloUserSID", QStringLiteral("42"));
    TovkDatasource dest;
    request(dest, "select * from t_copy");
    dest.ovkStandardFieldParams()->setHasFieldSID(true);
    // Names the field whose old values tv_own refers to; the remapping needs it to find the new
    // key for each owner.
    ds.sTreeKeyField = QStringLiteral("ID");
    ASSERT_TRUE(ds.CopyAll(&dest, true, true, true));
    const QStringList ids = column(dest, "id");
    ASSERT_EQ(ids.size(), 3);
    for (const QString &id : ids)
        EXPECT_EQ(id.size(), 32) << "a new key";
    // The root keeps -1. B pointed to A and now points to the new key of A, ids 0; C pointed to B
    // and now points to ids 1.
    EXPECT_EQ(column(dest, "tv_own"), QStringList({ "-1", ids.at(0), ids.at(1) }));
    EXPECT_EQ(column(dest, "sid"), QStringList({ "1007", "2007", "3007" })) << "SID drawn anew, not copied";
    EXPECT_EQ(column(dest, "ins_user"), QStringList({ "42", "42", "42" }));
    EXPECT_EQ(column(dest, "txt"), QStringList({ "abc", "Brot", "Cola" }));
}

// A destination in the order of its owners: a row whose owner the remapping changes moves in that order, and every
// row still gets the new key of its owner.
TEST_F(DatasourceFields, CopyAllRemapsEveryOwnerOfADestinationOrderedByTheOwner)
{
    TovkDatasource dest;
    request(dest, "select * from t_copy");
    // The remapping writes the field the rows are sorted by, so a row can change its place in the
    // middle of the run.
    dest.DataSet()->setIndexFieldNames(QStringLiteral("TV_OWN"));
    ds.sTreeKeyField = QStringLiteral("ID");
    ASSERT_TRUE(ds.CopyAll(&dest, true, true, true));
    dest.post();
    // The copies have new keys and no fixed order, so they are told apart by txt, which is copied
    // unchanged.
    QHash<QString, QString> ownerOf;
    QHash<QString, QString> idOf;
    for (dest.first(); !dest.eof(); dest.next()) {
        idOf[dest.asString(QStringLiteral("txt"))] = dest.asString(QStringLiteral("id"));
        ownerOf[dest.asString(QStringLiteral("txt"))] = dest.asString(QStringLiteral("tv_own"));
    }
    EXPECT_EQ(ownerOf.value(QStringLiteral("abc")), "-1");
    EXPECT_EQ(ownerOf.value(QStringLiteral("Brot")), idOf.value(QStringLiteral("abc")));
    EXPECT_EQ(ownerOf.value(QStringLiteral("Cola")), idOf.value(QStringLiteral("Brot")));
}

TEST_F(DatasourceFields, CopyAllRecalculatesOwnersOnlyWithStampedRows)
{
    ScopedDebugMode debugger;
    TovkDatasource dest;
    request(dest, "select * from t_copy");
    // Without new keys there is nothing to remap the owners to: the copy still succeeds, a warning
    // is given, and id and tv_own are taken over as they are.
    EXPECT_TRUE(ds.CopyAll(&dest, false, false, true));
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList {
            "Parameter bRecalcTVOwn darf nur in Verbindung mit DoAppendovk verwendet werden dsRec (TovkDatasource) " });
    EXPECT_EQ(column(dest, "tv_own"), QStringList({ "-1", "A", "B" }));
    EXPECT_EQ(column(dest, "id"), QStringList({ "A", "B", "C" }));
}

TEST_F(DatasourceFields, ADirectQueryReadsLineBreaksAsCrLf)
{
    // Covers three kinds of line break: a lone line feed and a complete pair in memo, a lone
    // carriage return in txt.
    db->exec(QStringLiteral("UPDATE t_rec SET memo = 'a' || chr(10) || 'b' || chr(13) || chr(10) || 'c',"
                            " txt = 'd' || chr(13) || 'e' WHERE id = 'A'"));
    TovkDatasource direct;
    direct.setConnection(conn.get());
    direct.SetDataMode(dm_BiDir_RO);
    direct.setSQL(QStringLiteral("select memo, txt from t_rec where id = 'A'"));
    direct.open();
    // asString turns each kind into one CR LF and does not double the pair that was complete. The
    // field itself, read below, still gives the stored text.
    EXPECT_EQ(direct.asString(QStringLiteral("memo")), "a\r\nb\r\nc");
    EXPECT_EQ(direct.asString(QStringLiteral("txt")), "d\r\ne");
    EXPECT_EQ(direct.DataSet()->FieldByName(QStringLiteral("memo"))->AsString(), "a\nb\r\nc") << "as stored";
}

// A writable direct query whose row B the server refuses to change: a run over its rows, or one that starts with
// that row in edit, ends with the refusal and leaves the data set usable, instead of going back to its row by
// sending the refused row again on the way out, which ended the program.
TEST_F(DatasourceFields, RunsOverADirectQueryEndWithTheServersRefusal)
{
    // Leaves row B in edit with a changed text that is not posted, so the next move to another row
    // has to send it.
    const auto editB = [](TovkDatasource &d) {
        ASSERT_TRUE(d.locate(QStringLiteral("id"), QStringLiteral("B")));
        d.asString(QStringLiteral("txt"), QStringLiteral("neu"));
    };
    struct Case {
        const char *name;
        std::function<void(TovkDatasource &)> run;
    };
    // asString2Rows meets the refusal while it writes B. The other two only read, but they start
    // with B in edit and so send it when they leave the row.
    const Case cases[] = {
        { "asString2Rows", [](TovkDatasource &d) { d.asString2Rows(QStringLiteral("txt"), QStringLiteral("neu")); } },
        { "getMax",
            [&](TovkDatasource &d) {
                editB(d);
                d.getMax(QStringLiteral("num"), 0);
            } },
        { "GetTreeAncestorField",
            [&](TovkDatasource &d) {
                editB(d);
                d.GetTreeAncestorField(
                    QStringLiteral("txt"), QStringLiteral("a"), QStringLiteral("id"), QVariant(), false);
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger refuses updates of row B only, and tv_own refers to sid here: C with 2
        // belongs to B, B with 1 to A.
        db->exec(
            QStringLiteral("DELETE FROM t_fest; INSERT INTO t_fest VALUES ('A', 1, 3, 'a', -1), ('B', 2, 9, 'b', 1),"
                           " ('C', 3, 4, 'c', 2);"));
        TovkDatasource direct;
        direct.setName(QStringLiteral("dsFest"));
        direct.setConnection(conn.get());
        direct.SetDataMode(dm_BiDir_RW);
        direct.setSQL(QStringLiteral("select id, sid, num, txt, tv_own from t_fest order by id"));
        direct.open();
        const QString error = exceptionMessageOf([&] { c.run(direct); });
        EXPECT_TRUE(error.contains(QStringLiteral("Zeile gesperrt"))) << error.toStdString();
        // The controls must be enabled again even though the run ended with an exception.
        EXPECT_FALSE(direct.DataSet()->ControlsDisabled());
        // The refused edit is dropped first, so that closing has nothing left to send.
        direct.cancel();
        direct.close();
        // The server's error has aborted the transaction. It has to end before the next case
        // deletes and fills the table again, and it also takes back what the run wrote to other
        // rows.
        conn->Session()->Rollback();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT txt FROM t_fest WHERE id = 'B'")), "b");
    }
}
