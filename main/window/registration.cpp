#include "main/window/registration.h"

#include "platform/com/activation.h"
#include "platform/com/error.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace sketra {

Registration registerLibrary(const QString &path)
{
    Registration r;
    r.library = QFileInfo(path).absoluteFilePath();
    struct stat st{};
    if (::stat(QFile::encodeName(r.library).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        r.status = com::ERROR_MOD_NOT_FOUND_HR;
        r.error = QStringLiteral("%1: not found").arg(r.library);
        return r;
    }
    try {
        const com::LibraryExports &lib = com::loadLibrary(r.library);
        if (!lib.registerServer) {
            r.status = com::ERROR_PROC_NOT_FOUND_HR;
            r.error = QStringLiteral("%1: DllRegisterServer not found").arg(r.library);
            return r;
        }
        r.status = lib.registerServer();
        if (com::failed(r.status))
            r.error = QStringLiteral("%1: DllRegisterServer failed (0x%2)")
                          .arg(r.library)
                          .arg(quint32(r.status), 8, 16, QLatin1Char('0'));
    } catch (const com::Error &e) {
        r.status = e.status;
        r.error = e.source + QStringLiteral(": ") + e.description;
    }
    return r;
}

QList<Registration> registerProgramLibraries(const QString &appFolder)
{
    return {registerLibrary(appFolder + QLatin1String(BrantelLibrary)),
            registerLibrary(appFolder + QLatin1String(ThumbnailLibrary))};
}

} // namespace sketra
