#include "convert.h"

#include "magickruntime.h"

#include "thumbnail/io/bytesource.h"
#include "thumbnail/output/formatname.h"
#include "thumbnail/output/wholefile.h"
#include "thumbnail/pipeline/paths.h"

#include <Magick++.h>

namespace thumbnail::converter {

namespace {

// The BMP files handed in are the control's own thumbnails.
constexpr qint64 maxBmpBytes = qint64(256) << 20;

bool ensureFolderOf(const QString &outFile)
{
    if (paths::fileExists(outFile))
        return true;
    const QString folder = paths::withoutTrailingSeparators(paths::folderPart(outFile));
    return folder.isEmpty() || folder == u"/" || paths::createDirectories(folder);
}

} // namespace

ConvertStatus convertBmpToFormat(const QString &bmpFile, const QString &outFile, const QString &formatName)
{
    const auto source = FileSource::openRegular(bmpFile);
    if (!source || source->size() > maxBmpBytes)
        return ConvertStatus::Failed;
    const auto bytes = source->bytesAt(0, source->size());
    if (!bytes)
        return ConvertStatus::Failed;

    ensureStarted();
    Magick::Blob encoded;
    try {
        Magick::Image image;
        image.quiet(true);
        image.magick("BMP");
        image.read(Magick::Blob(bytes->constData(), size_t(bytes->size())));
        if (!ensureFolderOf(outFile))
            return ConvertStatus::FolderFailed;
        // The converter's own "DIB" is a packed bitmap without the file
        // header; a .dib file is a whole bitmap file.
        image.write(&encoded, isBmpFormat(formatName) ? std::string("BMP3") : formatName.toStdString());
    } catch (const Magick::Exception &) {
        return ConvertStatus::Failed;
    } catch (const std::exception &) {
        return ConvertStatus::Failed;
    }
    if (encoded.length() == 0)
        return ConvertStatus::Failed;

    switch (writeWholeFile(outFile, QByteArrayView(static_cast<const char *>(encoded.data()),
                                                   qsizetype(encoded.length())))) {
    case WriteStatus::Written: return ConvertStatus::Written;
    case WriteStatus::DiskFull: return ConvertStatus::DiskFull;
    case WriteStatus::NoFolder: // made above: gone again meanwhile
    case WriteStatus::Failed: break;
    }
    return ConvertStatus::Failed;
}

} // namespace thumbnail::converter
