// The client data set against an in-memory provider: fetching, command text and parameters, the change log,
// applying and every reconcile action.
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetProvider.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/LocalConnection.h"
#include "platform/dataset/PacketDataSet.h"
#include "tests/platform/dataset/DataSetFixture.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

namespace {

// The line feed at the end belongs to the text: the tests compare the message the handler gets
// with it, so trimming on the way would show.
const QString refusedText = QStringLiteral("ORA-02291: integrity constraint (TAVEK.T_CHILD.PARENT_ID) violated - "
                                           "parent key not found\n");
const QString notFoundText = QStringLiteral("Record not found or changed by another user");

// The server side: a table ID (key), NAME, BETRAG held in an in-memory data set. Rows whose ID is in `refused`
// fail with that database text; rows in `conflicts` are "changed by another user" (not found, but re-readable).
class MemoryProvider : public TDataSetProvider {
public:
    // The definitions must stand before CreateDataSet, which makes the fields from them, and the
    // flags can be set only once those fields exist. ID alone is given pfInKey, which makes it the
    // key a modify or delete is found by.
    explicit MemoryProvider(QObject *owner = nullptr)
        : TDataSetProvider(owner)
    {
        table.setName(QStringLiteral("table"));
        table.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        table.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 50);
        table.FieldDefs().Add(QStringLiteral("BETRAG"), TFieldType::ftFloat);
        table.CreateDataSet();
        table.FieldByName(QStringLiteral("ID"))
            ->setProviderFlags(
                TProviderFlags(TProviderFlag::pfInUpdate) | TProviderFlag::pfInWhere | TProviderFlag::pfInKey);
        setDataSet(&table);
        // Without poAllowCommandText an open with a command text fails, which one of the tests
        // brings about by clearing the options.
        Options = TProviderOptions(TProviderOption::poAllowCommandText) | TProviderOption::poRetainServerOrder;
        // Gives the rows 1/A/10, 2/B/20 and 3/C/30, the starting point of the values expected
        // below.
        for (int id = 1; id <= 3; ++id)
            addRow(id, QString(QChar(u'A' + id - 1)), id * 10.0);
    }

    // Writes straight into the table, past ApplyUpdates and ResolveRecord, so neither `deltas` nor
    // `writes` records the row.
    void addRow(int id, const QString &name, double betrag)
    {
        table.Append();
        table.FieldByName(QStringLiteral("ID"))->setAsInteger(id);
        table.FieldByName(QStringLiteral("NAME"))->setAsString(name);
        table.FieldByName(QStringLiteral("BETRAG"))->setAsFloat(betrag);
        table.Post();
    }
    // Gives an empty text both for a missing row and for a NULL name; hasRow tells the two apart.
    QString nameOf(int id) { return table.Lookup(QStringLiteral("ID"), id, QStringLiteral("NAME")).toString(); }
    bool hasRow(int id) { return !table.Lookup(QStringLiteral("ID"), id, QStringLiteral("ID")).isNull(); }

    // The delta is kept before the base class works on it, so an apply that ends in errors is
    // recorded too. The size of `deltas` thus tells how often the client called the server.
    TApplyResult ApplyUpdates(const TDeltaPacket &delta, int maxErrors) override
    {
        deltas.append(delta);
        return TDataSetProvider::ApplyUpdates(delta, maxErrors);
    }

