// The library's own context: global parameters by name without case, converted on reading; defaults for every
// other host interface; and a tear-down that never leaves the context on a freed storer.
#include "sys/ovksys/ovkDLLContext.h"

#include "lib/foundation/ovkContext.h"
#include "sys/ovksys/ParamStorer.h"
#include "tests/lib/runlog/RunLogRecorder.h"
#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Fixture that gives each test a newly created library context and puts the context found before
// the test back afterwards.
class DllContext : public ::testing::Test {
protected:
    // The earlier context is moved aside in the initialiser list, before the body runs, so
    // GlobalContext is empty when CreateDllContext() is called and the old object survives the
    // test.
    DllContext()
        : m_previous(std::move(GlobalContext))
    {
        CreateDllContext();
    }
    ~DllContext() override
    {
        // FreeDllContext() has to come before the restore, because it also empties GlobalContext.
        // The other way round it would drop the context just put back.
        FreeDllContext();
        GlobalContext = std::move(m_previous);
    }
    // Dereferences GlobalContext without a check, so it is valid only between CreateDllContext()
    // and FreeDllContext().
    TovkContext &context() const { return *GlobalContext; }

private:
    std::unique_ptr<TovkContext> m_previous;
};

TEST_F(DllContext, TheLoadSetsTheOdacSwitchAndTheBatchUser)
{
    // An assertion rather than an expectation, because the next line already dereferences the
    // storer.
    ASSERT_NE(DllContextStorer, nullptr);
    EXPECT_EQ(GlobalContext->controller(), DllContextStorer->rootInterface());
    EXPECT_TRUE(context().GloParamBool(QStringLiteral("GloUseODAC"), false));
    EXPECT_EQ(context().GloParam(QStringLiteral("GloUserSID"), QString()), QStringLiteral("-99"));
}

TEST_F(DllContext, ParameterNamesIgnoreCase)
{
    // A name that was never stored answers the default passed in. The count further down shows
    // that such a read adds no entry.
    EXPECT_EQ(context().GloParam(QStringLiteral("GloNie"), QStringLiteral("vorgabe")), QStringLiteral("vorgabe"));
    context().SetGloParamInt(QStringLiteral("X"), 5);
    // The number 5 was stored under "X" and comes back as text under "x", so both the name match
    // and the conversion take effect here.
    EXPECT_EQ(context().GloParam(QStringLiteral("x"), QString()), QStringLiteral("5"));
    // A second write under another spelling replaces the value, whatever its kind, and adds no entry.
    context().SetGloParam(QStringLiteral("gloreconciletext"), QStringLiteral("eins"));
    context().SetGloParamBool(QStringLiteral("GLORECONCILETEXT"), true);
    EXPECT_EQ(context().GloParam(QStringLiteral("GloReconcileText"), QString()), QStringLiteral("True"));
    // Four entries: GloUseODAC and GloUserSID from the load, then X and gloreconciletext. Neither
    // the read of GloNie nor the second spelling of gloreconciletext adds to them.
    EXPECT_EQ(DllContextStorer->GloParams()->Items()->Count(), 4);
    // Find() ignores case too, but the entry keeps the spelling it was stored under.
    EXPECT_EQ(
        DllContextStorer->GloParams()->Items()->Find(QStringLiteral("GLOUSERSID"))->Name, QStringLiteral("GloUserSID"));
}

