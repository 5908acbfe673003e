// SPDX-License-Identifier: MIT
#include "filetree.h"

#include "command.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

namespace {

// Fills a folder tree with empty files whose names depend only on the loop counters, and hands
// `find` on that tree to runEachIteration for timing.
const char *const kExtensions[] = {".dwg", ".DWG", ".dxf", ".bmp"};

} // namespace

void makeTree(const QString &root)
{
    for (int a = 0; a < kFanOut; ++a)
        for (int b = 0; b < kFanOut; ++b)
            for (int c = 0; c < kFanOut; ++c) {
                const QString folder = QStringLiteral("%1/层 %2/sub%3/图纸%4").arg(root).arg(a).arg(b).arg(c);
                QDir().mkpath(folder);
                for (int i = 0; i < kFilesPerFolder; ++i) {
                    // The suffix cycles with i: part_000.dwg, part_001.DWG, part_002.dxf,
                    // part_003.bmp, part_004.dwg. Two of the four match "*.dwg" in either case, 50
                    // of 100 per folder, which kDwgFiles relies on.
                    const QByteArray name =
                        QFile::encodeName(folder + QStringLiteral("/part_%1").arg(i, 3, 10, QChar(u'0')))
                        + kExtensions[i % 4];
                    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
}

void runFindIname(benchmark::State &state, const QString &root)
{
    runEachIteration(state, {"find", QFile::encodeName(root), "-iname", "*.dwg"});
}

} // namespace bench
