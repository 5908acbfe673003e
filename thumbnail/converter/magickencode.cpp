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
    } catch (const std::exception &) {
    }
    return {};
}

} // namespace thumbnail::converter
