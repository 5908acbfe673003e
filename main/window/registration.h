// SPDX-License-Identifier: MIT
#pragma once
// Registering the program's three COM libraries from the program folder
// before anything is created from them: each by its absolute path, in this
// process, and the result is known before the first object is asked for.
// (Starting a registration tool by a bare name and not waiting for it would
// run whichever library a search found first, and race the first creation.)
//
// A library whose registration is current (written by this very file, see
// com::server::isRegistered) is neither loaded nor registered again: a
// start after the first costs one read of the registry. One that is not is
// registered from the registration file the build wrote beside it, without
// being loaded (com::server::registerFromFile), or, without a file of its
// very build, by loading it and calling its DllRegisterServer.

#include "platform/com/hresult.h"

#include <QList>
#include <QString>

namespace sketra {

inline constexpr char BrantelLibrary[] = "libbrantel.so";
inline constexpr char ThumbnailLibrary[] = "libthumbnail.so";
inline constexpr char DDVueLibrary[] = "libddvue.so";
// In the order they are registered.
inline constexpr const char *ProgramLibraries[] = {BrantelLibrary, ThumbnailLibrary, DDVueLibrary};

struct Registration {
    QString library;       // absolute path
    com::HRESULT status = com::E_FAIL;
    QString error;         // why it failed; empty on success
    bool current = false;  // it was registered already; nothing was loaded or written
    bool fromFile = false; // registered from its registration file; it was not loaded
    bool ok() const { return com::succeeded(status); }
};

// Loads the library by its absolute path and calls its DllRegisterServer.
Registration registerLibrary(const QString &path);

// Registers the program libraries in `appFolder` (ending in "/") that are
// not registered as they are now, in the order of ProgramLibraries: those
// registered from their files together in one rewrite of the registry.
QList<Registration> registerProgramLibraries(const QString &appFolder);

} // namespace sketra
