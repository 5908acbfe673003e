// SPDX-License-Identifier: MIT
#include "dgn.h"

#include "elements.h"
#include "paint.h"

namespace thumbnail::dgn {

ReadResult readThumbnail(const ReadRequest &request)
{
    // Only a regular file the probe could open is handed to GDAL, which
    // opens it again by its name.
    if (!request.probe.file)
        return {};
    const auto drawing = readElements(request.probe.path);
    if (!drawing)
        return {};
    ReadResult result;
    result.image = paintDrawing(*drawing, request.width, request.height);
    result.rendered = !result.image.isNull();
    return result;
}

} // namespace thumbnail::dgn
