// SPDX-License-Identifier: MIT
#include "activation.h"

#include "platform/filenames/filenames.h"
#include "platform/filenames/ownfiles.h"
#include "platform/registry/registry.h"

#include <QHash>

#include <dlfcn.h>

namespace com {

namespace {

// Turns a class identifier or ProgID into an object. The identifier leads to a library path in the
// registry, the library is opened and its entry points collected, and its class factory makes the
// instance, handed back as IDispatch. Opened libraries stay in one process-wide table keyed by
// absolute path, so a repeated request reuses the stored entry points. An entry point the library
// lacks is stored as a null pointer, which a caller has to test before calling it.
template <class F>
F symbol(void *handle, const char *name)
{
    return reinterpret_cast<F>(dlsym(handle, name));
}

} // namespace

const LibraryExports &loadLibrary(const QString &path)
{
    static QHash<QString, LibraryExports> loaded;
    // By the path's bytes: a library in a folder named in GBK is loaded
    // from there, not from a folder of the U+FFFD spelling.
    const QString key = filenames::absolutePath(path);
    auto it = loaded.find(key);
    if (it != loaded.end())
        return *it;
    // RTLD_LOCAL: each library keeps its own copy of the shared layers.
    const QByteArray file = filenames::encodeName(key);
    // RTLD_NOW makes a library with unresolved symbols fail here instead of in the middle of a
    // later call. An empty name is kept from dlopen because glibc takes it for the main program.
    void *h = file.isEmpty() ? nullptr : dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h)
        throw Error(ERROR_MOD_NOT_FOUND_HR, ERROR_MOD_NOT_FOUND_HR, key,
                    file.isEmpty() ? QStringLiteral("no such file") : filenames::toText(dlerror()));
    LibraryExports e;
    e.path = key;
    e.handle = h;
    e.getClassObject = symbol<decltype(e.getClassObject)>(h, "DllGetClassObject");
    e.canUnloadNow = symbol<decltype(e.canUnloadNow)>(h, "DllCanUnloadNow");
    e.registerServer = symbol<decltype(e.registerServer)>(h, "DllRegisterServer");
    e.unregisterServer = symbol<decltype(e.unregisterServer)>(h, "DllUnregisterServer");
    e.typeLib = symbol<decltype(e.typeLib)>(h, "SketraGetTypeLib");
    // Stored only after a successful load, so a path that failed is tried again on the next
    // request.
    return *loaded.insert(key, e);
}

// Text that parses as an identifier is returned without a registry look-up, so an unregistered one
// passes here and fails in createObject. A ProgID with a missing or malformed CLSID value ends in
// the same error.
Guid classIdOf(const QString &clsidOrProgId)
{
    if (auto g = Guid::fromString(clsidOrProgId))
        return *g;
    reg::Registry r;
    if (auto text = r.string(reg::Root::ClassesRoot, clsidOrProgId + QStringLiteral("\\CLSID"), {}))
        if (auto g = Guid::fromString(*text))
            return *g;
    throw Error::fromStatus(REGDB_E_CLASSNOTREG, clsidOrProgId);
}

ComPtr<IDispatch> createObject(const Guid &clsid)
{
    reg::Registry r;
    const auto path = r.string(reg::Root::ClassesRoot,
                               QStringLiteral("CLSID\\") + clsid.toString() + QStringLiteral("\\InprocServer32"), {});
    if (!path || path->isEmpty())
        throw Error::fromStatus(REGDB_E_CLASSNOTREG, clsid.toString());
    const LibraryExports &lib = loadLibrary(*path);
    if (!lib.getClassObject)
        throw Error::fromStatus(ERROR_PROC_NOT_FOUND_HR, lib.path, QStringLiteral("DllGetClassObject not found"));
    void *out = nullptr;
    HRESULT h = lib.getClassObject(clsid, IID_IClassFactory, &out);
    // Success with a null pointer carries no failure code of its own, so E_FAIL stands in for it.
    if (failed(h) || !out)
        throw Error::fromStatus(failed(h) ? h : E_FAIL, clsid.toString());
    auto factory = ComPtr<IClassFactory>::adopt(static_cast<IClassFactory *>(out));
    // Cleared so that the null test below judges CreateInstance's result and not the factory
    // pointer.
    out = nullptr;
    h = factory->CreateInstance(nullptr, IID_IDispatch, &out);
    if (failed(h) || !out)
        throw Error::fromStatus(failed(h) ? h : E_FAIL, clsid.toString());
    return ComPtr<IDispatch>::adopt(static_cast<IDispatch *>(out));
}

ComPtr<IDispatch> createObject(const QString &clsidOrProgId)
{
    return createObject(classIdOf(clsidOrProgId));
}

} // namespace com
