// The framework's client data set: field classes by type, fields defined in code, notifications, field callbacks
// and scroll detach, column-sort indexes, the guarded locate, the cached lookup, reconcile, the record dump.
#include "lib/data/ovkClientDataSet.h"

#include "platform/dataset/DataSetProvider.h"
#include "platform/win/winSystem.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

const QString kName = QStringLiteral("cdsTest");

// Records the notifications and field callbacks it receives.
class Listener {
public:
    // The log is kept by reference and shared by several listeners, so it shows the order in which
    // they were called. It has to outlive them.
    Listener(QString tag, QStringList &log)
        : m_tag(std::move(tag))
        , m_log(log)
    {
    }
    void notify(QObject *Sender) { m_log.append(m_tag + ":" + Sender->objectName()); }
    void other(QObject *Sender) { m_log.append(m_tag + "/other:" + Sender->objectName()); }
    void fieldChanged(QObject *Sender, const QVariant &Value)
    {
        // The sender must be a field; the cast is not checked.
        m_log.append(m_tag + ":" + qobject_cast<TField *>(Sender)->FieldName() + "=" + Value.toString());
    }

private:
    QString m_tag;
    QStringList &m_log;
};

// A client data set fetched through a provider from an in-memory source (ID wide string, NR integer, NAME wide
// string, MEMO wide memo), or one defined in code.
class ClientDataSet : public testing::Test {
protected:
    // The names of owner and data set appear in the warnings that are compared later, as
    // "frmTest.cdsTest".
    void SetUp() override
    {
        owner.setObjectName("frmTest");
        cds = new TovkClientDataSet(&owner);
        cds->setName(kName);
    }

    // The values of a row go to the fields by position. The provider has to be set before the data
    // set is opened, because opening fetches through it.
    void fetch(const QList<QVariantList> &rows)
    {
        source = new TDataSet(&owner);
        source->FieldDefs().Add("ID", TFieldType::ftWideString, 32);
        source->FieldDefs().Add("NR", TFieldType::ftInteger);
        source->FieldDefs().Add("NAME", TFieldType::ftWideString, 50);
        source->FieldDefs().Add("MEMO", TFieldType::ftWideMemo);
        source->CreateDataSet();
        // Marks ID as the key field, which the record dump shows as "UWK" where the other fields
        // have "UW".
        source->FieldByName("ID")->setProviderFlags(
            TProviderFlags(TProviderFlag::pfInUpdate) | TProviderFlag::pfInWhere | TProviderFlag::pfInKey);
        for (const QVariantList &row : rows) {
            source->Append();
            for (int i = 0; i < row.size(); ++i)
                source->Fields(i)->setValue(row.at(i));
            source->Post();
        }
        provider = new TDataSetProvider(&owner);
        provider->setDataSet(source);
        cds->SetProvider(provider);
        cds->Open();
    }
    void fetchThree()
    {
        // The rows are chosen for the tests: a memo of two lines, an empty memo, and the number
        // -1, which a filter drops and a search must find.
        fetch({ { "A1", 1, "eins", "erste\r\nzweite" }, { "B2", 2, "zwei", QVariant() }, { "C3", -1, "drei", "x" } });
    }

    // Integer columns A and B defined in code, with the rows given.
    void defineAB(const QList<QPair<int, int>> &rows)
    {
        // Defining the fields between these two calls leaves the data set open and empty, so that
        // rows can be appended at once.
        cds->StartCreateFields();
        cds->AddFieldDef(TFieldType::ftInteger, "A", 0);
        cds->AddFieldDef(TFieldType::ftInteger, "B", 0);
        cds->FinishCreateFields();
        for (const auto &[a, b] : rows) {
            cds->Append();
            cds->FieldByName("A")->setAsInteger(a);
            cds->FieldByName("B")->setAsInteger(b);
            cds->Post();
        }
    }
    // Reads the rows in the order of the view, so the result shows the effect of the current
    // index.
    QString viewOf(const QString &field) const
    {
        QStringList values;
        const TField *f = cds->FieldByName(field);
        for (int i = 0; i < cds->viewCount(); ++i)
            values.append(cds->fieldText(i, f));
        return values.join(',');
    }
    // Gives the index as "name fields desc descending fields"; a fully ascending one therefore
    // ends in "desc ".
    QString currentIndex() const
    {
        const TIndexDef &def = cds->IndexDefs().Find(cds->IndexName());
        return def.Name + " " + def.Fields + " desc " + def.DescFields;
    }
    // Shows whether the earlier indexes of a family were removed when a new one was made.
    QStringList indexNames() const
    {
        QStringList names;
        for (int i = 0; i < cds->IndexDefs().Count(); ++i)
            names.append(cds->IndexDefs()[i].Name);
        return names;
    }

