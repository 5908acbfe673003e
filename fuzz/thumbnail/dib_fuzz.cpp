// SPDX-License-Identifier: MIT
// Packed bitmaps (and their run-length rows) over any bytes.

#include "fuzzapp.h"

#include "thumbnail/readers/dib/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView packed(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto layout = thumbnail::dib::layoutOf(packed))
        sketra::fuzz::finish(thumbnail::dib::decode(packed, *layout));
    return 0;
}