    TClientDataSet table;
    // Database text by ID. It is looked at before `conflicts`, so a row in both fails with this
    // text.
    QHash<int, QString> refused;
    QSet<int> conflicts;
    QString commandText;
    QList<TDeltaPacket> deltas;
    QList<TRowWrite> writes; // its field pointers die with the delta: read writtenFields after the apply
    // Runs parallel to `writes`: entry i holds the names of the fields in writes[i].
    QList<QStringList> writtenFields;

protected:
    void SetCommandText(const QString &text) override { commandText = text; }
    // Writes one change of the delta to the table. An exception thrown here is how a row fails:
    // its text becomes the message the client's reconcile handler sees. The write is recorded
    // before the checks, so `writes` holds failed rows as well.
    void ResolveRecord(TDataSet *delta, TUpdateKind kind) override
    {
        const TRowWrite write = RowWriteOf(delta, kind);
        writes.append(write);
        QStringList names;
        // The names are copied now, while the delta that the field pointers belong to is still
        // alive.
        for (const TField *field : write.Fields)
            names.append(field->FieldName());
        writtenFields.append(names);
        if (kind != TUpdateKind::ukInsert && write.KeyFields.isEmpty())
            throw EDatabaseError(QStringLiteral("Unable to find record. No key specified."));
        // An insert has no stored row to be found by, so its ID is read from the delta. For a
        // modify or delete the first key value is enough, because the key is the single column ID.
        const int id = kind == TUpdateKind::ukInsert ? delta->FieldByName(QStringLiteral("ID"))->AsInteger()
                                                     : write.KeyValues.first().toInt();
        if (refused.contains(id))
            throw EDatabaseError(refused.value(id));
        // Locate does two jobs: it tells whether the row is there and it puts the table's cursor
        // on it, which the Delete or Edit after it relies on. A row in `conflicts` is reported as
        // not found without being looked for.
        if (kind == TUpdateKind::ukInsert) {
            table.Append();
        } else if (conflicts.contains(id) || !table.Locate(QStringLiteral("ID"), id, {})) {
            throw EDatabaseError(notFoundText);
        } else if (kind == TUpdateKind::ukDelete) {
            table.Delete();
            return;
        } else {
            table.Edit();
        }
        // Fields not in the write are left alone: a modified row keeps its stored value there, an
        // inserted one stays NULL.
        for (int i = 0; i < write.Fields.size(); ++i)
            table.FieldByName(write.Fields.at(i)->FieldName())->setValue(write.Values.at(i));
        table.Post();
    }
    // An empty list means there is no current row to offer, so a refused row reaches the handler
    // without current values. A row in `conflicts` is read again from the table.
    QVariantList ReadCurrentValues(TDataSet *delta) override
    {
        // The old value, because it is the ID the row was fetched with. An insert has none; toInt
        // then gives 0, an ID that no test puts into `conflicts`.
        const QVariant id = delta->FieldByName(QStringLiteral("ID"))->OldValue();
        if (!conflicts.contains(id.toInt()) || !table.Locate(QStringLiteral("ID"), id, {}))
            return {};
        QVariantList row;
        for (int i = 0; i < table.FieldCount(); ++i)
            row.append(assignedValue(table.Fields(i)->Value()));
        return row;
    }
};

// Counts the DataSetChanged notifications.
class ChangeCounter : public TDataLink {
public:
    // The tests set this back to 0 just before the step they watch and ask for at least one
    // notification, not for an exact number.
    int changed = 0;

protected:
    void DataSetChanged() override { ++changed; }
};

// Copies of what a reconcile handler saw, to be checked after the apply has returned.
// reconcileWith fills it by position, so the order of the members must match the list there.
struct Reconciled {
    QString dataSetName;
    QString message;
    int errorCode = -1;
    TUpdateKind kind = TUpdateKind::ukModify;
    QVariant oldName, newName, curName, newBetrag;
};

// A client data set bound by name to a MemoryProvider on a local connection. `provider` is created
// with the connection as its owner, so the fixture does not delete it. `connection` is declared
// before `cds` and therefore outlives it.
class ClientDataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection finds the provider by its name, so the name set here and the one given to
        // `cds` must agree. Nothing is opened yet: a test can still change the provider first.
        provider = new MemoryProvider(&connection);
        provider->setName(QStringLiteral("p0"));
        cds.setName(QStringLiteral("cdsKunden"));
        cds.setRemoteServer(&connection);
        cds.setProviderName(QStringLiteral("p0"));
    }

    TField *field(const char *name) { return cds.FieldByName(QLatin1String(name)); }
    // Goes through the client, so the change lands in its log, and leaves the cursor on the edited
    // row. A failed ASSERT_TRUE leaves just this helper; the calling test goes on.
    void edit(int id, const QString &name)
    {
        ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), id, {}));
        cds.Edit();
        field("NAME")->setAsString(name);
        cds.Post();
    }
    // Every row renamed: A1, B1, C1.
    void openAndEditAll()
    {
        cds.Open();
        // Each edit moves the cursor, so it ends on row 3.
        for (int id = 1; id <= 3; ++id)
            edit(id, QString(QChar(u'A' + id - 1)) + QLatin1Char('1'));
    }
    // BETRAG is left unset, so the delta carries no value for it. The cursor stays on the new row.
    void append(int id, const QString &name)
    {
        cds.Append();
        field("ID")->setAsInteger(id);
        field("NAME")->setAsString(name);
        cds.Post();
    }
    // Each error gets `action`; what the handler saw is recorded.
    void reconcileWith(TReconcileAction action, const QVariant &correctedName = QVariant())
    {
        // The action and the corrected name are captured by value, as the handler runs later,
        // within ApplyUpdates. It stays installed until another one replaces it.
        cds.OnReconcileError
            = [this, action, correctedName](TDataSet *ds, EReconcileError &e, TUpdateKind kind, TReconcileAction &a) {
                  // The action comes in as raSkip, so a handler that does not touch it leaves the
                  // row's change in the log.
                  EXPECT_EQ(a, TReconcileAction::raSkip);
                  TField *name = ds->FieldByName(QStringLiteral("NAME"));
                  // Recorded before the correction below, so newName is the value that failed and
                  // not the corrected one.
                  seen.append({ ds->Name(), e.message(), e.ErrorCode(), kind, name->OldValue(), name->NewValue(),
                      name->CurValue(), ds->FieldByName(QStringLiteral("BETRAG"))->NewValue() });
                  // An invalid QVariant, the default argument, means that there is no correction.
                  if (correctedName.isValid())
                      name->setNewValue(correctedName);
                  a = action;
              };
    }
    QVariant nameAt(int id) { return cds.Lookup(QStringLiteral("ID"), id, QStringLiteral("NAME")); }

    TLocalConnection connection;
    MemoryProvider *provider = nullptr;
    TClientDataSet cds;
    QList<Reconciled> seen;
};

