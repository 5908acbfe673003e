// SPDX-License-Identifier: MIT
#include "main/fileops/copyname.h"

#include "main/fileops/pathparts.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/shownname.h"

#include <limits>

namespace sketra::fileops {

namespace {

// A link that names nothing still takes its name. Asked by the name's
// bytes: the U+FFFD spelling of a GBK name is another file.
bool taken(const QString &path)
{
    return fileoperation::identityOf(path).has_value();
}

} // namespace

QString CopyName(const QString &path)
{
    const std::optional<filenames::FileFacts> file = filenames::factsOf(path);
    if (!file || file->isFolder())
        return {};
    const QString folder = folderOf(path);
    const QString name = fileNameOf(path);
    // The copy's name reads in the name's own code page: "复件 " goes in
    // as GBK bytes before a GBK name.
    QString candidate = folder + filenames::prefixedName(QStringLiteral("复件 "), name);
    if (!taken(candidate))
        return candidate;
    // The counter is a 16-bit number.
    for (int k = 2; k <= std::numeric_limits<qint16>::max(); ++k) {
        candidate = folder + filenames::prefixedName(QStringLiteral("复件(%1) ").arg(k), name);
        if (!taken(candidate))
            return candidate;
    }
    return {};
}

} // namespace sketra::fileops
