// SPDX-License-Identifier: MIT
#pragma once
// MicroStation design files (DGN version 7), drawn for the frame from their
// elements (readers/dgn/elements.h) as readers/dgn/paint.h says. Nothing
// is written anywhere while a drawing is read: no map file, no temporary
// folder. A file that GDAL cannot read as a DGN version 7 drawing (a
// version 8 file, a file that only has the extension) gets its icon.

#include "thumbnail/readers/reader.h"

namespace thumbnail::dgn {

ReadResult readThumbnail(const ReadRequest &request);

} // namespace thumbnail::dgn
