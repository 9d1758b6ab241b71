// The data source's standard columns on the real cluster: the stamping of new rows, soft deletion (also of every
// row of a filtered or ordered view), duplicating, the validity period, the row checksum, ownership, access levels, the
// row information and the switches themselves.
#include "lib/source/ovkDatasource.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/qzvDates.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/DataRequest.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"

#include <QRegularExpression>

#include <functional>

namespace {

// t_std has the standard columns and t_plain has none of them, for the cases where a column is
// missing. The vis_ tables are only filled here, not created. The vis_s50 entries 42 and 43 supply
// the creator names that recordInfo prints for ins_user.
const char *Schema
    = "CREATE TABLE t_std (id varchar(32), sid integer, txt varchar(20), mandant integer, fb varchar(10),"
      " fb0 varchar(10), zb varchar(10), vip integer, lfdnr integer, zugriff integer, ins_user integer,"
      " ins_date timestamp(0), deleted integer, del_user integer, del_date timestamp(0), aktiv integer,"
      " gueltig_von timestamp(0), gueltig_bis timestamp(0), checksum varchar(32), main_id varchar(32));"
      "CREATE TABLE t_plain (id varchar(32), txt varchar(20));"
      "DELETE FROM vis_s00;"
      "INSERT INTO vis_s00 (dat_id) VALUES (7);"
      "INSERT INTO vis_s50 (sid, bez) VALUES (42, 'Erika Muster'), (43, 'Max');";

// Puts the tables back to a known state, and runs again inside the loops that apply changes to the
// database. A and C belong to user 42 and mandant 7, which SetUp makes the current ones; B belongs
// to 43 and 8 and serves as the foreign row. vis_s99 is emptied too, so that numbers drawn in an
// earlier test have no effect on the next.
const char *Rows = "DELETE FROM t_std; DELETE FROM t_plain; DELETE FROM vis_s99;"
                   "INSERT INTO t_std (id, sid, txt, mandant, ins_user, ins_date, deleted) VALUES"
                   " ('A', 1, 'eins', 7, 42, '2026-02-03 08:00:00', 0), ('B', 2, 'zwei', 8, 43, NULL, 0),"
                   " ('C', 3, 'drei', 7, 42, NULL, 0);"
                   "INSERT INTO t_plain VALUES ('P', 'plain');";

// A data source that counts how often its data-set filters are applied.
class CountingDatasource : public TovkDatasource {
public:
    using TovkDatasource::TovkDatasource;
    int syncs = 0;

protected:
    // The base version is not called, so this data source does not hide deleted rows. Tests on ds
    // can therefore still read a row after flagging it, while tests that need the real filter use
    // a plain TovkDatasource.
    int FilterSync() override
    {
        ++syncs;
        return 0;
    }
};

} // namespace

// Loads t_std into ds before each test, with the rows freshly inserted and the current user and
// mandant set first. Changes stay in the client data set unless a test calls apply_updates_ds, so
// another request() brings the stored rows back. Helpers that take a source let a test open
// further data sources on the same connection.
class DatasourceStamping : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase(Schema); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        db->exec(QString::fromLatin1(Rows));
        setGlo("GloUserSID", QStringLiteral("42"));
        setGlo("GloMandantSID", QStringLiteral("7"));
        ds.setName(QStringLiteral("dsStd"));
        request(ds, "select * from t_std order by id");
    }
    void request(TovkDatasource &source, const char *sql)
    {
        source.setConnection(conn.get());
        source.SetDataMode(dm_Default);
        ASSERT_EQ(data_request(conn.get(), &source, QString::fromLatin1(sql), QString(), QString(), true), 0);
    }
    // Reads the rows the data set currently shows, in its current order, and leaves the cursor at
    // the end. Tests that want all rows switch off the filter or index first.
    QStringList column(const char *field)
    {
        QStringList values;
        for (ds.first(); !ds.eof(); ds.next())
            values << ds.asString(QLatin1String(field));
        return values;
    }

    CountingDatasource ds;
};