    // The objects made in the tests belong to this owner. The source and the provider stay null
    // until fetch is called.
    QObject owner;
    TovkClientDataSet *cds = nullptr;
    TDataSet *source = nullptr;
    TDataSetProvider *provider = nullptr;
};

// Pairs each column type with the field class expected for it. Several types share a class: the
// blob kinds all give TovkBlobField.
TEST_F(ClientDataSet, makesAFrameworkFieldClassForEveryType)
{
    const struct {
        TFieldType type;
        const char *className;
    } cases[] = {
        { TFieldType::ftString, "TovkStringField" },
        { TFieldType::ftFixedChar, "TovkStringField" },
        { TFieldType::ftSmallint, "TovkSmallintField" },
        { TFieldType::ftInteger, "TovkIntegerField" },
        { TFieldType::ftWord, "TovkWordField" },
        { TFieldType::ftBoolean, "TovkBooleanField" },
        { TFieldType::ftFloat, "TovkFloatField" },
        { TFieldType::ftCurrency, "TovkCurrencyField" },
        { TFieldType::ftBCD, "TovkBCDField" },
        { TFieldType::ftDate, "TovkDateField" },
        { TFieldType::ftTime, "TovkTimeField" },
        { TFieldType::ftDateTime, "TovkDateTimeField" },
        { TFieldType::ftBytes, "TovkBytesField" },
        { TFieldType::ftVarBytes, "TovkVarBytesField" },
        { TFieldType::ftAutoInc, "TovkAutoIncField" },
        { TFieldType::ftBlob, "TovkBlobField" },
        { TFieldType::ftFmtMemo, "TovkBlobField" },
        { TFieldType::ftParadoxOle, "TovkBlobField" },
        { TFieldType::ftDBaseOle, "TovkBlobField" },
        { TFieldType::ftTypedBinary, "TovkBlobField" },
        { TFieldType::ftOraBlob, "TovkBlobField" },
        { TFieldType::ftMemo, "TovkMemoField" },
        { TFieldType::ftGraphic, "TovkGraphicField" },
        { TFieldType::ftWideString, "TovkWideStringField" },
        { TFieldType::ftFixedWideChar, "TovkWideStringField" },
        { TFieldType::ftLargeint, "TovkLargeIntField" },
        { TFieldType::ftOraClob, "TovkMemoField" },
        { TFieldType::ftWideMemo, "TovkWideMemoField" },
        { TFieldType::ftGuid, "TovkGuidField" },
        { TFieldType::ftFMTBcd, "TFMTBCDField" },
    };
    cds->StartCreateFields();
    // The number of definitions so far goes into the name, which makes F0, F1 and so on distinct.
    for (const auto &c : cases)
        cds->AddFieldDef(c.type, QStringLiteral("F%1").arg(cds->FieldDefs().Count()), 10);
    cds->FinishCreateFields();
    // Has to hold before the loop, which uses the field number as an index into the table.
    ASSERT_EQ(cds->FieldCount(), int(std::size(cases)));
    for (int i = 0; i < cds->FieldCount(); ++i)
        EXPECT_EQ(cds->Fields(i)->className(), QLatin1String(cases[i].className)) << i;

    // CLOB columns follow the connection's Unicode switch.
    cds->bIsUnicode = true;
    // Starting again closes the data set and drops the definitions of the first pass. The switch
    // must be set before the field is made: ftOraClob gave TovkMemoField above and gives the wide
    // class now.
    cds->StartCreateFields();
    EXPECT_FALSE(cds->Active());
    EXPECT_EQ(cds->FieldDefs().Count(), 0);
    cds->AddFieldDef(TFieldType::ftOraClob, "C", 0);
    cds->FinishCreateFields();
    EXPECT_EQ(cds->Fields(0)->className(), "TovkWideMemoField");
}

TEST_F(ClientDataSet, addFieldMakesAPersistentFrameworkFieldOwnedByTheDataSetsOwner)
{
    TField *nr = cds->AddField(TFieldType::ftInteger, "NR", 0);
    TField *name = cds->AddField(TFieldType::ftWideString, "NAME", 40);
    EXPECT_EQ(nr->className(), "TovkIntegerField");
    // The component name is put together from the data set's name, "ovkField_" and the field name.
    EXPECT_EQ(name->Name(), "cdsTestovkField_NAME");
    EXPECT_EQ(name->Owner(), &owner);
    EXPECT_EQ(name->DataSet(), cds);
    EXPECT_EQ(name->Size(), 40);
    EXPECT_EQ(name->DataType(), TFieldType::ftWideString);
    EXPECT_EQ(name->FieldKind(), TFieldKind::fkData);

    // The fields added beforehand are used instead of automatic ones, which DefaultFields reports
    // as false.
    cds->FinishCreateFields();
    EXPECT_FALSE(cds->DefaultFields());
    cds->Append();
    // Trailing blanks are cut when the text is stored.
    name->setAsString("Meier  ");
    cds->Post();
    EXPECT_EQ(cds->FieldByName("NAME")->Value(), QVariant("Meier"));
}

