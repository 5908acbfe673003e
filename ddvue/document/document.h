// SPDX-License-Identifier: MIT
#pragma once
// The file the control shows: a DXF read as it is, or a DWG read through
// its DXF (converted by a helper, kept in the cache), or, for a DWG that
// could not be converted, the preview picture stored in it. What a load
// found is handed over whole once the load is over (see load/loadjob.h).

#include "ddvue/document/drawing.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace ddvue {

enum class SourceKind { None, Dxf, Dwg };

// What a load gives the document.
struct Shown {
    SourceKind kind = SourceKind::None;
    QString path;
    QString dxf;        // the DXF the drawing was read from
    QByteArray release; // a DWG's first six bytes
    std::optional<Drawing> drawing;
    QImage preview;
    qint64 convertedLeftOut = 0; // entities the DWG converter left out
};

class Document {
public:
    // Shows what a load found.
    void show(Shown shown);
    void clear();

    SourceKind kind() const { return m_shown.kind; }
    const QString &path() const { return m_shown.path; }
    // The DXF the drawing was read from: the source itself or the cache entry.
    const QString &dxfPath() const { return m_shown.dxf; }
    // The first six bytes of a DWG ("AC1015" …); empty for a DXF.
    const QByteArray &release() const { return m_shown.release; }

    bool hasDrawing() const { return m_shown.drawing.has_value(); }
    const Drawing &drawing() const { return *m_shown.drawing; }
    bool hasPreview() const { return !m_shown.preview.isNull(); }
    const QImage &preview() const { return m_shown.preview; }
    bool isEmpty() const { return !hasDrawing() && !hasPreview(); }
    // Entities of the file that are not drawn: left out by the DWG converter
    // or by the reader.
    qint64 leftOut() const;
    // What "zoom extents" shows: the drawing's extents or the picture's
    // rectangle; empty when nothing is shown.
    QRectF extents() const;

private:
    Shown m_shown;
};

} // namespace ddvue
