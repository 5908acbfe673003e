// SPDX-License-Identifier: MIT
#include "main/browser/previewpane.h"

#include "main/app/workfiles.h"
#include "main/browser/buildguard.h"
#include "platform/controls/imagebox.h"

#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/filetype.h"

#include <QFile>
#include <QImageReader>
#include <QWidget>

#include <cmath>

#include <unistd.h>

namespace sketra {

const QStringList PreviewTypes{
    QStringLiteral("DXF"), QStringLiteral("SLD"), QStringLiteral("IFF"), QStringLiteral("LBM"),
    QStringLiteral("GIF"), QStringLiteral("PNG"), QStringLiteral("IMG"), QStringLiteral("CUT"),
    QStringLiteral("JPG"), QStringLiteral("MAC"), QStringLiteral("MSP"), QStringLiteral("ART"),
    QStringLiteral("PIC"), QStringLiteral("HRZ"), QStringLiteral("RAS"), QStringLiteral("TGA"),
    QStringLiteral("TIF"), QStringLiteral("BMP"), QStringLiteral("CUR"), QStringLiteral("DIB"),
    QStringLiteral("EMF"), QStringLiteral("ICO"), QStringLiteral("RLE"), QStringLiteral("WMF"),
    QStringLiteral("WPG"), QStringLiteral("PCX"), QStringLiteral("JPEG"), QStringLiteral("TIFF"),
};

PreviewKind previewKindOf(const QString &path)
{
    if (filenames::isDwgName(path))
        return PreviewKind::Drawing;
    // The comparison is case-sensitive and the list is in capitals, so the extension has to be
    // raised to upper case first.
    return PreviewTypes.contains(filenames::upperExtension(path)) ? PreviewKind::Picture : PreviewKind::None;
}

// A 400 × 300 picture in a 200 × 200 pane gets zoom 0.5, size 200 × 150 and place (0, 25). A 300 ×
// 250 picture in a 300 × 100 pane keeps zoom 1, as only its width is compared, and is placed at y
// = -75, cut off evenly above and below.
PreviewFit fitPreview(QSize picture, QSize pane)
{
    PreviewFit fit;
    const int w = picture.width();
    const int h = picture.height();
    if (h > w && h > pane.height() && h > 0)
        fit.zoom = double(pane.height()) / h;
    else if (h <= w && w > pane.width() && w > 0)
        fit.zoom = double(pane.width()) / w;
    fit.size = QSize(int(std::lround(w * fit.zoom)), int(std::lround(h * fit.zoom)));
    fit.topLeft = QPoint(int(std::lround((pane.width() - fit.size.width()) / 2.0)),
                         int(std::lround((pane.height() - fit.size.height()) / 2.0)));
    return fit;
}

// The work file's path is joined without adding a separator. The pane, box and maker are held by
// reference and must outlive this object.
PreviewPane::PreviewPane(QWidget &pane, controls::ImageBox &box, ThumbnailMaker &maker, const QString &appFolder,
                         std::function<void(bool)> busy)
    : m_pane(pane), m_box(box), m_maker(maker), m_workFile(appFolder + QLatin1String(workfiles::PreviewWorkFile)),
      m_busy(std::move(busy))
{
}

namespace {

// A picture read by its name's bytes, upright as its EXIF says.
QImage readPicture(const QString &path)
{
    QFile file;
    if (!filenames::openForReading(path, file))
        return {};
    QImageReader reader(&file);
    // Has to be set before the read, which applies the rotation.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

bool PreviewPane::load(const QString &path, PreviewKind kind)
{
    m_box.setZoom(1.0);
    QImage picture;
    if (kind == PreviewKind::Picture) {
        picture = readPicture(path);
    } else {
        // The work file goes first, so that a drawing the control cannot draw
        // never shows the drawing previewed before it.
        if (const std::optional<QByteArray> work = filenames::toBytes(m_workFile))
            ::unlink(work->constData());
        // If the maker fails, the picture stays null, which the caller takes as the sign to hide
        // the pane.
        if (m_maker.make(path, m_workFile, DrawingSide, DrawingSide))
            picture = readPicture(m_workFile);
    }
    m_box.setPicture(picture);
    return !picture.isNull();
}

void PreviewPane::show(const QString &path)
{
    // Checked before anything is touched, so for a missing file neither the pointer nor the
    // picture changes.
    const std::optional<filenames::FileFacts> facts = filenames::factsOf(path);
    if (!facts)
        return;
    if (m_busy)
        m_busy(true);
    // Takes the hourglass back on the early return below as well as at the end.
    AtExit pointer([this] {
        if (m_busy)
            m_busy(false);
    });
    m_box.clear();
    const PreviewKind kind = previewKindOf(path);
    // The tests run from cheap to costly: a folder named like a drawing, or a file of another
    // type, is turned away before any reading or thumbnail making.
    if (kind == PreviewKind::None || !facts->isFile() || !load(path, kind)) {
        m_pane.hide();
        return;
    }
    // Needs the picture that load has just set, and comes before showing so that the box appears
    // at its final size and place.
    refit();
    m_box.show();
    m_pane.show();
}

void PreviewPane::refit()
{
    if (m_box.picture().isNull())
        return;
    // The fit is worked out from the picture's own size and not from the current zoom, so repeated
    // resizing does not add up; a pane that has grown enlarges the picture again, up to zoom 1.
    m_box.setZoom(1.0);
    const PreviewFit fit = fitPreview(m_box.picture().size(), m_pane.size());
    m_box.setZoom(fit.zoom);
    m_box.move(fit.topLeft);
}

} // namespace sketra
