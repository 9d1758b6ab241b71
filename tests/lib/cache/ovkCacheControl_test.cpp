// The lookup cache on the real cluster: hits and misses, deleted rows, the not-unique modes, the bypass read, the
// forgetting, cached data sets and named lookups; and the faults it once had: "deleted" asked of tables without
// it, a quoted single key bound with its quotes, a missing column that broke the item for good, and a key whose
// read raised answered from memory afterwards.
#include "lib/cache/ovkCacheControl.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/macros/CacheHooks.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/ScopedDebugMode.h"

#include <functional>

namespace {

// Gives each test a new cache on the fixture's connection, while the tables are made once for the
// whole suite. Rows therefore outlive a test, and a test that changes them has to put them back
// before it ends.
class CacheControl : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // The rows are chosen by case: "dup" has two live rows, "weg" only a deleted one, "halb" a
        // deleted and a live one, "y;z" holds the separator inside the key and "leer" has no bez.
        // In t_plain there is no deleted column, and 'y''s' is stored as y's.
        createDatabase(
            "CREATE TABLE t_kat (id varchar(32), sid integer, code varchar(20), bez varchar(40), deleted integer);"
            "INSERT INTO t_kat VALUES ('A1', 1, 'abc', 'Alpha', 0), ('A2', 2, 'dup', 'Erster', 0),"
            " ('A3', 3, 'dup', 'Zweiter', 0), ('A4', 4, 'weg', 'Geloescht', -2), ('A5', 5, 'halb', 'Alt', -2),"
            " ('A6', 6, 'halb', 'Neu', 0), ('A7', 7, 'y;z', 'Semikolon', 0), ('A8', 8, 'leer', NULL, 0);"
            "CREATE TABLE t_plain (code varchar(20), bez varchar(40));"
            "INSERT INTO t_plain VALUES ('x', 'Ix'), ('y''s', 'Apostroph'), ('d', 'Eins'), ('d', 'Zwei');");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        cache = std::make_unique<TovkCacheControl>();
        cache->setConnection(conn.get());
    }
    void TearDown() override
    {
        // The cache works through the base class's connection, so it goes before the base class
        // tears down. A test may have freed it already; a second reset does nothing.
        cache.reset();
        RequestFixture::TearDown();
    }

    // Answers only the text, so a missing row and an empty value look alike here; use lookup()
    // where the number of rows matters.
    QString field(const QString &table, const QString &keyFields, const QString &keyValues, const QString &fields,
        TovkCacheNotUQErrMode mode = cnue_AcceptSilent) const
    {
        return cache->LookupTableField(table, keyFields, keyValues, fields, QStringLiteral(";"), mode, false);
    }
    // Answers the number of rows found and puts the field values into values, joined by ";" in the
    // order asked for.
    int lookup(const QString &keyValues, const QString &fields, QString &values,
        TovkCacheNotUQErrMode mode = cnue_AcceptSilent, bool suppress = false) const
    {
        return cache->Lookup(QStringLiteral("t_kat"), QStringLiteral("code"), keyValues, fields, values,
            QStringLiteral(";"), mode, suppress);
    }
    // The statistics line of a key item: "key<TAB>hits<TAB>reads".
    QString statistics(const QString &key) const
    {
        QStringList lines;
        cache->Statistik2Strings(lines);
        for (const QString &line : std::as_const(lines))
            if (line.startsWith(key + u'\t'))
                return line;
        return QStringLiteral("<none>");
    }

    std::unique_ptr<TovkCacheControl> cache;
};

const QString KAT = QStringLiteral("t_kat");
const QString CODE = QStringLiteral("code");

// --- Hits and misses ---------------------------------------------------------------------------------------------

TEST_F(CacheControl, KeyValuesInAnotherCaseHitTheSameEntry)
{
    EXPECT_EQ(field(KAT, CODE, QStringLiteral("abc"), QStringLiteral("bez")), "Alpha");
    EXPECT_EQ(field(KAT, CODE, QStringLiteral("ABC"), QStringLiteral("bez")), "Alpha");
    // The item is named by table and key field in upper case. The first lookup read the table and
    // the second was answered from memory: one hit, one read.
    EXPECT_EQ(statistics(QStringLiteral("T_KAT-CODE")), "T_KAT-CODE\t1\t1");
}