TEST_F(DatasourceStamping, NewRowsAreStampedAndTheMainKeyLinkedEvenWhenSwitchedOff)
{
    TovkDatasource main;
    request(main, "select * from t_plain");
    ds.ovkMainTableParams()->setEnabled(true);
    ds.ovkMainTableParams()->setMainDataSource(&main);
    ds.ovkMainTableParams()->setMainIDFieldName(QStringLiteral("main_id"));
    ds.ovkStandardFieldParams()->setHasFieldSID(true);
    struct Case {
        bool enabled;
        // The expected values follow the order of the field list in the loop below; with the
        // stamping off each of them is empty.
        const char *stamped; // mandant|fb|fb0|zb|vip|lfdnr|zugriff|ins_user|deleted|sid
    };
    for (const Case &c : { Case { true, "7|%|%|%|1|0|0|42|0|1007" }, Case { false, "|||||||||" } }) {
        SCOPED_TRACE(c.enabled);
        ds.ovkStandardFieldParams()->setEnabled(c.enabled);
        const TDateTime before = nowDateTime();
        ASSERT_TRUE(ds.appendOvk(false));
        QStringList values;
        for (const char *field :
            { "mandant", "fb", "fb0", "zb", "vip", "lfdnr", "zugriff", "ins_user", "deleted", "sid" })
            values << ds.asString(QLatin1String(field));
        EXPECT_EQ(values.join(u'|'), QLatin1String(c.stamped));
        // The key P of the main row arrives in both cases, so linking to the main data source does
        // not depend on the Enabled switch of the standard fields.
        EXPECT_EQ(ds.asString(QStringLiteral("main_id")), "P");
        if (c.enabled) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$"))
                            .match(ds.asString(QStringLiteral("id")))
                            .hasMatch());
            // ins_date keeps whole seconds only and can lie a fraction before the time taken
            // above. TDateTime counts in days, so 1.0 / 86400 allows one second.
            EXPECT_GE(ds.asDateTime(QStringLiteral("ins_date")), before - 1.0 / 86400);
            EXPECT_LE(ds.asDateTime(QStringLiteral("ins_date")), nowDateTime());
        } else {
            EXPECT_TRUE(ds.FieldEmpty(QStringLiteral("id")));
        }
        // The new row was never posted. Dropping it gives the second case the same three rows to
        // start from.
        ds.cancel();
    }
}

// In this mode the data source works without a client data set. It is opened properly, so the
// exception comes from drawing the SID and not from a closed data set.
TEST_F(DatasourceStamping, SidNeedsAClientDataSet)
{
    TovkDatasource direct;
    direct.setName(QStringLiteral("dsDirect"));
    direct.setConnection(conn.get());
    direct.SetDataMode(dm_BiDir_RW);
    direct.setSQL(QStringLiteral("select * from t_std"));
    direct.open();
    direct.ovkStandardFieldParams()->setHasFieldSID(true);
    EXPECT_EQ(exceptionMessageOf([&] { direct.appendOvk(); }),
        "TovkDatasource.appendOvkFields: nextS99 (SID) ist nur fuer ClientDataset implementiert dsDirect "
        "(TovkDatasource)");
    direct.cancel();
}