TEST_F(ClientDataSetTest, OpenFetchesEveryRowThroughTheNamedProvider)
{
    // The names alone do not bind: the provider is looked up when the data set opens.
    EXPECT_FALSE(cds.HasAppServer());
    cds.Open();
    EXPECT_TRUE(cds.HasAppServer());
    EXPECT_EQ(cds.RecordCount(), 3);
    // -1 stands for all rows in one fetch.
    EXPECT_EQ(cds.PacketRecords(), -1);
    EXPECT_TRUE(cds.LogChanges());
    EXPECT_EQ(viewIds(cds), (QList<int> { 1, 2, 3 }));
    EXPECT_EQ(field("NAME")->Size(), 50);
    EXPECT_TRUE(field("ID")->ProviderFlags().testFlag(TProviderFlag::pfInKey));
    // The provider's field settings travel with the rows: ID was given its flags in
    // MemoryProvider, while NAME shows what a field has when nobody sets them.
    EXPECT_EQ(field("NAME")->ProviderFlags(), TProviderFlags(TProviderFlag::pfInUpdate) | TProviderFlag::pfInWhere);
    EXPECT_EQ(field("BETRAG")->OldValue(), QVariant(10.0));
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(cds.UpdateStatus(), TUpdateStatus::usUnmodified);

    // Binding anew drops the application server; an unknown provider name fails the open.
    cds.Close();
    cds.setProviderName(QStringLiteral("s9"));
    EXPECT_FALSE(cds.HasAppServer());
    EXPECT_EQ(failure([&] { cds.Open(); }), "Provider not exported: s9");
    EXPECT_FALSE(cds.Active());
    // Provider names are found without regard to case: "P0" gives the provider named "p0".
    EXPECT_EQ(connection.GetProvider(QStringLiteral("P0")), provider);
}

// The provider hands over the rows its data set shows, in its order, with a pending edit posted first.
TEST_F(ClientDataSetTest, ProviderHandsOverTheRowsItsDataSetShows)
{
    // By name the rows come as 4 ("0"), 1 ("A"), 2 ("B"), 3 ("C"). The filter takes out 2, which
    // leaves 4, 1, 3.
    provider->addRow(4, QStringLiteral("0"), 40.0);
    provider->table.setIndexFieldNames(QStringLiteral("NAME"));
    provider->table.setFilter(QStringLiteral("ID <> 2"));
    provider->table.setFiltered(true);
    ASSERT_TRUE(provider->table.Locate(QStringLiteral("ID"), 3, {}));
    // The edit is left open on purpose: the client must get 33 rather than 30, and the table must
    // be back in dsBrowse after the fetch.
    provider->table.Edit();
    provider->table.FieldByName(QStringLiteral("BETRAG"))->setAsFloat(33.0);
    cds.Open();
    EXPECT_EQ(viewIds(cds), (QList<int> { 4, 1, 3 }));
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 3, {}));
    EXPECT_EQ(field("BETRAG")->Value(), QVariant(33.0));
    EXPECT_EQ(provider->table.State(), TDataSetState::dsBrowse);
}

TEST_F(ClientDataSetTest, ProviderBoundDirectlyAndWithoutAnyBinding)
{
    TClientDataSet direct;
    // With neither a provider nor a data packet there is nothing to open from.
    EXPECT_EQ(failure([&] { direct.Open(); }), "Missing data provider or data packet");
    direct.SetProvider(provider);
    EXPECT_TRUE(direct.HasAppServer());
    direct.Open();
    EXPECT_EQ(direct.RecordCount(), 3);
    direct.Close();
    // Both sides must notice the deletion: the data set no longer reports a server, and the
    // connection no longer counts the provider.
    delete provider;
    EXPECT_FALSE(direct.HasAppServer());
    EXPECT_EQ(connection.ProviderCount(), 0);
}

