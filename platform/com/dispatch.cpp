// SPDX-License-Identifier: MIT
#include "dispatch.h"

#include "binding.h"

#include <cstdio>
#include <cstdlib>

namespace com {

// Carries out late-bound calls from the interface tables. On the calling side a name becomes a
// dispatch id, the object's Invoke is called, and failure codes become thrown errors. On the
// object's side the id and kind select a table row, the arguments are completed, and the bound
// member runs; what it throws is packed into ExcepInfo. An error therefore crosses Invoke as data
// and is rebuilt as an exception for the caller.
const MemberInfo *InterfaceInfo::find(DispId id, quint16 kind) const
{
    // A property get may be called as a method; a put only as a put.
    for (const MemberInfo &m : members) {
        if (m.dispid != id)
            continue;
        const quint16 k = quint16(m.kind);
        // MemberKind uses the same bits as InvokeKind, so the two can be masked directly. With
        // kind 3, Method and PropertyGet together, a method or a get matches, and the first such
        // row wins.
        if (kind & k)
            return &m;
        if (m.kind == MemberKind::Get && (kind & Method))
            return &m;
        if (m.kind == MemberKind::Method && (kind & PropertyGet))
            return &m;
    }
    return nullptr;
}

// A get and a put row may share a name; the first is returned, which is enough when both have the
// same id, as find later chooses by kind.
const MemberInfo *InterfaceInfo::findByName(QStringView name) const
{
    for (const MemberInfo &m : members)
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

bool InterfaceInfo::answersTo(const Guid &id) const
{
    if (id == iid)
        return true;
    for (const Guid &a : aliases)
        if (a == id)
            return true;
    return false;
}

HRESULT idOfName(const InterfaceInfo &info, const QString &name, DispId *id) noexcept
{
    if (!id)
        return E_POINTER;
    // invokeRef recognises this code and reports the interface and member by name.
    if (!info.built)
        return E_NOTIMPL;
    if (const MemberInfo *m = info.findByName(name)) {
        *id = m->dispid;
        return S_OK;
    }
    return DISP_E_UNKNOWNNAME;
}

namespace {

void fill(ExcepInfo *excep, const Error &e)
{
    // Without a place for the details the caller learns only DISP_E_EXCEPTION.
    if (!excep)
        return;
    excep->status = e.status;
    excep->number = e.number;
    excep->source = e.source;
    excep->description = e.description.isEmpty() ? statusText(e.status) : e.description;
}

} // namespace

HRESULT invokeFromTable(const InterfaceInfo &info, IDispatch *self, DispId id, quint16 kind,
                        std::vector<Variant> &args, Variant *result, ExcepInfo *excep) noexcept
{
    try {
        // The leading underscore is dropped for the second text, so _File becomes File.
        if (!info.built)
            throw Error::notImplemented(info.name, info.name.mid(info.name.startsWith(u'_') ? 1 : 0));
        const MemberInfo *m = info.find(id, kind);
        if (!m)
            return DISP_E_MEMBERNOTFOUND;
        if (args.size() > m->params.size())
            return DISP_E_BADPARAMCOUNT;
        // Remembers the caller's length. With three parameters and one argument, args grows to
        // three; if the second is required, it shrinks back to one before the error returns. After
        // a successful call it keeps the full length.
        const size_t given = args.size();
        args.resize(m->params.size(), Variant::missing());
        for (size_t i = 0; i < m->params.size(); ++i) {
            if (!args[i].isMissing())
                continue;
            const ParamInfo &p = m->params[i];
            if (!p.optional) {
                args.resize(given);
                return DISP_E_PARAMNOTOPTIONAL;
            }
            // An optional Variant without a default arrives as "missing", as
            // Basic's IsMissing expects; everything else gets its default.
            if (!(p.type == VarType::Variant && p.defaultValue.isMissing()))
                args[i] = p.defaultValue.isMissing() ? Variant() : p.defaultValue;
        }
        // The result goes through a local, so a member that throws leaves the caller's *result
        // untouched.
        Variant r = m->invoke(self, args);
        if (result)
            *result = std::move(r);
        return S_OK;
    } catch (const Error &e) {
        fill(excep, e);
        return DISP_E_EXCEPTION;
    } catch (const std::bad_alloc &) {
        // This handler has to stand before the one for std::exception, its base class, or running
        // out of memory would be reported as E_FAIL.
        fill(excep, Error::fromStatus(E_OUTOFMEMORY, info.name));
        return DISP_E_EXCEPTION;
    } catch (const std::exception &e) {
        fill(excep, Error(E_FAIL, E_FAIL, info.name, errorText(e)));
        return DISP_E_EXCEPTION;
    } catch (...) {
        fill(excep, Error::fromStatus(E_UNEXPECTED, info.name));
        return DISP_E_EXCEPTION;
    }
}

const InterfaceInfo *typeInfoOf(IDispatch *obj)
{
    const InterfaceInfo *info = nullptr;
    if (!obj || failed(obj->GetTypeInfo(&info)))
        return nullptr;
    return info;
}

Variant invokeRef(IDispatch *obj, const QString &name, quint16 kind, std::vector<Variant> &args)
{
    if (!obj)
        throw Error::basic(91, QStringLiteral("Object variable not set"));
    DispId id = 0;
    HRESULT h = obj->GetIDsOfNames(name, &id);
    // For interface _File and name Title the error names File.Title.
    if (h == E_NOTIMPL) {
        const InterfaceInfo *info = typeInfoOf(obj);
        const QString itf = info ? info->name : QStringLiteral("object");
        throw Error::notImplemented(itf, itf.mid(itf.startsWith(u'_') ? 1 : 0) + u'.' + name);
    }
    if (failed(h))
        throw Error::fromStatus(h, name);
    Variant result;
    ExcepInfo excep;
    h = obj->Invoke(id, kind, args, &result, &excep);
    // Rebuilds the callee's error from its parts, so number, source and description reach the
    // caller instead of the bare status.
    if (h == DISP_E_EXCEPTION)
        throw Error(excep.status, excep.number, excep.source, excep.description);
    if (failed(h))
        throw Error::fromStatus(h, name);
    return result;
}

// Takes args by value, so what by-reference parameters write back is lost with the copy; invokeRef
// is the one to use when it matters.
Variant invoke(IDispatch *obj, const QString &name, quint16 kind, std::vector<Variant> args)
{
    return invokeRef(obj, name, kind, args);
}

namespace detail {

void badTableRow(const char *name, int declaredSlot, int realSlot)
{
    // Binder::row passes -2 for a wrong parameter count, distinct from -1, which vtableSlot gives
    // for a member that is not virtual.
    if (realSlot == -2)
        std::fprintf(stderr, "interface table: %s lists a different number of parameters than it takes\n", name);
    else
        std::fprintf(stderr, "interface table: %s is declared in slot %d but sits in slot %d\n", name, declaredSlot,
                     realSlot);
    std::abort();
}

} // namespace detail

} // namespace com
