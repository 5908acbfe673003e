// SPDX-License-Identifier: MIT
// The CorelDRAW preview reader over any bytes.

#include "fuzzapp.h"

#include "thumbnail/readers/cdr/cdr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const thumbnail::MemorySource file(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    sketra::fuzz::finish(thumbnail::cdr::readCdrPreview(file));
    return 0;
}