TEST_F(ClientDataSet, addedFieldsOfADataSetWithoutOwnerGoWithIt)
{
    auto loose = std::make_unique<TovkClientDataSet>();
    // QPointer turns null when the field is destroyed, so the test can look at it after the data
    // set has gone.
    const QPointer<TField> field = loose->AddField(TFieldType::ftWideString, "NAME", 40);
    loose->FinishCreateFields();
    EXPECT_EQ(field->DataSet(), loose.get());
    loose.reset();
    EXPECT_TRUE(field.isNull());

    // With an owner they stay its fields after the data set has gone.
    const QPointer<TField> kept = cds->AddField(TFieldType::ftInteger, "NR", 0);
    delete cds;
    // The pointer is dangling after the delete and is cleared for that reason.
    cds = nullptr;
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->Owner(), &owner);
    EXPECT_EQ(kept->DataSet(), nullptr);
}

// The filter hides the record with -1, so RecordCount falls to 2 while the number fetched stays at
// 3.
TEST_F(ClientDataSet, internalRecordCountIsWhatTheLastFetchDelivered)
{
    EXPECT_EQ(cds->InternalRecordCount(), 0);
    fetchThree();
    EXPECT_EQ(cds->InternalRecordCount(), 3);
    cds->setFilter("NR > 0");
    cds->setFiltered(true);
    EXPECT_EQ(cds->RecordCount(), 2);
    EXPECT_EQ(cds->InternalRecordCount(), 3);
}

// Adds what the notification tests share: the scripted answers that collect the warnings, one log,
// and two listeners to tell apart who was called.
class Notifications : public ClientDataSet {
protected:
    void SetUp() override
    {
        ClientDataSet::SetUp();
        // This override is not tied to the fixture object, so TearDown takes it back for the tests
        // that follow.
        overrideDebuggerPresent(true);
    }
    void TearDown() override { overrideDebuggerPresent(std::nullopt); }

    InstalledScriptedIO io;
    // Declared before the listeners, which are constructed with a reference to it.
    QStringList log;
    Listener a { "a", log }, b { "b", log };
};

// The order comes from the names without regard to case, alpha, Mitte, Zeta, and not from the
// order of adding. Sorting by character code would put alpha last.
TEST_F(Notifications, runAfterTheDataSetsOwnEventsInTheSortedOrderOfTheirNames)
{
    cds->BeforeOpen = [this](TDataSet *) { log.append("BeforeOpen"); };
    cds->AfterOpen = [this](TDataSet *) { log.append("AfterOpen"); };
    cds->AfterClose = [this](TDataSet *) { log.append("AfterClose"); };
    cds->AddAfterOpen("Zeta", TovkDatasetNotifyEvent::bind<&Listener::notify>(&a));
    cds->AddAfterOpen("alpha", TovkDatasetNotifyEvent::bind<&Listener::notify>(&b));
    cds->AddAfterOpen("Mitte", TovkDatasetNotifyEvent::bind<&Listener::other>(&a));
    cds->AddBeforeOpen("grid", TovkDatasetNotifyEvent::bind<&Listener::notify>(&a));
    cds->AddAfterClose("form", TovkDatasetNotifyEvent::bind<&Listener::notify>(&b));

    fetchThree();
    // The data set's own handler comes first in each group, then the listeners by name: grid
    // before the open, then alpha, Mitte and Zeta after it.
    EXPECT_EQ(
        log, QStringList({ "BeforeOpen", "a:cdsTest", "AfterOpen", "b:cdsTest", "a/other:cdsTest", "a:cdsTest" }));
    log.clear();
    cds->Close();
    EXPECT_EQ(log, QStringList({ "AfterClose", "b:cdsTest" }));
    EXPECT_TRUE(io.messages().isEmpty());
}

TEST_F(Notifications, aSecondNameInAnotherCaseWarnsAndRaisesAndTheFirstEntryStays)
{
    using Add = std::function<void(const QString &, const TovkDatasetNotifyEvent &)>;
    // The three lists are separate, so the same name may stand once in each of them. The functions
    // are wrapped to run the same steps on all three.
    const struct {
        Add add;
        const char *kind;
    } cases[] = {
        { [this](const QString &n, const TovkDatasetNotifyEvent &e) { cds->AddBeforeOpen(n, e); }, "AddBeforeOpen" },
        { [this](const QString &n, const TovkDatasetNotifyEvent &e) { cds->AddAfterOpen(n, e); }, "AddAfterOpen" },
        { [this](const QString &n, const TovkDatasetNotifyEvent &e) { cds->AddAfterClose(n, e); }, "AddAfterClose" },
    };
    for (const auto &c : cases) {
        // Clears the warnings of the previous list, since the texts are compared as a whole.
        io.clear();
        c.add("Grid", TovkDatasetNotifyEvent::bind<&Listener::notify>(&a));
        EXPECT_THROW(c.add("grid", TovkDatasetNotifyEvent::bind<&Listener::notify>(&b)), EStringListError);
        EXPECT_EQ(io.texts("IntWarn"),
            QStringList({ QString(c.kind) + " faild (grid) frmTest.cdsTest (TovkClientDataSet) " }));
    }
    fetchThree();
    cds->Close();
    // One call per list and all from the first listener: the refused second entry neither replaced
    // the first nor was added beside it.
    EXPECT_EQ(log, QStringList({ "a:cdsTest", "a:cdsTest", "a:cdsTest" }));
}

