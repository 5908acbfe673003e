#pragma once
// libvips, started once per process and held as short as the picture
// converter (magickruntime.h):
//
// - no operation cache: a picture is never taken from what an earlier call
//   decoded, whatever bytes happen to sit at the same address;
// - every loader blocked, the untrusted ones (vips' own word for loaders not
//   fit for hostile input) above all; only the loaders of `vipsLoaders` are
//   let through, and no saver at all;
// - its warnings are dropped, never printed: a damaged picture shows what
//   could be decoded, as with the converter.
//
// Callers hand it sources of bytes or of an open file, never a file name.

namespace thumbnail::converter {

// The pictures libvips decodes: the coder's name (as the reader table gives
// it) and the one loader that may read it, by its class name.
struct VipsLoader {
    const char *coder;
    const char *loader;
};
inline constexpr VipsLoader vipsLoaders[] = {
    {"JPEG", "VipsForeignLoadJpegSource"},
    {"PNG", "VipsForeignLoadPngSource"},
    {"GIF", "VipsForeignLoadNsgifSource"},
    {"TIFF", "VipsForeignLoadTiffSource"},
};

// False when libvips could not be started; nothing is then decoded by it.
bool ensureVipsStarted();

} // namespace thumbnail::converter
