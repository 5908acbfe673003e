// SPDX-License-Identifier: MIT
#include "dwgpreview.h"

#include "thumbnail/io/bytesource.h"
#include "thumbnail/readers/dwgpreview/dwgpreview.h"

namespace ddvue {

// Reads through an already open descriptor; an unreadable source or missing picture gives a null
// image.
QImage storedPreview(int dwg)
{
    const auto file = thumbnail::FileSource::readingFrom(dwg);
    if (!file)
        return {};
    const auto preview = thumbnail::dwgpreview::readDwgPreview(*file);
    if (!preview || preview->image.isNull())
        return {};
    // Whatever format was stored, callers get opaque 32-bit pixels.
    return preview->image.convertToFormat(QImage::Format_RGB32);
}

} // namespace ddvue