TEST_F(DllContext, StoredValuesConvertToTheKindAskedFor)
{
    // One row for each stored value, with the expected reading as text, number and flag. An empty
    // optional means that the conversion must throw EConvertError. A stored true reads as -1 when
    // a number is asked for, and the words true and false in any case convert to a flag but not to
    // a number.
    const struct {
        QVariant stored;
        QString text;
        std::optional<qint32> number;
        std::optional<bool> flag;
    } cases[] = {
        { 42, QStringLiteral("42"), 42, true },
        { 0, QStringLiteral("0"), 0, false },
        { true, QStringLiteral("True"), -1, true },
        { false, QStringLiteral("False"), 0, false },
        { QStringLiteral("1"), QStringLiteral("1"), 1, true },
        { QStringLiteral("-7"), QStringLiteral("-7"), -7, true },
        { QStringLiteral("tRuE"), QStringLiteral("tRuE"), std::nullopt, true },
        { QStringLiteral("FALSE"), QStringLiteral("FALSE"), std::nullopt, false },
        { QStringLiteral("ja"), QStringLiteral("ja"), std::nullopt, std::nullopt },
    };
    // All rows go under the one name "P", so each round replaces the value of the round before.
    for (const auto &c : cases) {
        const QString name = QStringLiteral("P");
        DllContextStorer->SetGloParamVariant(name, c.stored);
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(context().GloParam(name, QStringLiteral("d")), c.text);
        // The default 99 matches no expected number, so an answer taken from the default instead
        // of the stored value would fail.
        if (c.number)
            EXPECT_EQ(context().GloParamInt(name, 99), *c.number);
        else
            EXPECT_THROW(context().GloParamInt(name, 99), EConvertError);
        // The default is the opposite of the expected flag. For stored "0" the call passes true
        // and must still get false, so falling back to the default cannot pass unnoticed.
        if (c.flag)
            EXPECT_EQ(context().GloParamBool(name, !*c.flag), *c.flag);
        else
            EXPECT_THROW(context().GloParamBool(name, false), EConvertError);
    }
    // Defaults pass through the same conversion.
    EXPECT_EQ(context().GloParamInt(QStringLiteral("Fehlt"), 3), 3);
    EXPECT_FALSE(context().GloParamBool(QStringLiteral("Fehlt"), false));
}

