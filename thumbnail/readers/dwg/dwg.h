// SPDX-License-Identifier: MIT
#pragma once
// The pipeline's reader of DWG drawings: the preview picture they store
// (readers/dwgpreview), with black and white exchanged when the request
// asks for a black ground.

#include "thumbnail/readers/reader.h"

namespace thumbnail::dwg {

ReadResult readThumbnail(const ReadRequest &request);

} // namespace thumbnail::dwg
