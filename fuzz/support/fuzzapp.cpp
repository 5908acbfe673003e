// SPDX-License-Identifier: MIT
#include "fuzzapp.h"

#include "thumbnail/output/bmpfile.h"
#include "thumbnail/pipeline/fittoframe.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace sketra::fuzz {

// Prepares the process for the fuzz targets and runs a decoded picture through fitting and
// encoding. LLVMFuzzerInitialize calls start, and a target may call it again: once an application
// exists it returns at once.
void start()
{
    // Static because QGuiApplication keeps referring to argc and argv for its whole life, long
    // after this call returns.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static so that the folder outlives this call; its destructor removes it at a normal exit.
    static QTemporaryDir temporary;
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    new QGuiApplication(argc, argv); // lives as long as the process
}

void finish(const QImage &image)
{
    const QImage frame = thumbnail::fitToFrame(image, 80, 80, QColor(0, 255, 0));
    if (frame.isNull() || thumbnail::encodeBmp24(frame).isEmpty())
        std::abort(); // a frame is always made
}

} // namespace sketra::fuzz

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    sketra::fuzz::start();
    return 0;
}
