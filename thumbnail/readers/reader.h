// SPDX-License-Identifier: MIT
#pragma once
// What the pipeline asks of a reader, and what a reader gives back.
//
// A reader turns the bytes of one kind of file into an image; it never
// raises an error and never reports to anyone: a file it cannot read is
// simply not rendered, and the pipeline draws the file type's icon instead.

#include "thumbnail/errors.h"
#include "thumbnail/pipeline/probe.h"

#include <QImage>

#include <optional>

namespace thumbnail {

struct ReadRequest {
    const Probe &probe;
    int width = 0;  // the frame: pictures are decoded no larger than this
    int height = 0;
    bool dwgBlackGround = false;  // draw DWG previews with black and white exchanged
    const char *coder = nullptr;  // the row's argument: a picture's coder
};

struct ReadResult {
    bool rendered = false; // false: the file gets its type's icon
    QImage image;          // may be empty when rendered: a plain frame
    bool bottomUp = false; // the image's rows are the picture's bottom row first (as a bitmap stores them)
    // A drawing step that failed and is to be recorded as the last error.
    std::optional<ThumbError> failure;
};

using ReadFunction = ReadResult (*)(const ReadRequest &);

} // namespace thumbnail