TEST_F(ClientDataSetTest, DataRequestAndCommandTextReachTheProvider)
{
    // The answer holds the sender's name and the input, so the comparison shows that both arrived.
    provider->OnDataRequest = [](TDataSetProvider *sender, const QVariant &input) {
        return QVariant(sender->Name() + QStringLiteral(":") + input.toString());
    };
    EXPECT_EQ(cds.DataRequest(QStringLiteral("select 1")), QVariant("p0:select 1"));
    cds.setCommandText(QStringLiteral("select * from t"));
    cds.Open();
    EXPECT_EQ(provider->commandText, "select * from t");
    cds.Close();

    // Without poAllowCommandText the text still set makes the open fail. An empty command text
    // needs no permission, so the same provider then delivers its three rows.
    provider->Options = {};
    EXPECT_NE(failure([&] { cds.Open(); }), "");
    cds.setCommandText(QString());
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 3);
}

TEST_F(ClientDataSetTest, CommandTextDerivesParamsOnlyWhenTheTextChanges)
{
    // Names are taken once without regard to case, in the spelling met first: ":A" and ":a" give
    // "A". A blank may follow the colon, as in ": y", but "::" is a cast and gives no parameter.
    // Literals, quoted names and comments hold none.
    struct Case {
        const char *text;
        QStringList names;
    } cases[] = {
        { "select * from t where a = :A and b = :b or a = :a", { "A", "b" } },
        { "select ':x', a::text, \"c:d\" from t where x = : y -- :z\n and w = :w /* :v */", { "y", "w" } },
        { "select * from t", {} },
        { "update t set a = :new_1, b = :$x#", { "new_1", "$x#" } },
        // as the server reads the text: a comment ends at CR too, E'...' escapes a quote, $$...$$ is one text
        { "select * from t -- alle Zeilen\rwhere id = :id", { "id" } },
        { "select E'O\\'Brien :x', a from t where b = :b", { "b" } },
        { "select $$ :x ' $$, a from t where b = :b and c = :c", { "b", "c" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(commandParamNames(QLatin1String(c.text)), c.names) << c.text;

    cds.setCommandText(QStringLiteral("select * from t where id = :ID and name = :NAME"));
    ASSERT_EQ(cds.Params.Count(), 2);
    cds.Params[0].setAsString(QStringLiteral("5"));
    // This parameter does not occur in the text, so deriving the list anew would drop it. The
    // count of 3 after setting the same text shows that nothing was derived.
    cds.Params.CreateParam(TFieldType::ftString, QStringLiteral("EXTRA"));
    cds.setCommandText(QStringLiteral("select * from t where id = :ID and name = :NAME"));
    EXPECT_EQ(cds.Params.Count(), 3) << "the same text leaves the parameter objects alone";
    // A changed text does derive anew: ID keeps its value "5" because its name occurs in both
    // texts, while NAME and EXTRA go.
    cds.setCommandText(QStringLiteral("select * from t where id = :ID"));
    ASSERT_EQ(cds.Params.Count(), 1);
    EXPECT_EQ(cds.Params[0].AsString(), "5");
    cds.setCommandText(QStringLiteral("select * from t"));
    EXPECT_EQ(cds.Params.Count(), 0);
}

// The log counts rows, not edits. Row 1 edited twice gives 1, rows 4 and 5 make it 3, deleting the
// new row 5 takes it to 2, and deleting the fetched row 2 brings it to 3 again.
TEST_F(ClientDataSetTest, ChangeCountCountsRowsWithANetChange)
{
    cds.Open();
    edit(1, QStringLiteral("A1"));
    edit(1, QStringLiteral("A2"));
    EXPECT_EQ(cds.ChangeCount(), 1) << "one row edited twice";
    append(4, QStringLiteral("D"));
    append(5, QStringLiteral("E"));
    EXPECT_EQ(cds.ChangeCount(), 3) << "+1 per appended row";
    EXPECT_EQ(cds.UpdateStatus(), TUpdateStatus::usInserted);
    cds.Edit();
    field("NAME")->setAsString(QStringLiteral("E2"));
    cds.Post();
    EXPECT_EQ(cds.UpdateStatus(), TUpdateStatus::usInserted) << "an edited insert stays an insert";
    // The cursor is still on row 5, which the server has never seen, so its insert and its delete
    // cancel out.
    cds.Delete();
    EXPECT_EQ(cds.ChangeCount(), 2) << "inserted and deleted again counts nothing";
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 2, {}));
    cds.Delete();
    EXPECT_EQ(cds.ChangeCount(), 3);
    EXPECT_EQ(cds.RecordCount(), 3);

    // -1 sets no limit to the errors; the result is the number of rows that failed.
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    ASSERT_EQ(provider->deltas.size(), 1);
    const TDeltaPacket &delta = provider->deltas.first();
    ASSERT_EQ(delta.Changes.size(), 3) << "the vanished insert sends nothing";
    EXPECT_EQ(delta.Changes[0].UpdateKind, TUpdateKind::ukModify);
    // Values are held by column: 0 is ID, 1 is NAME and 2 is BETRAG. The change goes straight from
    // "A" to "A2"; the step over "A1" is not sent.
    EXPECT_EQ(delta.Changes[0].NewValues[1], QVariant("A2"));
    EXPECT_FALSE(delta.Changes[0].NewValues[2].isValid()) << "an unchanged field is unassigned";
    EXPECT_EQ(delta.Changes[0].OldValues[1], QVariant("A"));
    EXPECT_EQ(delta.Changes[1].UpdateKind, TUpdateKind::ukInsert);
    EXPECT_TRUE(delta.Changes[1].OldValues[0].isNull());
    EXPECT_EQ(delta.Changes[2].UpdateKind, TUpdateKind::ukDelete);
    EXPECT_EQ(provider->nameOf(1), "A2");
    EXPECT_EQ(provider->nameOf(4), "D");
    EXPECT_FALSE(provider->hasRow(5));
    EXPECT_FALSE(provider->hasRow(2));

    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(viewIds(cds), (QList<int> { 1, 3, 4 }));
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 1, {}));
    EXPECT_EQ(field("NAME")->OldValue(), QVariant("A2")) << "applied values become the originals";
    EXPECT_EQ(cds.UpdateStatus(), TUpdateStatus::usUnmodified);
    // The log is empty after the first apply, so the second one returns 0 without reaching the
    // provider.
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_EQ(provider->deltas.size(), 1) << "nothing to apply: no call";
}

