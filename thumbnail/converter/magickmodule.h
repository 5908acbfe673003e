// SPDX-License-Identifier: MIT
#pragma once
// The picture converter (ImageMagick) lives in a module of its own beside
// the control's library, loaded the first time a picture needs it: the
// converter and the libraries it links (some sixty) cost every start of the
// program that creates the control, and most pictures never need it
// (libvips reads JPEG, PNG, GIF and TIFF; drawings have readers of their
// own). Without the module nothing is decoded or written by the converter,
// and nothing fails outright: such a picture gets its type's icon, and
// such an output is not written.
//
// The module and its caller are built together, from one source, with
// the same compiler and Qt: its entry hands out C++ functions.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace thumbnail::converter {

// What the module does (converter/magickdecode.h, converter/magickencode.h).
struct MagickFunctions {
    // A picture of the coder the reader table names, no larger than `bound`
    // either way; a null image when it is not one.
    QImage (*decodeScaled)(QByteArrayView bytes, const char *coder, QSize bound);
    // A BMP file's bytes written in the named output format; empty when
    // they cannot be.
    QByteArray (*encode)(QByteArrayView bmp, const char *formatName);
};

inline constexpr char MagickModuleFile[] = "libthumbnail_magick.so";
inline constexpr char MagickModuleEntry[] = "SketraMagickFunctions";
using MagickModuleEntryFunction = const MagickFunctions *();

// The module's functions, loaded on the first call from the folder of the
// library (or program) this code is part of; nullptr when it is not there.
const MagickFunctions *magick();

} // namespace thumbnail::converter
