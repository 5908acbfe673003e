// SPDX-License-Identifier: MIT
#include "thumbnailer.h"

#include "fittoframe.h"
#include "paths.h"
#include "probe.h"
#include "tempfolder.h"

#include "thumbnail/converter/convert.h"
#include "thumbnail/errors.h"
#include "thumbnail/output/bmpfile.h"
#include "thumbnail/pipeline/formatname.h"
#include "thumbnail/output/wholefile.h"
#include "thumbnail/readers/icon/fileicon.h"
#include "thumbnail/readertable.h"

namespace thumbnail {

namespace {

constexpr int largeIcon = 32;
constexpr int smallIcon = 16;

bool frameFits(qint32 width, qint32 height)
{
    return width >= 1 && height >= 1 && qint64(width) * height <= Thumbnailer::maxFramePixels;
}

} // namespace

bool Thumbnailer::getThumbNail(const QString &strInFileName, const QString &strOutFileName, qint32 iWidth,
                               qint32 iHeight, qint32 lExtFlag)
{
    const QString &given = strInFileName;
    const Probe probe = Probe::of(given);
    const QString &input = probe.path;
    if (input.isEmpty())
        raise(m_last, ThumbError::InputEmpty);
    if (strOutFileName.isEmpty())
        raise(m_last, ThumbError::OutputEmpty);
    // The output's folder is made before anything else can fail, but only
    // looked at when it has to be: a thumbnail of a file that is there
    // finds the folder missing when it is written (see writeOutput).
    if (probe.kind == Probe::Kind::Missing) {
        makeOutputFolder(strOutFileName);
        raise(m_last, ThumbError::InputMissing, given);
    }
    m_currentInput = input;
    const ReadResult result = frameFits(iWidth, iHeight) ? render(probe, iWidth, iHeight, given) : ReadResult{};
    const QImage frame = result.rendered ? fitToFrame(result.image, iWidth, iHeight, m_ground, result.bottomUp) : QImage();
    if (frame.isNull()) {
        if (result.rendered && !paths::fileExists(input))
            raise(m_last, ThumbError::InputMissing, given);
        // Nothing to write (not even an icon), and still the folder is made.
        makeOutputFolder(strOutFileName);
        return false;
    }
    return writeOutput(frame, strOutFileName, lExtFlag, given, OutputFolder::Make);
}

void Thumbnailer::makeOutputFolder(const QString &out)
{
    if (paths::fileExists(out))
        return;
    const QString folder = paths::withoutTrailingSeparators(paths::folderPart(out));
    if (!folder.isEmpty() && folder != u"/" && !paths::createDirectories(folder))
        raise(m_last, ThumbError::OutputFolder);
}

bool Thumbnailer::getFileIcon(const QString &strInFileName, const QString &strOutFileName, qint32 lExtFlag,
                              qint32 bIsLargIcon)
{
    if (!paths::fileExists(strInFileName))
        raise(m_last, ThumbError::InputMissing, strInFileName);
    m_currentInput = strInFileName;
    const Probe probe = Probe::of(strInFileName);
    const icon::IconImage icon = icon::fileIcon(probe, bIsLargIcon == 0 ? largeIcon : smallIcon);
    if (icon.status == icon::IconImage::Status::DrawFailed)
        recordIconFailure(m_last, icon.failedStep, m_currentInput);
    if (icon.status != icon::IconImage::Status::Drawn)
        return false;
    return writeOutput(icon.image, strOutFileName, lExtFlag, strInFileName, OutputFolder::AsItIs);
}

ReadResult Thumbnailer::render(const Probe &probe, int width, int height, const QString &given)
{
    const ReaderRow &row = readerFor(probe.extension);
    ReadResult result;
    if (&row != &iconRow()) {
        try {
            result = row.read(ReadRequest{probe, width, height, m_dwgBlackGround, row.coder});
        } catch (const std::exception &) {
            // Readers report by their result; whatever escapes one anyway
            // counts as not read, unless the file went away meanwhile.
            if (!paths::fileExists(probe.path))
                raise(m_last, ThumbError::InputMissing, given);
            result = {};
        }
    }
    if (!result.rendered) {
        try {
            result = iconRow().read(ReadRequest{probe, width, height, m_dwgBlackGround, nullptr});
        } catch (const std::exception &) {
            result = {};
        }
    }
    if (result.failure)
        recordIconFailure(m_last, *result.failure, m_currentInput);
    return result;
}

bool Thumbnailer::written(WriteStatus status, const QString &given)
{
    if (status == WriteStatus::DiskFull)
        raise(m_last, ThumbError::DiskFull, given);
    return status == WriteStatus::Written;
}

bool Thumbnailer::writeOutput(const QImage &image, const QString &out, qint32 lExtFlag, const QString &given,
                              OutputFolder folder)
{
    const QByteArray bmp = encodeBmp24(image);
    if (bmp.isEmpty())
        return false;
    const QString format = formatName(lExtFlag);
    if (isBmpFormat(format)) {
        WriteStatus status = writeWholeFile(out, bmp);
        if (status == WriteStatus::NoFolder && folder == OutputFolder::Make) {
            makeOutputFolder(out);
            status = writeWholeFile(out, bmp);
        }
        return written(status, given);
    }

    // Other formats: our BMP, re-encoded by the converter. The folder and
    // everything in it go when `temporary` does, on every path out of here.
    // A thumbnail's output folder comes first, as for a BMP.
    if (folder == OutputFolder::Make)
        makeOutputFolder(out);
    TempFolder temporary(paths::userTempDir());
    if (!temporary.ok()) {
        if (!paths::fileExists(m_currentInput))
            raise(m_last, ThumbError::InputMissing, given);
        raise(m_last, ThumbError::TempFolder, given);
    }
    const QString bmpFile = temporary.newFileName();
    if (bmpFile.isEmpty() || !written(writeWholeFile(bmpFile, bmp), given))
        return false;
    switch (converter::convertBmpToFormat(bmpFile, out, format)) {
    case converter::ConvertStatus::Written: return true;
    case converter::ConvertStatus::FolderFailed: raise(m_last, ThumbError::OutputFolder);
    case converter::ConvertStatus::DiskFull: raise(m_last, ThumbError::DiskFull, given);
    case converter::ConvertStatus::Failed: break;
    }
    return false;
}

} // namespace thumbnail
