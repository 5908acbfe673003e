// SPDX-License-Identifier: MIT
#pragma once
// Reference-counted objects and the smart pointer that holds them.
//
// Interfaces are abstract classes without data and without a virtual
// destructor, so that their virtual functions occupy the slots in exactly the
// order they are declared: IUnknown's three, then IDispatch's four, then the
// interface's own members from slot 7 on. An object is destroyed by the last
// Release, never by delete from outside.

#include "guid.h"
#include "hresult.h"

#include <atomic>
#include <utility>

namespace com {

class IUnknown {
public:
    static constexpr Guid iid = IID_IUnknown;
    virtual HRESULT QueryInterface(const Guid &iid, void **out) = 0;
    virtual quint32 AddRef() = 0;
    virtual quint32 Release() = 0;

protected:
    ~IUnknown() = default;
};

// Owning pointer: AddRef on copy, Release on destruction.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p.
    ComPtr(T *p) : m_p(p) { if (m_p) m_p->AddRef(); }
    ComPtr(const ComPtr &o) : ComPtr(o.m_p) {}
    ComPtr(ComPtr &&o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U *, T *>>>
    ComPtr(const ComPtr<U> &o) : ComPtr(static_cast<T *>(o.get())) {}
    ~ComPtr() { reset(); }

    ComPtr &operator=(ComPtr o) noexcept { std::swap(m_p, o.m_p); return *this; }

    // Adopts a pointer whose reference the caller already owns.
    static ComPtr adopt(T *p) { ComPtr r; r.m_p = p; return r; }

    T *get() const { return m_p; }
    T *operator->() const { return m_p; }
    T &operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset() { if (m_p) std::exchange(m_p, nullptr)->Release(); }
    // Gives up ownership without releasing.

    // QueryInterface for another interface; empty when the object has none.
    template <class U>
    ComPtr<U> as() const
    {
        void *out = nullptr;
        if (m_p && succeeded(m_p->QueryInterface(U::iid, &out)) && out)
            return ComPtr<U>::adopt(static_cast<U *>(out));
        return {};
    }

    friend bool operator==(const ComPtr &a, const ComPtr &b) { return a.m_p == b.m_p; }

private:
    T *m_p = nullptr;
};

// Live objects of this module; the server's DllCanUnloadNow reads it.
std::atomic<long> &liveObjects();

// Reference counting shared by every object of ours. `Derived` answers
// QueryInterface through `bool queryInterface(const Guid&, void**)`.
template <class Base>
class RefCounted : public Base {
public:
    quint32 AddRef() override { return ++m_refs; }
    quint32 Release() override
    {
        const quint32 left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    RefCounted() { ++liveObjects(); }
    virtual ~RefCounted() { --liveObjects(); }

private:
    std::atomic<quint32> m_refs{0};
};

// Creates an object and hands back the first reference.
template <class T, class... Args>
ComPtr<T> make(Args &&...args)
{
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace com
