// SPDX-License-Identifier: MIT
#pragma once
// Creating objects by class identifier or ProgID: the registry names the
// library file, which is loaded and asked for the class's factory.

#include "server.h"

namespace com {

// "{clsid}" or a ProgID → the class identifier; throws REGDB_E_CLASSNOTREG.
Guid classIdOf(const QString &clsidOrProgId);

// Creates an object and asks it for `Itf`; throws com::Error
// (0x80040154 when the class is not registered).
ComPtr<IDispatch> createObject(const QString &clsidOrProgId);
ComPtr<IDispatch> createObject(const Guid &clsid);

template <class Itf>
ComPtr<Itf> create(const QString &clsidOrProgId)
{
    ComPtr<Itf> p = createObject(clsidOrProgId).template as<Itf>();
    if (!p)
        throw Error::fromStatus(E_NOINTERFACE, clsidOrProgId);
    return p;
}

// A loaded library's entry points; throws when the file cannot be loaded
// (0x8007007E) or lacks the entry point (0x8007007F).
struct LibraryExports {
    QString path;
    void *handle = nullptr;
    HRESULT (*getClassObject)(const Guid &, const Guid &, void **) = nullptr;
    HRESULT (*canUnloadNow)() = nullptr;
    HRESULT (*registerServer)() = nullptr;
    HRESULT (*unregisterServer)() = nullptr;
    const TypeLibInfo *(*typeLib)() = nullptr;
};
// Libraries stay loaded for the life of the process, as the platform keeps
// them until it is asked to free unused ones.
const LibraryExports &loadLibrary(const QString &path);

} // namespace com
