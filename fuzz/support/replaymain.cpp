// SPDX-License-Identifier: MIT
// Runs a fuzz target's entry point once over each input it is given (files,
// or every file of a folder), without libFuzzer: for valgrind, which sees
// uninitialised reads inside Qt and the picture libraries that the address
// sanitizer cannot.

#include "fuzzapp.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    long inputs = 0;
    auto run = [&](const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        ++inputs;
    };
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QDirIterator files(arg, QDir::Files);
            while (files.hasNext())
                run(files.next());
        } else {
            run(arg);
        }
    }
    std::printf("%ld inputs replayed\n", inputs);
    return 0;
}
