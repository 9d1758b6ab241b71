#pragma once

// The framework's method events: a member function bound to its object, kept as code and object pointer. Unlike a
// std::function such an event can be compared, so a handler stored in a list can be found again and removed; and
// it crosses to a host as two plain pointers.

// The class a member-function pointer belongs to.
template <class T> struct TovkMethodClass;
template <class R, class C, class... A> struct TovkMethodClass<R (C::*)(A...)> {
    using type = C;
};

template <class... Args> struct TovkMethodEvent {
    using Code = void (*)(void *AObject, Args... args);

    Code Proc = nullptr;
    void *Data = nullptr;

    // The event for the member function Method of AObject. Each method gets code of its own, so two events of one
    // object differ when they were bound to different methods.
    template <auto Method> static TovkMethodEvent bind(typename TovkMethodClass<decltype(Method)>::type *AObject)
    {
        using C = typename TovkMethodClass<decltype(Method)>::type;
        return { [](void *AObj, Args... args) { (static_cast<C *>(AObj)->*Method)(args...); }, AObject };
    }

    void operator()(Args... args) const
    {
        if (Proc)
            Proc(Data, args...);
    }
    explicit operator bool() const { return Proc != nullptr; }
    // Bound to the same method, whatever objects they belong to.
    bool sameCode(const TovkMethodEvent &Other) const { return Proc == Other.Proc; }
    // The same method of the same object (SameMethod).
    friend bool operator==(const TovkMethodEvent &, const TovkMethodEvent &) = default;
};

// True when both events run the same code on the same object; two empty events are the same.
template <class... Args> bool SameMethod(const TovkMethodEvent<Args...> &A, const TovkMethodEvent<Args...> &B)
{
    return A.Proc == B.Proc && A.Data == B.Data;
}
