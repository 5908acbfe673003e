// SPDX-License-Identifier: MIT
#pragma once
// What makes a shared library an in-process server: its class factory, its
// self-registration and the four exported entry points, plus the export that
// hands out its type library (our stand-in for the type library resource).
//
// A library names its type library once:
//
//   SKETRA_COM_SERVER(brantel::typeLib)
//
// where `const com::TypeLibInfo &brantel::typeLib()` describes its classes.

#include "typelib.h"

namespace reg {
class Changes;
class Snapshot;
}

namespace com {

class IClassFactory : public IUnknown {
public:
    static constexpr Guid iid = IID_IClassFactory;
    virtual HRESULT CreateInstance(IUnknown *outer, const Guid &iid, void **out) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

namespace server {

// Absolute path of the library file that this code was loaded from.
QString modulePath();
// Its folder, without a trailing "/" (unless it is the root).
QString moduleFolder();

HRESULT getClassObject(const TypeLibInfo &lib, const Guid &clsid, const Guid &iid, void **out);
HRESULT canUnloadNow();
// Writes the classes, interfaces and type library with `path` as the server,
// all with one rewrite of the registry. Beside the type library's server
// path it keeps the library file's stamp (size, times, inode) as the value
// FileStampValue, which isRegistered reads.
HRESULT registerServer(const TypeLibInfo &lib, const QString &path);
HRESULT unregisterServer(const TypeLibInfo &lib);

inline constexpr char FileStampValue[] = "FileStamp";
// What says that a registration is the library file's own: its size,
// times and inode. A rebuilt or replaced library has another stamp.
QString fileStamp(const QString &path);
// Everything registering `lib` writes, for the library at `path` in
// `folder`, stamped `stamp`.
reg::Changes registration(const TypeLibInfo &lib, const QString &path, const QString &folder, const QString &stamp);
// True when `classes` (a snapshot of the classes root) holds a registration
// that the library file at `path` wrote and that is still current: a type
// library served by that file, stamped with the file as it is now. The
// library is not loaded, so a program can check its libraries with one
// read of the registry and load none of them.
bool isRegistered(const reg::Snapshot &classes, const QString &path);

} // namespace server
} // namespace com

#define SKETRA_COM_EXPORT extern "C" __attribute__((visibility("default")))

#define SKETRA_COM_SERVER(typeLibFunction)                                                              \
    SKETRA_COM_EXPORT com::HRESULT DllGetClassObject(const com::Guid &clsid, const com::Guid &iid,       \
                                                     void **out)                                        \
    {                                                                                                   \
        return com::server::getClassObject(typeLibFunction(), clsid, iid, out);                         \
    }                                                                                                   \
    SKETRA_COM_EXPORT com::HRESULT DllCanUnloadNow() { return com::server::canUnloadNow(); }            \
    SKETRA_COM_EXPORT com::HRESULT DllRegisterServer()                                                  \
    {                                                                                                   \
        return com::server::registerServer(typeLibFunction(), com::server::modulePath());               \
    }                                                                                                   \
    SKETRA_COM_EXPORT com::HRESULT DllUnregisterServer()                                                \
    {                                                                                                   \
        return com::server::unregisterServer(typeLibFunction());                                        \
    }                                                                                                   \
    SKETRA_COM_EXPORT const com::TypeLibInfo *SketraGetTypeLib() { return &typeLibFunction(); }
