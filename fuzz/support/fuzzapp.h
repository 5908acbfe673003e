// SPDX-License-Identifier: MIT
#pragma once
// What every fuzz target shares: an offscreen application (fonts for the
// readers that draw text), and the rest of the pipeline run over whatever a
// reader made, so that every decoded picture is also fitted and written.

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace sketra::fuzz {

// Once per process: the offscreen application and a temporary folder of
// its own ($TMPDIR).
void start();

// The picture fitted into 80 × 80 and encoded as the control's BMP.
void finish(const QImage &image);

} // namespace sketra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
