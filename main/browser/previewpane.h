// SPDX-License-Identifier: MIT
#pragma once
// The preview pane: the selected file drawn into the image box, shrunk to
// fit by its longer side and centred. A drawing is previewed from a 200 × 200
// thumbnail that the thumbnail control writes into "skpr.tmp"; a picture of
// one of the preview types is read from the file itself; anything else hides
// the pane.

#include "main/browser/thumbnailmaker.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
namespace controls {
class ImageBox;
}

namespace sketra {

// Upper-case extensions that the preview reads as pictures, in this order.
extern const QStringList PreviewTypes;

enum class PreviewKind { Drawing, Picture, None };
PreviewKind previewKindOf(const QString &path);

struct PreviewFit {
    double zoom = 1.0;
    QSize size;      // the picture times the zoom
    QPoint topLeft;  // the box's place in the pane: centred, possibly negative
};

// Only the longer side is compared with the pane: a tall picture shrinks to
// the pane's height when it is higher than the pane, a wide (or square) one
// to the pane's width when it is wider; otherwise the zoom stays 1.
PreviewFit fitPreview(QSize picture, QSize pane);

class PreviewPane {
public:
    static constexpr int DrawingSide = 200;

    // `pane` is the preview pane (PicturePreview) holding `box` (Gvbox1).
    // `busy` shows and takes back the hourglass; it may be empty.
    PreviewPane(QWidget &pane, controls::ImageBox &box, ThumbnailMaker &maker, const QString &appFolder,
                std::function<void(bool)> busy = {});

    // ShowPreview. A file that does not exist leaves the pane as it is. A
    // preview that fails (a drawing the control cannot draw, a picture that
    // cannot be read) hides the pane: it never shows the previous file.
    void show(const QString &path);
    // Fits and centres the picture shown again, for a new pane size.
    void refit();

private:
    bool load(const QString &path, PreviewKind kind);

    QWidget &m_pane;
    controls::ImageBox &m_box;
    ThumbnailMaker &m_maker;
    QString m_workFile;
    std::function<void(bool)> m_busy;
};

} // namespace sketra
