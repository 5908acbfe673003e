// SPDX-License-Identifier: MIT
#include "raster.h"

#include "vipsdecode.h"

#include "thumbnail/converter/magickmodule.h"

namespace thumbnail::raster {

namespace {

// The converter's reading of the coders libvips does not read; nothing
// without the converter's module.
QImage decodeWithMagick(QByteArrayView bytes, const char *coder, QSize bound)
{
    const converter::MagickFunctions *m = converter::magick();
    return m ? m->decodeScaled(bytes, coder, bound) : QImage();
}

} // namespace

QImage decodeScaled(QByteArrayView bytes, const char *coder, QSize bound)
{
    return vipsDecodes(coder) ? decodeWithVips(bytes, coder, bound) : decodeWithMagick(bytes, coder, bound);
}

ReadResult readThumbnail(const ReadRequest &request)
{
    const FileSource *file = request.probe.file.get();
    if (!file || file->size() > maxFileBytes)
        return {};
    const QSize bound(request.width, request.height);
    QImage image;
    if (vipsDecodes(request.coder)) {
        // Read from the file as it goes: a large picture is never held whole.
        image = decodeWithVips(file->descriptor(), request.coder, bound);
    } else {
        const auto bytes = file->bytesAt(0, file->size());
        if (!bytes)
            return {};
        image = decodeWithMagick(*bytes, request.coder, bound);
    }
    if (image.isNull())
        return {};
    ReadResult result;
    result.rendered = true;
    result.image = std::move(image);
    return result;
}

} // namespace thumbnail::raster
