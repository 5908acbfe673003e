// SPDX-License-Identifier: MIT
// The DWG preview reader over any bytes, with the black-ground exchange.

#include "fuzzapp.h"

#include "thumbnail/readers/dwgpreview/dwgpreview.h"
#include "thumbnail/readers/dwgpreview/swapblackwhite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const thumbnail::MemorySource file(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (const auto preview = thumbnail::dwgpreview::readDwgPreview(file)) {
        sketra::fuzz::finish(preview->image);
        sketra::fuzz::finish(thumbnail::dwgpreview::swapBlackWhite(preview->image));
    }
    return 0;
}