TEST_F(DatasourceStamping, SoftDeletionOfAStoredRowAndHardDeletionOfANewOne)
{
    ds.setRecno(2);
    // Marks B with -1, the deleting user and the time, and posts by itself, hence the browse
    // state. The row stays current because ds does not filter.
    EXPECT_TRUE(ds.SetInactive());
    EXPECT_EQ(ds.DataSet()->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ds.asString(QStringLiteral("id")), "B");
    EXPECT_EQ(ds.asString(QStringLiteral("deleted")) + u'|' + ds.asString(QStringLiteral("del_user")), "-1|42");
    EXPECT_FALSE(ds.FieldEmpty(QStringLiteral("del_date")));

    ds.appendOvk();
    ds.post();
    const int changes = ds.changeCount();
    // The database does not know the new row yet, so there is nothing to flag. It leaves the data
    // set along with its entry in the change count, and the three loaded rows remain, B included.
    EXPECT_TRUE(ds.SetDeleted()) << "an unapplied new row is deleted for real";
    EXPECT_EQ(ds.recordcount(), 3);
    EXPECT_EQ(ds.changeCount(), changes - 1);

    TovkDatasource empty;
    request(empty, "select * from t_std where 1 = 0");
    // Without a current row there is nothing to delete, and the call reports false.
    EXPECT_FALSE(empty.SetDeleted());
}

// A form's own new-row code may append without stamping DELETED, so that the deleted-rows filter would hide the row
// once posted: deleting it must still drop only that row.
TEST_F(DatasourceStamping, DeletingAnUnsavedNewRowLeavesTheStoredRowsWhateverAppendedIt)
{
    struct Case {
        const char *name;
        std::function<void(TovkDatasource &)> add;
        std::function<void(TovkDatasource &)> remove;
        const char *current;
    };
    // append(false) adds the row at the end and append(true) inserts it before the current one.
    // Neither stamps DELETED, whereas appendOvk in the third helper does.
    const auto plainAppend = [](TovkDatasource &s) { s.append(false); };
    const auto plainInsert = [](TovkDatasource &s) { s.append(true); };
    const auto stampedAppend = [](TovkDatasource &s) { s.appendOvk(false); };
    const auto softDelete = [](TovkDatasource &s) { s.SetDeleted(); };
    const auto hardDelete = [](TovkDatasource &s) { s.Delete(false); };
    // The last value is the row expected to be current afterwards. A row appended behind B leaves
    // B as the last one, while a row inserted before A gives way to A.
    for (const Case &c : { Case { "append, SetDeleted", plainAppend, softDelete, "B" },
             Case { "insert, SetDeleted", plainInsert, softDelete, "A" },
             Case { "append, delete", plainAppend, hardDelete, "B" },
             Case { "appendOvk, SetDeleted", stampedAppend, softDelete, "B" } }) {
        SCOPED_TRACE(c.name);
        db->exec(QString::fromLatin1(Rows));
        // A plain data source instead of ds, because the real deleted-rows filter has to be at
        // work here.
        TovkDatasource filtered;
        request(filtered, "select * from t_std where id in ('A', 'B') order by id");
        ASSERT_EQ(filtered.recordcount(), 2);
        filtered.setRecno(1);
        c.add(filtered);
        // With a second argument asString writes the field. The row is left unposted on purpose,
        // since the deletion must cope with a pending insert.
        filtered.asString(QStringLiteral("id"), QStringLiteral("N"));
        filtered.asString(QStringLiteral("txt"), QStringLiteral("neu"));
        c.remove(filtered);
        EXPECT_EQ(filtered.DataSet()->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(filtered.recordcount(), 2);
        // Insert and delete cancel each other out, so the update below has nothing to write and
        // the stored A and B stay undeleted.
        EXPECT_EQ(filtered.changeCount(), 0);
        EXPECT_EQ(filtered.asString(QStringLiteral("id")), QLatin1String(c.current));
        EXPECT_EQ(apply_updates_ds(conn.get(), &filtered, false), 0);
        conn->commit();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(id || ':' || deleted, ',' ORDER BY id) FROM t_std"
                                            " WHERE id IN ('A', 'B', 'N')")),
            "A:0,B:0");
    }
}

