// SPDX-License-Identifier: MIT
// DGN drawings over any bytes: GDAL reads files by their name, so each input
// is written to a file of this process first.

#include "fuzzapp.h"

#include "thumbnail/readers/dgn/elements.h"
#include "thumbnail/readers/dgn/paint.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/input.dgn");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    if (const auto drawing = thumbnail::dgn::readElements(path))
        sketra::fuzz::finish(thumbnail::dgn::paintDrawing(*drawing, 80, 80));
    return 0;
}
