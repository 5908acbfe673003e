// SPDX-License-Identifier: MIT
#include "registryprivileges.h"

#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filenames.h"

#include <QDir>

#include <unistd.h>

namespace brantel {

bool WritableHivePolicy::mayBackupAndRestore(const QString &hiveFile) const
{
    if (hiveFile.isEmpty())
        return false;
    // The hive, or the folder it would be made in, by its bytes.
    const QString hive = hiveFile.startsWith(u'/') ? hiveFile : QDir::currentPath() + u'/' + hiveFile;
    const qsizetype slash = hive.lastIndexOf(u'/');
    const QString target = filenames::factsOf(hive) ? hive : slash == 0 ? QStringLiteral("/") : hive.left(slash);
    return ::access(filenames::encodeName(target).constData(), W_OK) == 0;
}

} // namespace brantel