// An edit the view's filter would hide once posted: the delete must still take the row being edited.
TEST_F(DatasourceStamping, DeletingAnEditedRowTheFilterWouldHideDeletesThatRow)
{
    struct Case {
        const char *name;
        const char *userFilter;
        const char *field;
        const char *value;
    };
    // Each case writes a value that takes B out of the view: 'aus' fails the user filter, and -1
    // in deleted fails the built-in one. In the second case no user filter is set.
    for (const Case &c : { Case { "user filter", "txt <> 'aus'", "txt", "aus" },
             Case { "deleted-rows filter", nullptr, "deleted", "-1" } }) {
        SCOPED_TRACE(c.name);
        // The pass before has deleted B in the database, so the rows are inserted anew.
        db->exec(QString::fromLatin1(Rows));
        TovkDatasource filtered;
        request(filtered, "select * from t_std order by id");
        if (c.userFilter)
            ASSERT_TRUE(filtered.setFilter(QLatin1String(c.userFilter)));
        ASSERT_EQ(filtered.recordcount(), 3);
        filtered.setRecno(2);
        ASSERT_EQ(filtered.asString(QStringLiteral("id")), "B");
        filtered.edit();
        filtered.asString(QLatin1String(c.field), QLatin1String(c.value));
        // The edit is still pending. If it were posted first, B would vanish from the view and the
        // deletion would hit its neighbour C. The table must hold A and C at the end.
        filtered.Delete(false);
        EXPECT_EQ(filtered.DataSet()->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(filtered.recordcount(), 2);
        EXPECT_EQ(filtered.asString(QStringLiteral("id")), "C");
        EXPECT_EQ(apply_updates_ds(conn.get(), &filtered, false), 0);
        conn->commit();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(id, ',' ORDER BY id) FROM t_std")), "A,C");
    }
}

TEST_F(DatasourceStamping, ATableWithoutDeletedLosesTheRowWithAWarning)
{
    // The warning checked below is an internal one, which is reported in debug mode.
    ScopedDebugMode debugger;
    TovkDatasource plain;
    plain.setName(QStringLiteral("dsPlain"));
    request(plain, "select * from t_plain");
    // False does not mean that the row stayed: without the column it is removed outright, as the
    // count of 0 shows.
    EXPECT_FALSE(plain.SetDeleted());
    EXPECT_EQ(plain.recordcount(), 0);
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList { "CheckSystemFields in TovkDatasource.SetDelInactive : Feld 'DELETED' nicht gefunden, "
                      "Datensatz wird hart geloescht dsPlain (TovkDatasource) " });
}

// Under the filter DELETED = 0 a row drops out of the view as soon as it is flagged, and the next
// one moves into its place. A plain walk with Next() would then pass over that row, so the result
// must be the same with and without the filter and for both values of the argument.
TEST_F(DatasourceStamping, SoftDeletionOfEveryRowVisitsEachRowOnceAlsoOnAFilteredView)
{
    struct Case {
        bool filtered;
        bool next;
        const char *deleted;
    };
    for (const Case &c : { Case { true, false, "-2,-2,-2" }, Case { false, false, "-2,-2,-2" },
             Case { false, true, "-2,-2,-2" }, Case { true, true, "-2,-2,-2" } }) {
        SCOPED_TRACE(QStringLiteral("filtered %1 next %2").arg(c.filtered).arg(c.next).toStdString());
        request(ds, "select * from t_std order by id");
        ds.DataSet()->setFilter(QStringLiteral("DELETED = 0"));
        ds.DataSet()->setFiltered(c.filtered);
        EXPECT_FALSE(ds.SetDeletedAll(c.next));
        // The controls must be switched on again once the walk is over.
        EXPECT_FALSE(ds.controlsDisabled());
        // The flagged rows are hidden by the filter, so it has to go before the column is read.
        ds.DataSet()->setFiltered(false);
        EXPECT_EQ(column("deleted").join(u','), QLatin1String(c.deleted));
    }
}

