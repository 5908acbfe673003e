// SPDX-License-Identifier: MIT
#pragma once
// The scaled frame "skbk.tmp": the shipped frame "skbk.bmp", read as
// 100 × 100 pixels, at the thumbnail side + 20 pixels. The page builders
// draw each new thumbnail onto it.

#include <QString>

namespace sketra {

enum class FrameResult {
    Made,      // "skbk.tmp" holds the frame at the new side
    NoFrame,   // "skbk.bmp" is missing: no scaled frame is made
    Failed,    // it could not be read or "skbk.tmp" could not be written
};

// `appFolder` ends in "/". `thumbWidth` is the ThumbWidth setting: 80
// copies the frame byte for byte (100 = 80 + 20 pixels); any other side
// stretches it. "skbk.tmp" is replaced whole or not at all.
FrameResult makeScaledFrame(const QString &appFolder, int thumbWidth);

} // namespace sketra