// An entry is found by its name in any case, then its method is compared, and the object behind
// the method is not. A removal that does not fit leaves the entry in place.
TEST_F(Notifications, removalComparesTheMethodOnlyAndWrongRemovalsOnlyWarn)
{
    cds->AddAfterOpen("Grid", TovkDatasetNotifyEvent::bind<&Listener::notify>(&a));
    cds->AddAfterClose("Grid", TovkDatasetNotifyEvent::bind<&Listener::notify>(&a));
    cds->AddBeforeOpen("Grid", TovkDatasetNotifyEvent::bind<&Listener::notify>(&a));

    // Another method: nothing is removed.
    cds->DelAfterOpen("grid", TovkDatasetNotifyEvent::bind<&Listener::other>(&a));
    cds->DelAfterClose("Grid", TovkDatasetNotifyEvent::bind<&Listener::other>(&a));
    cds->DelBeforeOpen("Grid", TovkDatasetNotifyEvent::bind<&Listener::other>(&a));
    // Unknown names: only the before-open list says so.
    cds->DelAfterOpen("Form", TovkDatasetNotifyEvent::bind<&Listener::notify>(&a));
    cds->DelAfterClose("Form", TovkDatasetNotifyEvent::bind<&Listener::notify>(&a));
    cds->DelBeforeOpen("Form", TovkDatasetNotifyEvent::bind<&Listener::notify>(&a));
    // The name in a warning is the one handed in, "grid" for the first call although the entry is
    // called "Grid".
    EXPECT_EQ(io.texts("IntWarn"),
        QStringList({ "DelAfterOpen: fAfterOpenList : CallbackEvent not valid grid  ",
            "DelAfterClose: fAfterCloseList : CallbackEvent not valid Grid  ",
            "DelBeforeOpen: fBeforeOpenList : CallbackEvent not valid Grid  ",
            "DelBeforeOpen: fBeforeOpenList : CallerName not found Form  " }));
    fetchThree();
    cds->Close();
    // All three entries are still there and run once each, on before-open, after-open and
    // after-close.
    EXPECT_EQ(log.size(), 3);

    // The same method of another object removes the entry.
    io.clear();
    log.clear();
    // Listener b was never added, but its method is the same as that of a, which is enough. A name
    // therefore identifies an entry, and two objects of one class cannot be told apart here.
    cds->DelAfterOpen("GRID", TovkDatasetNotifyEvent::bind<&Listener::notify>(&b));
    cds->DelAfterClose("Grid", TovkDatasetNotifyEvent::bind<&Listener::notify>(&b));
    cds->DelBeforeOpen("Grid", TovkDatasetNotifyEvent::bind<&Listener::notify>(&b));
    cds->Open();
    cds->Close();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(io.messages().isEmpty());
}

// Before anything was added the result has to be the same as for an unknown name: silence from two
// lists and one warning from the before-open list.
TEST_F(Notifications, removingFromAListNeverCreatedIsAnUnknownName)
{
    cds->DelAfterOpen("Grid", TovkDatasetNotifyEvent::bind<&Listener::notify>(&a));
    cds->DelAfterClose("Grid", TovkDatasetNotifyEvent::bind<&Listener::notify>(&a));
    cds->DelBeforeOpen("Grid", TovkDatasetNotifyEvent::bind<&Listener::notify>(&a));
    EXPECT_EQ(io.texts("IntWarn"), QStringList({ "DelBeforeOpen: fBeforeOpenList : CallerName not found Grid  " }));
}

class Callbacks : public ClientDataSet {
protected:
    QStringList log;
    Listener l { "cb", log };
    int afterScroll = 0;

    void watch(const QString &field)
    {
        // The callbacks sit in a second base class of the framework's fields, hence the dynamic
        // cast. A field of another class would give a null pointer here.
        dynamic_cast<TovkFieldCallBacks *>(cds->FieldByName(field))
            ->AddFieldCallBack(TFieldCallBack::bind<&Listener::fieldChanged>(&l));
    }
};