// Rows in an order by DELETED move as they are flagged, and still each row is flagged once.
TEST_F(DatasourceStamping, SoftDeletionOfEveryRowInAnOrderByDeleted)
{
    struct Case {
        const char *name;
        QList<int> before;
        bool descending;
        bool deleted;
        const char *result;
    };
    // In descending order the first row, flagged -2, moves behind the two zeros, and a plain walk
    // would end there with two rows untouched. In the ascending case the first -2 becomes -1 and
    // lands behind the second -2, which a plain walk would then skip.
    const Case cases[] = {
        { "deleted, descending", { 0, 0, 0 }, true, true, "-2,-2,-2" },
        { "inactive, ascending", { -2, -2, 0 }, false, false, "-1,-1,-1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        request(ds, "select * from t_std order by id");
        ds.first();
        for (const int deleted : c.before) {
            ds.edit();
            ds.asInteger(QStringLiteral("DELETED"), deleted);
            // There is no explicit post: moving to the next row stores the pending edit.
            ds.next();
        }
        const QString index = QLatin1String(c.descending ? "byDeletedDesc" : "byDeleted");
        ds.DataSet()->AddIndex(
            index, QStringLiteral("DELETED"), {}, c.descending ? QStringLiteral("DELETED") : QString());
        ds.DataSet()->setIndexName(index);
        EXPECT_FALSE(c.deleted ? ds.SetDeletedAll(false) : ds.SetInactiveAll(false));
        // Back to the loaded order, so that the index on DELETED does not affect the reading.
        ds.DataSet()->setIndexName(QString());
        EXPECT_EQ(column("deleted").join(u','), QLatin1String(c.result));
    }
}

// Duplicates B. The text is copied, but id gets a new key of 32 characters and mandant becomes the
// current 7 in place of B's 8.
TEST_F(DatasourceStamping, DuplicateGetsNewKeysAndStamps)
{
    setGlo("GloUserSID", QStringLiteral("43"));
    ds.setRecno(2);
    ASSERT_TRUE(ds.duplicateOvk());
    EXPECT_EQ(ds.DataSet()->State(), TDataSetState::dsInsert);
    EXPECT_EQ(ds.asString(QStringLiteral("txt")), "zwei");
    EXPECT_EQ(ds.asString(QStringLiteral("id")).size(), 32);
    EXPECT_EQ(ds.asString(QStringLiteral("ins_user")), "43");
    EXPECT_EQ(ds.asString(QStringLiteral("mandant")), "7");
}

TEST_F(DatasourceStamping, ValidityPeriod)
{
    // A date of 0 means valid from today, and the end is set to a far date that stands for open.
    ds.setGueltig(true, 0);
    EXPECT_EQ(ds.asInteger(QStringLiteral("aktiv")), 1);
    EXPECT_EQ(ds.asDateTime(QStringLiteral("gueltig_von")), todayDateTime());
    EXPECT_EQ(ds.asString(QStringLiteral("gueltig_bis")), "01.01.9999");
    ds.setGueltig(true, encodeDateTime(2026, 5, 1));
    EXPECT_EQ(ds.asString(QStringLiteral("gueltig_von")), "01.05.2026");
    // Switching off ends the validity yesterday; the date passed in does not reach gueltig_bis.
    ds.setGueltig(false, encodeDateTime(2026, 5, 1));
    EXPECT_EQ(ds.asInteger(QStringLiteral("aktiv")), 0);
    EXPECT_EQ(ds.asDateTime(QStringLiteral("gueltig_bis")), todayDateTime() - 1);
}

TEST_F(DatasourceStamping, ChecksumRoundTrip)
{
    ds.setChecksum();
    const QString checksum = ds.asString(QStringLiteral("checksum"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(checksum).hasMatch())
        << checksum.toStdString();
    EXPECT_TRUE(ds.checkChecksum());
    ds.post();
    // The post above only reached the client data set. Loading again brings back the stored row
    // without a checksum, so the check fails until one is set anew.
    request(ds, "select * from t_std order by id");
    EXPECT_FALSE(ds.checkChecksum()) << "not stored";
    ds.setChecksum();
    ds.post();
    EXPECT_TRUE(ds.checkChecksum());
    // The check works on the current field contents, even unposted. Changing eins to EINS breaks
    // it, and restoring the old text makes it match again.
    ds.asString(QStringLiteral("txt"), QStringLiteral("EINS"));
    EXPECT_FALSE(ds.checkChecksum());
    ds.asString(QStringLiteral("txt"), QStringLiteral("eins"));
    EXPECT_TRUE(ds.checkChecksum());
}

TEST_F(DatasourceStamping, OwnershipAccessLevelAndRowInformation)
{
    // Row A carries the current user 42 and mandant 7; B below carries 43 and 8, so both answers
    // turn to false.
    EXPECT_TRUE(ds.ownRecord());
    EXPECT_TRUE(ds.ownMandant());
    EXPECT_EQ(ds.alRecord(), -1);
    EXPECT_FALSE(ds.alCanShow());
    EXPECT_FALSE(ds.alCanEdit());
    EXPECT_EQ(ds.alFbZb(QStringLiteral("D1"), QStringLiteral("B"), true, true), -1);
    EXPECT_EQ(ds.recordInfo(), "angelegt von : Erika Muster\r\nangelegt am  : 03.02.2026\r\n\r\nZB:\r\n\r\nFB:\r\n");
    ds.setRecno(2);
    EXPECT_FALSE(ds.ownRecord());
    EXPECT_FALSE(ds.ownMandant());
    EXPECT_TRUE(ds.recordInfo().startsWith(QLatin1String("angelegt von : Max\r\n")));

    TovkDatasource plain;
    request(plain, "select * from t_plain");
    EXPECT_FALSE(plain.ownRecord());
    // Without ins_user and ins_date the two creation lines are left out and only the ZB and FB
    // headings remain.
    EXPECT_EQ(plain.recordInfo(), "ZB:\r\n\r\nFB:\r\n");
}

TEST_F(DatasourceStamping, SystemColumnsAreHidden)
{
    EXPECT_TRUE(ds.setSystemfieldsNotVisible());
    QStringList visible;
    for (int i = 0; i < ds.DataSet()->FieldCount(); ++i)
        if (ds.DataSet()->Fields(i)->Visible())
            visible << ds.DataSet()->Fields(i)->FieldName().toLower();
    // Seven columns are hidden: id, sid and the ins_ and del_ columns along with deleted. The
    // other standard columns stay visible.
    EXPECT_EQ(
        visible.join(u','), "txt,mandant,fb,fb0,zb,vip,lfdnr,zugriff,aktiv,gueltig_von,gueltig_bis,checksum,main_id");
    // A data source that was never opened has no columns to hide and returns false.
    EXPECT_FALSE(TovkDatasource().setSystemfieldsNotVisible());
}

TEST_F(DatasourceStamping, SwitchesRefilterAndAssignLeavesTheRowKeySwitches)
{
    TovkStandardFieldParams *params = ds.ovkStandardFieldParams();
    // Opening may already have applied the filters, so only the difference from here on is
    // compared.
    const int opened = ds.syncs;
    params->setShowDeleted(true);
    params->setShowInactive(true);
    EXPECT_EQ(ds.syncs - opened, 2);
    params->setEnabled(false);
    params->setShowDeleted(false);
    // Neither turning the standard fields off nor changing a switch while they are off applies the
    // filters again, so the difference stays at 2.
    EXPECT_EQ(ds.syncs - opened, 2);

    TovkStandardFieldParams other;
    other.setShowIDInactive(false);
    other.setShowSIDInactive(true);
    other.setFB(QStringLiteral("BM"));
    // ShowInactive, Enabled and FB are taken over from the source, while the two switches for ID
    // and SID keep the values set above.
    other.Assign(*params);
    EXPECT_FALSE(other.ShowIDInactive());
    EXPECT_TRUE(other.ShowSIDInactive());
    EXPECT_TRUE(other.ShowInactive());
    EXPECT_FALSE(other.Enabled());
    EXPECT_EQ(other.FB(), "");
}
