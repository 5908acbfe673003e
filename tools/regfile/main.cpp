// SPDX-License-Identifier: MIT
// regfile LIB.so OUT: writes the registration file of a COM library (see
// platform/com/registrationfile.h): the library is loaded here, at build
// time, so that the program can register it without loading it.

#include "platform/com/activation.h"
#include "platform/com/buildid.h"
#include "platform/com/error.h"
#include "platform/com/registrationfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("usage: regfile LIB.so OUT\n", stderr);
        return 2;
    }
    const QString library = QFileInfo(args[1]).absoluteFilePath();
    const auto id = com::buildIdOf(library);
    if (!id) {
        std::fprintf(stderr, "regfile: %s carries no build id\n", qPrintable(library));
        return 1;
    }
    try {
        const com::LibraryExports &lib = com::loadLibrary(library);
        if (!lib.typeLib) {
            std::fprintf(stderr, "regfile: %s hands out no type library\n", qPrintable(library));
            return 1;
        }
        QSaveFile out(args[2]);
        if (!out.open(QIODevice::WriteOnly) || out.write(com::server::registrationFile(*lib.typeLib(), *id)) < 0
            || !out.commit()) {
            std::fprintf(stderr, "regfile: cannot write %s\n", qPrintable(args[2]));
            return 1;
        }
    } catch (const com::Error &e) {
        std::fprintf(stderr, "regfile: %s: %s\n", qPrintable(e.source), qPrintable(e.description));
        return 1;
    }
    return 0;
}
