// SPDX-License-Identifier: MIT
#include "main/fileops/copyname.h"

#include <QFileInfo>

#include <limits>

namespace sketra::fileops {

namespace {

// A link that names nothing still takes its name.
bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString CopyName(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return {};
    const QString folder = file.absolutePath() + u'/';
    const QString name = file.fileName();
    QString candidate = folder + QStringLiteral("复件 ") + name;
    if (!taken(candidate))
        return candidate;
    // The counter is a 16-bit number.
    for (int k = 2; k <= std::numeric_limits<qint16>::max(); ++k) {
        candidate = folder + QStringLiteral("复件(%1) ").arg(k) + name;
        if (!taken(candidate))
            return candidate;
    }
    return {};
}

} // namespace sketra::fileops
