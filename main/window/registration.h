#pragma once
// Registering the program's two COM libraries from the program folder
// before anything is created from them: each by its absolute path, in this
// process, and the result is known before the first object is asked for.
// (Starting a registration tool by a bare name and not waiting for it would
// run whichever library a search found first, and race the first creation.)

#include "platform/com/hresult.h"

#include <QList>
#include <QString>

namespace sketra {

inline constexpr char BrantelLibrary[] = "libbrantel.so";
inline constexpr char ThumbnailLibrary[] = "libthumbnail.so";

struct Registration {
    QString library;       // absolute path
    com::HRESULT status = com::E_FAIL;
    QString error;         // why it failed; empty on success
    bool ok() const { return com::succeeded(status); }
};

// Loads the library by its absolute path and calls its DllRegisterServer.
Registration registerLibrary(const QString &path);

// Registers libbrantel.so and libthumbnail.so in `appFolder` (ending in
// "/"), in this order.
QList<Registration> registerProgramLibraries(const QString &appFolder);

} // namespace sketra
