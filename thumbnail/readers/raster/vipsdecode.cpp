// SPDX-License-Identifier: MIT
#include "vipsdecode.h"

#include "thumbnail/converter/vipsruntime.h"

#include <cstring>
#include <memory>

namespace thumbnail::raster {

namespace {

using converter::Vips;

// The function table travels with each handle, so it must outlive them all. unique_ptr skips the
// deleter for a null pointer, which is why Image(nullptr, {&v}) can stand for "no image".
struct Unref {
    const Vips *v;
    void operator()(void *object) const { v->g_object_unref(object); }
};
using Source = std::unique_ptr<VipsSource, Unref>;
using Image = std::unique_ptr<VipsImage, Unref>;

const char *loaderOf(const char *coder)
{
    if (!coder)
        return nullptr;
    for (const converter::VipsLoader &l : converter::vipsLoaders)
        if (std::strcmp(l.coder, coder) == 0)
            return l.loader;
    return nullptr;
}

// The image in 8-bit sRGB with or without alpha; nothing when it has no
// such form.
Image asSrgb(const Vips &v, VipsImage *in)
{
    VipsImage *out = nullptr;
    if (v.vips_colourspace(in, &out, VIPS_INTERPRETATION_sRGB, nullptr) != 0)
        return Image(nullptr, {&v});
    // Owned at once, so that an early return below releases it. Each later reset drops only our
    // reference to the previous step; libvips keeps an operation's input alive for as long as its
    // output needs it.
    Image srgb(out, {&v});
    if (v.vips_image_get_format(srgb.get()) != VIPS_FORMAT_UCHAR) {
        if (v.vips_cast(srgb.get(), &out, VIPS_FORMAT_UCHAR, nullptr) != 0)
            return Image(nullptr, {&v});
        srgb.reset(out);
    }
    const int bands = v.vips_image_get_bands(srgb.get());
    // Five or more bands are cut to the first four, the fourth then being taken as alpha, so
    // toQImage meets only three or four.
    if (bands > 4) {
        if (v.vips_extract_band(srgb.get(), &out, 0, "n", 4, nullptr) != 0)
            return Image(nullptr, {&v});
        srgb.reset(out);
    }
    return v.vips_image_get_bands(srgb.get()) >= 3 ? std::move(srgb) : Image(nullptr, {&v});
}

QImage toQImage(const Vips &v, VipsImage *image)
{
    const int w = v.vips_image_get_width(image), h = v.vips_image_get_height(image);
    const int bands = v.vips_image_get_bands(image);
    size_t size = 0;
    // libvips evaluates lazily, so damage behind a good header may not show until here, as a null
    // pointer.
    void *memory = v.vips_image_write_to_memory(image, &size);
    if (!memory)
        return {};
    QImage out;
    if (size == size_t(w) * size_t(h) * size_t(bands)) {
        // Copied row by row because QImage pads its lines to four bytes: five RGB pixels take 15
        // bytes in memory but 16 in a scan line.
        QImage rows(w, h, bands == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        for (int y = 0; !rows.isNull() && y < h; ++y)
            std::memcpy(rows.scanLine(y), static_cast<const uchar *>(memory) + size_t(y) * w * bands, size_t(w) * bands);
        out = rows.isNull() ? rows : rows.convertToFormat(bands == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    v.g_free(memory);
    return out;
}

QImage decode(const Vips &v, VipsSource *source, const char *coder, QSize bound)
{
    const char *wanted = loaderOf(coder);
    const char *found = wanted ? v.vips_foreign_find_load_source(source) : nullptr;
    // The loader libvips picks from the content must be the one listed for the coder: PNG bytes
    // under the coder "JPEG" end here with a null image.
    if (!found || std::strcmp(found, wanted) != 0)
        return {};
    {
        // Opening reads the header, not the pixels. The inner scope lets go of this image before
        // the thumbnail call reads the same source again.
        const Image header(v.vips_image_new_from_source(source, "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr), {&v});
        if (!header)
            return {};
        // 8192 x 8192 is exactly 67108864 pixels and passes; 10000 x 8000 is 80000000 and is
        // refused, although both sides are below 16384.
        const qint64 w = v.vips_image_get_width(header.get()), h = v.vips_image_get_height(header.get());
        if (w < 1 || h < 1 || w > maxSide || h > maxSide || w * h > maxPixels)
            return {};
    }
    // Photographs come upright: the thumbnail is turned (and mirrored) as
    // the picture's orientation tag says, JPEG's EXIF and TIFF's own, before
    // it is fitted into the bound.
    VipsImage *out = nullptr;
    if (v.vips_thumbnail_source(source, &out, bound.width(), "height", bound.height(), "size", VIPS_SIZE_DOWN,
                                nullptr)
        != 0)
        return {};
    const Image thumbnail(out, {&v});
    const Image srgb = asSrgb(v, thumbnail.get());
    if (!srgb)
        return {};
    QImage image = toQImage(v, srgb.get());
    // The loader's own rounding may leave a pixel over; the frame is the limit.
    if (!image.isNull() && (image.width() > bound.width() || image.height() > bound.height()))
        image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Takes ownership of raw, which may be null. libvips collects its messages in a buffer, so it is
// emptied after each attempt, whether or not that gave a picture.
QImage decodeSource(const Vips &v, VipsSource *raw, const char *coder, QSize bound)
{
    const Source source(raw, {&v});
    QImage image = source ? decode(v, source.get(), coder, bound) : QImage();
    v.vips_error_clear();
    return image;
}

} // namespace

bool vipsDecodes(const char *coder) { return loaderOf(coder) != nullptr; }

QImage decodeWithVips(QByteArrayView bytes, const char *coder, QSize bound)
{
    const Vips *v = bytes.isEmpty() || bound.width() < 1 || bound.height() < 1 ? nullptr : converter::vips();
    if (!v)
        return {};
    // libvips reads the caller's bytes in place, so they must stay valid until this returns; by
    // then the QImage holds pixels of its own.
    return decodeSource(*v, v->vips_source_new_from_memory(bytes.data(), size_t(bytes.size())), coder, bound);
}

QImage decodeWithVips(int descriptor, const char *coder, QSize bound)
{
    const Vips *v = descriptor < 0 || bound.width() < 1 || bound.height() < 1 ? nullptr : converter::vips();
    if (!v)
        return {};
    return decodeSource(*v, v->vips_source_new_from_descriptor(descriptor), coder, bound);
}

} // namespace thumbnail::raster
