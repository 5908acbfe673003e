// SPDX-License-Identifier: MIT
#pragma once
// Saving as DXF: the DXF the drawing on show was read from (the source DXF
// itself, or the DXF a DWG was converted to), copied whole through a fresh
// file beside the target. What is saved is exactly what the view was read
// from: the file is held open from the load on, so a file of that name
// replaced in the meantime does not change it.

#include "ddvue/errors.h"

#include <QFile>
#include <QString>

#include <optional>

namespace ddvue {

// `shown` is the open DXF of the drawing on show; null when there is none.
std::optional<Failure> saveDxf(QFile *shown, const QString &target);

} // namespace ddvue
