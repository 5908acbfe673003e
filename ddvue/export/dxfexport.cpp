// SPDX-License-Identifier: MIT
#include "dxfexport.h"

#include "savetarget.h"

namespace ddvue {

// Copies from the open handle, not by name; a null or closed file means no DXF source.
std::optional<Failure> saveDxf(QFile *shown, const QString &target)
{
    if (!shown || !shown->isOpen())
        return Failure::NoDxfSource;
    if (!copyWhole(*shown, target))
        return Failure::WriteFailed;
    return std::nullopt;
}

} // namespace ddvue
