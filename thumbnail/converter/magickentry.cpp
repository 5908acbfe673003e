// SPDX-License-Identifier: MIT
// The entry of the converter's module, libthumbnail_magick.so.

#include "magickdecode.h"
#include "magickencode.h"
#include "magickmodule.h"

// Hands the loader a static table of the decoder and the encoder; C linkage and default visibility
// let dlsym find the entry by its plain name.
extern "C" __attribute__((visibility("default"))) const thumbnail::converter::MagickFunctions *SketraMagickFunctions()
{
    static constexpr thumbnail::converter::MagickFunctions functions{&thumbnail::converter::decodeWithMagick,
                                                                     &thumbnail::converter::encodeWithMagick};
    return &functions;
}
