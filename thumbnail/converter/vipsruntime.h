// SPDX-License-Identifier: MIT
#pragma once
// libvips, loaded and started the first time a picture is decoded rather
// than with the control: the library and the many it links cost about 40 ms
// of every start of the program, which a folder without pictures never
// needs. Only the functions below are looked up, by the library's own
// declarations. Once started it is held as short as the picture converter
// (magickruntime.h):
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

// GLib names a field "signals", which Qt's headers define away.
#undef signals
#include <vips/vips.h>

#include "platform/dynamic/functiontable.h"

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

// The functions of libvips (and of the GLib beneath it) that are called,
// each by its own name.
#define SKETRA_VIPS_FUNCTIONS(X)                                                                                     \
    X(vips_version)                                                                                                    \
    X(vips_init)                                                                                                       \
    X(vips_error_clear)                                                                                                \
    X(vips_cache_set_max)                                                                                              \
    X(vips_cache_set_max_mem)                                                                                          \
    X(vips_cache_set_max_files)                                                                                        \
    X(vips_block_untrusted_set)                                                                                        \
    X(vips_operation_block_set)                                                                                        \
    X(vips_source_new_from_memory)                                                                                     \
    X(vips_source_new_from_descriptor)                                                                                 \
    X(vips_foreign_find_load_source)                                                                                   \
    X(vips_image_new_from_source)                                                                                      \
    X(vips_thumbnail_source)                                                                                           \
    X(vips_image_get_width)                                                                                            \
    X(vips_image_get_height)                                                                                           \
    X(vips_image_get_bands)                                                                                            \
    X(vips_image_get_format)                                                                                           \
    X(vips_colourspace)                                                                                                \
    X(vips_cast)                                                                                                       \
    X(vips_extract_band)                                                                                               \
    X(vips_image_write_to_memory)                                                                                      \
    X(g_log_set_handler)                                                                                               \
    X(g_object_unref)                                                                                                  \
    X(g_free)

SKETRA_FUNCTION_TABLE(Vips, SKETRA_VIPS_FUNCTIONS)

// libvips started as above; nullptr when the library (or one of the
// functions) is not there or would not start, and nothing is then decoded
// by it.
const Vips *vips();

} // namespace thumbnail::converter
