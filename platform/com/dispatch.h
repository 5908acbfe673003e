// SPDX-License-Identifier: MIT
#pragma once
// The dispatch interface and the type information it is driven by.
//
// Each interface is described once, as a table of rows that bind member
// pointers (see binding.h). From that one table come the name lookup, the
// call by dispatch identifier, the type information that registration writes
// and that `comcall --dump` prints.

#include "error.h"
#include "unknown.h"
#include "variant.h"

#include <QString>

#include <vector>

namespace com {

using DispId = qint32;

// Invoke flags; a property get may also be asked for as a method call, as
// Basic callers do.
enum InvokeKind : quint16 {
    Method = 1,
    PropertyGet = 2,
    PropertyPut = 4,
    PropertyPutRef = 8,
};

struct ExcepInfo {
    HRESULT status = S_OK;
    qint32 number = 0;
    QString source;
    QString description;
};

struct InterfaceInfo;

class IDispatch : public IUnknown {
public:
    static constexpr Guid iid = IID_IDispatch;
    virtual HRESULT GetTypeInfoCount(quint32 *count) = 0;
    virtual HRESULT GetTypeInfo(const InterfaceInfo **info) = 0;
    virtual HRESULT GetIDsOfNames(const QString &name, DispId *id) = 0;
    // Arguments in declaration order. Missing optional arguments may be left
    // off the end or passed as Variant::missing(); by-reference arguments are
    // written back into `args`.
    virtual HRESULT Invoke(DispId id, quint16 kind, std::vector<Variant> &args, Variant *result, ExcepInfo *excep) = 0;

protected:
    ~IDispatch() = default;
};

// ---- Type information --------------------------------------------------

enum class MemberKind : quint16 { Method = 1, Get = 2, Put = 4 };

struct ParamInfo {
    QString name;
    VarType type = VarType::Variant;
    bool byRef = false;
    bool optional = false;
    Variant defaultValue;    // Variant::missing() when optional without default
};

using Invoker = Variant (*)(IDispatch *self, std::vector<Variant> &args);

struct MemberInfo {
    int slot = 0;
    DispId dispid = 0;
    QString name;
    MemberKind kind = MemberKind::Method;
    std::vector<ParamInfo> params;
    VarType result = VarType::Void;
    QString resultInterface; // for object results: the interface's name
    Invoker invoke = nullptr;
};

struct InterfaceInfo {
    QString name;
    Guid iid;
    std::vector<MemberInfo> members = {};
    std::vector<Guid> aliases = {};   // earlier identifiers the interface still answers to
    bool dispatchOnly = false;   // a dispinterface: reachable through Invoke only
    bool built = true;           // false: the class exists, its members come later

    const MemberInfo *find(DispId id, quint16 kind) const;
    const MemberInfo *findByName(QStringView name) const; // without regard to case
    bool answersTo(const Guid &id) const;
};

// Calls the member that the table names; never throws. Used by Dispatch<>.
HRESULT invokeFromTable(const InterfaceInfo &info, IDispatch *self, DispId id, quint16 kind,
                        std::vector<Variant> &args, Variant *result, ExcepInfo *excep) noexcept;
HRESULT idOfName(const InterfaceInfo &info, const QString &name, DispId *id) noexcept;

// The standard implementation of IUnknown and IDispatch for an object whose
// interface `Itf` declares `static const InterfaceInfo &typeInfo()`.
template <class Itf>
class Dispatch : public RefCounted<Itf> {
public:
    HRESULT QueryInterface(const Guid &id, void **out) override
    {
        if (!out)
            return E_POINTER;
        if (id == IID_IUnknown || id == IID_IDispatch || Itf::typeInfo().answersTo(id)) {
            *out = static_cast<Itf *>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT GetTypeInfoCount(quint32 *count) override
    {
        if (count)
            *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(const InterfaceInfo **info) override
    {
        if (!info)
            return E_POINTER;
        *info = &Itf::typeInfo();
        return S_OK;
    }
    HRESULT GetIDsOfNames(const QString &name, DispId *id) override { return idOfName(Itf::typeInfo(), name, id); }
    HRESULT Invoke(DispId id, quint16 kind, std::vector<Variant> &args, Variant *result, ExcepInfo *excep) override
    {
        return invokeFromTable(Itf::typeInfo(), this, id, kind, args, result, excep);
    }
};

// ---- Late-bound calls from the client side -----------------------------

// Looks the name up and calls it; throws com::Error for every failure,
// carrying the callee's exception information when it raised one.
// `args` receives what by-reference parameters wrote back.
Variant invokeRef(IDispatch *obj, const QString &name, quint16 kind, std::vector<Variant> &args);
Variant invoke(IDispatch *obj, const QString &name, quint16 kind, std::vector<Variant> args = {});
// The interface description of an object, or nullptr.
const InterfaceInfo *typeInfoOf(IDispatch *obj);

} // namespace com