TEST_F(DllContext, EveryOtherInterfaceAnswersItsDefault)
{
    // Without a host every bit of the answer is set, whichever function and access are asked for.
    EXPECT_EQ(context().GetFB(flData, faAdmin), 0xFFFFFFFFu);
    EXPECT_EQ(context().GetFB(flMandant, faQuery), 0xFFFFFFFFu);
    // The variables passed by reference start with recognisable values. A result of -1 must leave
    // them as they were, so a caller can preset its default.
    QString value = QStringLiteral("unverändert");
    EXPECT_EQ(context().GetConfigEx(QStringLiteral("K"), QStringLiteral("I"), value), -1);
    EXPECT_EQ(value, QStringLiteral("unverändert"));
    qint32 number = 17;
    EXPECT_EQ(context().GetConfigExInt(QStringLiteral("K"), QStringLiteral("I"), number), -1);
    EXPECT_EQ(number, 17);
    QString id = QStringLiteral("id");
    EXPECT_EQ(context().GetConfigExID(QStringLiteral("K"), QStringLiteral("I"), id), -1);
    EXPECT_EQ(id, QStringLiteral("id"));
    EXPECT_FALSE(context().ConfigExists(QStringLiteral("K"), QStringLiteral("I")));
    // The same missing entry is false for ConfigExists() but -1 for ConfigExistsEx(), so the
    // second result must not be tested as a plain truth value.
    EXPECT_EQ(context().ConfigExistsEx(QStringLiteral("K"), QStringLiteral("I")), -1);
    EXPECT_EQ(context().GetConfig(QStringLiteral("K"), QStringLiteral("I"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(context().Setting(QStringLiteral("M"), QStringLiteral("K"), QStringLiteral("I"), QStringLiteral("s")),
        QStringLiteral("s"));
    // No user parameter is kept.
    context().SetParam(QStringLiteral("M"), QStringLiteral("K"), QStringLiteral("I"), QStringLiteral("neu"));
    EXPECT_EQ(context().GetParam(QStringLiteral("M"), QStringLiteral("K"), QStringLiteral("I"), QStringLiteral("alt")),
        QStringLiteral("alt"));
    EXPECT_TRUE(context().GetZB(zlUser, zaRead).isEmpty());
    EXPECT_EQ(context().CallObjekt(QStringLiteral("X"), QStringLiteral("p")), QString());
    EXPECT_FALSE(context().Lookup(QStringLiteral("T"), QString(), QString(), QString()));
}

TEST_F(DllContext, OnlyTheHostInterfacesOfTheLibraryAreOffered)
{
    // queryInterface() gives an empty pointer for an interface that the object does not offer,
    // which the last two checks rely on.
    IInterface *root = DllContextStorer->rootInterface();
    EXPECT_TRUE(queryInterface<IovkProtokoll>(root));
    EXPECT_TRUE(queryInterface<IovkLog>(root));
    EXPECT_TRUE(queryInterface<IovkConfigID>(root));
    EXPECT_TRUE(queryInterface<IovkFB>(root));
    EXPECT_FALSE(queryInterface<IovkExceptionNotify>(root));
    EXPECT_FALSE(queryInterface<IovkDllCallback>(root));
}

TEST_F(DllContext, ReleasingTheLastReferenceDoesNotFreeTheStorer)
{
    {
        // The inner block ends the life of this reference, so the count below is read after its
        // release.
        const InterfacePtr<IovkGloParams> params = queryInterface<IovkGloParams>(DllContextStorer->rootInterface());
        ASSERT_TRUE(params);
    }
    // A count of zero does not end the storer. Its life is ended by FreeDllContext(), and until
    // then its parameters can still be read.
    EXPECT_EQ(DllContextStorer->refCount(), 0);
    EXPECT_EQ(context().GloParam(QStringLiteral("GloUserSID"), QString()), QStringLiteral("-99"));
}

TEST_F(DllContext, TheRunLogGetsTheEntriesOnlyWhenOneIsSet)
{
    // Without a run log nothing fails and nothing is open.
    context().LogError(QStringLiteral("CODE"), QStringLiteral("ohne Protokoll"));
    // This interface is fetched before a run log is set and used again afterwards, so
    // setProtokoll() takes effect for references already handed out.
    const InterfacePtr<IovkProtokoll> prot = queryInterface<IovkProtokoll>(DllContextStorer->rootInterface());
    prot->ProtOpen(QStringLiteral("REF"));
    EXPECT_FALSE(prot->ProtIsOpen());
    prot->ProtClose();

    FixedClockRunLog log;
    auto *logger = new RecordingLogger(false);
    log.AddLogger(QStringLiteral("R"), logger);
    DllContextStorer->setProtokoll(&log);
    prot->ProtOpen(QStringLiteral("REF"));
    EXPECT_TRUE(prot->ProtIsOpen());
    context().LogWarn(QStringLiteral("W1"), QStringLiteral("Warnung"), QStringLiteral("i1"));
    prot->ProtClose();
    EXPECT_FALSE(prot->ProtIsOpen());
    // Only the warning arrives: opening and closing add no entry to this logger, and the earlier
    // LogError() call had no run log to go to.
    ASSERT_EQ(logger->entries.size(), 1);
    EXPECT_EQ(logger->entries.first().code, QStringLiteral("W1"));
    EXPECT_EQ(logger->entries.first().level, 2);
    EXPECT_EQ(logger->entries.first().infos.first(), QStringLiteral("i1"));
}

// Works without the fixture because the test itself has to watch FreeDllContext(), so it saves and
// restores the global context by hand.
TEST(DllContextLifetime, TheContextGoesBeforeTheStorer)
{
    std::unique_ptr<TovkContext> previous = std::move(GlobalContext);
    CreateDllContext();
    bool contextGoneFirst = false;
    // The slot runs while the storer is being destroyed and notes whether GlobalContext is already
    // empty at that moment. If the storer went first, or were not destroyed within
    // FreeDllContext(), the flag would stay false.
    QObject::connect(DllContextStorer, &QObject::destroyed, [&] { contextGoneFirst = !GlobalContext; });
    FreeDllContext();
    EXPECT_TRUE(contextGoneFirst);
    EXPECT_EQ(DllContextStorer, nullptr);
    EXPECT_FALSE(GlobalContext);
    GlobalContext = std::move(previous);
}

TEST(ParamStorer, AssigningItemsCopiesThemAndIgnoresNothing)
{
    // Both storers stand alone on the stack and leave DllContextStorer and the global context
    // untouched.
    TParamStorer source;
    TGloParam *item = source.Items()->Add();
    item->Name = QStringLiteral("GloA");
    item->Value = 1;
    TParamStorer target;
    target.setItems(source.Items());
    // Assigning null leaves the list as it is: the count below is still 1.
    target.setItems(nullptr);
    ASSERT_EQ(target.Items()->Count(), 1);
    // Changing the source after the assignment shows that the target holds its own item, whose
    // value stays 1.
    item->Value = 2;
    EXPECT_EQ(target.Items()->Find(QStringLiteral("gloa"))->Value, QVariant(1));
    EXPECT_EQ(target.Items()->Owner(), &target);
    // An item without a name shows its class name instead, a named one its name.
    EXPECT_EQ(TGloParam().DisplayName(), QStringLiteral("TGloParam"));
    EXPECT_EQ(target.Items()->Items(0)->DisplayName(), QStringLiteral("GloA"));
}

} // namespace
