/*
 * Checks the interface layer from the bottom up: the text form of the GUIDs, the lookup of
 * interfaces by GUID, the casts that raise an error, and the smart pointer that keeps the count.
 * Counted implements two interfaces and sets a flag in its destructor, which lets the tests tell a
 * count that fell to zero from an object that was freed. The destructor writes to that flag when
 * the last reference goes, so the flag is declared before the pointers.
 */
#include "lib/foundation/ovkInterfaces.h"

#include <gtest/gtest.h>

namespace {

TEST(TGUID, readsAndWritesTheBracedForm)
{
    constexpr TGUID guid = TGUID::parse("{1badaea5-CF5C-4C01-888D-C6EE120266B8}");
    static_assert(guid.D1 == 0x1BADAEA5 && guid.D2 == 0xCF5C && guid.D3 == 0x4C01);
    // The fourth group, 888D, fills D4[0] and D4[1]; the last group fills the other six bytes up
    // to B8.
    static_assert(guid.D4[0] == 0x88 && guid.D4[1] == 0x8D && guid.D4[7] == 0xB8);
    EXPECT_EQ(guid.toString(), "{1BADAEA5-CF5C-4C01-888D-C6EE120266B8}");
    EXPECT_EQ(guid, IovkGloParams::IID);
    EXPECT_NE(guid, IovkSettings::IID);
    EXPECT_THROW(TGUID::parse("1BADAEA5-CF5C-4C01-888D-C6EE120266B8"), std::invalid_argument);
    EXPECT_THROW(TGUID::parse("{1BADAEA5-CF5C-4C01-888D-C6EE120266BX}"), std::invalid_argument);
}

struct Counted : InterfacedObject<IovkFBExt, IovkLog> {
    explicit Counted(bool &AFreed, RefCounting ACounting = RefCounting::FreeAtZero)
        : InterfacedObject(ACounting)
        , freed(AFreed)
    {
    }
    ~Counted() override { freed = true; }
    quint32 GetFB(quint16, quint16) override { return 1; }
    void SetFB(quint32, quint16, quint16) override { }
    QString GetFBShort(quint32) override { return QString(); }
    QString GetFBLong(quint32) override { return QString(); }
    QString GetFBShortEx(quint32, const QString &) override { return QString(); }
    QString GetFBLongEx(quint32, const QString &) override { return QString(); }
    void Log(qint32, const QString &, const QString &, const QString &, const QString &, const QString &,
        const QString &, qint32, qint32, qint32, qint32, const QString &, const QString &, const QString &,
        const QString &) override
    {
    }
    bool &freed;
};

TEST(InterfacedObject, answersItsInterfacesTheirParentsAndTheRoot)
{
    bool freed = false;
    const InterfacePtr<Counted> object(new Counted(freed));
    IInterface *root = object->rootInterface();

    const InterfacePtr<IovkFB> fb = queryInterface<IovkFB>(root);
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->GetFB(0, 0), 1u);
    EXPECT_EQ(fb.get(), static_cast<IovkFB *>(object.get()));
    EXPECT_TRUE(queryInterface<IovkFBExt>(root));
    EXPECT_EQ(queryInterface<IovkLog>(root).get(), static_cast<IovkLog *>(object.get()));
    EXPECT_EQ(queryInterface<IInterface>(root).get(), root);
    EXPECT_FALSE(queryInterface<IovkProtokoll>(root));
    EXPECT_FALSE(queryInterface<IovkGloParams>(root));

    // A non-null start value shows that the failed query itself clears the pointer.
    void *obj = reinterpret_cast<void *>(1);
    EXPECT_EQ(root->QueryInterface(IovkZB::IID, &obj), E_NOINTERFACE);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(object->refCount(), 2); // object and fb
}

TEST(InterfacedObject, isFreedWithTheLastReferenceUnlessItsOwnerFreesIt)
{
    bool freed = false;
    {
        InterfacePtr<IovkLog> log;
        {
            const InterfacePtr<Counted> object(new Counted(freed));
            // The object now has two references, object and log; the inner brace takes one away
            // and log keeps it alive through another interface.
            log = interfaceCast<IovkLog>(object.get());
        }
        EXPECT_FALSE(freed);
    }
    EXPECT_TRUE(freed);

    bool ownedFreed = false;
    auto *owned = new Counted(ownedFreed, RefCounting::OwnerFrees);
    {
        const InterfacePtr<Counted> ref(owned);
    }
    EXPECT_FALSE(ownedFreed);
    EXPECT_EQ(owned->refCount(), 0);
    delete owned;
    EXPECT_TRUE(ownedFreed);
}

TEST(InterfaceCast, raisesTheCastErrorForAMissingInterfaceOrObject)
{
    bool freed = false;
    const InterfacePtr<Counted> object(new Counted(freed));
    // Written out instead of EXPECT_THROW because the message is read as well.
    try {
        interfaceCast<IovkZB>(object.get());
        ADD_FAILURE() << "no exception";
    } catch (const EIntfCastError &e) {
        EXPECT_EQ(e.message(), "Interface nicht unterstützt");
    }
    EXPECT_THROW(interfaceCast<IovkZB>(static_cast<IInterface *>(nullptr)), EIntfCastError);
    EXPECT_EQ(object->refCount(), 1);
}

TEST(InterfacePtr, countsCopiesAndMoves)
{
    bool freed = false;
    InterfacePtr<Counted> a(new Counted(freed));
    InterfacePtr<Counted> b = a;
    EXPECT_EQ(a->refCount(), 2);
    // The move hands over b's reference, so the count stays at 2 where a copy would make it 3.
    InterfacePtr<Counted> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(a->refCount(), 2);
    const InterfacePtr<IovkLog> asLog(static_cast<IovkLog *>(c.get()));
    EXPECT_EQ(a->refCount(), 3);
    // Both sides refer to the same object already: one reference is given up and one taken, so 3
    // stays 3.
    c = a;
    EXPECT_EQ(a->refCount(), 3);
    c.reset();
    a = nullptr;
    EXPECT_FALSE(freed);
    // a, b and c are empty by now, so the count is read through the remaining pointer, cast back
    // to the class.
    EXPECT_EQ(static_cast<Counted *>(asLog.get())->refCount(), 1);
}

} // namespace
