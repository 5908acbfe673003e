// SPDX-License-Identifier: MIT
#include "registryprivileges.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace brantel {

bool WritableHivePolicy::mayBackupAndRestore(const QString &hiveFile) const
{
    if (hiveFile.isEmpty())
        return false;
    const QFileInfo info(hiveFile);
    const QString target = info.exists() ? info.absoluteFilePath() : info.absolutePath();
    return ::access(QFile::encodeName(target).constData(), W_OK) == 0;
}

} // namespace brantel
