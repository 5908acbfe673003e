#pragma once
// Saving as DXF: the DXF a DWG drawing was converted to, copied whole; a DXF
// drawing written anew by GDAL's DXF writer, feature by feature (blocks
// expanded), so that it reads back with as many features as were read.

#include "ddvue/errors.h"

#include <QString>

#include <optional>

namespace ddvue {

std::optional<Failure> copyDxf(const QString &converted, const QString &target);
std::optional<Failure> rewriteDxf(const QString &source, const QString &target);

} // namespace ddvue
