// SPDX-License-Identifier: MIT
#include "main/browser/scaledframe.h"

#include "main/app/workfiles.h"
#include "main/browser/thumbframe.h"
#include "platform/wholefile/wholefile.h"

#include <QFile>
#include <QImage>

#include <sys/stat.h>

namespace sketra {

namespace {

bool isRegularFile(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The frame is small; anything far bigger is not our frame.
constexpr qint64 MaxFrameBytes = 64 * 1024 * 1024;

// A frame already as it should be (every start after the first, until the
// thumbnail side changes) is left as it is: rewriting it would cost the
// start-up a sync to the disk for nothing.
bool holdsAlready(const QString &path, const QByteArray &bytes)
{
    if (!isRegularFile(path))
        return false;
    QFile file(path);
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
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
    if (!QFile::exists(source))
        return FrameResult::NoFrame;
    // Only a regular file is read: a pipe under the frame's name would
    // block the start-up.
    if (!isRegularFile(source))
        return FrameResult::Failed;
    QFile in(source);
    if (in.size() > MaxFrameBytes || !in.open(QIODevice::ReadOnly))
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
