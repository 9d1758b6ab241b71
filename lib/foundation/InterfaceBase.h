#pragma once

// The root interface of the framework's reference-counted interfaces, with its query by GUID and a counted
// reference.
//
// An interface class derives from its parent, names it as `Parent` and carries its identifier as `IID`
// (an interface without identifier cannot be asked for):
//
//     class IovkSomething : public IInterface {
//     public:
//         static constexpr TGUID IID = TGUID::parse("{........-....-....-....-............}");
//         using Parent = IInterface;
//         virtual void Method() = 0;
//     };

#include "platform/core/Exception.h"

#include <QString>

#include <array>
#include <concepts>
#include <stdexcept>
#include <string_view>
#include <utility>

// --- Identifiers -------------------------------------------------------------------------------------------------

struct TGUID {
    quint32 D1 = 0;
    quint16 D2 = 0;
    quint16 D3 = 0;
    std::array<quint8, 8> D4 {};

    // Reads "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; a malformed literal does not compile.
    static constexpr TGUID parse(std::string_view AText)
    {
        if (AText.size() != 38 || AText[0] != '{' || AText[37] != '}' || AText[9] != '-' || AText[14] != '-'
            || AText[19] != '-' || AText[24] != '-')
            throw std::invalid_argument("malformed GUID");
        const auto hex = [AText](std::size_t APos, std::size_t ALen) {
            quint32 value = 0;
            for (std::size_t i = APos; i < APos + ALen; ++i) {
                const char c = AText[i];
                int digit = 0;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                else if (c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else
                    throw std::invalid_argument("malformed GUID");
                value = value * 16 + quint32(digit);
            }
            return value;
        };
        TGUID guid;
        guid.D1 = hex(1, 8);
        guid.D2 = quint16(hex(10, 4));
        guid.D3 = quint16(hex(15, 4));
        guid.D4[0] = quint8(hex(20, 2));
        guid.D4[1] = quint8(hex(22, 2));
        for (std::size_t i = 0; i < 6; ++i)
            guid.D4[2 + i] = quint8(hex(25 + 2 * i, 2));
        return guid;
    }

    // Upper-case hex digits in braces, as parse reads them.
    QString toString() const;

    friend constexpr bool operator==(const TGUID &, const TGUID &) = default;
};

using HRESULT = qint32;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT E_POINTER = HRESULT(0x80004003u);

// --- Root interface and counted references -----------------------------------------------------------------------

class IInterface {
public:
    static constexpr TGUID IID = TGUID::parse("{00000000-0000-0000-C000-000000000046}");

