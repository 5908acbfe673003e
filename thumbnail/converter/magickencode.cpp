// SPDX-License-Identifier: MIT
#include "magickencode.h"

#include "magickruntime.h"

#include <Magick++.h>

#include <strings.h>
#include <string>

namespace thumbnail::converter {

QByteArray encodeWithMagick(QByteArrayView bmp, const char *formatName)
{
    if (bmp.isEmpty() || !formatName)
        return {};
    ensureStarted();
    try {
        Magick::Image image;
        image.quiet(true);
        image.magick("BMP");
        image.read(Magick::Blob(bmp.data(), bmp.size()));
        // The converter's own "DIB" is a packed bitmap without the file
        // header; a .dib file is a whole bitmap file.
        const std::string format = strcasecmp(formatName, "DIB") == 0 ? std::string("BMP3") : std::string(formatName);
        Magick::Blob encoded;
        image.write(&encoded, format);
        return QByteArray(static_cast<const char *>(encoded.data()), qsizetype(encoded.length()));
    } catch (const Magick::Exception &) {
        // A format this converter cannot write, or a picture past its
        // limits: the empty result is the caller's "could not convert",
        // which it reports as the control's own error. The converter's
        // words name its coders, not anything the user can act on.
    } catch (const std::exception &) {
        // Out of memory inside the converter: the same, the output is not
        // made.
    }
    return {};
}

} // namespace thumbnail::converter