TEST_F(CacheControl, ANewResultFieldReadsAgainAndWidensTheItem)
{
    QString values;
    EXPECT_EQ(lookup(QStringLiteral("abc"), QStringLiteral("bez"), values), 1);
    // The item knows only bez so far, so asking for sid as well costs a second read, after which
    // both fields are held.
    EXPECT_EQ(lookup(QStringLiteral("abc"), QStringLiteral("bez;sid"), values), 1);
    EXPECT_EQ(values, "Alpha;1");
    EXPECT_EQ(lookup(QStringLiteral("abc"), QStringLiteral("sid"), values), 1);
    EXPECT_EQ(values, "1");
    // Case, blanks and order of the field list do not matter for the hit, but the answer follows
    // the order asked for: "1;Alpha" here, "Alpha;1" above.
    EXPECT_EQ(lookup(QStringLiteral("abc"), QStringLiteral("SID; BEZ"), values), 1);
    EXPECT_EQ(values, "1;Alpha");
    // The first two lookups read, the last two hit.
    EXPECT_EQ(statistics(QStringLiteral("T_KAT-CODE")), "T_KAT-CODE\t2\t2");
}

TEST_F(CacheControl, EmptyKeyValuesGiveZeroAndReadNothing)
{
    // Filled beforehand to show that values is emptied even when nothing is read.
    QString values = QStringLiteral("alt");
    EXPECT_EQ(lookup(QStringLiteral("  "), QStringLiteral("bez"), values), 0);
    EXPECT_EQ(values, "");
    EXPECT_EQ(statistics(QStringLiteral("T_KAT-CODE")), "<none>");
}

TEST_F(CacheControl, AMissingKeyAnswersNoRowFromMemoryAfterOneRead)
{
    QString values;
    EXPECT_EQ(lookup(QStringLiteral("gibtsnicht"), QStringLiteral("bez"), values), 0);
    EXPECT_EQ(lookup(QStringLiteral("gibtsnicht"), QStringLiteral("bez"), values), 0);
    EXPECT_EQ(field(KAT, CODE, QStringLiteral("gibtsnicht"), QStringLiteral("bez")), "");
    // That a key has no row is remembered too: the first lookup read, and the two after it count
    // as hits.
    EXPECT_EQ(statistics(QStringLiteral("T_KAT-CODE")), "T_KAT-CODE\t2\t1");
}

TEST_F(CacheControl, SuppressedEmptyValuesLeaveNoDoubledSeparators)
{
    QString values;
    EXPECT_EQ(lookup(QStringLiteral("leer"), QStringLiteral("id;bez;sid"), values), 1);
    // The NULL in bez leaves an empty place, so each value keeps its position. With suppression
    // below, the place and its separator vanish, and the position no longer tells which field a
    // value belongs to.
    EXPECT_EQ(values, "A8;;8");
    EXPECT_EQ(lookup(QStringLiteral("leer"), QStringLiteral("id;bez;sid"), values, cnue_AcceptSilent, true), 1);
    EXPECT_EQ(values, "A8;8");
}

TEST_F(CacheControl, ASidKeyIsBoundAsANumberAndSeveralKeysAsLiterals)
{
    EXPECT_EQ(field(KAT, QStringLiteral("sid"), QStringLiteral("6"), QStringLiteral("bez")), "Neu");
    // "dup" alone finds two rows; the second key value 3 narrows them to the row A3.
    EXPECT_EQ(field(KAT, QStringLiteral("code;sid"), QStringLiteral("dup;3"), QStringLiteral("bez")), "Zweiter");
    // The quotes enclose the value and the doubled quote inside stands for one, so the key is y's.
    EXPECT_EQ(field(QStringLiteral("t_plain"), QStringLiteral("code;bez"), QStringLiteral("'y''s';Apostroph"),
                  QStringLiteral("code")),
        "y's");
}

// --- Deleted rows ------------------------------------------------------------------------------------------------

TEST_F(CacheControl, ADeletedRowAnswersOnlyWhenNoLiveOneExists)
{
    QString values;
    // The only row for "weg" is marked deleted, and it is answered as a last resort.
    EXPECT_EQ(lookup(QStringLiteral("weg"), QStringLiteral("bez"), values), 1);
    EXPECT_EQ(values, "Geloescht");
    // A deleted and a live row share this key. The count is 1 and not 2, because the deleted row
    // drops out once a live one exists.
    EXPECT_EQ(lookup(QStringLiteral("halb"), QStringLiteral("bez"), values), 1);
    EXPECT_EQ(values, "Neu");
}

