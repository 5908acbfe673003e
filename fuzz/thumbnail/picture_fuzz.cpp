// SPDX-License-Identifier: MIT
// Pictures over any bytes: the first byte picks the coder among the reader
// table's picture rows, the rest is the file.

#include "fuzzapp.h"
#include "picturecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto &coders = sketra::fuzz::pictureCoders();
    if (size < 1)
        return 0;
    const char *coder = coders[data[0] % coders.size()];
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    sketra::fuzz::finish(thumbnail::raster::decodeScaled(bytes, coder, QSize(80, 80)));
    return 0;
}
