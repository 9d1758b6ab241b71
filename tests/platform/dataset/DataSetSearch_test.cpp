// Views of a data set: indexes (descending fields, NULL first), FindKey, Locate and Lookup with value
// conversion, the filter properties and master-detail ranges.
#include "DataSetFixture.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/StdFields.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

// Six rows chosen to collide: "meier" twice and "Meier" once, BETRAG 10 twice, a row with NULL
// NAME and DATUM, and DELETED values of -1, 0 and 1. IDs equal the physical positions, so
// setRecNo(n) without index or filter reaches ID n.
std::unique_ptr<TDataSet> people()
{
    // Midnight, so a key holding only a date matches rows 1, 5 and 6. Row 2 is one hour later, and
    // row 4 falls on 31 March.
    const QDateTime march(QDate(2026, 3, 1), QTime(0, 0));
    return makeDataSet({
        { 1, "meier", 0, 10.0, march },
        { 2, "Müller", -1, 1.5, march.addSecs(3600) },
        { 3, QVariant(), 0, 2.0, QVariant() },
        { 4, "Meier", 0, 10.0, march.addDays(30) },
        { 5, "meier", 1, 20.0, march },
        { 6, "Adam", 0, -3.0, march },
    });
}

TEST(DataSetIndex, DescendingFieldsNullFirstAndStableTies)
{
    auto ds = people();
    // The last argument names the fields that sort descending, so NAME ascends while BETRAG
    // descends within equal names. Capitals come before small letters: "Meier" and "Müller"
    // precede both "meier" rows, and of those 5 (20.0) precedes 1 (10.0).
    ds->AddIndex(QStringLiteral("byName"), QStringLiteral("NAME;BETRAG"), {}, QStringLiteral("BETRAG"));
    ds->setRecNo(4);
    ds->setIndexName(QStringLiteral("byName"));
    EXPECT_EQ(viewIds(*ds), QList<int>({ 3, 6, 4, 2, 5, 1 })) << "NULL first, case-sensitive, BETRAG descending";
    EXPECT_EQ(currentId(*ds), 4) << "changing the order keeps the current row";

    // Naming fields directly replaces the named index, and IndexName becomes empty; the reverse
    // happens below. Rows 1 and 4 both hold 10.0 and stay in the order 1, 4.
    ds->setIndexFieldNames(QStringLiteral("BETRAG"));
    EXPECT_EQ(ds->IndexName(), "");
    EXPECT_EQ(viewIds(*ds), QList<int>({ 6, 2, 3, 1, 4, 5 })) << "ties keep physical order";

    // ixDescending turns every field of the index around: DELETED 1 (row 5) comes first, then the
    // 0 rows by falling ID (6, 4, 3, 1), then -1 (row 2).
    ds->AddIndex(QStringLiteral("allDesc"), QStringLiteral("DELETED;ID"), TIndexOption::ixDescending);
    ds->setIndexName(QStringLiteral("allDesc"));
    EXPECT_EQ(ds->IndexFieldNames(), "");
    EXPECT_EQ(viewIds(*ds), QList<int>({ 5, 6, 4, 3, 1, 2 }));

    // An empty field list switches sorting off and brings back the physical order.
    ds->setIndexFieldNames(QString());
    EXPECT_EQ(viewIds(*ds), QList<int>({ 1, 2, 3, 4, 5, 6 }));
}

