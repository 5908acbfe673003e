// SPDX-License-Identifier: MIT
#pragma once
// The coders of the reader table's picture rows, in the table's order: the
// first byte of a picture input picks one of them, and the seed maker writes
// that byte in front of each coder's file.

#include "thumbnail/readers/raster/raster.h"
#include "thumbnail/readertable.h"

#include <vector>

namespace sketra::fuzz {

inline const std::vector<const char *> &pictureCoders()
{
    static const std::vector<const char *> coders = [] {
        std::vector<const char *> list;
        for (const thumbnail::ReaderRow &row : thumbnail::readerTable())
            if (row.read == &thumbnail::raster::readThumbnail)
                list.push_back(row.coder);
        return list;
    }();
    return coders;
}

} // namespace sketra::fuzz