// The read asked every table for "deleted": a table without the column could not be looked up at all.
TEST_F(CacheControl, ATableWithoutDeletedIsReadInBothPaths)
{
    EXPECT_EQ(field(QStringLiteral("t_plain"), CODE, QStringLiteral("x"), QStringLiteral("bez")), "Ix");
    // Switches to the bypass, which reads the table without using stored entries.
    cache->Active = false;
    EXPECT_EQ(field(QStringLiteral("t_plain"), CODE, QStringLiteral("x"), QStringLiteral("bez")), "Ix");
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).isEmpty());
}

// --- Several rows ------------------------------------------------------------------------------------------------

TEST_F(CacheControl, NotUniqueModesTakeOrBlankTheValuesAndReportAsTheySay)
{
    ScopedDebugMode debug;
    // The Accept modes give the first row's value and the Error modes blank it; the rest of the
    // mode's name says how it is reported. Each mode that does not raise still answers the count
    // 2.
    struct Case {
        TovkCacheNotUQErrMode mode;
        const char *values; // of Lookup
        const char *field; // of LookupTableField, on a fresh cache
        int intWarnings;
        int errors;
        bool raises;
    };
    const Case cases[] = {
        { cnue_AcceptSilent, "Erster", "Erster", 0, 0, false },
        { cnue_AcceptIntWarn, "Erster", "Erster", 1, 0, false },
        { cnue_AcceptError, "Erster", "Erster", 0, 1, false },
        { cnue_ErrorSilent, "", "", 0, 0, false },
        { cnue_ErrorIntWarn, "", "", 1, 0, false },
        { cnue_Exception, "", "", 0, 0, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Starts each mode with an empty cache and no recorded messages, so that the message
        // counts below belong to this mode alone.
        cache->ClearAll();
        io.clear();
        QString values;
        const QString message = exceptionMessageOf([&] {
            EXPECT_EQ(cache->Lookup(KAT, CODE, QStringLiteral("dup"), QStringLiteral("bez"), values,
                          QStringLiteral(";"), c.mode, false),
                2);
        });
        // One check covers both outcomes: the text must begin like this in the raising mode and
        // must not in the others, where nothing was raised.
        EXPECT_EQ(message.startsWith(QStringLiteral("Beim Nachschlagen der Tabelle \"t_kat\" \r\nmit den Suchfeldern "
                                                    "\"code\" \r\nwurden 2 Datensätze gefunden.\r\nSuchbedingungen:"
                                                    "\r\ncode = 'dup'")),
            c.raises)
            << message.toStdString();
        if (!c.raises) {
            EXPECT_EQ(values, c.values);
        }
        EXPECT_EQ(io.texts(QStringLiteral("IntWarn")).size(), c.intWarnings);
        EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), c.errors);
        // The lookup below would raise again, this time outside exceptionMessageOf, and fail the
        // test.
        if (c.raises)
            continue;
        cache->ClearAll();
        EXPECT_EQ(field(KAT, CODE, QStringLiteral("dup"), QStringLiteral("bez"), c.mode), c.field);
    }
}

// The entry of a read that raised stayed: the next lookup answered the blanked values from memory, silently.
TEST_F(CacheControl, AKeyWhoseReadRaisedRaisesAgain)
{
    QString values;
    const QString report = QStringLiteral("Beim Nachschlagen der Tabelle \"t_kat\" ");
    EXPECT_TRUE(exceptionMessageOf([&] {
        lookup(QStringLiteral("dup"), QStringLiteral("bez"), values, cnue_Exception);
    }).startsWith(report));
    EXPECT_TRUE(exceptionMessageOf([&] {
        lookup(QStringLiteral("dup"), QStringLiteral("bez"), values, cnue_Exception);
    }).startsWith(report));
    // No hit and two reads show that the second call went back to the table instead of answering
    // from an entry.
    EXPECT_EQ(statistics(QStringLiteral("T_KAT-CODE")), "T_KAT-CODE\t0\t2");
}

// --- Faults of the reads -----------------------------------------------------------------------------------------

