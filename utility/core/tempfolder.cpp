// SPDX-License-Identifier: MIT
#include "tempfolder.h"

#include "pathtext.h"

#include "platform/filenames/filenames.h"

#include <QByteArray>

#include <sys/stat.h>

namespace brantel {

// Takes TMPDIR only when it is an absolute path to an existing directory; stat follows links, so a
// link to a directory counts too.
QString temporaryFolder()
{
    const QByteArray tmpdir = qgetenv("TMPDIR");
    struct stat st{};
    if (!tmpdir.isEmpty() && tmpdir.startsWith('/') && ::stat(tmpdir.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return pathtext::rightPath(filenames::toText(tmpdir));
    return QStringLiteral("/tmp/");
}

} // namespace brantel
