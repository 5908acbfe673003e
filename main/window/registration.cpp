#include "main/window/registration.h"

#include "platform/com/activation.h"
#include "platform/com/error.h"
#include "platform/registry/registry.h"

#include <QFileInfo>

#include <optional>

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
    // One read of the registry tells which libraries are current.
    const std::optional<reg::Snapshot> classes = reg::Registry().snapshot(reg::Root::ClassesRoot);
    QList<Registration> out;
    for (const char *name : ProgramLibraries) {
        const QString path = appFolder + QLatin1String(name);
        if (classes && com::server::isRegistered(*classes, path)) {
            Registration r;
            r.library = QFileInfo(path).absoluteFilePath();
            r.status = com::S_OK;
            r.current = true;
            out << r;
        } else {
            out << registerLibrary(path);
        }
    }
    return out;
}

} // namespace sketra
