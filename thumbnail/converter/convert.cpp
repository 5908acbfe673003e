// SPDX-License-Identifier: MIT
#include "convert.h"

#include "magickmodule.h"

#include "thumbnail/io/bytesource.h"
#include "thumbnail/output/wholefile.h"
#include "thumbnail/pipeline/paths.h"

namespace thumbnail::converter {

namespace {

// The BMP files handed in are the control's own thumbnails.
constexpr qint64 maxBmpBytes = qint64(256) << 20;

// Re-encodes a BMP file into another format in four steps: read the input whole, make the output's
// folder, encode in memory, write the result. Each step returns its own status on failure, so
// later steps do not run. The output is touched only once the encoded bytes are complete, so a
// failed encoding leaves an existing file as it was.
bool ensureFolderOf(const QString &outFile)
{
    if (paths::fileExists(outFile))
        return true;
    // A bare file name has no folder part, and the root cannot be made, so both count as present
    // below.
    const QString folder = paths::withoutTrailingSeparators(paths::folderPart(outFile));
    return folder.isEmpty() || folder == u"/" || paths::createDirectories(folder);
}

} // namespace

ConvertStatus convertBmpToFormat(const QString &bmpFile, const QString &outFile, const QString &formatName)
{
    const auto source = FileSource::openRegular(bmpFile);
    // The size is checked before the bytes are asked for; a file of exactly 256 MiB still passes.
    if (!source || source->size() > maxBmpBytes)
        return ConvertStatus::Failed;
    const auto bytes = source->bytesAt(0, source->size());
    if (!bytes)
        return ConvertStatus::Failed;

    // Done before encoding, so a folder that cannot be made is reported as FolderFailed even if
    // the format is unknown too. A folder made here stays when the encoding then fails.
    if (!ensureFolderOf(outFile))
        return ConvertStatus::FolderFailed;
    const MagickFunctions *converter = magick();
    // A converter that did not load gives the same empty array as a failed encoding, so one test
    // covers both.
    const QByteArray encoded = converter ? converter->encode(*bytes, formatName.toLatin1().constData()) : QByteArray();
    if (encoded.isEmpty())
        return ConvertStatus::Failed;

    switch (writeWholeFile(outFile, encoded)) {
    case WriteStatus::Written: return ConvertStatus::Written;
    case WriteStatus::DiskFull: return ConvertStatus::DiskFull;
    case WriteStatus::NoFolder: // made above: gone again meanwhile
    case WriteStatus::Exists: // not asked for: outputs replace
    case WriteStatus::Failed: break;
    }
    return ConvertStatus::Failed;
}

} // namespace thumbnail::converter
