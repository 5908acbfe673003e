// SPDX-License-Identifier: MIT
#include "bmpexport.h"

#include "savetarget.h"

#include "thumbnail/output/bmpfile.h"

namespace ddvue {

// Encodes the view in memory before the target is touched, so an empty encoding or a blank name
// fails with nothing written.
std::optional<Failure> saveBmp(const QImage &view, const QString &target)
{
    const QByteArray bytes = thumbnail::encodeBmp24(view);
    if (bytes.isEmpty() || target.trimmed().isEmpty() || !writeWhole(target, bytes))
        return Failure::WriteFailed;
    return std::nullopt;
}

} // namespace ddvue