TEST(DataSetIndex, DefinitionsErrorsAndLifetime)
{
    auto ds = people();
    ds->AddIndex(QStringLiteral("sort_1"), QStringLiteral("NAME"), TIndexOption::ixDescending, QString());
    ASSERT_EQ(ds->IndexDefs().Count(), 1);
    const TIndexDef &def = ds->IndexDefs()[0];
    EXPECT_EQ(def.Fields, "NAME");
    EXPECT_TRUE(def.Options.testFlag(TIndexOption::ixDescending));
    // Index names are compared without regard to case, so SORT_1 collides with sort_1. The message
    // quotes the name as the caller wrote it.
    EXPECT_EQ(failure([&] { ds->AddIndex(QStringLiteral("SORT_1"), QStringLiteral("ID")); }),
        "Duplicate index name 'SORT_1'");
    EXPECT_EQ(failure([&] { ds->AddIndex(QStringLiteral("bad"), QStringLiteral("NOPE")); }), "Field 'NOPE' not found");
    ds->setIndexName(QStringLiteral("sort_1"));
    // A refused change must leave the active index alone. The same holds for the field list below,
    // where ID is valid and only the second name is wrong.
    EXPECT_EQ(failure([&] { ds->setIndexName(QStringLiteral("missing")); }), "Index 'missing' not found");
    EXPECT_EQ(ds->IndexName(), "sort_1");
    EXPECT_EQ(failure([&] { ds->setIndexFieldNames(QStringLiteral("ID;NOPE")); }), "Field 'NOPE' not found");
    EXPECT_EQ(ds->IndexName(), "sort_1");

    // Deleting the index in use is allowed: the view falls back to physical order and IndexName is
    // cleared.
    ds->DeleteIndex(QStringLiteral("sort_1"));
    EXPECT_EQ(ds->IndexName(), "");
    EXPECT_EQ(viewIds(*ds), QList<int>({ 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(failure([&] { ds->DeleteIndex(QStringLiteral("sort_1")); }), "Index 'sort_1' not found");

    ds->AddIndex(QStringLiteral("run"), QStringLiteral("ID"), TIndexOption::ixDescending);
    ds->setIndexName(QStringLiteral("run"));
    ds->Close();
    EXPECT_EQ(ds->IndexDefs().Count(), 0) << "run-time indexes vanish on Close";
    EXPECT_EQ(ds->IndexName(), "");
    // Set while the data set is closed, a field list is kept and takes effect at the next opening,
    // unlike the index added above.
    ds->setIndexFieldNames(QStringLiteral("NAME"));
    ds->CreateDataSet();
    EXPECT_EQ(ds->IndexFieldNames(), "NAME");
}

TEST(DataSetIndex, FindKeyOnTheActiveIndex)
{
    auto ds = people();
    // FindKey has no field names of its own and takes them from the active index, so without one
    // it raises an error rather than returning false.
    EXPECT_EQ(failure([&] { ds->FindKey({ 0 }); }), "No index currently active");
    ds->setIndexFieldNames(QStringLiteral("DELETED;NAME"));
    // Fewer values than index fields are allowed and match on the leading ones. Among the rows
    // with DELETED 0 the NULL NAME sorts first, hence row 3.
    EXPECT_TRUE(ds->FindKey({ 0 }));
    EXPECT_EQ(currentId(*ds), 3) << "the first match in index order";
    // Key values are converted to the field types, so the text "0" matches the integer 0.
    EXPECT_TRUE(ds->FindKey({ QStringLiteral("0"), QStringLiteral("meier") }));
    EXPECT_EQ(currentId(*ds), 1);
    // A miss returns false and leaves the cursor on the row found before.
    EXPECT_FALSE(ds->FindKey({ 0, QStringLiteral("MEIER") })) << "exact, case-sensitive";
    EXPECT_EQ(currentId(*ds), 1);
    EXPECT_TRUE(ds->FindKey({ 1 }));
    EXPECT_EQ(currentId(*ds), 5);
    // Text that cannot become an integer counts as not found and raises nothing; only too many
    // values, as below, is an error.
    EXPECT_FALSE(ds->FindKey({ QStringLiteral("x") }));
    EXPECT_EQ(failure([&] {
        ds->FindKey({ 0, QStringLiteral("a"), 3 });
    }),
        "Number of key values does not match the index fields");
}

TEST(DataSetSearch, LocateConvertsAndMatches)
{
    auto ds = people();
    struct Case {
        // Several fields are separated by semicolons, and their names match regardless of case, as
        // "id" shows.
        const char *fields;
        // A plain value for one field, a QVariantList in field order for several. Text is
        // converted in German notation: "1,5" finds 1.5, and "31.03.2026" finds midnight of that
        // day.
        QVariant values;
        TLocateOptions options;
        int id; // 0: not found
    } cases[] = {
        { "ID", QStringLiteral("5"), {}, 5 },
        { "ID", 5.0, {}, 5 },
        { "id", QStringLiteral("abc"), {}, 0 },
        { "ID", QStringLiteral(""), {}, 0 },
        { "NAME", QVariant(), {}, 3 },
        { "NAME", QStringLiteral(""), {}, 3 },
        { "NAME;DELETED", QVariantList { QStringLiteral(""), 0 }, TLocateOption::loCaseInsensitive, 3 },
        { "NAME", QStringLiteral("Meier"), {}, 4 },
        { "NAME", QStringLiteral("MEIER"), TLocateOption::loCaseInsensitive, 1 },
        { "NAME;DELETED", QVariantList { QStringLiteral("meier"), 1 }, {}, 5 },
        { "DELETED;NAME", QVariantList { QStringLiteral("-1"), QStringLiteral("müller") },
            TLocateOption::loCaseInsensitive, 2 },
        { "BETRAG", QStringLiteral("1,5"), {}, 2 },
        { "DATUM", QStringLiteral("31.03.2026"), {}, 4 },
        { "DATUM", QStringLiteral("01.03.2026 01:00:00"), {}, 2 },
        { "NAME", QStringLiteral("Mü"), TLocateOption::loPartialKey, 2 },
        { "NAME", QStringLiteral("nobody"), {}, 0 },
    };
    for (const Case &c : cases) {
        // Every search starts from the last row. Hits on rows 1 to 5 show that Locate searches
        // from the top and not from the cursor, and a miss must leave the cursor on 6.
        ds->setRecNo(6);
        const bool found = ds->Locate(QString::fromLatin1(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.id != 0) << c.fields << " " << c.values.toString().toStdString();
        EXPECT_EQ(currentId(*ds), c.id ? c.id : 6) << c.fields << " " << c.values.toString().toStdString();
    }
    EXPECT_EQ(failure([&] { ds->Locate(QStringLiteral("NOPE"), 1, {}); }), "Field 'NOPE' not found");
    // Two fields with one value is a caller's error and raises, where a value that merely doesn't
    // fit the field returns false.
    EXPECT_EQ(failure([&] { ds->Locate(QStringLiteral("ID;NAME"), 1, {}); }),
        "Number of key values does not match the key fields");
}

// An empty text is stored as NULL: the two find each other in either direction.
TEST(DataSetSearch, EmptyTextAndNullFindEachOther)
{
    auto ds = makeDataSet({ { 1, "eins", 0, 1.0, QVariant() }, { 2, "", 0, 2.0, QVariant() } });
    EXPECT_TRUE(ds->Locate(QStringLiteral("NAME"), QVariant(), {}));
    EXPECT_EQ(currentId(*ds), 2);
    // The first Locate left the cursor on row 2; moving away makes the second one prove that it
    // moves.
    ds->First();
    EXPECT_TRUE(ds->Locate(QStringLiteral("NAME"), QStringLiteral(""), {}));
    EXPECT_EQ(currentId(*ds), 2);
}

TEST(DataSetSearch, AKeyBeyondTheFieldTypeFindsOnlyTheRowThatHoldsIt)
{
    // a fetched value may come as a 64-bit integer; no key is cut to its low 32 bits (4294967297 is 1 there)
    auto ds = makeDataSet({ { 1, "eins", 0, 1.0, QVariant() }, { qint64(4294967297LL), "groß", 0, 2.0, QVariant() },
        { qint64(7), "sieben", 0, 7.0, QVariant() } });
    // Starts away from the expected row. The checks use RecNo() because currentId() returns an
    // int, which cannot hold 4294967297.
    ds->setRecNo(3);
    EXPECT_TRUE(ds->Locate(QStringLiteral("ID"), qint64(4294967297LL), {}));
    EXPECT_EQ(ds->RecNo(), 2);
    ds->setRecNo(3);
    EXPECT_TRUE(ds->Locate(QStringLiteral("ID"), QStringLiteral("4294967297"), {}));
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(ds->Lookup(QStringLiteral("ID"), qint64(4294967297LL), QStringLiteral("NAME")).toString(), "groß");
    // 8589934593 is 2 * 4294967296 + 1. Cut to 32 bits it would be 1 and wrongly find the first
    // row.
    EXPECT_FALSE(ds->Locate(QStringLiteral("ID"), qint64(8589934593LL), {}));
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_TRUE(ds->Lookup(QStringLiteral("ID"), QStringLiteral("8589934593"), QStringLiteral("NAME")).isNull());
    // A stored 64-bit value that does fit the field type is still found.
    EXPECT_TRUE(ds->Locate(QStringLiteral("ID"), qint64(7), {}));
    EXPECT_EQ(ds->RecNo(), 3);
}

TEST(DataSetSearch, NotANumberSortsLastAndFindsOnlyItself)
{
    auto ds = people();
    // No row holds NaN yet, so this search has to miss.
    EXPECT_FALSE(ds->Locate(QStringLiteral("BETRAG"), QStringLiteral("nan"), {}));
    ds->setRecNo(3);
    ds->Edit();
    // NaN compares unequal to everything, itself included, and neither less nor greater. Sorting
    // and searching therefore need a rule of their own: it goes after all numbers and equals only
    // NaN.
    ds->FieldByName(QStringLiteral("BETRAG"))->setAsFloat(std::numeric_limits<double>::quiet_NaN());
    ds->Post();
    ds->setIndexFieldNames(QStringLiteral("BETRAG"));
    EXPECT_EQ(viewIds(*ds), QList<int>({ 6, 2, 1, 4, 5, 3 }));
    ds->First();
    EXPECT_TRUE(ds->Locate(QStringLiteral("BETRAG"), std::numeric_limits<double>::quiet_NaN(), {}));
    EXPECT_EQ(currentId(*ds), 3);
    // The NaN row must not answer to an ordinary number; the integer 10 finds the first of the two
    // rows with 10.0.
    EXPECT_TRUE(ds->Locate(QStringLiteral("BETRAG"), 10, {}));
    EXPECT_EQ(currentId(*ds), 1);
}

TEST(DataSetSearch, FieldsWithoutAColumnCannotBeSearchedOrSorted)
{
    QObject owner;
    TDataSet ds(&owner);
    auto *id = new TIntegerField(&owner);
    id->setFieldName(QStringLiteral("ID"));
    id->setDataSet(&ds);
    auto *calc = new TIntegerField(&owner);
    calc->setFieldName(QStringLiteral("CALC"));
    // A calculated field has no column in the stored rows, so there is nothing to compare or sort
    // by. It must be refused as search key, as result and as index field.
    calc->setFieldKind(TFieldKind::fkCalculated);
    calc->setDataSet(&ds);
    ds.CreateDataSet();
    // Stored as 2, 1, against the ID order, so a refused "ID;CALC" index that still sorted by ID
    // would show in the view check below.
    for (int i : { 2, 1 }) {
        ds.Append();
        id->setAsInteger(i);
        ds.Post();
    }
    const QString refused = QStringLiteral("Field 'CALC' is not a data field");
    EXPECT_EQ(failure([&] { ds.Locate(QStringLiteral("CALC"), 1, {}); }), refused);
    EXPECT_EQ(failure([&] { ds.Lookup(QStringLiteral("ID"), 1, QStringLiteral("CALC")); }), refused);
    EXPECT_EQ(failure([&] { ds.Lookup(QStringLiteral("CALC"), 1, QStringLiteral("ID")); }), refused);
    EXPECT_EQ(failure([&] { ds.AddIndex(QStringLiteral("byCalc"), QStringLiteral("CALC")); }), refused);
    EXPECT_EQ(failure([&] { ds.setIndexFieldNames(QStringLiteral("ID;CALC")); }), refused);
    EXPECT_EQ(ds.IndexFieldNames(), "");
    EXPECT_EQ(viewIds(ds), QList<int>({ 2, 1 }));

    ds.Close();
    // With the data set closed the field list is accepted unchecked; Open() refuses it and leaves
    // the data set inactive.
    ds.setIndexFieldNames(QStringLiteral("CALC"));
    EXPECT_EQ(failure([&] { ds.Open(); }), refused);
    EXPECT_FALSE(ds.Active());
}

TEST(DataSetSearch, LocateWorksOnTheViewAndPostsFirst)
{
    auto ds = people();
    ds->setFilter(QStringLiteral("DELETED = 0"));
    ds->setFiltered(true);
    // Row 5 has DELETED 1 and is not in the view, so Locate cannot reach it.
    EXPECT_FALSE(ds->Locate(QStringLiteral("ID"), 5, {})) << "hidden by the filter";
    ds->setIndexFieldNames(QStringLiteral("BETRAG"));
    EXPECT_TRUE(ds->Locate(QStringLiteral("BETRAG"), 10, {}));
    EXPECT_EQ(currentId(*ds), 1) << "first in view order";
    ds->Edit();
    ds->FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("posted"));
    // Locate posts the pending edit before it moves, and so the Lookup below already finds the new
    // name in row 1.
    EXPECT_TRUE(ds->Locate(QStringLiteral("ID"), 6, {}));
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ds->Lookup(QStringLiteral("ID"), 1, QStringLiteral("NAME")), QVariant(QStringLiteral("posted")));
}

TEST(DataSetSearch, LookupNeitherMovesNorFires)
{
    auto ds = people();
    int scrolls = 0;
    ds->BeforeScroll = [&](TDataSet *) { ++scrolls; };
    ds->setRecNo(2);
    // setRecNo() above fired BeforeScroll itself; the count has to start after it.
    scrolls = 0;
    EXPECT_EQ(ds->Lookup(QStringLiteral("ID"), QStringLiteral("4"), QStringLiteral("NAME")),
        QVariant(QStringLiteral("Meier")));
    // Several result fields come back as a list in the order asked for, here ID 5 and BETRAG 20.0
    // of the second "meier".
    EXPECT_EQ(ds->Lookup(QStringLiteral("NAME;DELETED"), QVariantList { QStringLiteral("meier"), 1 },
                  QStringLiteral("ID;BETRAG")),
        QVariant(QVariantList { 5, 20.0 }));
    // A missing row and a found row whose field is NULL both give a null result, so a caller
    // cannot tell the two apart this way.
    EXPECT_TRUE(ds->Lookup(QStringLiteral("ID"), 42, QStringLiteral("NAME")).isNull());
    EXPECT_TRUE(ds->Lookup(QStringLiteral("ID"), 3, QStringLiteral("NAME")).isNull());
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(currentId(*ds), 2);
}

TEST(DataSetFilter, PropertiesParseAndRebuildTheView)
{
    auto ds = people();
    // The expression is only stored; it limits the view once Filtered is on.
    ds->setFilter(QStringLiteral("NAME = 'Meier'"));
    EXPECT_EQ(ds->RecordCount(), 6) << "not filtered yet";
    ds->setFiltered(true);
    EXPECT_EQ(viewIds(*ds), QList<int>({ 4 }));
    // Changing the options rebuilds the view at once. The cursor goes to the first row and does
    // not follow row 4, which would now be at position 2.
    ds->setFilterOptions(TFilterOption::foCaseInsensitive);
    EXPECT_EQ(viewIds(*ds), QList<int>({ 1, 4, 5 }));
    EXPECT_EQ(ds->RecNo(), 1);

    ds->setRecNo(2);
    // The quote after the O ends the text too early. A filter that cannot be parsed is refused as
    // a whole: the old expression, view and cursor all stay.
    EXPECT_EQ(failure([&] { ds->setFilter(QStringLiteral("NAME = 'O'Brien'")); }), "Illegal filter expression");
    EXPECT_EQ(ds->Filter(), "NAME = 'Meier'");
    EXPECT_EQ(viewIds(*ds), QList<int>({ 1, 4, 5 }));
    EXPECT_EQ(currentId(*ds), 4) << "a refused filter leaves the cursor";
    EXPECT_EQ(failure([&] { ds->setFilter(QStringLiteral("X = 1")); }), "Field 'X' not found");
    // Constants are converted to the field's type when the filter is set, so a text that is no
    // integer fails here and not row by row.
    EXPECT_THROW(ds->setFilter(QStringLiteral("DELETED = 'abc'")), EConvertError);

    // Rows 1, 4 and 5 reach 10, but row 4 is dated 31 March. A date without a time means midnight,
    // so row 2 at 01:00 would not match either.
    ds->setFilter(QStringLiteral("BETRAG >= 10 AND DATUM = '01.03.2026'"));
    EXPECT_EQ(viewIds(*ds), QList<int>({ 1, 5 }));
    // An empty expression lets every row through even though Filtered is still on.
    ds->setFilter(QString());
    EXPECT_EQ(ds->RecordCount(), 6);
    ds->setFilter(QStringLiteral("NAME IS NULL OR ID = 2"));
    EXPECT_EQ(viewIds(*ds), QList<int>({ 2, 3 }));
    ds->setFiltered(false);
    EXPECT_EQ(ds->RecordCount(), 6);

    ds->Close();
    // While the data set is closed a broken expression is accepted; it is parsed at the opening,
    // which fails and leaves the data set inactive.
    ds->setFilter(QStringLiteral("ID = "));
    ds->setFiltered(true);
    EXPECT_EQ(failure([&] { ds->CreateDataSet(); }), "Illegal filter expression");
    EXPECT_FALSE(ds->Active());
}

TEST(DataSetFilter, SettingAFilterPostsAPendingEdit)
{
    auto ds = people();
    ds->Edit();
    ds->FieldByName(QStringLiteral("DELETED"))->setAsInteger(7);
    // The filter asks for the value still being edited. Row 1 appears in the view because the edit
    // is posted rather than dropped.
    ds->setFilter(QStringLiteral("DELETED = 7"));
    ds->setFiltered(true);
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(viewIds(*ds), QList<int>({ 1 }));
}

struct MasterDetail {
    // Members are destroyed in reverse order, so detail and masterSource go before the master they
    // refer to.
    std::unique_ptr<TDataSet> master = makeNumbered(3);
    TDataSource masterSource;
    TDataSet detail;

    MasterDetail()
    {
        masterSource.setDataSet(master.get());
        detail.FieldDefs().Add(QStringLiteral("MASTER_ID"), TFieldType::ftInteger);
        detail.FieldDefs().Add(QStringLiteral("POS"), TFieldType::ftInteger);
        // the order in which report definitions set them
        detail.setMasterSource(&masterSource);
        // Paired by position with the leading index fields: the master's ID limits MASTER_ID, and
        // POS only orders the rows within that range.
        detail.setMasterFields(QStringLiteral("ID"));
        detail.setIndexFieldNames(QStringLiteral("MASTER_ID;POS"));
        detail.CreateDataSet();
        // Unlinked while the rows are loaded, so that rows for masters 2 and 3 can be added
        // without a range of master 1 in the way.
        detail.setMasterSource(nullptr);
        // Pairs of MASTER_ID and POS, deliberately unsorted. In index order they read (1,1),
        // (1,2), (1,3), (2,1), (3,5).
        const int rows[][2] = { { 1, 2 }, { 2, 1 }, { 1, 1 }, { 3, 5 }, { 1, 3 } };
        for (const auto &row : rows) {
            detail.Append();
            detail.Fields(0)->setAsInteger(row[0]);
            detail.Fields(1)->setAsInteger(row[1]);
            detail.Post();
        }
        detail.setMasterSource(&masterSource);
    }

    // Reads the visible rows by view index, so the detail's cursor stays put and no scroll event
    // fires.
    QList<int> positions() const
    {
        QList<int> list;
        for (int i = 0; i < detail.viewCount(); ++i)
            list << detail.fieldValue(i, detail.Fields(1)).toInt();
        return list;
    }
};

TEST(DataSetMasterDetail, TheDetailShowsTheMastersRows)
{
    MasterDetail md;
    EXPECT_EQ(md.positions(), QList<int>({ 1, 2, 3 }));
    EXPECT_EQ(md.detail.RecordCount(), 3);

    TDataSource detailSource;
    detailSource.setDataSet(&md.detail);
    struct Link : TDataLink {
        int changed = 0;
        void DataSetChanged() override { ++changed; }
    } link;
    link.setDataSource(&detailSource);
    // Attaching the link may itself notify, so counting starts here.
    link.changed = 0;
    int afterScroll = 0;
    md.detail.AfterScroll = [&](TDataSet *) { ++afterScroll; };

    md.detail.Last();
    // Moving the master gives the detail a new range. That notifies the link once and fires one
    // AfterScroll, which with the one from Last() makes 2.
    md.master->Next();
    EXPECT_EQ(md.positions(), QList<int>({ 1 }));
    EXPECT_EQ(md.detail.RecNo(), 1) << "the detail stands on its first row";
    EXPECT_EQ(link.changed, 1);
    EXPECT_EQ(afterScroll, 2);
    md.master->Next();
    EXPECT_EQ(md.positions(), QList<int>({ 5 }));

    md.master->Edit(); // the master's key changes under an edit
    md.master->FieldByName(QStringLiteral("ID"))->setAsInteger(1);
    // The detail follows the master's field as soon as it is written, before any post; Cancel()
    // restores ID 3 and with it the old range.
    EXPECT_EQ(md.positions(), QList<int>({ 1, 2, 3 }));
    md.master->Cancel();
    EXPECT_EQ(md.positions(), QList<int>({ 5 }));

    md.master->Close();
    EXPECT_TRUE(md.detail.IsEmpty()) << "an inactive master leaves the detail empty";
    md.master->CreateDataSet();
    EXPECT_TRUE(md.detail.IsEmpty()) << "an empty master too";

    // Without a master the range is lifted and all five rows show, still sorted by MASTER_ID and
    // POS.
    md.detail.setMasterSource(nullptr);
    EXPECT_EQ(md.positions(), QList<int>({ 1, 2, 3, 1, 5 }));
}

// A row made in the detail carries the master's key, also under a master that is not posted yet: it stays in the
// master's view and goes to no other master.
TEST(DataSetMasterDetail, ANewDetailRowBelongsToItsMaster)
{
    struct Case {
        const char *how;
        // Brings the master to the wanted row before the detail row is started.
        std::function<void(MasterDetail &)> toMaster;
        std::function<void(TDataSet &)> begin;
        int masterId;
        QList<int> positions;
    };
    const auto toSecond = [](MasterDetail &md) { md.master->Next(); };
    // Leaves the master in insert state: ID 4 exists only in the unposted row when the detail row
    // is begun.
    const auto toNewMaster = [](MasterDetail &md) {
        md.master->Append();
        md.master->FieldByName(QStringLiteral("ID"))->setAsInteger(4);
    };
    const Case cases[] = {
        { "append under master 2", toSecond, [](TDataSet &d) { d.Append(); }, 2, { 1, 9 } },
        { "insert under master 2", toSecond, [](TDataSet &d) { d.Insert(); }, 2, { 1, 9 } },
        { "append under a new master", toNewMaster, [](TDataSet &d) { d.Append(); }, 4, { 9 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        MasterDetail md;
        c.toMaster(md);
        c.begin(md.detail);
        // The test has not written MASTER_ID; it was filled in from the master when the row was
        // started.
        EXPECT_EQ(md.detail.Fields(0)->Value(), QVariant(c.masterId));
        EXPECT_FALSE(md.detail.Modified()) << "a row of nothing but its key is not posted when left";
        // POS 9 sorts after the existing POS 1 of master 2, giving 1, 9. Master 4 has no other
        // rows, so its view is 9 alone.
        md.detail.Fields(1)->setAsInteger(9);
        md.detail.Post();
        EXPECT_EQ(md.positions(), c.positions);
        EXPECT_EQ(md.detail.Fields(0)->AsInteger(), c.masterId);
    }
}

TEST(DataSetMasterDetail, RowsPostedIntoTheDetailFollowTheRange)
{
    MasterDetail md;
    md.detail.Append();
    md.detail.Fields(0)->setAsInteger(1);
    // A POS below the existing ones: the row is appended but shows up first, as the index decides
    // its place.
    md.detail.Fields(1)->setAsInteger(0);
    md.detail.Post();
    EXPECT_EQ(md.positions(), QList<int>({ 0, 1, 2, 3 }));
    md.detail.Append();
    // Overwrites the key taken from master 1, so the posted row belongs to master 2.
    md.detail.Fields(0)->setAsInteger(2);
    md.detail.Post();
    EXPECT_EQ(md.positions(), QList<int>({ 0, 1, 2, 3 })) << "a row of another master leaves the view";
    TDataSource own;
    // The source points back at the detail, so using it as the detail's master would close a loop
    // in which the data set follows itself.
    own.setDataSet(&md.detail);
    EXPECT_EQ(failure([&] { md.detail.setMasterSource(&own); }), "Circular datalinks are not allowed");
}

} // namespace