// A change record has an old and a new value per column, whether the row's originals are still those fetched or
// the values of an apply before; an insert has no old values.
TEST_F(ClientDataSetTest, AChangeRecordHasAnOldAndANewValuePerColumn)
{
    cds.Open();
    const int columns = cds.FieldCount();
    // Row 1 is edited and applied twice: the first delta is made from the values fetched, the
    // second from those that the first apply left behind.
    edit(1, QStringLiteral("A1"));
    append(4, QStringLiteral("D"));
    ASSERT_EQ(cds.ApplyUpdates(-1), 0);
    edit(1, QStringLiteral("A2"));
    ASSERT_EQ(cds.ApplyUpdates(-1), 0);

    ASSERT_EQ(provider->deltas.size(), 2);
    for (const TDeltaPacket &delta : provider->deltas)
        for (const TChangeRecord &change : delta.Changes) {
            EXPECT_EQ(change.OldValues.size(), columns);
            EXPECT_EQ(change.NewValues.size(), columns);
        }
    const TChangeRecord &first = provider->deltas[0].Changes[0], &insert = provider->deltas[0].Changes[1];
    EXPECT_EQ(first.OldValues, (QVariantList { 1, "A", 10.0 }));
    // An invalid QVariant marks a column that was not changed, so the new values of row 1 hold
    // nothing but the name.
    EXPECT_EQ(first.NewValues, (QVariantList { QVariant(), "A1", QVariant() }));
    EXPECT_EQ(insert.OldValues, (QVariantList { QVariant(), QVariant(), QVariant() }));
    EXPECT_EQ(insert.NewValues, (QVariantList { 4, "D", QVariant() }));
    const TChangeRecord &second = provider->deltas[1].Changes[0];
    EXPECT_EQ(second.OldValues, (QVariantList { 1, "A1", 10.0 })) << "the applied values are the old ones";
    EXPECT_EQ(second.NewValues, (QVariantList { QVariant(), "A2", QVariant() }));
}

// A cleared field of a fetched row is a written NULL in the delta, not an unchanged one; the provider writes it
// and the applied NULL becomes the original.
TEST_F(ClientDataSetTest, AClearedFieldIsAWrittenNull)
{
    cds.Open();
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 1, {}));
    cds.Edit();
    field("NAME")->Clear();
    cds.Post();

    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    ASSERT_EQ(provider->deltas.size(), 1);
    // Both conditions are needed: an invalid QVariant is null as well, but it would mean
    // "unchanged" and the provider would leave the old name in place.
    const QVariant name = provider->deltas.first().Changes[0].NewValues[1];
    EXPECT_TRUE(name.isValid() && name.isNull()) << "assigned NULL";
    ASSERT_EQ(provider->writes.size(), 1);
    EXPECT_EQ(provider->writtenFields.first(), QStringList { QStringLiteral("NAME") });
    EXPECT_TRUE(provider->table.Lookup(QStringLiteral("ID"), 1, QStringLiteral("NAME")).isNull());
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 1, {}));
    EXPECT_TRUE(field("NAME")->OldValue().isNull());
}