// One key field binds the key value: with its text qualifiers it never matched, and a ";" inside it split it.
TEST_F(CacheControl, AQuotedSingleKeyIsBoundWithoutItsQuotes)
{
    EXPECT_EQ(field(KAT, CODE, QStringLiteral("'abc'"), QStringLiteral("bez")), "Alpha");
    // The quotes also protect the separator: the key is the one value y;z, not the two values y
    // and z.
    EXPECT_EQ(field(KAT, CODE, QStringLiteral("'y;z'"), QStringLiteral("bez")), "Semikolon");
    EXPECT_EQ(field(KAT, QStringLiteral("id"), QStringLiteral("'A6'"), QStringLiteral("bez")), "Neu");
}

// The missing column stayed in the item's field list, so every later lookup of the item failed too.
TEST_F(CacheControl, AMissingColumnFailsThatLookupOnly)
{
    QString values;
    EXPECT_EQ(lookup(QStringLiteral("abc"), QStringLiteral("bez"), values), 1);
    // The key "abc" is already held from the lookup above and answers -1 for the missing column,
    // while "halb", asked for the first time, raises below. A caller has to expect both forms.
    EXPECT_EQ(lookup(QStringLiteral("abc"), QStringLiteral("bez;gibtsnicht"), values), -1);
    EXPECT_TRUE(exceptionMessageOf([&] { lookup(QStringLiteral("halb"), QStringLiteral("gibtsnicht"), values); })
                    .startsWith(QStringLiteral("Key nicht gefunden\r\nTableName: \"t_kat\" KeyFields: \"code\" "
                                               "KeyValues: \"halb\" ResultFields: \"gibtsnicht\" "
                                               "Sep/Force/Exact : \";\"/")));
    // Both keys work again with a valid field, so neither failed lookup left the item unusable.
    EXPECT_EQ(field(KAT, CODE, QStringLiteral("abc"), QStringLiteral("bez")), "Alpha");
    EXPECT_EQ(field(KAT, CODE, QStringLiteral("halb"), QStringLiteral("bez")), "Neu");
}

TEST_F(CacheControl, KeyValuesThatDoNotFitTheKeyFieldsWarnAndRaise)
{
    ScopedDebugMode debug;
    QString values;
    // One key field stands against two key values. The caller gets the exception, and the reason
    // goes out separately as a single IntWarn.
    EXPECT_TRUE(exceptionMessageOf([&] {
        cache->Lookup(KAT, QStringLiteral("code"), QStringLiteral("a;b"), QStringLiteral("bez"), values,
            QStringLiteral(";"), cnue_AcceptSilent, false);
    }).startsWith(QStringLiteral("Key nicht gefunden\r\n")));
    // Has to stop the test on failure, because first() below needs a list that is not empty.
    ASSERT_EQ(io.texts(QStringLiteral("IntWarn")).size(), 1);
    EXPECT_TRUE(
        io.texts(QStringLiteral("IntWarn"))
            .first()
            .startsWith(QStringLiteral(
                "CacheManager - LoadKeyValue : Anzahl KeyValues nicht konsistent mit der Anzahl der KeyFields : "
                "\r\nKeyValues : 'a;b\r\nTableName: ")));
}

// Whether a table has DELETED was decided once, also when the table could not be read: an item made while its
// table was missing (dropped and made again by another session) answered deleted rows as live ones for good.
TEST_F(CacheControl, ATableMissingAtTheFirstLookupKeepsDeletedRowsBackOnceItIsThere)
{
    const QString later = QStringLiteral("t_spaet");
    for (const bool active : { true, false }) {
        SCOPED_TRACE(active);
        cache->Active = active;
        // The second round finds the table that the first one left behind, so it has to be dropped
        // to be missing again.
        db->exec(QStringLiteral("DROP TABLE IF EXISTS t_spaet"));
        // How this lookup ends does not matter; it only has to happen while the table is missing,
        // so that anything remembered about the table comes from that state.
        try {
            field(later, CODE, QStringLiteral("halb"), QStringLiteral("bez"));
        } catch (const std::exception &) {
            // The cached read raises for the missing table; the bypass warns.
        }
        db->exec(QStringLiteral("CREATE TABLE t_spaet (code varchar(20), bez varchar(40), deleted integer);"
                                "INSERT INTO t_spaet VALUES ('halb', 'Alt', -2), ('halb', 'Neu', 0)"));
        // The mode is chosen on purpose: in the cached path cnue_ErrorSilent blanks the value when
        // two rows are found, so "Neu" shows that the deleted row was left out.
        EXPECT_EQ(field(later, CODE, QStringLiteral("halb"), QStringLiteral("bez"), cnue_ErrorSilent), "Neu");
    }
    db->exec(QStringLiteral("DROP TABLE t_spaet"));
}