TEST_F(Callbacks, fieldsWithCallbacksRegisterOnceByTheirExactName)
{
    fetchThree();
    watch("NR");
    watch("NAME");
    // The second callback on NR is kept as well, but the field must not be listed twice.
    // DoCallBack visits each listed field once and runs all its callbacks, so NR reports twice and
    // NAME once.
    watch("NR");
    // Stops the test before the entries are read by position.
    ASSERT_EQ(cds->CallbackFields.Count(), 2);
    EXPECT_EQ(cds->CallbackFields.Strings(0), "NR");
    EXPECT_EQ(cds->CallbackFields.Objects(1), cds->FieldByName("NAME"));

    log.clear();
    cds->DoCallBack();
    EXPECT_EQ(log, QStringList({ "cb:NR=1", "cb:NR=1", "cb:NAME=eins" }));
}

// Scrolling runs the field callbacks together with the AfterScroll event, and detaching holds back
// both.
TEST_F(Callbacks, scrollingAndDeletingRunTheCallbacksUnlessScrollingIsDetached)
{
    fetchThree();
    cds->AfterScroll = [this](TDataSet *) { ++afterScroll; };
    watch("NAME");

    cds->Next();
    EXPECT_EQ(log, QStringList({ "cb:NAME=zwei" }));
    EXPECT_EQ(afterScroll, 1);

    log.clear();
    // Detaching is counted. After two calls one attach leaves the count at 1 and the moves stay
    // silent; the second attach reaches 0 and does the after-scroll work once, for the record then
    // current, however many moves there were.
    cds->detachscroll();
    cds->detachscroll();
    cds->Next();
    cds->First();
    cds->attachscroll();
    EXPECT_EQ(cds->scrollactive, 1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(afterScroll, 1);
    cds->attachscroll();
    EXPECT_EQ(cds->scrollactive, 0);
    EXPECT_EQ(log, QStringList({ "cb:NAME=eins" }));
    EXPECT_EQ(afterScroll, 2);
    // At zero every attach runs the after-scroll work again.
    cds->attachscroll();
    EXPECT_EQ(cds->scrollactive, 0);
    EXPECT_EQ(afterScroll, 3);

    log.clear();
    // Deleting "eins" makes "zwei" the current record.
    cds->Delete();
    EXPECT_EQ(log, QStringList({ "cb:NAME=zwei", "cb:NAME=zwei" })); // after delete, then after scroll
}

// Automatic fields are destroyed on closing, so a list that still held them would point to freed
// objects. Persistent fields live on and keep both their entry and their callback for the next
// open.
TEST_F(Callbacks, closingForgetsDynamicFieldsButKeepsPersistentOnes)
{
    fetchThree();
    watch("NR");
    cds->Close();
    EXPECT_EQ(cds->CallbackFields.Count(), 0);

    auto *nr = dynamic_cast<TovkIntegerField *>(cds->AddField(TFieldType::ftInteger, "NR", 0));
    cds->AddField(TFieldType::ftWideString, "ID", 32);
    // The callback is added while the data set is closed and has to survive the open that follows.
    nr->AddFieldCallBack(TFieldCallBack::bind<&Listener::fieldChanged>(&l));
    cds->Open();
    EXPECT_EQ(log, QStringList({ "cb:NR=1" })); // the after-scroll work of the open
    cds->Close();
    EXPECT_EQ(cds->CallbackFields.Count(), 1);

    // A persistent field freed meanwhile does not stay behind.
    delete nr;
    EXPECT_EQ(cds->CallbackFields.Count(), 0);
    // Nothing is compared after this: the test is that opening and running the callbacks does not
    // touch the freed field.
    cds->Open();
    cds->DoCallBack();
}

// On a closed data set OpenRefresh simply opens; on an open one it fetches again, as the fourth
// record shows. With a change pending it raises, because fetching again would throw that change
// away.
TEST_F(ClientDataSet, openRefreshFetchesAgainOnlyWithoutPendingChanges)
{
    fetchThree();
    cds->Close();
    cds->OpenRefresh();
    EXPECT_TRUE(cds->Active());

    source->Append();
    source->FieldByName("ID")->setAsString("D4");
    source->Post();
    cds->OpenRefresh();
    EXPECT_EQ(cds->RecordCount(), 4);

    // The edit is not posted before the call, and it counts as a pending change all the same.
    // After the exception the new name is still in the record.
    cds->Edit();
    cds->FieldByName("NAME")->setAsString("neu");
    EXPECT_THROW(cds->OpenRefresh(), EDatabaseError);
    EXPECT_EQ(cds->ChangeCount(), 1);
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "neu");
}

