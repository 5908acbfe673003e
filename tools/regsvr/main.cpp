// SPDX-License-Identifier: MIT
// regsvr [/u] [/s] LIB.so — registers or unregisters a COM library by its
// absolute path, as the platform's regsvr32 does. Exit codes follow it:
// 0 done, 1 bad arguments, 3 the library does not load, 4 it lacks the entry
// point, 5 the entry point failed.

#include "platform/com/activation.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: regsvr [/u] [/s] LIB.so\n");
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool unregister = false, silent = false;
    QString library;
    for (const QString &arg : app.arguments().mid(1)) {
        const QString a = arg.toLower();
        if (a == u"/u" || a == u"-u")
            unregister = true;
        else if (a == u"/s" || a == u"-s")
            silent = true;
        else if (library.isEmpty())
            library = arg;
        else
            return usage();
    }
    if (library.isEmpty())
        return usage();
    const QString path = QFileInfo(library).absoluteFilePath();
    const char *entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";

    const com::LibraryExports *lib = nullptr;
    try {
        lib = &com::loadLibrary(path);
    } catch (const com::Error &e) {
        if (!silent)
            std::fprintf(stderr, "LoadLibrary(\"%s\") failed: %s\n", qPrintable(path), qPrintable(e.description));
        return 3;
    }
    auto call = unregister ? lib->unregisterServer : lib->registerServer;
    if (!call) {
        if (!silent)
            std::fprintf(stderr, "%s was not found in %s.\n", entry, qPrintable(path));
        return 4;
    }
    const com::HRESULT h = call();
    if (com::failed(h)) {
        if (!silent)
            std::fprintf(stderr, "%s in %s failed. Return code was: 0x%08x\n", entry, qPrintable(path), quint32(h));
        return 5;
    }
    if (!silent)
        std::printf("%s in %s succeeded.\n", entry, qPrintable(path));
    return 0;
}