// An empty key value is no value, as the system's texts hold it: the key finds no row. Compared as a text it was
// refused by a number column, and the lookup raised.
TEST_F(CacheControl, AnEmptyKeyValueFindsNoRow)
{
    for (const bool active : { true, false }) {
        SCOPED_TRACE(active);
        cache->Active = active;
        QString values = QStringLiteral("alt");
        // The empty part belongs to sid, a number column. The strictest mode is used, and still
        // the lookup answers 0 and empties values without raising.
        EXPECT_EQ(cache->Lookup(KAT, QStringLiteral("sid;code"), QStringLiteral(";abc"), QStringLiteral("bez"), values,
                      QStringLiteral(";"), cnue_Exception, false),
            0);
        EXPECT_EQ(values, "");
        // A value of blanks alone counts as empty too, here in the second place. The next line
        // uses the same key fields with a real value to show that the pair does find its row.
        EXPECT_EQ(field(KAT, QStringLiteral("code;sid"), QStringLiteral("abc; "), QStringLiteral("bez")), "");
        EXPECT_EQ(field(KAT, QStringLiteral("code;sid"), QStringLiteral("abc;1"), QStringLiteral("bez")), "Alpha");
    }
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).isEmpty());
}

// --- Bypass ------------------------------------------------------------------------------------------------------

TEST_F(CacheControl, AnInactiveCacheReadsEveryTimeAndStoresNothing)
{
    cache->Active = false;
    QString values;
    // Live rows win over deleted ones in the bypass as well: "halb" gives only the row with sid 6.
    EXPECT_EQ(lookup(QStringLiteral("halb"), QStringLiteral("bez;sid"), values), 1);
    EXPECT_EQ(values, "Neu;6");
    EXPECT_EQ(lookup(QStringLiteral("dup"), QStringLiteral("bez"), values, cnue_ErrorSilent), 2);
    // Differs from the cached path, which blanks the value in this mode: the bypass reports two
    // rows but still hands over the first one's value.
    EXPECT_EQ(values, "Erster");
    EXPECT_EQ(field(QStringLiteral("t_plain"), CODE, QStringLiteral("'y''s'"), QStringLiteral("bez")), "Apostroph");
    EXPECT_EQ(statistics(QStringLiteral("T_KAT-CODE")), "<none>");
    // The bypass looks for each result field in the query's columns by the text it was given. With
    // an alias the column is called nr, so "sid as nr" is not found.
    EXPECT_TRUE(exceptionMessageOf([&] { lookup(QStringLiteral("abc"), QStringLiteral("bez;sid as nr"), values); })
                    .startsWith(QStringLiteral("TovkCacheControl.Lookup : ResultField nicht in Abfrage gefunden: "
                                               "\"sid as nr\"\r\n")));
}

// --- Forgetting --------------------------------------------------------------------------------------------------

TEST_F(CacheControl, InvalidatedEntriesAndClearedTablesAreReadAgain)
{
    QString values;
    lookup(QStringLiteral("abc"), QStringLiteral("bez"), values);
    db->exec(QStringLiteral("UPDATE t_kat SET bez = 'Alpha2' WHERE code = 'abc'"));
    // The cache does not notice changes in the table: the old value stays until the entry, the
    // table or the whole cache is forgotten.
    EXPECT_EQ(field(KAT, CODE, QStringLiteral("abc"), QStringLiteral("bez")), "Alpha");
    // Table, key field and key value are matched regardless of case and of the leading blank, so
    // this reaches the entry stored as t_kat, code, abc.
    cache->InvalidateEntry(QStringLiteral("T_KAT"), QStringLiteral(" CODE"), QStringLiteral("ABC"));
    EXPECT_EQ(field(KAT, CODE, QStringLiteral("abc"), QStringLiteral("bez")), "Alpha2");
    db->exec(QStringLiteral("UPDATE t_kat SET bez = 'Alpha3' WHERE code = 'abc'"));
    cache->ClearTable(QStringLiteral(" T_Kat "));
    EXPECT_EQ(field(KAT, CODE, QStringLiteral("abc"), QStringLiteral("bez")), "Alpha3");
    // Restores the row for the other tests. Memory still holds "Alpha3" at this point, so the
    // "Alpha" below can only come from a new read.
    db->exec(QStringLiteral("UPDATE t_kat SET bez = 'Alpha' WHERE code = 'abc'"));
    cache->ClearAll();
    EXPECT_EQ(field(KAT, CODE, QStringLiteral("abc"), QStringLiteral("bez")), "Alpha");
}