TEST_F(ClientDataSetTest, CancelUpdatesAndEmptyDataSetDropTheLog)
{
    cds.Open();
    TDataSource source;
    // Hung onto the data set through a source, as a control would be, to see whether dropping the
    // log is announced.
    ChangeCounter link;
    source.setDataSet(&cds);
    link.setDataSource(&source);
    edit(1, QStringLiteral("X"));
    append(4, QStringLiteral("D"));
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 3, {}));
    cds.Delete();
    // An edit is still open here, so CancelUpdates has to end it as well as undo the posted
    // changes. After the delete of row 3 the cursor is on the appended row 4, which does not
    // survive.
    cds.Edit();
    field("NAME")->setAsString(QStringLiteral("pending"));
    link.changed = 0;

    cds.CancelUpdates();
    EXPECT_EQ(cds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(viewIds(cds), (QList<int> { 1, 2, 3 }));
    EXPECT_EQ(nameAt(1), QVariant("A"));
    EXPECT_EQ(nameAt(2), QVariant("B"));
    EXPECT_EQ(cds.RecNo(), 1) << "the row being inserted is gone";
    EXPECT_GE(link.changed, 1);

    // A row that is still there stays current: what the clerk does next goes to the row he took the changes back on.
    edit(1, QStringLiteral("X"));
    edit(3, QStringLiteral("Z"));
    // This time the open edit is on row 3, a fetched row, which stays current and gets its name
    // "C" back.
    cds.Edit();
    field("NAME")->setAsString(QStringLiteral("pending"));
    cds.CancelUpdates();
    EXPECT_EQ(field("ID")->AsInteger(), 3);
    EXPECT_EQ(field("NAME")->AsString(), QStringLiteral("C"));
    EXPECT_EQ(cds.ChangeCount(), 0);

    edit(2, QStringLiteral("Y"));
    link.changed = 0;
    cds.EmptyDataSet();
    EXPECT_TRUE(cds.IsEmpty());
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_GE(link.changed, 1);
    // With the log dropped there is nothing to send. `deltas` is empty for the whole test, as
    // CancelUpdates does not call the provider either.
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_TRUE(provider->deltas.isEmpty());
    EXPECT_EQ(provider->nameOf(2), "B") << "nothing reached the server";
}

// Row 2 is refused while rows 1 and 3 are written. The handler skips, so the log keeps row 2 with
// its original "B" and its new name "B1".
TEST_F(ClientDataSetTest, AFailedRowGoesToTheHandlerAndKeepsItsChange)
{
    openAndEditAll();
    provider->refused.insert(2, refusedText);
    reconcileWith(TReconcileAction::raSkip);

    // The result counts the failed rows, here row 2 alone.
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    EXPECT_EQ(currentId(cds), 3) << "the cursor stays on its row";
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].dataSetName, "cdsKunden");
    EXPECT_EQ(seen[0].message, refusedText);
    EXPECT_EQ(seen[0].kind, TUpdateKind::ukModify);
    EXPECT_EQ(seen[0].oldName, QVariant("B"));
    EXPECT_EQ(seen[0].newName, QVariant("B1"));
    // BETRAG was not edited, so its new value is unassigned rather than a repeat of the old one.
    EXPECT_FALSE(seen[0].newBetrag.isValid());
    EXPECT_FALSE(seen[0].curName.isValid()) << "no re-read after a refused write";
    EXPECT_EQ(provider->nameOf(1), "A1");
    EXPECT_EQ(provider->nameOf(3), "C1");
    EXPECT_EQ(provider->nameOf(2), "B");
    EXPECT_EQ(cds.ChangeCount(), 1);
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 2, {}));
    EXPECT_EQ(cds.UpdateStatus(), TUpdateStatus::usModified);
    EXPECT_EQ(field("NAME")->AsString(), "B1");
    EXPECT_EQ(field("NAME")->OldValue(), QVariant("B"));

    // Once the refusal is gone, a further apply sends the change that was kept, without a new
    // edit.
    provider->refused.clear();
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_EQ(provider->nameOf(2), "B1");
}