    // S_OK with a new counted reference in AObj, or E_NOINTERFACE with AObj cleared.
    virtual HRESULT QueryInterface(const TGUID &AIID, void **AObj) = 0;
    virtual qint32 _AddRef() = 0;
    virtual qint32 _Release() = 0;

protected:
    // Objects end through _Release or through their owner, never through an interface.
    ~IInterface() = default;
};

// A counted reference: adds a reference when it takes a pointer, releases it when it lets go.
template <class T> class InterfacePtr {
public:
    InterfacePtr() noexcept = default;
    InterfacePtr(std::nullptr_t) noexcept { }
    explicit InterfacePtr(T *AIntf) noexcept
        : m_p(AIntf)
    {
        if (m_p)
            m_p->_AddRef();
    }
    InterfacePtr(const InterfacePtr &AOther) noexcept
        : InterfacePtr(AOther.m_p)
    {
    }
    InterfacePtr(InterfacePtr &&AOther) noexcept
        : m_p(std::exchange(AOther.m_p, nullptr))
    {
    }
    template <class U>
    requires std::convertible_to<U *, T *> InterfacePtr(const InterfacePtr<U> &AOther)
    noexcept
        : InterfacePtr(static_cast<T *>(AOther.get()))
    {
    }
    ~InterfacePtr() { reset(); }

    InterfacePtr &operator=(InterfacePtr AOther) noexcept
    {
        std::swap(m_p, AOther.m_p);
        return *this;
    }

    // Takes over a reference that is already counted, such as the one a successful QueryInterface hands out.
    static InterfacePtr adopt(T *AIntf) noexcept
    {
        InterfacePtr result;
        result.m_p = AIntf;
        return result;
    }

    void reset() noexcept
    {
        if (T *p = std::exchange(m_p, nullptr))
            p->_Release();
    }

    T *get() const noexcept { return m_p; }
    T *operator->() const noexcept { return m_p; }
    T &operator*() const noexcept { return *m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    friend bool operator==(const InterfacePtr &a, const InterfacePtr &b) noexcept { return a.m_p == b.m_p; }

private:
    T *m_p = nullptr;
};

// The interface T of an object, or an empty reference when the object does not offer it.
template <class T, class S> InterfacePtr<T> queryInterface(S *AObj)
{
    void *found = nullptr;
    if (AObj && AObj->QueryInterface(T::IID, &found) == S_OK && found)
        return InterfacePtr<T>::adopt(static_cast<T *>(found));
    return {};
}

// The interface T of an object; raises EIntfCastError when the object (or no object) does not offer it.
template <class T, class S> InterfacePtr<T> interfaceCast(S *AObj)
{
    InterfacePtr<T> result = queryInterface<T>(AObj);
    if (!result)
        throw EIntfCastError(intfCastErrorText());
    return result;
}

namespace intf_detail {

template <class T>
concept HasIID = requires
{
    {
        T::IID
        } -> std::convertible_to<TGUID>;
};
template <class T>
concept HasParent = requires
{
    typename T::Parent;
};

// Finds AIID in T or one of its parents; AObj gets the pointer as the matching interface.
template <class T> bool findInterface(T *AIntf, const TGUID &AIID, void **AObj)
{
    if constexpr (HasIID<T>) {
        if (T::IID == AIID) {
            *AObj = AIntf;
            return true;
        }
    }
    if constexpr (HasParent<T>)
        return findInterface<typename T::Parent>(AIntf, AIID, AObj);
    return false;
}

template <class First, class...> struct FirstOf {
    using Type = First;
};

} // namespace intf_detail

// Who ends an object that implements interfaces: the last release, or its owner (the counts are then kept
// only for the record).
enum class RefCounting { FreeAtZero, OwnerFrees };

// Implements the root for a set of interfaces: answers queries for them, their parents and the root, and
// counts references.
template <class... Intfs> class InterfacedObject : public Intfs... {
public:
    explicit InterfacedObject(RefCounting ACounting = RefCounting::FreeAtZero)
        : m_counting(ACounting)
    {
    }
    InterfacedObject(const InterfacedObject &) = delete;
    InterfacedObject &operator=(const InterfacedObject &) = delete;
    virtual ~InterfacedObject() = default;

    HRESULT QueryInterface(const TGUID &AIID, void **AObj) override
    {
        if (!AObj)
            return E_POINTER;
        *AObj = nullptr;
        if (!GetInterface(AIID, AObj))
            return E_NOINTERFACE;
        _AddRef();
        return S_OK;
    }
    qint32 _AddRef() override { return ++m_refCount; }
    qint32 _Release() override
    {
        const qint32 count = --m_refCount;
        if (count == 0 && m_counting == RefCounting::FreeAtZero)
            delete this;
        return count;
    }

    qint32 refCount() const { return m_refCount; }
    // The object as its root interface (the first interface's path to it).
    IInterface *rootInterface() { return static_cast<typename intf_detail::FirstOf<Intfs...>::Type *>(this); }

protected:
    // The lookup behind QueryInterface, without counting; descendants may narrow or widen it.
    virtual bool GetInterface(const TGUID &AIID, void **AObj)
    {
        if ((intf_detail::findInterface<Intfs>(static_cast<Intfs *>(this), AIID, AObj) || ...))
            return true;
        if (AIID == IInterface::IID) {
            *AObj = rootInterface();
            return true;
        }
        return false;
    }

private:
    RefCounting m_counting;
    qint32 m_refCount = 0;
};
