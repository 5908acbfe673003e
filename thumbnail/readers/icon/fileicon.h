// SPDX-License-Identifier: MIT
#pragma once
// The file type's icon: the road every file takes that no reader could
// draw, and what GetFileIcon writes.
//
// The type comes from the shared MIME database, the picture from the
// freedesktop icon theme; nothing here ever opens the file:
//
//   name + kind (from the probe)
//     |
//     +-- folder, FIFO, device, socket --> inode/directory, inode/fifo, …
//     +-- regular file ------------------> glob of the name, then the magic
//     |                                    of the probe's first bytes
//     v
//   MIME type --> icon name, generic icon name, the same of each ancestor,
//     |           then "unknown", "text-x-generic"
//     v
//   first name the theme has --> drawn at 0, 0 on white, size × size
//
// When the host has set no icon theme (as in headless runs), Adwaita, else
// hicolor, is used, with Adwaita or hicolor as the fallback theme.

#include "thumbnail/readers/reader.h"

#include <QImage>
#include <QStringList>

namespace thumbnail::icon {

struct IconImage {
    enum class Status { Drawn, NoIcon, DrawFailed };
    Status status = Status::NoIcon;
    QImage image;                             // size × size when drawn
    ThumbError failedStep = ThumbError::IconUnknown; // when DrawFailed
};

// The icon names tried for the input, in order.
QStringList iconNames(const Probe &probe);

// The icon of the input's type, size × size pixels, on white. Needs a
// QGuiApplication; without one there is no icon.
IconImage fileIcon(const Probe &probe, int size);

// The table's last row: 32 × 32 when the frame exceeds 32 both ways,
// 16 × 16 otherwise.
ReadResult readThumbnail(const ReadRequest &request);

} // namespace thumbnail::icon
