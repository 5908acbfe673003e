// SPDX-License-Identifier: MIT
#include "main/app/workfiles.h"

#include "platform/filenames/filenames.h"

#include <unistd.h>

namespace sketra::workfiles {

void deleteWorkFiles(const QString &appFolder)
{
    // unlink, not a recursive remove: a folder that someone named like a
    // work file is none of ours.
    for (const char *name : DeletedAtExit)
        ::unlink(filenames::encodeName(appFolder + QLatin1String(name)).constData());
}

} // namespace sketra::workfiles
