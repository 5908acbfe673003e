// SPDX-License-Identifier: MIT
#include "main/browser/scaledframe.h"

#include "main/app/workfiles.h"
#include "main/browser/thumbframe.h"
#include "platform/filenames/fileinfo.h"
#include "platform/wholefile/wholefile.h"

#include <QFile>
#include <QImage>

namespace sketra {

namespace {

// The frame is small; anything far bigger is not our frame.
constexpr qint64 MaxFrameBytes = 64 * 1024 * 1024;

// A frame already as it should be (every start after the first, until the
// thumbnail side changes) is left as it is: rewriting it would cost the
// start-up a sync to the disk for nothing.
bool holdsAlready(const QString &path, const QByteArray &bytes)
{
    QFile file;
    return filenames::openForReading(path, file) && file.size() == bytes.size() && file.readAll() == bytes;
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    if (holdsAlready(path, bytes))
        return true;
    return bool(wholefile::write(QStringView(path), bytes, {.sync = true, .unnamed = true, .keepPermissions = true}));
}

} // namespace

FrameResult makeScaledFrame(const QString &appFolder, int thumbWidth)
{
    const QString source = appFolder + QLatin1String(workfiles::FrameBitmap);
    const QString target = appFolder + QLatin1String(workfiles::ScaledFrame);
    // By the names' bytes: the program's folder may be named in GBK.
    const std::optional<filenames::FileFacts> facts = filenames::factsOf(source);
    if (!facts)
        return FrameResult::NoFrame;
    // Only a regular file is read: a pipe under the frame's name would
    // block the start-up.
    QFile in;
    if (!facts->isFile() || facts->size > MaxFrameBytes || !filenames::openForReading(source, in))
        return FrameResult::Failed;
    const QByteArray bytes = in.readAll();

    if (thumbWidth + FrameMargin == FrameSide)
        return writeWhole(target, bytes) ? FrameResult::Made : FrameResult::Failed;

    const int side = thumbWidth + FrameMargin;
    if (side < 1)
        return FrameResult::Failed;
    const QImage frame = QImage::fromData(bytes);
    if (frame.isNull())
        return FrameResult::Failed;
    const QImage scaled = stretchBitmap(frame, side, FrameSide, FrameSide);
    return writeWhole(target, bmpBytes(scaled)) ? FrameResult::Made : FrameResult::Failed;
}

} // namespace sketra