TEST_F(ClientDataSet, locateRefusesTextsThatAreNoRecordKeyOnAStringIdField)
{
    fetchThree();
    // Moves off the first record, so that a refused search which changed the position would be
    // noticed.
    cds->Next();
    int afterScroll = 0;
    cds->AfterScroll = [&afterScroll](TDataSet *) { ++afterScroll; };
    // Refused are blank texts and negative numbers, also with blanks around the sign. The field
    // name is compared in any case and without its surrounding blanks.
    const QString refused[] = { "-1", " ", "", "-5", " - 3" };
    for (const QString &key : refused) {
        EXPECT_FALSE(cds->Locate("ID", key, {})) << key.toStdString();
        EXPECT_FALSE(cds->Locate(" id ", key, {})) << key.toStdString();
    }
    // A refused search leaves the record where it was and causes no scroll event.
    EXPECT_EQ(cds->RecNo(), 2);
    EXPECT_EQ(afterScroll, 0);

    EXPECT_TRUE(cds->Locate("id", "C3", {}));
    EXPECT_EQ(cds->RecNo(), 3);
    EXPECT_EQ(afterScroll, 1);
    // Other key fields and values that are no text go to the ordinary search.
    EXPECT_TRUE(cds->Locate("NR", "-1", {}));
    EXPECT_TRUE(cds->Locate("NR", 1, {}));
    EXPECT_EQ(cds->RecNo(), 1);
}

// The refusal depends on the field's type and not on its name alone: in an integer ID the value -1
// is an ordinary key, and the text "-1" finds it in record 2.
TEST_F(ClientDataSet, locateSearchesAnIntegerIdField)
{
    cds->StartCreateFields();
    cds->AddFieldDef(TFieldType::ftInteger, "ID", 0);
    cds->FinishCreateFields();
    for (int id : { 5, -1 }) {
        cds->Append();
        cds->FieldByName("ID")->setAsInteger(id);
        cds->Post();
    }
    cds->First();
    EXPECT_TRUE(cds->Locate("ID", "-1", {}));
    EXPECT_EQ(cds->RecNo(), 2);
    EXPECT_TRUE(cds->Locate("ID", 5, {}));
    EXPECT_EQ(cds->RecNo(), 1);
}

class Lookups : public ClientDataSet {
protected:
    struct Call {
        TovkCacheControl *cache;
        QStringList args;
    };
    // The lookup function is static and refers to this fixture, so it has to be removed before the
    // next test.
    void TearDown() override { TovkClientDataSet::CachedLookup = nullptr; }
    // A cache that answers Answer, or none when Answer is null.
    void installCache(const QString &answer, bool present = true)
    {
        TovkClientDataSet::CachedLookup
            = [this, answer, present](TovkCacheControl *cache, const QString &table, const QString &keyFields,
                  const QString &keyValues, const QString &resultFields, QString &text) {
                  calls.append({ cache, { table, keyFields, keyValues, resultFields } });
                  // The text is set even when no cache is present. The caller has to go by the
                  // return value and ignore the text in that case.
                  text = answer;
                  return present;
              };
    }
    QList<Call> calls;
};

// The record has an empty ID, so an ordinary search for null could find it. The lookup still gives
// null, and with a table name set it does not ask the cache either.
TEST_F(Lookups, aNullKeyOnOneFieldFindsNothingWithoutSearching)
{
    fetch({ { QVariant(), 1, "ohne Schluessel", QVariant() } });
    EXPECT_EQ(cds->Lookup("NR", 1, "NAME"), QVariant("ohne Schluessel"));
    EXPECT_TRUE(cds->Lookup("ID", QVariant(), "NAME").isNull());
    installCache("x");
    cds->TableName = "VIS_X";
    EXPECT_TRUE(cds->Lookup("ID", QVariant(), "NAME").isNull());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(Lookups, withATableNameTheCacheAnswersAndBlankAnswersAreNull)
{
    fetchThree();
    installCache("aus dem Cache");
    EXPECT_EQ(cds->Lookup("ID", "B2", "NAME"), QVariant("zwei")); // no table: the data set itself
    EXPECT_TRUE(calls.isEmpty());

    // The table name is what switches the lookup from the data set to the cache. "B2" is still in
    // the data set with NAME "zwei", so the other answer proves where it came from.
    cds->TableName = "VIS_D10";
    EXPECT_EQ(cds->Lookup("ID", "B2", "NAME;NR"), QVariant("aus dem Cache"));
    ASSERT_EQ(calls.size(), 1);
    // A null cache control is handed on as it is; a missing one does not prevent the question.
    EXPECT_EQ(calls[0].cache, nullptr);
    EXPECT_EQ(calls[0].args, QStringList({ "VIS_D10", "ID", "B2", "NAME;NR" }));

    // The pointer is just passed through and compared, so any address will do. It must not be
    // dereferenced.
    auto *cache = reinterpret_cast<TovkCacheControl *>(&owner);
    cds->CacheControl = cache;
    calls.clear();
    installCache(" \t");
    // Several key values reach the cache as one text joined by semicolons, "B2;2", and an answer
    // made of blanks and tabs counts as not found.
    EXPECT_TRUE(cds->Lookup("ID;NR", QVariantList({ "B2", 2 }), "NAME").isNull());
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].cache, cache);
    EXPECT_EQ(calls[0].args[2], "B2;2");

    // Without any cache the data set searches itself.
    installCache("x", false);
    EXPECT_EQ(cds->Lookup("ID", "C3", "NAME"), QVariant("drei"));
}