TEST_F(ClientDataSetTest, ReconcileActions)
{
    // Row 2 is modified and fails; conflict: the server reports "not found" but hands back its current row.
    struct Case {
        // The last three columns tell what is left of row 2: the size of the log, the value shown
        // and the original. Merge keeps "B1" as a change but takes "B-server" as its original;
        // refresh takes "B-server" for both and leaves no change.
        const char *name;
        TReconcileAction action;
        bool conflict;
        QVariant corrected;
        int changesAfter;
        QVariant valueAfter, oldAfter;
    } cases[] = {
        { "skip", TReconcileAction::raSkip, false, {}, 1, "B1", "B" },
        { "correct", TReconcileAction::raCorrect, false, "B2", 1, "B2", "B" },
        { "cancel", TReconcileAction::raCancel, false, {}, 0, "B", "B" },
        { "refresh", TReconcileAction::raRefresh, true, {}, 0, "B-server", "B-server" },
        { "merge", TReconcileAction::raMerge, true, {}, 1, "B1", "B-server" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        provider->refused.clear();
        provider->conflicts.clear();
        // Closing and opening fetches the rows anew, so each case starts with an empty log.
        cds.Close();
        cds.Open();
        edit(2, QStringLiteral("B1"));
        if (c.conflict) {
            // ResolveRecord now reports the row as not found, while ReadCurrentValues still reads
            // it. The name is changed straight in the table, as another user would do, so the
            // client does not know of it.
            provider->conflicts.insert(2);
            ASSERT_TRUE(provider->table.Locate(QStringLiteral("ID"), 2, {}));
            provider->table.Edit();
            provider->table.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("B-server"));
            provider->table.Post();
        } else {
            provider->refused.insert(2, refusedText);
        }
        reconcileWith(c.action, c.corrected);
        EXPECT_EQ(cds.ApplyUpdates(-1), 1);
        ASSERT_EQ(seen.size(), 1);
        // A current value is there only after a conflict; a refused write gives an invalid one.
        EXPECT_EQ(seen[0].curName, c.conflict ? QVariant("B-server") : QVariant());
        EXPECT_EQ(seen[0].message, c.conflict ? notFoundText : refusedText);
        EXPECT_EQ(cds.ChangeCount(), c.changesAfter);
        ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 2, {}));
        EXPECT_EQ(field("NAME")->Value(), c.valueAfter);
        EXPECT_EQ(field("NAME")->OldValue(), c.oldAfter);

        // Whatever stayed in the log goes out again once the server accepts it.
        provider->refused.clear();
        // Without this the merged row would be reported as not found again, although its original
        // now matches the server.
        provider->conflicts.clear();
        EXPECT_EQ(cds.ApplyUpdates(-1), 0);
        EXPECT_EQ(provider->nameOf(2), c.valueAfter.toString());
        // Puts "B" back on the server, because the next case fetches row 2 from there and expects
        // that name.
        provider->table.Locate(QStringLiteral("ID"), 2, {});
        provider->table.Edit();
        provider->table.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("B"));
        provider->table.Post();
    }
}

TEST_F(ClientDataSetTest, ReconcileOfInsertsAndDeletesAndAbort)
{
    // The changes go out in the order they were made: insert of 4, delete of 3, insert of 5. All
    // three are refused in both applies, since `refused` is not cleared in between.
    cds.Open();
    append(4, QStringLiteral("D"));
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), 3, {}));
    cds.Delete();
    append(5, QStringLiteral("E"));
    provider->refused.insert(4, refusedText);
    provider->refused.insert(3, refusedText);
    provider->refused.insert(5, refusedText);
    QList<TUpdateKind> kinds;
    cds.OnReconcileError = [&](TDataSet *, EReconcileError &, TUpdateKind kind, TReconcileAction &action) {
        kinds.append(kind);
        // The insert of 4 is cancelled and the delete of 3 aborts, so the handler is not asked
        // about 5. All three rows count as failed, and two changes remain.
        action = kind == TUpdateKind::ukInsert ? TReconcileAction::raCancel : TReconcileAction::raAbort;
    };
    EXPECT_EQ(cds.ApplyUpdates(-1), 3);
    EXPECT_EQ(kinds, (QList<TUpdateKind> { TUpdateKind::ukInsert, TUpdateKind::ukDelete }))
        << "abort ends the reconciling";
    EXPECT_EQ(viewIds(cds), (QList<int> { 1, 2, 5 })) << "cancelled insert gone, delete and later insert kept";
    EXPECT_EQ(cds.ChangeCount(), 2);

    kinds.clear();
    cds.OnReconcileError = [&](TDataSet *ds, EReconcileError &, TUpdateKind kind, TReconcileAction &action) {
        kinds.append(kind);
        EXPECT_NE(failure([&] { ds->Edit(); }), "") << "the reconcile row is read-only";
        // The delete of 3 and the insert of 5 are left. Cancelling them brings row 3 back and
        // takes row 5 away, which gives the rows as fetched.
        action = TReconcileAction::raCancel;
    };
    EXPECT_EQ(cds.ApplyUpdates(-1), 2);
    EXPECT_EQ(viewIds(cds), (QList<int> { 1, 2, 3 })) << "the delete is undone, the insert gone";
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST_F(ClientDataSetTest, MaxErrorsStopsTheApply)
{
    openAndEditAll();
    provider->refused.insert(1, refusedText);
    // A limit of 0 ends the apply at the first error. Rows 2 and 3 were not written, so all three
    // changes stay in the log.
    EXPECT_EQ(cds.ApplyUpdates(0), 1);
    EXPECT_EQ(provider->nameOf(2), "B") << "not tried after the first error";
    EXPECT_EQ(cds.ChangeCount(), 3);
}

