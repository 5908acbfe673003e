// SPDX-License-Identifier: MIT
// The metafile player over any bytes, and the picture it hands on.

#include "fuzzapp.h"

#include "thumbnail/readers/dib/dib.h"
#include "thumbnail/readers/metafile/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const thumbnail::MemorySource file(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QByteArray bitmap = thumbnail::metafile::wmfToBitmapFile(80, 80, file);
    if (bitmap.isEmpty())
        return 0;
    const QByteArrayView packed = QByteArrayView(bitmap).sliced(14);
    const auto layout = thumbnail::dib::layoutOf(packed);
    if (!layout)
        std::abort(); // our own bitmap must always be readable
    sketra::fuzz::finish(thumbnail::dib::decode(packed, *layout));
    return 0;
}