// --- Cached data sets and named lookups --------------------------------------------------------------------------

TEST_F(CacheControl, DataSourcesBorrowOneReadOfBaseSqlAndWhereClause)
{
    const QString base = QStringLiteral("select code, bez from t_plain");
    TovkDatasource first;
    first.setConnection(conn.get());
    first.SetDataMode(dm_Default);
    ASSERT_EQ(cache->AttachCachedDataSet(&first, base, QStringLiteral("where code = 'd'")), 0);
    EXPECT_EQ(first.DataSet()->RecordCount(), 2);
    // Added after the first read: a data source that borrows still sees 2 rows, whereas a new read
    // would give 3.
    db->exec(QStringLiteral("INSERT INTO t_plain VALUES ('d', 'Drei')"));
    TovkDatasource second;
    second.setConnection(conn.get());
    second.SetDataMode(dm_Default);
    // The texts differ from the first call only in case and still lead to the same data set, not
    // to a second read.
    ASSERT_EQ(cache->AttachCachedDataSet(&second, base.toUpper(), QStringLiteral("WHERE code = 'd'")), 0);
    EXPECT_EQ(second.DataSet(), first.DataSet());
    EXPECT_EQ(second.DataSet()->RecordCount(), 2);
    EXPECT_EQ(cache->DetachCachedDataSet(&second), 0);
    EXPECT_NE(second.DataSet(), first.DataSet());
    cache->DetachCachedDataSet(&first);
    cache->ClearTable(QStringLiteral("t_plain"));
    // ClearTable has dropped the cached data set, so this attach reads again and sees the third
    // row.
    ASSERT_EQ(cache->AttachCachedDataSet(&first, base, QStringLiteral("where code = 'd'")), 0);
    EXPECT_EQ(first.DataSet()->RecordCount(), 3);
    cache->DetachCachedDataSet(&first);
    db->exec(QStringLiteral("DELETE FROM t_plain WHERE bez = 'Drei'"));
}

TEST_F(CacheControl, ForgottenCachedDataSetsSendTheirBorrowersBack)
{
    const QString base = QStringLiteral("select code, bez from t_plain");
    const struct {
        const char *name;
        // Takes the owning pointer by reference, because the last case frees the cache itself.
        std::function<void(std::unique_ptr<TovkCacheControl> &)> forget;
    } cases[] = {
        { "ClearAll", [](auto &Cache) { Cache->ClearAll(); } },
        { "ClearTable", [](auto &Cache) { Cache->ClearTable(QStringLiteral("T_PLAIN")); } },
        { "the cache's end", [](auto &Cache) { Cache.reset(); } },
    };
    for (const auto &c : cases) {
        // Makes a new cache after a case that freed the old one, so the cases may stand in any
        // order.
        if (!cache) {
            cache = std::make_unique<TovkCacheControl>();
            cache->setConnection(conn.get());
        }
        TovkDatasource borrower;
        borrower.setConnection(conn.get());
        borrower.SetDataMode(dm_Default);
        // The data set the borrower had before attaching; it must be the same object again once
        // the cache forgets.
        TDataSet *own = borrower.DataSet();
        // Has no data mode set and so no data set of its own, which is why it ends on nullptr.
        TovkDatasource other;
        ASSERT_EQ(cache->AttachCachedDataSet(&borrower, base, QStringLiteral("where code = 'd'")), 0);
        ASSERT_EQ(cache->AttachCachedDataSet(&other, base, QStringLiteral("where code = 'x'")), 0);
        // Detached before the forgetting, to check that the cache leaves alone a borrower that has
        // already gone.
        cache->DetachCachedDataSet(&other);
        c.forget(cache);
        EXPECT_EQ(borrower.DataSet(), own) << c.name;
        EXPECT_EQ(other.DataSet(), nullptr) << c.name;
        // A borrower left on no data set made a new one here, freed its own and freed it again at its end.
        borrower.SetDataMode(dm_Default);
        EXPECT_EQ(borrower.DataSet(), own) << c.name;
    }
}

