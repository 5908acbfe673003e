// SPDX-License-Identifier: MIT
#include "magickdecode.h"

#include "magickruntime.h"

#include <Magick++.h>

#include <cstring>

namespace thumbnail::converter {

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

// Every image of an icon file, decoded with the coder named; the largest
// one kept. Magick++ keeps only the first image of a file, so the list is
// read through the converter's core.
Magick::Image largestImage(const Magick::Blob &blob, const char *coder)
{
    MagickCore::ImageInfo *info = MagickCore::AcquireImageInfo();
    MagickCore::ExceptionInfo *exception = MagickCore::AcquireExceptionInfo();
    // "CODER:" fixes the coder: the bytes are never asked what they are.
    MagickCore::CopyMagickString(info->magick, coder, MagickPathExtent);
    MagickCore::FormatLocaleString(info->filename, MagickPathExtent, "%s:", coder);
    MagickCore::Image *list = MagickCore::BlobToImage(info, blob.data(), blob.length(), exception);
    MagickCore::Image *largest = nullptr;
    for (MagickCore::Image *i = list; i; i = MagickCore::GetNextImageInList(i))
        if (!largest || i->columns * i->rows > largest->columns * largest->rows)
            largest = i;
    MagickCore::Image *kept = largest ? MagickCore::CloneImage(largest, 0, 0, MagickCore::MagickTrue, exception) : nullptr;
    if (list)
        MagickCore::DestroyImageList(list);
    MagickCore::DestroyExceptionInfo(exception);
    MagickCore::DestroyImageInfo(info);
    if (!kept)
        return Magick::Image();
    return Magick::Image(kept);
}

} // namespace

QImage decodeWithMagick(QByteArrayView bytes, const char *coder, QSize bound)
{
    if (!coder || bytes.isEmpty() || bound.width() < 1 || bound.height() < 1)
        return {};
    ensureStarted();
    try {
        const Magick::Blob blob(bytes.data(), size_t(bytes.size()));
        Magick::Image image;
        if (std::strcmp(coder, "ICO") == 0) {
            image = largestImage(blob, coder);
        } else {
            image.quiet(true); // a damaged picture shows what could be decoded
            image.subImage(0);
            image.subRange(1);
            image.magick(coder);
            if (std::strcmp(coder, "JPEG") == 0 && jpegLargerThan(blob, bound))
                image.defineValue("jpeg", "size",
                                  std::to_string(bound.width()) + "x" + std::to_string(bound.height()));
            image.read(blob);
        }
        if (!image.isValid() || image.columns() == 0 || image.rows() == 0)
            return {};
        if (image.columns() > size_t(bound.width()) || image.rows() > size_t(bound.height()))
            image.thumbnail(Magick::Geometry(size_t(bound.width()), size_t(bound.height())));
        if (!isRgbFamily(image.colorSpace()))
            image.colorSpace(Magick::sRGBColorspace);

        // The alpha of a picture without transparency is whatever the
        // converter's pixel memory last held: only pictures that have
        // transparency give theirs, every other one is opaque.
        const bool transparent = image.matte();
        QImage out(int(image.columns()), int(image.rows()),
                   transparent ? QImage::Format_ARGB32 : QImage::Format_RGB888);
        if (out.isNull())
            return {};
        // Row by row: rows of three bytes a pixel are padded in the image.
        for (int y = 0; y < out.height(); ++y)
            image.write(0, y, image.columns(), 1, transparent ? "BGRA" : "RGB", Magick::CharPixel, out.scanLine(y));
        if (!transparent)
            out = out.convertToFormat(QImage::Format_RGB32);
        if (out.width() > bound.width() || out.height() > bound.height())
            out = out.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return out;
    } catch (const Magick::Exception &) {
        // A damaged or unreadable picture: the empty image makes the page
        // show the type's icon, as for any file without a picture; the
        // converter's words are of no use on a thumbnail.
    } catch (const std::exception &) {
        // Out of memory for a picture's pixels: the same, the icon.
    }
    return {};
}

} // namespace thumbnail::converter
