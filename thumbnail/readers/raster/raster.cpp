#include "raster.h"

#include "thumbnail/converter/magickruntime.h"

#include <Magick++.h>

#include <cstring>

namespace thumbnail::raster {

namespace {

bool isRgbFamily(MagickCore::ColorspaceType space)
{
    return space == MagickCore::sRGBColorspace || space == MagickCore::RGBColorspace
        || space == MagickCore::GRAYColorspace || space == MagickCore::TransparentColorspace;
}

// The decoder's size hint picks the smallest DCT scale that still covers the
// frame; for a picture smaller than the frame that would be a scale above 1,
// so the hint is given only to pictures that need shrinking. Only the
// header is read to know.
bool jpegLargerThan(const Magick::Blob &blob, QSize bound)
{
    Magick::Image header;
    header.quiet(true);
    header.magick("JPEG");
    header.ping(blob);
    return header.columns() > size_t(bound.width()) || header.rows() > size_t(bound.height());
}

} // namespace

QImage decodeScaled(QByteArrayView bytes, const char *coder, QSize bound)
{
    if (!coder || bytes.isEmpty() || bound.width() < 1 || bound.height() < 1)
        return {};
    converter::ensureStarted();
    try {
        Magick::Image image;
        image.quiet(true); // a damaged picture shows what could be decoded
        image.subImage(0);
        image.subRange(1);
        image.magick(coder);
        const Magick::Blob blob(bytes.data(), size_t(bytes.size()));
        if (std::strcmp(coder, "JPEG") == 0 && jpegLargerThan(blob, bound))
            image.defineValue("jpeg", "size",
                              std::to_string(bound.width()) + "x" + std::to_string(bound.height()));
        image.read(blob);
        if (image.columns() == 0 || image.rows() == 0)
            return {};
        if (image.columns() > size_t(bound.width()) || image.rows() > size_t(bound.height()))
            image.thumbnail(Magick::Geometry(size_t(bound.width()), size_t(bound.height())));
        if (!isRgbFamily(image.colorSpace()))
            image.colorSpace(Magick::sRGBColorspace);

        QImage out(int(image.columns()), int(image.rows()), QImage::Format_ARGB32);
        if (out.isNull())
            return {};
        image.write(0, 0, image.columns(), image.rows(), "BGRA", Magick::CharPixel, out.bits());
        if (out.width() > bound.width() || out.height() > bound.height())
            out = out.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return out;
    } catch (const Magick::Exception &) {
    } catch (const std::exception &) {
    }
    return {};
}

ReadResult readThumbnail(const ReadRequest &request)
{
    const FileSource *file = request.probe.file.get();
    if (!file || file->size() > maxFileBytes)
        return {};
    const auto bytes = file->bytesAt(0, file->size());
    if (!bytes)
        return {};
    QImage image = decodeScaled(*bytes, request.coder, QSize(request.width, request.height));
    if (image.isNull())
        return {};
    ReadResult result;
    result.rendered = true;
    result.image = std::move(image);
    return result;
}

} // namespace thumbnail::raster
