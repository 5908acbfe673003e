// SPDX-License-Identifier: MIT
#include "dwgexport.h"

#include "savetarget.h"

namespace ddvue {

const DwgRelease *releaseOfCode(qint32 code)
{
    for (const DwgRelease &r : dwgReleases)
        if (r.code == code)
            return &r;
    return nullptr;
}

std::optional<Failure> saveDwg(const QString &source, const QByteArray &mark, const QString &target, qint32 code)
{
    const DwgRelease *release = releaseOfCode(code);
    if (!release)
        return Failure::BadVersion;
    if (mark != QByteArray(release->mark))
        return Failure::NoDwgWriter;
    if (target.trimmed().isEmpty())
        return Failure::WriteFailed;
    // Replacing a drawing by itself in its own release (as the conversion
    // dialog's "replace" does) leaves it as it is.
    if (sameFile(target, source))
        return std::nullopt;
    if (!copyWhole(source, target))
        return Failure::WriteFailed;
    return std::nullopt;
}

} // namespace ddvue