TEST_F(CacheControl, ABorrowerThatChangesItsDataModeLeavesTheCachedDataSetAlone)
{
    const QString base = QStringLiteral("select code, bez from t_plain");
    const QString where = QStringLiteral("where code = 'd'");
    TovkDatasource borrower;
    borrower.setConnection(conn.get());
    borrower.SetDataMode(dm_Default);
    ASSERT_EQ(cache->AttachCachedDataSet(&borrower, base, where), 0);
    TDataSet *cached = borrower.DataSet();
    // Changing the mode while attached gives the borrower another data set; the cached one must be
    // neither freed nor altered by it.
    borrower.SetDataMode(dm_Default);
    EXPECT_NE(borrower.DataSet(), cached);
    TovkDatasource second;
    ASSERT_EQ(cache->AttachCachedDataSet(&second, base, where), 0);
    // The same object is handed out again, so it is still held by the cache, and its 2 rows can
    // still be read.
    ASSERT_EQ(second.DataSet(), cached);
    EXPECT_EQ(second.DataSet()->RecordCount(), 2);
    cache->DetachCachedDataSet(&second);
}

TEST_F(CacheControl, NamedLookupQueriesAnswerByIdentifier)
{
    cache->registerLookupData(QStringLiteral("Kat"), QStringLiteral("select bez, sid from t_kat where code = :code"));
    // Identifiers ignore case and the first registration stays: opening "Kat" below gives the two
    // "dup" rows, which this query could not.
    cache->registerLookupData(QStringLiteral("KAT"), QStringLiteral("select 1 from dual"));
    // The parameter has to be set before openLookupData runs the query; values are then taken from
    // the opened result, whose first row is "Erster".
    cache->setParamByNameForLookup(
        QStringLiteral("kat"), QStringLiteral("code"), QStringLiteral("dup"), TFieldType::ftWideString);
    EXPECT_EQ(cache->openLookupData(QStringLiteral("Kat")), 2);
    EXPECT_EQ(cache->retrieveLookupValue(QStringLiteral("Kat"), QStringLiteral("BEZ")).toString(), "Erster");
    EXPECT_EQ(exceptionMessageOf([&] { cache->openLookupData(QStringLiteral("Andere")); }),
        "TovkCacheControl.openLookupData: Kennung ungueltig: Andere");
    EXPECT_EQ(exceptionMessageOf([&] { cache->retrieveLookupValue(QStringLiteral("Kat"), QStringLiteral("x")); }),
        "TovkCacheControl.retrieveLookupValue: Feld ungueltig: Kat/x");
    EXPECT_EQ(exceptionMessageOf([&] {
        cache->setParamByNameForLookup(QStringLiteral("?"), QStringLiteral("a"), 1, TFieldType::ftInteger);
    }),
        "TovkCacheControl.setParamByNameForLookup: Kennung ungueltig: ?");
    // A cache without a connection refuses the registration already, so setConnection has to come
    // first.
    TovkCacheControl unconnected;
    EXPECT_EQ(exceptionMessageOf([&] { unconnected.registerLookupData(QStringLiteral("a"), QStringLiteral("x")); }),
        "TovkCacheControl.registerLookupData: Connection not assigned");
}

// --- The process-wide cache --------------------------------------------------------------------------------------

TEST_F(CacheControl, TheGlobalCacheServesClientDataSetsAndEmptiesItselfWhenFreed)
{
    // The hooks hold for the whole process, so the earlier ones are kept and put back at the end
    // for the tests that follow.
    const DataRequestHooks before = installLookupCacheHooks();
    SetGlobalCacheControl(cache.get());
    // Gets no connection of its own; the lookup is served by the global cache, as the one read in
    // this cache's statistics shows.
    TovkClientDataSet cds;
    cds.TableName = KAT;
    EXPECT_EQ(cds.Lookup(CODE, QStringLiteral("halb"), QStringLiteral("bez")).toString(), "Neu");
    EXPECT_EQ(statistics(QStringLiteral("T_KAT-CODE")), "T_KAT-CODE\t0\t1");
    dataRequestHooks().clearCaches();
    EXPECT_EQ(statistics(QStringLiteral("T_KAT-CODE")), "<none>");
    // Freeing the cache also clears the global pointer, so later callers find nullptr instead of a
    // freed object.
    cache.reset();
    EXPECT_EQ(GetGlobalCacheControl(), nullptr);
    installDataRequestHooks(before);
}

} // namespace