TEST_F(ClientDataSet, refusedRecordsGoToTheUpdateErrorHandler)
{
    fetchThree();
    cds->Edit();
    cds->FieldByName("NAME")->setAsString("geaendert");
    cds->Post();

    // Without handler the record is skipped and keeps its change.
    EXPECT_EQ(cds->ApplyUpdates(-1), 1);
    EXPECT_EQ(cds->ChangeCount(), 1);

    QStringList seen;
    // The handler is static and holds a reference to the local list, so it is taken away again
    // right after the call.
    TovkClientDataSet::ReconcileHandler = [&seen](TDataSet *DataSet, TUpdateKind UpdateKind, EReconcileError &E) {
        seen.append(DataSet->Name());
        seen.append(QString::number(int(UpdateKind)));
        seen.append(E.message().isEmpty() ? "leer" : "Meldung");
        return TReconcileAction::raCancel;
    };
    // The same change is sent a second time, which works because the first refusal kept it.
    // Answering raCancel then drops it: no change is left and the name is "eins" again.
    EXPECT_EQ(cds->ApplyUpdates(-1), 1);
    TovkClientDataSet::ReconcileHandler = nullptr;
    // Goes to the record by its key before its value is read, so the test does not rely on the
    // position after the update.
    ASSERT_TRUE(cds->Locate("ID", "A1", {}));
    EXPECT_EQ(seen, QStringList({ kName, QString::number(int(TUpdateKind::ukModify)), "Meldung" }));
    EXPECT_EQ(cds->ChangeCount(), 0);
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "eins");
}

// Each change of the sort makes a new index with the next number and removes the previous one, so
// one member of the family is left at a time. The prefix is put into lower case, "Sort" giving
// sort_2 after sort_1.
TEST_F(ClientDataSet, addIndexFieldAddsTogglesAndRestartsTheColumnSort)
{
    defineAB({ { 1, 2 }, { 1, 1 }, { 0, 3 } });
    cds->AddIndex("sort_1", "A");
    cds->setIndexName("sort_1");

    // A column not yet in the sort is appended. With A;B the rows come as (0,3), (1,1), (1,2), so
    // B reads 3,1,2.
    cds->addIndexField("Sort", "b", false, false);
    EXPECT_EQ(currentIndex(), "sort_2 A;B desc ");
    EXPECT_EQ(indexNames(), QStringList({ "sort_2" }));
    EXPECT_EQ(viewOf("B"), "3,1,2");

    // The toggle reverses this column and leaves A ascending: the two rows with A = 1 change
    // places and B reads 3,2,1. The next toggle turns it back.
    cds->addIndexField("Sort", "b", true, false);
    EXPECT_EQ(currentIndex(), "sort_3 A;B desc B");
    EXPECT_EQ(viewOf("B"), "3,2,1");

    cds->addIndexField("Sort", "b", true, false);
    EXPECT_EQ(currentIndex(), "sort_4 A;B desc ");
    EXPECT_EQ(indexNames(), QStringList({ "sort_4" }));

    // Without the toggle a sorting column makes the whole sort ascending again.
    cds->addIndexField("Sort", "b", true, false);
    cds->addIndexField("sort", "A", false, false);
    EXPECT_EQ(currentIndex(), "sort_6 A;B desc ");

    // The column switch starts over with the column alone, unless it already is the only one.
    cds->addIndexField("Sort", "b", false, true);
    EXPECT_EQ(currentIndex(), "sort_7 B desc ");
    // B is already the sole column, so it is toggled instead of starting over.
    cds->addIndexField("Sort", "b", true, true);
    EXPECT_EQ(currentIndex(), "sort_8 B desc B");
    EXPECT_EQ(viewOf("B"), "3,2,1");
    EXPECT_TRUE(cds->existIndex("SORT_8"));
    EXPECT_FALSE(cds->existIndex("sort_7"));
}

