// SPDX-License-Identifier: MIT
#pragma once
// Table rows that bind interface members to their dispatch description.
//
//   // slot, dispatch id, name, parameters
//   com::method<&_File::Title>(21, 0x6003006b, "Title", {"FileName"}),
//   com::get<&_Log::Path>(8, 0x68030001, "Path"),
//   com::put<&_Log::setPath>(9, 0x68030001, "Path", {"Path"}),
//
// The argument and result conversions are deduced from the member pointer;
// nobody writes an Invoke switch. A row whose slot differs from the member's
// real position in the interface stops the program when the table is built,
// so a table can never drift from the class it describes. A dispinterface,
// reached through Invoke only, gives -1 as its slots.

#include "collection.h"
#include "dispatch.h"

#include <cstring>
#include <initializer_list>
#include <tuple>
#include <type_traits>

namespace com {

// A parameter as a table row declares it.
struct Param {
    const char *name;
    bool optional = false;
    Variant defaultValue = Variant::missing();
    Param(const char *n) : name(n) {}
    Param(const char *n, bool opt, Variant def) : name(n), optional(opt), defaultValue(std::move(def)) {}
};
// An optional parameter; without a default it arrives as Variant::missing().
inline Param opt(const char *name, Variant def = Variant::missing()) { return Param(name, true, std::move(def)); }

namespace detail {

template <class T> struct IsComPtr : std::false_type {};
template <class T> struct IsComPtr<ComPtr<T>> : std::true_type { using Pointee = T; };

template <class T>
using Bare = std::remove_cvref_t<T>;

template <class T>
constexpr VarType varTypeOf()
{
    using B = Bare<T>;
    if constexpr (std::is_void_v<B>) return VarType::Void;
    else if constexpr (std::is_same_v<B, bool>) return VarType::Bool;
    else if constexpr (std::is_same_v<B, qint16>) return VarType::I2;
    else if constexpr (std::is_same_v<B, qint32> || std::is_enum_v<B>) return VarType::I4;
    else if constexpr (std::is_same_v<B, double>) return VarType::R8;
    else if constexpr (std::is_same_v<B, Currency>) return VarType::Currency;
    else if constexpr (std::is_same_v<B, Date>) return VarType::Date;
    else if constexpr (std::is_same_v<B, OleColor>) return VarType::UI4;
    else if constexpr (std::is_same_v<B, QString>) return VarType::String;
    else if constexpr (std::is_same_v<B, Variant>) return VarType::Variant;
    else if constexpr (std::is_same_v<B, ComPtr<ICollection>>) return VarType::Collection;
    else if constexpr (IsComPtr<B>::value) return VarType::Dispatch;
    else static_assert(sizeof(B) == 0, "type cannot cross an automation interface");
}

template <class T>
QString interfaceNameOf()
{
    using B = Bare<T>;
    if constexpr (IsComPtr<B>::value && !std::is_same_v<B, ComPtr<ICollection>>) {
        using P = typename IsComPtr<B>::Pointee;
        if constexpr (requires { P::interfaceName; })
            return QString::fromLatin1(P::interfaceName);
        else
            return QStringLiteral("IDispatch");
    }
    return {};
}

template <class T>
Bare<T> fromVariant(const Variant &v)
{
    using B = Bare<T>;
    if constexpr (std::is_same_v<B, bool>) return v.toBool();
    else if constexpr (std::is_same_v<B, qint16>) return v.toI2();
    else if constexpr (std::is_same_v<B, qint32>) return v.toI4();
    else if constexpr (std::is_enum_v<B>) return static_cast<B>(v.toI4());
    else if constexpr (std::is_same_v<B, double>) return v.toDouble();
    else if constexpr (std::is_same_v<B, Currency>) return v.toCurrency();
    else if constexpr (std::is_same_v<B, Date>) return v.toDate();
    else if constexpr (std::is_same_v<B, OleColor>) return v.toColor();
    else if constexpr (std::is_same_v<B, QString>) return v.toText();
    else if constexpr (std::is_same_v<B, Variant>) return v;
    else if constexpr (IsComPtr<B>::value) {
        using P = typename IsComPtr<B>::Pointee;
        if (v.isEmpty() || v.isNull() || v.isMissing() || (v.isObject() && !v.object()))
            return B();
        if (!v.isObject())
            throw Error::fromStatus(DISP_E_TYPEMISMATCH);
        B p = v.object().template as<P>();
        if (!p)
            throw Error::fromStatus(DISP_E_TYPEMISMATCH);
        return p;
    }
}

template <class T>
Variant toVariant(T &&value)
{
    using B = Bare<T>;
    if constexpr (std::is_enum_v<B>) return Variant(static_cast<qint32>(value));
    else if constexpr (IsComPtr<B>::value) return Variant(ComPtr<IDispatch>(value.get()));
    else return Variant(std::forward<T>(value));
}

// By-reference parameters are non-const lvalue references; the callee's
// change is written back to the caller's argument.
template <class A>
constexpr bool isByRef = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

// Position of a virtual member in its class's table of virtual functions, as
// the Itanium ABI encodes it in a member pointer (offset + 1). -1 when the
// member is not virtual.
template <class M>
int vtableSlot(M member)
{
    struct Raw { std::uintptr_t ptr; std::ptrdiff_t adj; } raw;
    static_assert(sizeof(M) == sizeof(Raw), "member pointers have the Itanium layout");
    std::memcpy(&raw, &member, sizeof raw);
    if (!(raw.ptr & 1))
        return -1;
    return int((raw.ptr - 1) / sizeof(void *));
}

[[noreturn]] void badTableRow(const char *name, int declaredSlot, int realSlot);

template <auto M>
struct Binder;

template <class C, class R, class... A, R (C::*M)(A...)>
struct Binder<M> {
    static_assert(std::is_base_of_v<IDispatch, C>, "bound members belong to a dispatch interface");