// Three rows take three ways: row 1 is written with the stamped amount, row 4 is written without
// its name, and row 5 is taken as done and not written.
TEST_F(ClientDataSetTest, BeforeUpdateRecordWritesTheDeltaAndSetsItsFlags)
{
    cds.Open();
    edit(1, QStringLiteral("A1"));
    append(4, QStringLiteral("D"));
    append(5, QStringLiteral("E"));
    QList<QVariant> oldBetrag;
    provider->BeforeUpdateRecord
        = [&](TDataSetProvider *sender, TDataSet *source, TDataSet *delta, TUpdateKind kind, bool &applied) {
              EXPECT_EQ(sender, provider);
              EXPECT_EQ(source, &provider->table);
              EXPECT_EQ(delta->State(), TDataSetState::dsBrowse);
              EXPECT_FALSE(delta->IsEmpty());
              // The field is found although its name is BETRAG, so case does not matter here.
              TField *betrag = delta->FindField(QStringLiteral("betrag"));
              oldBetrag.append(betrag->OldValue());
              // The delta arrives in dsBrowse and has to be put into edit mode before a field can
              // be set. The handler need not post: the value still reaches the write.
              delta->Edit();
              betrag->setAsFloat(99);
              if (kind == TUpdateKind::ukInsert && delta->FieldByName(QStringLiteral("ID"))->AsInteger() == 5)
                  applied = true;
              // Set for each row, both ways, so that the flag of one row does not carry over to
              // another.
              delta->FieldByName(QStringLiteral("NAME"))->setReadOnly(kind == TUpdateKind::ukInsert);
          };
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    // The fetched row has its old amount of 10; the two inserts have no old values.
    EXPECT_EQ(oldBetrag, (QList<QVariant> { 10.0, QVariant(), QVariant() }));
    ASSERT_EQ(provider->writes.size(), 2) << "an applied row is not written";
    EXPECT_EQ(provider->writes[0].Fields.size(), 2) << "NAME and the stamped BETRAG";
    EXPECT_EQ(provider->table.Lookup(QStringLiteral("ID"), 1, QStringLiteral("BETRAG")), QVariant(99.0));
    EXPECT_EQ(provider->nameOf(4), "") << "a read-only field is not written";
    EXPECT_EQ(provider->table.Lookup(QStringLiteral("ID"), 4, QStringLiteral("BETRAG")), QVariant(99.0));
    EXPECT_FALSE(provider->hasRow(5));
    EXPECT_TRUE(cds.Lookup(QStringLiteral("ID"), 1, QStringLiteral("BETRAG")) == QVariant(10.0))
        << "server-side stamps do not come back";
}

TEST_F(ClientDataSetTest, ModifyWithoutKeyFails)
{
    // This replaces the whole set of flags, so ID loses pfInKey. It has to happen before the open,
    // because the client takes the flags over with the rows.
    provider->table.FieldByName(QStringLiteral("ID"))->setProviderFlags(TProviderFlag::pfInUpdate);
    cds.Open();
    edit(1, QStringLiteral("A1"));
    reconcileWith(TReconcileAction::raSkip);
    // NAME and BETRAG have no key flag either, so the write has no key fields and ResolveRecord
    // throws before it looks for a row.
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].message, "Unable to find record. No key specified.");
}

// The fetch hook sees the rows delivered; OnGetData sees them as a read-only data set.
class CountingClientDataSet : public TClientDataSet {
public:
    // -1 shows that the fetch hook has not run yet; a fetch without rows would give 0.
    int delivered = -1;

protected:
    TDataPacket DoGetRecords(int count, int &recsOut) override
    {
        // recsOut is set by the base class, so it can be read only after this call.
        TDataPacket packet = TClientDataSet::DoGetRecords(count, recsOut);
        delivered = recsOut;
        return packet;
    }
};

TEST_F(ClientDataSetTest, DoGetRecordsAndOnGetData)
{
    // Both start with values the test does not expect, so a handler that is not called makes it
    // fail.
    int packetRows = -1;
    bool canModify = true;
    provider->OnGetData = [&](TDataSetProvider *, TDataSet *packet) {
        packetRows = packet->RecordCount();
        canModify = packet->CanModify();
    };
    CountingClientDataSet counting;
    counting.SetProvider(provider);
    counting.Open();
    EXPECT_EQ(counting.delivered, 3);
    EXPECT_EQ(packetRows, 3);
    EXPECT_FALSE(canModify);
}

// A handler with nothing to do gets no view; the client gets its rows all the same.
TEST_F(ClientDataSetTest, OnGetDataFiresOnlyWhenItsHandlerWantsTheView)
{
    int calls = 0;
    bool wanted = false;
    provider->OnGetData = [&](TDataSetProvider *, TDataSet *) { ++calls; };
    // Captures `wanted` by reference: the provider asks again at each open, so changing the
    // variable between the two opens is enough.
    provider->GetDataWanted = [&](TDataSetProvider *) { return wanted; };
    TClientDataSet client;
    client.SetProvider(provider);
    client.Open();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.RecordCount(), 3);
    client.Close();
    wanted = true;
    client.Open();
    EXPECT_EQ(calls, 1);
}

} // namespace