// Without any index of that prefix the family starts at 1. A member that is descending by its
// option has to pass this on as descending fields, because the new index also holds a column that
// is ascending.
TEST_F(ClientDataSet, addIndexFieldStartsAFamilyAndTakesOverADescendingIndex)
{
    defineAB({ { 1, 2 }, { 2, 1 } });
    cds->addIndexField("Grid", "a", false, false);
    EXPECT_EQ(currentIndex(), "grid_1 A desc ");

    cds->AddIndex("grid_5", "A", TIndexOption::ixDescending);
    cds->addIndexField("grid", "b", false, false);
    // The new index builds on grid_5 and not on grid_1, and takes the number after it. Both older
    // members are gone afterwards.
    EXPECT_EQ(currentIndex(), "grid_6 A;B desc A");
    EXPECT_EQ(indexNames(), QStringList({ "grid_6" }));
    EXPECT_EQ(viewOf("A"), "2,1");
}

// The numbering goes on from the existing member, ix_1 is replaced by ix_2, and an index outside
// the family is left alone.
TEST_F(ClientDataSet, createIndexNumbersTheFamilyAndPassesLibraryErrorsThrough)
{
    defineAB({ { 1, 2 } });
    cds->AddIndex("other", "B");
    cds->createIndex("ix", "A", "");
    cds->createIndex("ix", "B", "B");
    EXPECT_EQ(currentIndex(), "ix_2 B desc B");
    EXPECT_EQ(indexNames(), QStringList({ "other", "ix_2" }));

    // The prefix is taken as given: no lower-case name begins with "Ix", so the family's first member is added
    // again and the index list refuses the name.
    cds->AddIndex("Ix_1", "A");
    EXPECT_THROW(cds->createIndex("Ix", "A", ""), EDatabaseError);
}

// Adding does not check for duplicates, so "A" plus "A" is "A;A". Deleting removes each entry
// equal in any case, "A;B;a" without "a" leaving "B", and drops empty entries even when the name
// itself is not in the list.
TEST(ClientDataSetLists, addAndDeleteFieldNames)
{
    const struct {
        QString list, field, added, deleted;
    } cases[] = {
        { "", "A", "A", "" },
        { "A", "A", "A;A", "" },
        { "A;B;C", "B", "A;B;C;B", "A;C" },
        { "A;B;a", "a", "A;B;a;a", "B" },
        { "A;B", "C", "A;B;C", "A;B" },
        { ";A", "B", "A;B", "A" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TovkClientDataSet::addFieldName(c.list, c.field, ";"), c.added) << c.list.toStdString();
        EXPECT_EQ(TovkClientDataSet::delFieldName(c.list, c.field, ";"), c.deleted) << c.list.toStdString();
    }
}

// Each field is one "name=value" entry, and an entry is quoted as a whole when its value needs it,
// here because of the line break. An empty field ends at its equals sign.
TEST_F(ClientDataSet, debugFieldsGivesTheCurrentRecordAsCommaText)
{
    fetchThree();
    EXPECT_EQ(cds->DebugFields(), "ID=A1,NR=1,NAME=eins,\"MEMO=erste\r\nzweite\"");
    cds->Next();
    EXPECT_EQ(cds->DebugFields(), "ID=B2,NR=2,NAME=zwei,MEMO=");
}

// Both ways of writing the dump give the same field lines and differ in their heading.
TEST_F(ClientDataSet, theRecordDumpListsEveryFieldWithTypeClassFlagsAndValue)
{
    DebugLogCapture monitor;
    fetchThree();
    // The record is left in edit state so that the dump can mark the changed fields with "(*)".
    cds->Edit();
    cds->FieldByName("NR")->setAsInteger(7);
    cds->FieldByName("MEMO")->Clear();
    // Drops whatever was logged up to here, since the lines are compared as a whole.
    monitor.clear();

    DebugDataSet(cds, false);
    cds->Debug();
    // The letters U, W and K follow from the provider flags for update, where and key. A cleared
    // field shows (NULL) without quotes.
    const QStringList fields = {
        "0#ID [WideString/TovkWideStringField UWK]: 'A1'",
        "0#NR(*) [Integer/TovkIntegerField UW]:    7",
        "0#NAME [WideString/TovkWideStringField UW]: 'eins'",
        "0#MEMO(*) [WideMemo/TovkWideMemoField UW]: (NULL)",
    };
    EXPECT_EQ(monitor.lines(),
        QStringList({ "1#DEBUG_DATASET DataSet cdsTest (TovkClientDataSet)" }) + fields
            + QStringList({ "0#DataSet cdsTest (TovkClientDataSet)" }) + fields);

    cds->Cancel();
    monitor.clear();
    cds->Debug();
    EXPECT_EQ(monitor.lines()[4], "0#MEMO [WideMemo/TovkWideMemoField UW]:   'erste'");

    monitor.clear();
    cds->Close();
    // On a closed data set the dump has no fields to read and says so after its heading.
    DebugDataSet(cds, false);
    EXPECT_EQ(monitor.lines(),
        QStringList({ "1#DEBUG_DATASET DataSet cdsTest (TovkClientDataSet)", "0#dataset not active" }));
}

} // namespace