    static Variant call(IDispatch *self, std::vector<Variant> &args)
    {
        return callWith(static_cast<C *>(self), args, std::index_sequence_for<A...>{});
    }

    template <size_t... I>
    static Variant callWith(C *obj, std::vector<Variant> &args, std::index_sequence<I...>)
    {
        std::tuple<Bare<A>...> values{fromVariant<A>(args[I])...};
        Variant result;
        if constexpr (std::is_void_v<R>)
            (obj->*M)(std::get<I>(values)...);
        else
            result = toVariant((obj->*M)(std::get<I>(values)...));
        ((isByRef<A> ? void(args[I] = toVariant(std::get<I>(values))) : void()), ...);
        return result;
    }

    static MemberInfo row(int slot, DispId id, const char *name, MemberKind kind, std::initializer_list<Param> params)
    {
        const int real = vtableSlot(M);
        if ((slot >= 0 && real != slot) || params.size() != sizeof...(A))
            badTableRow(name, slot, params.size() != sizeof...(A) ? -2 : real);
        MemberInfo info;
        info.slot = slot;
        info.dispid = id;
        info.name = QString::fromLatin1(name);
        info.kind = kind;
        info.result = varTypeOf<R>();
        info.resultInterface = interfaceNameOf<R>();
        info.invoke = &call;
        const VarType types[] = {varTypeOf<A>()..., VarType::Void};
        const bool refs[] = {isByRef<A>..., false};
        size_t i = 0;
        for (const Param &p : params) {
            info.params.push_back({QString::fromLatin1(p.name), types[i], refs[i], p.optional, p.defaultValue});
            ++i;
        }
        return info;
    }
};

} // namespace detail

template <auto M>
MemberInfo method(int slot, DispId id, const char *name, std::initializer_list<Param> params = {})
{
    return detail::Binder<M>::row(slot, id, name, MemberKind::Method, params);
}

template <auto M>
MemberInfo get(int slot, DispId id, const char *name, std::initializer_list<Param> params = {})
{
    return detail::Binder<M>::row(slot, id, name, MemberKind::Get, params);
}

template <auto M>
MemberInfo put(int slot, DispId id, const char *name, std::initializer_list<Param> params)
{
    return detail::Binder<M>::row(slot, id, name, MemberKind::Put, params);
}

} // namespace com
