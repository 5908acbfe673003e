// SPDX-License-Identifier: MIT
#include "platform/filenames/filetype.h"

namespace filenames {

// Takes the extension by position alone and upper-cases it, so the DWG test is one exact
// comparison.
QString upperExtension(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: "a.b/c" gives an empty string.
    return dot > slash ? path.mid(dot + 1).toString().toUpper() : QString();
}

bool isDwgName(QStringView path)
{
    return upperExtension(path) == u"DWG";
}

} // namespace filenames
