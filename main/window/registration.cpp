// SPDX-License-Identifier: MIT
#include "main/window/registration.h"

#include "platform/com/activation.h"
#include "platform/com/error.h"
#include "platform/com/registrationfile.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/ownfiles.h"
#include "platform/filenames/shownname.h"
#include "platform/registry/registry.h"

#include <optional>

#include <sys/stat.h>

namespace sketra {

Registration registerLibrary(const QString &path)
{
    Registration r;
    r.library = filenames::absolutePath(path);
    struct stat st{};
    if (::stat(filenames::encodeName(r.library).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        r.status = com::ERROR_MOD_NOT_FOUND_HR;
        r.error = QStringLiteral("%1: not found").arg(filenames::shownText(r.library));
        return r;
    }
    try {
        const com::LibraryExports &lib = com::loadLibrary(r.library);
        if (!lib.registerServer) {
            r.status = com::ERROR_PROC_NOT_FOUND_HR;
            r.error = QStringLiteral("%1: DllRegisterServer not found").arg(filenames::shownText(r.library));
            return r;
        }
        r.status = lib.registerServer();
        if (com::failed(r.status))
            r.error = QStringLiteral("%1: DllRegisterServer failed (0x%2)")
                          .arg(filenames::shownText(r.library))
                          .arg(quint32(r.status), 8, 16, QLatin1Char('0'));
    } catch (const com::Error &e) {
        r.status = e.status;
        r.error = filenames::shownText(e.source) + QStringLiteral(": ") + e.description;
    }
    return r;
}

QList<Registration> registerProgramLibraries(const QString &appFolder)
{
    // One read of the registry tells which libraries are current.
    const std::optional<reg::Snapshot> classes = reg::Registry().snapshot(reg::Root::ClassesRoot);
    QList<Registration> out;
    // Libraries registered from their files go into one rewrite of the
    // registry, made before a library registered by loading it writes its
    // own (so the order stays that of ProgramLibraries) and at the end.
    reg::Changes fromFiles;
    QList<qsizetype> pending; // their places in `out`
    auto writePending = [&] {
        if (pending.isEmpty())
            return;
        const bool written = reg::Registry().apply(fromFiles) == 0;
        for (const qsizetype i : pending) {
            Registration &r = out[i];
            if (!written) {
                r.status = com::SELFREG_E_CLASS;
                r.error = QStringLiteral("%1: the registry could not be written").arg(filenames::shownText(r.library));
            }
        }
        fromFiles = {};
        pending.clear();
    };
    for (const char *name : ProgramLibraries) {
        const QString path = appFolder + QLatin1String(name);
        Registration r;
        r.library = filenames::absolutePath(path);
        r.status = com::S_OK;
        if (classes && com::server::isRegistered(*classes, path)) {
            r.current = true;
            out << r;
            continue;
        }
        // From the registration file the build wrote beside the library,
        // when it is this very build's; else by loading the library.
        if (com::server::addRegistrationFromFile(fromFiles, r.library)) {
            r.fromFile = true;
            pending << out.size();
            out << r;
            continue;
        }
        writePending();
        out << registerLibrary(path);
    }
    writePending();
    return out;
}

} // namespace sketra
